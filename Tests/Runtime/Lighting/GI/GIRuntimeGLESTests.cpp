// Realtime GI end to end on Mesa's software rasteriser: a floor drawn in
// its GI systems' UV space gives the solver its albedo, two systems of one
// atlas and a probe set solve under a directional light, and turning the
// light changes both the floor's atlas texture (left as PNGs beside the
// test output) and the probes' lighting.

#include "Runtime/Camera/SkyboxMeshes.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GIMetaPass.h"
#include "Runtime/Lighting/GI/HLRTManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RegisterLightingClasses.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Runtime/Lighting/GI/GIRuntimeTestScene.h"
#include "Tests/Support/RenderFixtureGLES.h"
#include "Tools/RenderDemo/FirstFrameScene.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// The cast is unchecked, so classID has to be the class of T. Callers put the new object's id in
// m_Objects, from which TearDown destroys it.
template <class T> T* Produce(int32_t classID)
{
    return static_cast<T*>(ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

// The unlit programs again, as the pass the GI albedo is drawn with.
constexpr const char* kMetaShader = R"(Shader "Test/GIFloor" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _Color ("Tint", Color) = (1, 1, 1, 1)
}
SubShader {
  Pass {
    Tags { "LightMode"="META" }
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, UnlitTexture.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, UnlitTexture.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, UnlitTexture.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, UnlitTexture.gles3.glsl) }
    }
  }
}
Fallback Off
})";

// A unit quad in the xy plane: in the GI systems' UV space it covers the
// whole system.
Mesh* MakeFloor()
{
    // The corners run lower left, lower right, upper left, upper right. The UVs repeat their x and
    // y, so a point has the same place on the quad and in UV space.
    const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    const Vector3f normals[4] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    const float uvs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    // Both windings: the target's flip decides which side faces the view.
    const uint16_t indices[12] = {0, 1, 3, 0, 3, 2, 0, 3, 1, 0, 2, 3};
    Mesh* mesh = Produce<Mesh>(ClassIDs::Mesh);
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetUV(0, uvs, 2, 4);
    // The flag must agree with the uint16_t array: it tells SetIndices how wide the indices behind
    // the pointer are.
    mesh->SetIndices(indices, 12, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
    return mesh;
}

// Returns a packed copy, four bytes per texel, or an empty vector when the texture gives no image.
// A copy is needed because the test compares the same texture before and after the light turns.
std::vector<uint8_t> AtlasPixels(Texture2D& texture)
{
    ImageRef image;
    if (!texture.GetImageReference(image, 0, 0))
        return {};
    std::vector<uint8_t> pixels(size_t(image.GetWidth()) * image.GetHeight() * 4);
    // Rows are copied one at a time through GetRowPtr, so padding between the image's rows doesn't
    // reach the result.
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        std::memcpy(pixels.data() + size_t(y) * image.GetWidth() * 4, image.GetRowPtr(y), size_t(image.GetWidth()) * 4);
    return pixels;
}

class GIRuntimeFrameRender : public testing::Test
{
protected:
    void SetUp() override
    {
        // The context comes first, because the device is created on it. A failed ASSERT here makes
        // gtest skip the test body.
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        // SetUp runs again for each test of the fixture, while the registered classes last for the
        // whole process. The static flag keeps the registration to one time.
        static bool registered = false;
        if (!registered)
        {
            registered = true;
            RegisterLightingClasses();
        }
        PrepareRenderDemoClasses();
        Light::InitializeClass();
        // Built after the classes above have been registered and initialised.
        BuildMessageTable();
        CreateTemporaryRenderTexturePool(); // the albedo is drawn into a temporary target
    }
    void TearDown() override
    {
        // Game objects go before the meshes, materials, shaders and textures their components
        // refer to. Lookup by id skips an object that is already gone.
        for (int32_t id : m_GameObjects)
            if (GameObject* object = PPtr<GameObject>::FromInstanceID(id))
                DestroyGameObjectHierarchy(*object);
        for (int32_t id : m_Objects)
            if (Object* object = PPtr<Object>::FromInstanceID(id))
                DestroySingleObject(object);
        // What was created on the device is released while the device still exists, which is why
        // the reset comes last.
        ReleaseGIMetaPassMaterial();
        ReleaseSkyboxMeshes(); // the sky's buffers belong to this test's device
        DestroyTemporaryRenderTexturePool();
        m_Device.reset();
    }

    Material* LoadMaterial(const char* folder, const char* file)
    {
        std::string error;
        ShaderPacker::PackedShader packed;
        // EXPECT is used because gtest's ASSERT can't be placed in a function that returns a
        // value. After a failure the code runs on with whatever the packer left in packed.
        EXPECT_TRUE(ShaderPacker::PackShaderFile(folder, file, packed, error)) << error;
        Shader* shader = Produce<Shader>(ClassIDs::Shader);
        m_Objects.push_back(shader->GetInstanceID());
        // The blob is set before the text, as the programs named in the text are found in it.
        shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                  packed.m_DecompressedSize);
        shader->SetScriptText(packed.m_Text.c_str());
        Material* material = Material::CreateFromShader(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        return material;
    }

    // A single texel gives the same colour at whatever UV it is sampled, so a face drawn with this
    // texture is uniform and its centre speaks for the rest.
    Texture2D* Solid(const ColorRGBA& colour)
    {
        Texture2D* texture = Produce<Texture2D>(ClassIDs::Texture2D);
        m_Objects.push_back(texture->GetInstanceID());
        texture->InitTexture(1, 1, kTexFormatRGBA32, 0, 1, -1, nullptr);
        texture->SetPixel(0, 0, 0, colour);
        // SetPixel is followed by Apply, which sends the changed pixels on to the texture on the
        // device.
        texture->Apply(false, false);
        return texture;
    }

    Material* MetaMaterial(const std::string& folder)
    {
        // The $PROGRAM entries are bare file names, so the sources are put beside the shader.
        // copy_file throws if the target exists, so the folder must not already hold them.
        for (const char* program : {"UnlitTexture.gles.glsl", "UnlitTexture.gles3.glsl"})
            std::filesystem::copy_file(std::string(NUVRA_CONTENT_SHADERS_DIR) + "/" + program, folder + "/" + program);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete on disk before PackShaderFile reads it.
        std::ofstream(folder + "/GIFloor.shader") << kMetaShader;
        std::string error;
        ShaderPacker::PackedShader packed;
        EXPECT_TRUE(ShaderPacker::PackShaderFile(folder.c_str(), "GIFloor.shader", packed, error)) << error;
        Shader* shader = Produce<Shader>(ClassIDs::Shader);
        m_Objects.push_back(shader->GetInstanceID());
        shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                  packed.m_DecompressedSize);
        shader->SetScriptText(packed.m_Text.c_str());
        Material* material = Material::CreateFromShader(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        Texture2D* white = Produce<Texture2D>(ClassIDs::Texture2D);
        m_Objects.push_back(white->GetInstanceID());
        white->InitTexture(1, 1, kTexFormatRGBA32, 0, 1, -1, nullptr);
        white->SetPixel(0, 0, 0, ColorRGBA(1, 1, 1, 1));
        white->Apply(false, false);
        // White texture and white tint: 1 × 1 keeps the floor's albedo at full, which leaves the
        // light as the thing that changes the result.
        material->SetTexture(GetShaderPropertyId("_MainTex"), white);
        material->SetColor(GetShaderPropertyId("_Color"), ColorRGBA(1, 1, 1, 1));
        return material;
    }

    // Declared before m_Device, so it is destroyed after it. The GL context must outlast the
    // device that uses it.
    GLESRenderContext m_Context{32, 32};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    // Ids are kept instead of pointers, so TearDown can ask whether an object still exists before
    // destroying it.
    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Objects;
};

TEST_F(GIRuntimeFrameRender, TurningTheSunRelightsTheFloorsAtlasAndTheProbes)
{
    // A local of the test, as the manager further down is. Both are gone before TearDown resets
    // the device, and the manager goes before the scene it reads from.
    Testing::GIRuntimeTestScene scene;
    const std::string shaders = scene.Folder() + "/shaders";
    std::filesystem::create_directories(shaders);
    Material* material = MetaMaterial(shaders);
    ASSERT_NE(material, nullptr);
    Mesh* mesh = MakeFloor();
    m_Objects.push_back(mesh->GetInstanceID());
    const int32_t floorObject = AddMeshObject("Floor", mesh, material, Vector3f(0, 0, 0));
    m_GameObjects.push_back(floorObject);
    const MeshRenderer* floor = PPtr<GameObject>::FromInstanceID(floorObject)->QueryComponent<MeshRenderer>();
    ASSERT_NE(floor, nullptr);

    GIFixtureDescription left;
    left.m_SystemGuid = GIKit::Guid{0x100, 1};
    GIFixtureDescription right;
    right.m_SystemGuid = GIKit::Guid{0x200, 1};
    const Hash128 r1 = Testing::GIRuntimeTestScene::MakeHash(0x10);
    const Hash128 r2 = Testing::GIRuntimeTestScene::MakeHash(0x20);
    // The blocks are written and recorded here, before UpdateSceneGIData is given the scene's
    // folder.
    scene.WriteSystemBlocks(r1, left);
    scene.WriteSystemBlocks(r2, right);
    scene.AddSystemRecord(r1, left.m_SystemGuid, 0, 0, 0, 0, 1);
    // The 8 places this system at x = 8 in the 16 texel wide atlas, beside the left one at 0. The
    // check on byte 8 * 4 relies on it.
    scene.AddSystemRecord(r2, right.m_SystemGuid, 0, 8, 0, 0, 1);
    scene.AddAtlas(Testing::GIRuntimeTestScene::MakeHash(0x70), 16, 0);
    scene.AddProbeSet(Testing::GIRuntimeTestScene::MakeHash(0x30), GIFixtureDescription{});
    EnlightenSceneMapping& mapping = scene.Settings().GetSceneMapping();
    EnlightenRendererInformation renderer;
    renderer.m_Renderer.SetInstanceID(floor->GetInstanceID());
    // The hash ties the floor's renderer to the left system. The right system gets no renderer, so
    // one albedo is expected in all.
    renderer.m_InstanceHash = Hash128{left.m_RendererInstanceHash, 0};
    mapping.m_Renderers.push_back(renderer);
    // The index map is built from m_Renderers, so it has to follow the push_back.
    mapping.BuildRendererIndexMap();

    GameObject* sunObject = CreateGameObject("Sun", "Transform", nullptr);
    m_GameObjects.push_back(sunObject->GetInstanceID());
    // 0.7071 is the sine and cosine of 45°, half the angle, so this is a turn of 90° about x. It
    // points the light's forward axis, +Z, along -Y: straight down.
    sunObject->GetTransform().SetRotation(Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f));
    EngineString error;
    Light* sun = static_cast<Light*>(sunObject->AddComponentByName("Light", &error));
    ASSERT_NE(sun, nullptr) << error.c_str();
    sun->SetType(kLightDirectional);

    EnlightenRuntimeManager manager(2);
    manager.UpdateSceneGIData(scene.Folder().c_str());
    // Runs four rounds of Update and Flush. One round isn't relied on to carry a change through,
    // and the last step is a Flush so that queued work is dealt with before the test reads the
    // results.
    const auto frames = [&] {
        for (int i = 0; i < 3; ++i)
        {
            manager.Update();
            manager.GetUpdateManager()->Flush();
        }
        manager.Update();
        manager.GetUpdateManager()->Flush();
    };
    frames();
    // Four rounds raise the counter by one: an albedo that has been handed over isn't rendered
    // again while nothing changes.
    EXPECT_EQ(manager.GetAlbedoUpdateCounter(), 1) << "the floor's albedo was rendered and handed over";
    Texture2D* atlas = manager.GetSystemTexture(r1, 0);
    ASSERT_NE(atlas, nullptr);
    const std::vector<uint8_t> before = AtlasPixels(*atlas);
    // Also catches the empty vector AtlasPixels returns on failure, before the texel checks below
    // index into it.
    ASSERT_EQ(before.size(), 16u * 16u * 4u);
    EXPECT_GT(int(before[0]) + before[1] + before[2], 0) << "the left system's first texel is lit";
    // 8 * 4 is the byte offset of texel 8 in the first row, where the right system begins. Both
    // systems are read from the one texture.
    EXPECT_GT(int(before[8 * 4]) + before[8 * 4 + 1], 0) << "the right system's first texel is lit";
    EXPECT_TRUE(WriteRenderPNG(before, 16, 16));
    // Taken by value, since the manager's output is expected to change during the next frames.
    const SphericalHarmonicsL2 probe = manager.GetProbeOutput()[0];

    // 0.3827 is the sine of 22.5°, so the turn is 45° instead of 90°. Light falling at that slant
    // gives a level surface about cos 45° = 0.71 of what it got from straight above.
    sunObject->GetTransform().SetRotation(Quaternionf(0.38268343f, 0.0f, 0.0f, 0.9238795f));
    // Called by hand after the rotation is set, so that the light takes up its new direction
    // before the next frames run.
    sun->TransformChanged();
    frames();
    const std::vector<uint8_t> after = AtlasPixels(*atlas);
    EXPECT_NE(after, before) << "the slanted sun lights the floor less";
    // The sum covers four bytes, the fourth included, unlike the lit checks above. A texel that
    // got darker through its last channel alone would still count.
    EXPECT_LT(int(after[0]) + after[1] + after[2] + after[3], int(before[0]) + before[1] + before[2] + before[3]);
    EXPECT_TRUE(WriteRenderPNG(after, 16, 16));
    bool probeChanged = false;
    // One differing coefficient is enough. The comparison is exact, because the test asks whether
    // the probe was solved again and not by how much it changed.
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
        probeChanged |= manager.GetProbeOutput()[0].m_Coefficients[i] != probe.m_Coefficients[i];
    EXPECT_TRUE(probeChanged);
}
// A six-pass sky: each environment face is drawn with the pass of its own
// direction (face 0, +X, with pass 2; face 4, +Z, with pass 0).
TEST_F(GIRuntimeFrameRender, ASixPassSkyDrawsEachEnvironmentFaceWithItsDirectionsPass)
{
    Testing::GIRuntimeTestScene scene;
    Material* sky = LoadMaterial(NUVRA_SAMPLE_SHADERS_DIR, "Skybox-6Sided.shader");
    ASSERT_NE(sky, nullptr);
    ASSERT_EQ(sky->GetPassCount(), 6);
    // Listed in pass order, so the array index is the pass number. The six colours differ from one
    // another by a full step in at least one channel, far above the 0.02 tolerance, so a wrong
    // pass can't go unnoticed.
    const struct
    {
        const char* m_Name;
        ColorRGBA m_Colour;
    } passes[6] = {{"_FrontTex", ColorRGBA(0, 0, 1, 1)}, {"_BackTex", ColorRGBA(1, 1, 0, 1)},
                   {"_LeftTex", ColorRGBA(1, 0, 0, 1)},  {"_RightTex", ColorRGBA(0, 1, 1, 1)},
                   {"_UpTex", ColorRGBA(0, 1, 0, 1)},    {"_DownTex", ColorRGBA(1, 0, 1, 1)}};
    for (const auto& pass : passes)
        sky->SetTexture(GetShaderPropertyId(pass.m_Name), Solid(pass.m_Colour));
    scene.Render().SetAmbientMode(0);
    // At intensity 1 the faces can be compared directly with the texture colours.
    scene.Render().SetAmbientIntensity(1.0f);
    scene.Render().SetSkyboxMaterial(sky);

    EnlightenRuntimeManager manager(2);
    // 8 × 8 texels of four floats for six faces, 1536 in all. The fill of -1 is a value no sky
    // colour here has, so a face left unwritten fails.
    std::vector<float> faces(8 * 8 * 4 * 6, -1.0f);
    ASSERT_TRUE(manager.RenderEnvironment(8, faces.data()));
    // Texel 4, 4 of a face: 64 texels per face, 8 per row, 4 floats per texel. Face 1 gives (64 +
    // 32 + 4) × 4 = 400.
    const auto centre = [&](int face) { return &faces[(size_t(face) * 64 + 4 * 8 + 4) * 4]; };
    // Maps face to pass. Face 0 takes pass 2, which is _LeftTex and red; face 5 takes pass 1,
    // which is _BackTex and yellow.
    const int facePass[6] = {2, 3, 4, 5, 0, 1};
    for (int face = 0; face < 6; ++face)
    {
        const float* texel = centre(face);
        const ColorRGBA& expected = passes[facePass[face]].m_Colour;
        EXPECT_NEAR(texel[0], expected.r, 0.02f) << "face " << face;
        EXPECT_NEAR(texel[1], expected.g, 0.02f) << "face " << face;
        EXPECT_NEAR(texel[2], expected.b, 0.02f) << "face " << face;
        EXPECT_FLOAT_EQ(texel[3], 1.0f);
    }
}
// A sky that shows what it is told of the sun: red where the light comes
// from +X, blue where it comes from -Z, green for any light colour.
constexpr const char* kSunSkyShader = R"(Shader "Test/SunSky" {
SubShader {
  Pass {
    Cull Off
    ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, SunSky.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunSky.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, SunSky.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, SunSky.gles3.glsl) }
    }
  }
}
Fallback Off
})";
constexpr const char* kSunSkyGLES = R"(#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz, 1.0);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
void main()
{
    gl_FragColor = vec4(max(_WorldSpaceLightPos0.x, 0.0), clamp(dot(_LightColor0.rgb, vec3(1.0)), 0.0, 1.0),
                        max(-_WorldSpaceLightPos0.z, 0.0), 1.0);
}
#endif
)";
// Has to compute the same colour as the ES 2 program above. GLSL wants #version ahead of other
// code, so the raw string opens with it and leaves no line before it.
constexpr const char* kSunSkyGLES3 = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * vec4(in_POSITION0.xyz, 1.0);
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    out_Color = vec4(max(_WorldSpaceLightPos0.x, 0.0), clamp(dot(_LightColor0.rgb, vec3(1.0)), 0.0, 1.0),
                     max(-_WorldSpaceLightPos0.z, 0.0), 1.0);
}
#endif
)";

// The environment's sky sees the sun's direction with a black colour (the
// solver lights with the sun itself); with no sun nor directional light it
// looks down -Z. The device's light is as before afterwards.
TEST_F(GIRuntimeFrameRender, TheEnvironmentSkySeesTheSunsDirectionButNoneOfItsLight)
{
    Testing::GIRuntimeTestScene scene;
    const std::string shaders = scene.Folder() + "/shaders";
    std::filesystem::create_directories(shaders);
    // The names must match the $PROGRAM entries in kSunSkyShader. The three streams close at once,
    // so the files are complete when LoadMaterial packs them.
    std::ofstream(shaders + "/SunSky.shader") << kSunSkyShader;
    std::ofstream(shaders + "/SunSky.gles.glsl") << kSunSkyGLES;
    std::ofstream(shaders + "/SunSky.gles3.glsl") << kSunSkyGLES3;
    Material* sky = LoadMaterial(shaders.c_str(), "SunSky.shader");
    ASSERT_NE(sky, nullptr);
    scene.Render().SetAmbientMode(0);
    scene.Render().SetAmbientIntensity(1.0f);
    scene.Render().SetSkyboxMaterial(sky);

    // A reference to the device's live values, so the comparisons after rendering see what the
    // manager left there and not an earlier copy.
    BuiltinShaderParamValues& builtins = GetGfxDevice().GetBuiltinParamValues();
    const int lightPos = FindBuiltinVector("_WorldSpaceLightPos0");
    const int lightColour = FindBuiltinVector("_LightColor0");
    // The lookups give indices into m_Vectors. They are checked here because a negative one would
    // index outside it in the next lines.
    ASSERT_GE(lightPos, 0);
    ASSERT_GE(lightColour, 0);
    // Values that neither expected sky could come from: straight up gives no red and no blue, and
    // the grey would turn green full on. A light that leaks into the sky shows as well as one that
    // isn't restored.
    builtins.m_Vectors[lightPos] = Vector4f(0.0f, 1.0f, 0.0f, 0.0f);
    builtins.m_Vectors[lightColour] = Vector4f(0.5f, 0.5f, 0.5f, 1.0f);

    EnlightenRuntimeManager manager(2);
    const auto check = [&](const ColorRGBA& expected) {
        std::vector<float> faces(8 * 8 * 4 * 6, -1.0f);
        // ASSERT leaves the lambda and not the test, so a failed render skips the texel checks of
        // this call while the test goes on.
        ASSERT_TRUE(manager.RenderEnvironment(8, faces.data()));
        for (int face = 0; face < 6; ++face)
        {
            const float* texel = &faces[(size_t(face) * 64 + 4 * 8 + 4) * 4];
            EXPECT_NEAR(texel[0], expected.r, 0.02f) << "face " << face;
            EXPECT_NEAR(texel[1], expected.g, 0.02f) << "face " << face;
            EXPECT_NEAR(texel[2], expected.b, 0.02f) << "face " << face;
        }
        EXPECT_EQ(builtins.m_Vectors[lightPos], Vector4f(0.0f, 1.0f, 0.0f, 0.0f));
        EXPECT_EQ(builtins.m_Vectors[lightColour], Vector4f(0.5f, 0.5f, 0.5f, 1.0f));
    };
    {
        SCOPED_TRACE("no sun");
        // Blue is max(-z, 0), so 1 means a direction of -Z. Green at 0 shows that the grey set
        // above was replaced by black.
        check(ColorRGBA(0, 0, 1, 1));
    }
    GameObject* sunObject = CreateGameObject("Sun", "Transform", nullptr);
    m_GameObjects.push_back(sunObject->GetInstanceID());
    // A turn of -90° about y takes the forward axis from +Z to -X, so the light comes from +X, the
    // direction the sky shows as red.
    sunObject->GetTransform().SetRotation(Quaternionf(0.0f, -0.70710677f, 0.0f, 0.70710677f));
    EngineString error;
    Light* sun = static_cast<Light*>(sunObject->AddComponentByName("Light", &error));
    ASSERT_NE(sun, nullptr) << error.c_str();
    sun->SetType(kLightDirectional);
    // White at full intensity would give green 1 if the sky were told the colour, so green 0 in
    // the next check means it was held back.
    sun->SetColor(ColorRGBA(1, 1, 1, 1));
    sun->SetIntensity(1.0f);
    // The shader's vector points towards the light, the opposite of the way the light shines,
    // hence the minus sign. The assertion below confirms the rotation before the sky is judged by
    // it.
    const Vector3f towards = -sun->GetLightData().GetForward();
    ASSERT_NEAR(towards.x, 1.0f, 1e-5f);

    scene.Render().SetSun(sun);
    {
        SCOPED_TRACE("sun");
        check(ColorRGBA(1, 0, 0, 1));
    }
}
} // namespace
} // namespace Nuvra
