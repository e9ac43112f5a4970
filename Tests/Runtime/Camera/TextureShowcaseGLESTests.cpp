// The render demo's texture showcase on Mesa's software rasteriser: a cube
// map seen on a sphere, each face where the surface faces its axis, and a
// PVRTC texture, which llvmpipe cannot sample, drawn with the texels the CPU
// decoder makes; then the same sphere showing a cube render texture that a
// camera rendered among six coloured walls. Left as PNGs beside the test
// output.

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPacker.h"
#include "Tools/ShaderPacker/PackShaderFile.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TextureDecompression.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tools/RenderDemo/TextureShowcaseScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Width and height of the back buffer in pixels. At uses it to turn a screen point into a byte
// offset, so context, read-back and PNG must keep to this one size.
constexpr int32_t kSize = 128;

// Sets up one GLES context, device and demo scene for each test. The parameter picks the device's
// level, while the context is created with 3 in either case.
class TextureShowcaseRender : public testing::TestWithParam<int32_t>
{
protected:
    // The order matters: the device is made on the context, and the scene is built on the device.
    // A fatal failure here skips the test body, but TearDown still runs, so it also meets a scene
    // that was not built.
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        PrepareRenderDemoClasses();
        std::string error;
        ASSERT_TRUE(m_Scene.Build(NUVRA_CONTENT_SHADERS_DIR, error)) << error;
    }
    // The scene goes while its device still exists, and the device goes before m_Context, which is
    // destroyed with the fixture.
    void TearDown() override
    {
        m_Scene.Destroy();
        m_Device.reset();
    }

    // Projects a world point with the showcase camera and reads the RGBA pixel there. The fraction
    // is cut off, and rows are kSize pixels of 4 bytes: x 64, y 100 starts at byte (100 * 128 +
    // 64) * 4 = 51200 + 256 = 51456.
    RGBA8 At(const std::vector<uint8_t>& pixels, const Vector3f& point) const
    {
        Vector3f screen;
        EXPECT_TRUE(m_Scene.GetCamera().WorldToScreenPoint(point, screen));
        const int32_t x = static_cast<int32_t>(screen.x);
        const int32_t y = static_cast<int32_t>(screen.y);
        EXPECT_TRUE(x >= 0 && x < kSize && y >= 0 && y < kSize) << x << "," << y;
        // A failed EXPECT does not leave the function, so the clamp keeps the index within the
        // buffer when the point falls outside the image.
        const uint8_t* p = &pixels[(static_cast<size_t>(std::clamp(y, 0, kSize - 1)) * kSize +
                                    static_cast<size_t>(std::clamp(x, 0, kSize - 1))) * 4];
        return RGBA8{p[0], p[1], p[2], p[3]};
    }

    // Allows a difference of 3 in each of red, green and blue, to absorb rounding in shading and
    // filtering; alpha is not compared. A wanted 200 accepts 197 to 203. The casts to int in the
    // message print numbers instead of characters.
    static testing::AssertionResult Near(RGBA8 got, RGBA8 want)
    {
        if (std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 && std::abs(got.b - want.b) <= 3)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                           << " want " << int(want.r) << "," << int(want.g) << "," << int(want.b);
    }

    // Declared before the device and the scene, so the context is destroyed after both.
    GLESRenderContext m_Context{kSize, kSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    TextureShowcaseScene m_Scene;
    ScopedColorSpace m_Gamma{kGammaColorSpace};
};

TEST_P(TextureShowcaseRender, TheSphereShowsTheCubeFacesAndTheQuadTheDecodedPVRTCTexels)
{
    // If the device sampled PVRTC itself, the quad would not go through the CPU decoder, and the
    // texel comparison below would test something else.
    ASSERT_FALSE(GetGraphicsCaps().textureFormatSupported[kTexFormatPVRTC_RGB4])
        << "the showcase means the CPU decode; this device samples PVRTC itself";
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    // Written before the colour checks, so the picture is there to look at when one of them fails.
    EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize));

    // The camera looks along +z: the sphere's middle faces -z, its sides -x
    // and +x, its top +y, each showing that face's colour.
    const auto face = [](int32_t index) {
        const RGBA8Colour c = TextureShowcaseScene::kFaceColours[index];
        return RGBA8{c.r, c.g, c.b, 255};
    };
    const Vector3f sphere = m_Scene.GetSpherePosition();
    const float r = TextureShowcaseScene::kSphereRadius;
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(0.0f, 0.0f, -r)), face(5)));
    // The point (0.85, 0, 0.4) * r lies at about 0.94 r from the centre, just inside the sphere,
    // so it projects within the outline. Its x part outweighs its z part, 0.85 to 0.4, which keeps
    // it well inside the side face and away from the edge between two faces.
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(-0.85f * r, 0.0f, -0.4f * r)), face(1)));
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(0.85f * r, 0.0f, -0.4f * r)), face(0)));
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(0.0f, 0.85f * r, -0.4f * r)), face(2)));

    // The quad's texels, point sampled, are the CPU decoder's.
    const std::vector<uint8_t> data = TextureShowcaseScene::MakePVRTCData();
    constexpr int32_t kSide = TextureShowcaseScene::kPVRTCSide;
    std::vector<uint8_t> decoded(size_t(kSide) * kSide * 4);
    // Runs the same decoder on the same source bytes, so the expected texels follow the decoder
    // and need no table of colours here.
    ASSERT_TRUE(DecompressImage(kTexFormatPVRTC_RGB4, kSide, kSide, data.data(), data.size(), kSide, kSide,
                                decoded.data()));
    const float half = TextureShowcaseScene::kQuadSide / 2.0f;
    for (const auto& [tx, ty] : {std::pair{3, 5}, std::pair{16, 16}, std::pair{27, 9}, std::pair{10, 29}})
    {
        // The half moves the sample to the texel's centre, away from the borders where rounding
        // could pick a neighbour. On a side of 32, for example, texel 16 gives u = 16.5 / 32 =
        // 0.515625, and the quad offset is 0.03125 * half.
        const float u = (tx + 0.5f) / kSide;
        const float v = (ty + 0.5f) / kSide;
        const RGBA8 got = At(pixels, m_Scene.GetQuadPosition() + Vector3f((u * 2.0f - 1.0f) * half, (v * 2.0f - 1.0f) * half, 0.0f));
        // Row ty counts up from the first decoded row, and v grows with world y, so the first row
        // is expected at the quad's lower edge.
        const uint8_t* texel = &decoded[(size_t(ty) * kSide + size_t(tx)) * 4];
        EXPECT_TRUE(Near(got, RGBA8{texel[0], texel[1], texel[2], 255})) << "texel " << tx << "," << ty;
    }
}

// One solid colour: the walls around the cube-map camera.
const char* const kWallShader = R"(Shader "Test/Wall" { Properties { _Color ("Colour", Color) = (1, 1, 1, 1) }
 SubShader { Pass {
 Program "vp" { SubProgram "gles " { $PROGRAM(gles, w.gles.glsl) } SubProgram "gles3 " { $PROGRAM(gles3, w.gles3.glsl) } }
 Program "fp" { SubProgram "gles " { $PROGRAM(gles, w.gles.glsl) } SubProgram "gles3 " { $PROGRAM(gles3, w.gles3.glsl) } } } }
 Fallback Off })";
// Both stages share one source, and the VERTEX or FRAGMENT define selects the half to compile.
const char* const kWallGLES = R"(#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif
)";
// The raw string opens directly with the version line, because GLSL ES 3.00 allows nothing but the
// directive at the very start, not even a line break.
const char* const kWallGLES3 = R"(#version 300 es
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

// Turns a packed shader into a registered runtime Shader. The caller has to destroy it, which the
// test below does through its assets list. A script that does not parse is reported as a test
// failure, yet the shader is still returned.
Shader* MakeShader(const ShaderPacker::PackedShader& packed)
{
    Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shader);
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                              packed.m_DecompressedSize);
    EXPECT_TRUE(shader->SetScriptText(packed.m_Text.c_str()));
    return shader;
}

// Six walls, one per axis and coloured like the showcase's cube map, around
// a camera far behind the showcase camera. Every direction from the camera
// meets the wall of its major axis first, so each face of a cube map
// rendered there is that wall's colour alone.
TEST_P(TextureShowcaseRender, ACubeRenderOfSixColouredWallsShowsEachWallOnItsSideOfTheSphere)
{
    // The skip comes before anything is created, so there is nothing for the test body to clean
    // up.
    if (!GetGraphicsCaps().hasRenderToCubemap)
        GTEST_SKIP() << "no cube render targets on this device";
    CreateTemporaryRenderTexturePool();
    // Assets are destroyed from the back of this list, so anything added later may use what was
    // added earlier. The game objects are kept apart because they go first.
    std::vector<Object*> assets;
    std::vector<GameObject*> objects;

    // The keys are the file names that the $PROGRAM entries in kWallShader refer to.
    std::map<std::string, std::string> sources{{"w.gles.glsl", kWallGLES}, {"w.gles3.glsl", kWallGLES3}};
    ShaderPacker::PackedShader packed;
    std::string error;
    ASSERT_TRUE(ShaderPacker::PackShader(kWallShader, sources, packed, error)) << error;
    Shader* wallShader = MakeShader(packed);
    assets.push_back(wallShader);
    // The faces reach the cube texture through the copy shader, found by name
    // as built data puts it in the name map.
    ASSERT_TRUE(ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, "Internal-BlitCopy.shader", packed, error))
        << error;
    Shader* copyShader = MakeShader(packed);
    assets.push_back(copyShader);
    ScriptMapper* mapper =
        static_cast<ScriptMapper*>(ScriptMapper::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(mapper);
    // Put at the front so that the reverse clean-up destroys the mapper last, after the shader it
    // holds.
    assets.insert(assets.begin(), mapper);
    SetManagerInTable(kScriptMapperIndex, mapper);
    mapper->AddShader(*copyShader);

    // A unit cube, faces wound clockwise seen from outside.
    Vector3f corners[8];
    // The bits of the index choose the signs: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 is
    // binary 101, so it lies at (0.5, -0.5, 0.5).
    for (int c = 0; c < 8; ++c)
        corners[c] = Vector3f((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
    // Six indices make one face. The first six use corners 0 to 3, whose z bit is clear, and so
    // cover the -z side.
    const uint16_t indices[36] = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                  2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    Mesh* cube = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    assets.push_back(cube);
    cube->SetVertices(corners, 8);
    ASSERT_TRUE(cube->SetIndices(indices, 36, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));

    const Vector3f centre(0.0f, 0.0f, -50.0f);
    // The order has to match kFaceColours: wall 3 stands on -y and takes colour 3, which is the
    // colour expected at the sphere's bottom.
    const Vector3f axes[6] = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                              Vector3f(0, -1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1)};
    for (int face = 0; face < 6; ++face)
    {
        const RGBA8Colour c = TextureShowcaseScene::kFaceColours[face];
        Material* wall = Material::CreateFromShader(wallShader, 0);
        assets.push_back(wall);
        wall->SetColor(GetShaderPropertyId("_Color"), ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
        // Near side 4 units out, 6 to either side: it fills its face's view.
        const int32_t id = AddMeshObject("Wall", cube, wall, centre + axes[face] * 10.0f);
        // The scale applies around the wall's own centre, 10 units out, so the wall reaches from 4
        // to 16 along its axis. Neighbouring walls overlap near the corners, but a ray towards (1,
        // 0, 0.9) enters the +x wall at (4, 0, 3.6), before it could reach z = 4.
        GameObject* gameObject = PPtr<GameObject>::FromInstanceID(id).Dereference();
        gameObject->GetTransform().SetLocalScale(Vector3f(12.0f, 12.0f, 12.0f));
        objects.push_back(gameObject);
    }
    GameObject* cameraObject = CreateGameObject("Cube Camera", "Transform", "Camera", nullptr);
    objects.push_back(cameraObject);
    cameraObject->GetTransform().SetPosition(centre);
    Camera& cubeCamera = *cameraObject->QueryComponent<Camera>();
    // Only its cube render draws it, not the frame.
    cubeCamera.SetEnabled(false);

    RenderTexture* target =
        static_cast<RenderTexture*>(ProduceObject(ClassIDs::RenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    assets.push_back(target);
    target->AwakeAfterLoad(kAwakeDefault);
    // Size and dimension are set before Create, so that the target is made as a cube with faces of
    // 32 by 32.
    target->SetWidth(32);
    target->SetHeight(32);
    target->SetDimension(kTexDimCube);
    ASSERT_TRUE(target->Create());
    // 0x3F has its low six bits set, as many as the cube has faces.
    ASSERT_TRUE(cubeCamera.RenderToCubemap(target, 0x3F));
    // Every temporary texture taken during the cube render must have been handed back by now.
    EXPECT_TRUE(GetTemporaryRenderTexturePool()->m_HandedOut.empty());

    // Replaces the showcase's own cube map on the sphere, so the frame below can get its colours
    // only from what the cube camera rendered.
    m_Scene.GetSphereMaterial().SetTexture(GetShaderPropertyId("_MainTex"), target);
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize));

    const auto face = [](int32_t index) {
        const RGBA8Colour c = TextureShowcaseScene::kFaceColours[index];
        return RGBA8{c.r, c.g, c.b, 255};
    };
    const Vector3f sphere = m_Scene.GetSpherePosition();
    const float r = TextureShowcaseScene::kSphereRadius;
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(0.0f, 0.0f, -r)), face(5))) << "-z";
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(0.85f * r, 0.0f, -0.4f * r)), face(0))) << "+x";
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(-0.85f * r, 0.0f, -0.4f * r)), face(1))) << "-x";
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(0.0f, 0.85f * r, -0.4f * r)), face(2))) << "+y";
    // Together these cover five faces. The sixth, +z, is on the far side of the sphere, where this
    // camera cannot see it.
    EXPECT_TRUE(Near(At(pixels, sphere + Vector3f(0.0f, -0.85f * r, -0.4f * r)), face(3))) << "-y";

    // Objects go before the meshes, materials and shaders they use.
    for (GameObject* gameObject : objects)
        DestroyGameObjectHierarchy(*gameObject);
    // The target must not still be the active render texture when the loop below destroys it.
    RenderTexture::SetActive(nullptr);
    for (auto it = assets.rbegin(); it != assets.rend(); ++it)
        DestroySingleObject(*it);
    ReleaseBlitCopyMaterial();
    // The table outlives this test, so its entry is cleared; otherwise the next test would find a
    // destroyed mapper there.
    SetManagerInTable(kScriptMapperIndex, nullptr);
    // Trimming works on the pool and therefore has to come before the pool is destroyed.
    TrimTemporaryRenderTextures(-1);
    DestroyTemporaryRenderTexturePool();
}

// Runs both tests once with each value, and the name generator labels each run with its level.
INSTANTIATE_TEST_SUITE_P(Levels, TextureShowcaseRender, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int32_t>& info)
                         { return "Level" + std::to_string(LevelForAPI(info.param)); });
} // namespace
} // namespace Nuvra
