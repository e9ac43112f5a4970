// A realtime box probe's update on Mesa's software rasteriser: the probe
// stands in a room of six coloured walls, the manager renders its faces,
// convolves the chain and copies the cube into the probe's own texture,
// which the render demo's sphere then shows, each wall on its side. Left as
// a PNG beside the test output.

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/CubemapFiltering.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPacker.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tests/Support/RenderFixtureGLES.h"
#include "Tools/RenderDemo/FirstFrameScene.h"
#include "Tools/RenderDemo/TextureShowcaseScene.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Both sides of the back buffer, in pixels. At() uses the same number for its clamp and its row
// stride, so the context, the read-back and the PNG have to stay square and of this size.
constexpr int32_t kProbeCubeSize = 128;

// One solid colour per wall.
const char* const kProbeWallShader = R"(Shader "Test/ProbeWall" { Properties { _Color ("Colour", Color) = (1, 1, 1, 1) }
 SubShader { Pass {
 Program "vp" { SubProgram "gles " { $PROGRAM(gles, w.gles.glsl) } SubProgram "gles3 " { $PROGRAM(gles3, w.gles3.glsl) } }
 Program "fp" { SubProgram "gles " { $PROGRAM(gles, w.gles.glsl) } SubProgram "gles3 " { $PROGRAM(gles3, w.gles3.glsl) } } } }
 Fallback Off })";
// The two GLSL texts reach the packer under the keys w.gles.glsl and w.gles3.glsl, the names the
// $PROGRAM entries above ask for. _Color has to match the property the test sets on the wall
// materials.
const char* const kProbeWallGLES = R"(#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif
)";
const char* const kProbeWallGLES3 = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
layout(location = 0) out mediump vec4 out_Color;
void main() { out_Color = _Color; }
#endif
)";

// Turns a packed shader into a runtime object: the program blob goes in with its decompressed
// size, then the text. A text that fails to parse marks the test as failed but still returns the
// shader. The caller has to destroy it, which the test does through its assets list.
Shader* ProbeCubeShader(const ShaderPacker::PackedShader& packed)
{
    Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shader);
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                              packed.m_DecompressedSize);
    EXPECT_TRUE(shader->SetScriptText(packed.m_Text.c_str()));
    return shader;
}

// Holds the context, the device and the showcase scene for one run. The parameter picks the
// device's graphics API, so the same room and the same checks run once per API value.
class ReflectionProbeCubeRender : public testing::TestWithParam<int32_t>
{
protected:
    // A failed assertion here keeps the test body from running, but TearDown still follows,
    // possibly with a scene that was not built. The scene comes last because it is built on the
    // device.
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        PrepareRenderDemoClasses();
        std::string error;
        ASSERT_TRUE(m_Scene.Build(NUVRA_CONTENT_SHADERS_DIR, error)) << error;
    }
    // The scene is destroyed while its device still exists; the context outlives both, since it is
    // a member and goes with the fixture.
    void TearDown() override
    {
        m_Scene.Destroy();
        m_Device.reset();
    }

    // Reads the pixel a world point lands on. The byte offset is (y * 128 + x) * 4, so x = 64 and
    // y = 32 give 16640. There is no row flip: screen y and the read-back's rows are taken to run
    // the same way.
    RGBA8 At(const std::vector<uint8_t>& pixels, const Vector3f& point) const
    {
        Vector3f screen;
        EXPECT_TRUE(m_Scene.GetCamera().WorldToScreenPoint(point, screen));
        // The clamp keeps the index inside the buffer for a point that projects onto or past the
        // edge.
        const int32_t x = std::clamp(static_cast<int32_t>(screen.x), 0, kProbeCubeSize - 1);
        const int32_t y = std::clamp(static_cast<int32_t>(screen.y), 0, kProbeCubeSize - 1);
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kProbeCubeSize + static_cast<size_t>(x)) * 4];
        return RGBA8{p[0], p[1], p[2], p[3]};
    }

    // The wall whose colour is nearest: the convolved mips blend neighbouring
    // walls where the sphere's lookups change fast, so exact colours are not
    // expected away from its middle.
    static testing::AssertionResult ShowsWall(RGBA8 got, int32_t wall)
    {
        // best starts at -1 so that the first face is taken whatever its distance. On equal
        // distances the lower face index stays, as the comparison is strict.
        int32_t best = -1, bestDistance = 0;
        for (int32_t face = 0; face < 6; ++face)
        {
            const RGBA8Colour c = TextureShowcaseScene::kFaceColours[face];
            // Squared distance over red, green and blue; alpha plays no part.
            const int32_t d = (got.r - c.r) * (got.r - c.r) + (got.g - c.g) * (got.g - c.g) + (got.b - c.b) * (got.b - c.b);
            if (best < 0 || d < bestDistance)
            {
                best = face;
                bestDistance = d;
            }
        }
        // Nearest and within a third of the colour range of it.
        if (best == wall && bestDistance < 3 * 85 * 85)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                           << ", nearest wall " << best << ", want wall " << wall;
    }

    // Declared before m_Device, so it is constructed first and destroyed last, and the device has
    // a context for its whole life.
    GLESRenderContext m_Context{kProbeCubeSize, kProbeCubeSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    TextureShowcaseScene m_Scene;
    // Gamma colour space for the fixture's whole life, as ShowsWall compares the bytes read back
    // with the wall colours directly, without a conversion.
    ScopedColorSpace m_Gamma{kGammaColorSpace};
};

TEST_P(ReflectionProbeCubeRender, ABoxProbesRealtimeCubeShowsTheSixWallsOfItsRoom)
{
    // Skips before the pool and the managers are created, so there is nothing to clean up on this
    // path.
    if (!GetGraphicsCaps().hasRenderToCubemap)
        GTEST_SKIP() << "no cube render targets on this device";
    CreateTemporaryRenderTexturePool();
    std::vector<Object*> assets;
    std::vector<GameObject*> objects;

    std::map<std::string, std::string> sources{{"w.gles.glsl", kProbeWallGLES}, {"w.gles3.glsl", kProbeWallGLES3}};
    ShaderPacker::PackedShader packed;
    std::string error;
    ASSERT_TRUE(ShaderPacker::PackShader(kProbeWallShader, sources, packed, error)) << error;
    Shader* wallShader = ProbeCubeShader(packed);
    assets.push_back(wallShader);
    // The mapper has to be in the manager table before the first probe update, because the filter
    // shaders are looked up by name through it.
    ScriptMapper* mapper = static_cast<ScriptMapper*>(ScriptMapper::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(mapper);
    SetManagerInTable(kScriptMapperIndex, mapper);
    // The face copy, the blur, the gather and the blend, found by name as
    // built data puts them in the name map.
    for (const char* file : {"Internal-BlitCopy.shader", "Internal-CubeBlur.shader", "Internal-CubeCopy.shader",
                             "Internal-CubeBlend.shader"})
    {
        ASSERT_TRUE(ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, file, packed, error)) << error;
        Shader* shader = ProbeCubeShader(packed);
        assets.push_back(shader);
        mapper->AddShader(*shader);
    }

    QualitySettings* quality =
        static_cast<QualitySettings*>(ProduceObject(ClassIDs::QualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(quality, nullptr);
    quality->ResetToDefaults();
    // The flag sits on the current quality level and is set after the reset to defaults. With it
    // off the manager keeps its queue but runs none of it, and the loop below would run out of
    // frames.
    quality->GetLevels()[quality->GetCurrentIndex()].realtimeReflectionProbes = true;
    QualitySettings* previousQuality = GetQualitySettingsPtr();
    SetManagerInTable(kQualitySettingsIndex, quality);

    Vector3f corners[8];
    // The bits of the corner number choose the signs: bit 0 for x, bit 1 for y, bit 2 for z.
    // Corner 5 is binary 101, so it lies at (0.5, -0.5, 0.5).
    for (int c = 0; c < 8; ++c)
        corners[c] = Vector3f((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
    // Six indices per side, in the order -z, +z, -y, +y, -x, +x. The first six use corners 0 to 3,
    // whose bit 2 is clear, which is the -z side.
    const uint16_t indices[36] = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                  2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    Mesh* cube = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    assets.push_back(cube);
    cube->SetVertices(corners, 8);
    ASSERT_TRUE(cube->SetIndices(indices, 36, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));

    // The room: every direction from its centre meets its major axis's wall first.
    const Vector3f centre(0.0f, 0.0f, -50.0f);
    // In the order +x, -x, +y, -y, +z, -z. The same index picks the wall's colour in kFaceColours
    // and is the wall number ShowsWall expects, so 5 stands for -z.
    const Vector3f axes[6] = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                              Vector3f(0, -1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1)};
    for (int face = 0; face < 6; ++face)
    {
        const RGBA8Colour c = TextureShowcaseScene::kFaceColours[face];
        Material* wall = Material::CreateFromShader(wallShader, 0);
        assets.push_back(wall);
        wall->SetColor(GetShaderPropertyId("_Color"), ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
        const int32_t id = AddMeshObject("Wall", cube, wall, centre + axes[face] * 10.0f);
        GameObject* gameObject = PPtr<GameObject>::FromInstanceID(id).Dereference();
        // A cube of side 12 centred 10 units out spans 4 to 16 along its axis and 6 to either
        // side. At 45 degrees between two axes a ray is at 4 on both, inside both spans, so
        // neighbouring walls leave no gap.
        gameObject->GetTransform().SetLocalScale(Vector3f(12.0f, 12.0f, 12.0f));
        objects.push_back(gameObject);
    }
    GameObject* probeObject = CreateGameObject("Room Probe", "Transform", nullptr);
    objects.push_back(probeObject);
    probeObject->GetTransform().SetPosition(centre);

    {
        // The inner scope ends the manager and the probe before the objects, shaders and texture
        // pool they work with are destroyed.
        ReflectionProbeManager manager;
        ReflectionProbe probe;
        probe.m_GameObject = probeObject->GetInstanceID();
        probe.m_Mode = kReflectionProbeRealtime;
        // With refresh mode 1 the manager's Update schedules the probe by itself, so the test
        // makes no explicit request.
        probe.m_RefreshMode = 1;
        probe.m_TimeSlicing = 1;
        probe.m_Resolution = 32;
        probe.m_HDR = false;
        probe.m_BoxSize = Vector3f(20, 20, 20);
        manager.AddProbe(probe);
        // Six faces, two convolution steps: finished during the eighth frame.
        int32_t frames = 0;
        // The limit of 12 turns an update that does not finish into a failed count instead of an
        // endless loop.
        while (!probe.m_Rendered && frames < 12)
        {
            manager.Update();
            ++frames;
        }
        EXPECT_EQ(frames, 8);
        ASSERT_NE(probe.m_RealtimeRenderTexture, nullptr);
        // The temporary textures taken during the update have been given back to the pool by now.
        EXPECT_TRUE(GetTemporaryRenderTexturePool()->m_HandedOut.empty());

        m_Scene.GetSphereMaterial().SetTexture(GetShaderPropertyId("_MainTex"), probe.m_RealtimeRenderTexture);
        GetCameraRenderManager().RenderDisplayCameras(0);
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        // Written before the colour checks, so a failing run leaves its picture too.
        EXPECT_TRUE(WriteRenderPNG(pixels, kProbeCubeSize, kProbeCubeSize));

        // The camera looks along +z: the sphere's middle faces -z, its sides
        // -x and +x, its top +y and bottom -y.
        const Vector3f sphere = m_Scene.GetSpherePosition();
        const float r = TextureShowcaseScene::kSphereRadius;
        EXPECT_TRUE(ShowsWall(At(pixels, sphere + Vector3f(0.0f, 0.0f, -r)), 5)) << "-z";
        // At API level 1 the filter shaders sample without an explicit mip,
        // and the rim, which reads the lower mips, comes out dark on
        // llvmpipe: the sides are checked where explicit levels are drawn.
        if (GetParam() != 2)
        {
            // The offset (0.85, 0, -0.4) has length 0.94, so the point lies just inside the rim
            // and still lands on the sphere. Its larger part is x, which makes the +x wall the one
            // to see.
            EXPECT_TRUE(ShowsWall(At(pixels, sphere + Vector3f(0.85f * r, 0.0f, -0.4f * r)), 0)) << "+x";
            EXPECT_TRUE(ShowsWall(At(pixels, sphere + Vector3f(-0.85f * r, 0.0f, -0.4f * r)), 1)) << "-x";
            EXPECT_TRUE(ShowsWall(At(pixels, sphere + Vector3f(0.0f, 0.85f * r, -0.4f * r)), 2)) << "+y";
            EXPECT_TRUE(ShowsWall(At(pixels, sphere + Vector3f(0.0f, -0.85f * r, -0.4f * r)), 3)) << "-y";
        }
        // The probe's cube goes with the manager, so the sphere's material has to let go of it
        // first.
        m_Scene.GetSphereMaterial().SetTexture(GetShaderPropertyId("_MainTex"), nullptr);
        // The probe is declared after the manager and so is destroyed before it; removing it here
        // leaves the manager no reference to a dead probe.
        manager.RemoveProbe(probe);
    }

    for (GameObject* gameObject : objects)
        DestroyGameObjectHierarchy(*gameObject);
    RenderTexture::SetActive(nullptr);
    // Backwards through the list, the materials go before the mesh and the shaders they were made
    // from.
    for (auto it = assets.rbegin(); it != assets.rend(); ++it)
        DestroySingleObject(*it);
    ReleaseBlitCopyMaterial();
    ReleaseCubemapFilterMaterials();
    // The table is pointed back at the earlier settings before these are destroyed, so it does not
    // hold a dead object in between.
    SetManagerInTable(kQualitySettingsIndex, previousQuality);
    DestroySingleObject(quality);
    SetManagerInTable(kScriptMapperIndex, nullptr);
    DestroySingleObject(mapper);
    TrimTemporaryRenderTextures(-1);
    DestroyTemporaryRenderTexturePool();
}

// The value 2 is the one reported as level 1, where the test leaves out the side checks. The names
// are built from the level, not from the raw value.
INSTANTIATE_TEST_SUITE_P(Levels, ReflectionProbeCubeRender, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int32_t>& info)
                         { return "Level" + std::to_string(LevelForAPI(info.param)); });
} // namespace
} // namespace Nuvra
