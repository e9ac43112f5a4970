// The lit frame on Mesa's software rasteriser at both API levels: a floor
// and cubes drawn with the lit shader under a directional main light, a
// spot and a point light drawn per pixel, a fourth cube lit only per
// vertex, linear fog, a six-sided sky and a projector's blob under one
// cube; the frame is checked where each light falls and left as a PNG
// beside the test output.

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraShadowMapCache.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Lighting/Shadows/ScreenSpaceShadowMask.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/GraphicsSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/ForwardLighting.h"
#include "Runtime/Camera/RenderLoopDeferred.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Camera/SkyboxMeshes.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/CameraSkyOverride.h"
#include "Runtime/Lighting/ForwardLightingSetup.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/Projector.h"
#include "Runtime/Lighting/RegisterLightingClasses.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTextureTempPool.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tests/Support/RenderFixtureGLES.h"
#include "Tools/RenderDemo/FirstFrameScene.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// The graphics settings (which switch screen-space shadows) are a player
// class: registered before any test of this binary initialises the
// classes.
class PlayerClassesEnvironment final : public testing::Environment
{
public:
    void SetUp() override { RegisterPlayerClasses(); }
};
[[maybe_unused]] testing::Environment* const s_PlayerClasses =
    testing::AddGlobalTestEnvironment(new PlayerClassesEnvironment);

constexpr int32_t kSize = 128;

template <class T> T* Produce(int32_t classID)
{
    return static_cast<T*>(ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault));
}


int Channel(const std::vector<uint8_t>& image, int x, int y, int c)
{
    return static_cast<int>(image[(static_cast<size_t>(y) * kSize + x) * 4 + c]);
}

// Whether a pixel lies within two pixels of an edge: a neighbour whose red,
// green or blue differs from it by more than the threshold.
bool NearEdge(const std::vector<uint8_t>& image, int x, int y, int threshold)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            for (int c = 0; c < 3; ++c)
                if (std::abs(Channel(image, x + dx, y + dy, c) - Channel(image, x, y, c)) > threshold)
                    return true;
    return false;
}

class LitFrameRender : public testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        static bool registered = false;
        if (!registered)
        {
            registered = true;
            RegisterLightingClasses();
        }
        PrepareRenderDemoClasses();
        // The message table is built from one round of registrations and
        // takes that round up: the demo's classes register again beside the
        // light, or a layer change would never reach a renderer's node.
        GameObject::InitializeClass();
        Renderer::InitializeClass();
        MeshRenderer::InitializeClass();
        MeshFilter::InitializeClass();
        Camera::InitializeClass();
        Light::InitializeClass();
        BuildMessageTable();
        InstallLightCuller();
        InstallForwardLighting();
        // Shadow maps are lent by the temporary pool.
        CreateTemporaryRenderTexturePool();

        m_Material = LoadMaterial(NUVRA_CONTENT_SHADERS_DIR, "Lit-Texture.shader");
        ASSERT_NE(m_Material, nullptr);
        m_Material->SetTexture(GetShaderPropertyId("_MainTex"), MakeTexture(1, [](int, int) { return ColorRGBA(1, 1, 1, 1); }));
    }

    Material* LoadMaterial(const char* folder, const char* file)
    {
        std::string error;
        ShaderPacker::PackedShader packed;
        EXPECT_TRUE(ShaderPacker::PackShaderFile(folder, file, packed, error)) << error;
        if (!error.empty())
            return nullptr;
        Shader* shader = Produce<Shader>(ClassIDs::Shader);
        m_Objects.push_back(shader->GetInstanceID());
        shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                  packed.m_DecompressedSize);
        shader->SetScriptText(packed.m_Text.c_str());
        Material* material = Material::CreateFromShader(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        return material;
    }

    template <class Pixel> Texture2D* MakeTexture(int32_t size, Pixel pixel)
    {
        Texture2D* texture = Produce<Texture2D>(ClassIDs::Texture2D);
        m_Objects.push_back(texture->GetInstanceID());
        texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1, -1, nullptr);
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                texture->SetPixel(0, x, y, pixel(x, y));
        texture->Apply(false, false);
        return texture;
    }

    void TearDown() override
    {
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
            if (GameObject* object = PPtr<GameObject>::FromInstanceID(*it))
                DestroyGameObjectHierarchy(*object);
        for (int32_t id : m_Objects)
            if (Object* object = PPtr<Object>::FromInstanceID(id))
                DestroySingleObject(object);
        if (m_Settings != nullptr)
        {
            SetManagerInTable(kRenderSettingsIndex, nullptr);
            DestroySingleObject(m_Settings);
            RenderSettings::CleanupClass();
        }
        RemoveForwardLighting();
        RemoveLightCuller();
        TrimTemporaryRenderTextures(-1);
        DestroyTemporaryRenderTexturePool();
        // The sky's buffers belong to this test's device.
        ReleaseSkyboxMeshes();
        m_Device.reset();
    }

    MeshRenderer& AddBox(const char* name, const Vector3f& position, const Vector3f& half)
    {
        Mesh* mesh = MakeFacetedBox(half);
        m_Objects.push_back(mesh->GetInstanceID());
        const int32_t id = AddMeshObject(name, mesh, m_Material, position);
        m_GameObjects.push_back(id);
        return *PPtr<GameObject>::FromInstanceID(id)->QueryComponent<MeshRenderer>();
    }

    // A box drawn with the unlit texture shader, which has no deferred
    // passes; answers its material (null when the shader does not load).
    Material* AddUnlitBox(const char* name, const Vector3f& position)
    {
        Material* plain = LoadMaterial(NUVRA_CONTENT_SHADERS_DIR, "Unlit-Texture.shader");
        if (plain != nullptr)
            AddBox(name, position, Vector3f(0.5f, 0.5f, 0.5f)).SetMaterialAt(plain->GetInstanceID(), 0);
        return plain;
    }

    // The Content shaders packed into the name map under their own names.
    void MapShaders(ScriptMapper& mapper, std::initializer_list<const char*> files)
    {
        for (const char* file : files)
            if (Material* material = LoadMaterial(NUVRA_CONTENT_SHADERS_DIR, file))
                mapper.AddShader(PPtr<Shader>(material->GetShader()), material->GetShader()->GetName());
    }

    Light& AddLight(const char* name, int32_t type, const Vector3f& position, const Vector3f& euler,
                    const ColorRGBA& colour)
    {
        GameObject* object = CreateGameObject(name, "Transform", nullptr);
        object->GetTransform().SetPositionAndRotation(position, EulerToQuaternion(euler * (3.14159265f / 180.0f), kRotationOrderZXY));
        m_GameObjects.push_back(object->GetInstanceID());
        EngineString error;
        Light* light = static_cast<Light*>(object->AddComponentByName("Light", &error));
        EXPECT_NE(light, nullptr) << error.c_str();
        light->SetType(type);
        light->SetColor(colour);
        return *light;
    }

    Camera& AddCamera()
    {
        GameObject* object = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_GameObjects.push_back(object->GetInstanceID());
        object->GetTransform().SetPositionAndRotation(Vector3f(0.0f, 4.0f, -8.0f),
                                                      EulerToQuaternion(Vector3f(0.4363323f, 0.0f, 0.0f), kRotationOrderZXY));
        Camera& camera = *object->QueryComponent<Camera>();
        camera.SetClearFlags(kCameraClearSolidColor);
        camera.SetBackgroundColor(ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f));
        camera.SetFar(60.0f);
        return camera;
    }

    // An orthographic projector 2 x 2 wide looking straight down from above the point.
    Projector& AddProjector(const Vector3f& below)
    {
        Material* material = LoadMaterial(NUVRA_SAMPLE_SHADERS_DIR, "Projector-Multiply.shader");
        EXPECT_NE(material, nullptr);
        Texture2D* blob = MakeTexture(16, [](int x, int y)
        {
            const float dx = (x + 0.5f) / 16.0f - 0.5f, dy = (y + 0.5f) / 16.0f - 0.5f;
            const float v = dx * dx + dy * dy < 0.4f * 0.4f ? 0.25f : 1.0f;
            return ColorRGBA(v, v, v, 1.0f);
        });
        blob->SetWrapMode(1);
        if (material != nullptr)
            material->SetTexture(GetShaderPropertyId("_ShadowTex"), blob);
        GameObject* object = CreateGameObject("Blob", "Transform", nullptr);
        m_GameObjects.push_back(object->GetInstanceID());
        object->GetTransform().SetPositionAndRotation(
            below + Vector3f(0.0f, 5.0f, 0.0f),
            EulerToQuaternion(Vector3f(90.0f, 0.0f, 0.0f) * (3.14159265f / 180.0f), kRotationOrderZXY));
        EngineString error;
        auto* projector = static_cast<Projector*>(object->AddComponentByName("Projector", &error));
        EXPECT_NE(projector, nullptr) << error.c_str();
        projector->SetOrthographic(true);
        projector->SetOrthographicSize(1.0f);
        projector->SetFarClipPlane(10.0f);
        projector->SetMaterial(material);
        // Registered again so the material's queue counts.
        projector->SetEnabled(false);
        projector->SetEnabled(true);
        return *projector;
    }

    RGBA8 At(const std::vector<uint8_t>& pixels, const Camera& camera, const Vector3f& point) const
    {
        Vector3f screen;
        EXPECT_TRUE(camera.WorldToScreenPoint(point, screen));
        const int32_t x = std::clamp(static_cast<int32_t>(screen.x), 0, kSize - 1);
        const int32_t y = std::clamp(static_cast<int32_t>(screen.y), 0, kSize - 1);
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
        return RGBA8{p[0], p[1], p[2], p[3]};
    }

    GLESRenderContext m_Context{kSize, kSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    ScopedColorSpace m_Gamma{kGammaColorSpace};
    Material* m_Material = nullptr;
    RenderSettings* m_Settings = nullptr;
    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Objects;
};

TEST_P(LitFrameRender, TheMainSpotAndPointLightsLightTheFloorWhereTheyFall)
{
    Camera& camera = AddCamera();
    AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    AddBox("Left", Vector3f(-2.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    AddBox("Middle", Vector3f(0.0f, 0.5f, 1.0f), Vector3f(0.5f, 0.5f, 0.5f));
    AddBox("Right", Vector3f(2.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    UpdateRenderers(true);

    // Unlit by anything: the floor is black (no ambient, no lights).
    GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    stats.Reset();
    GetCameraRenderManager().RenderDisplayCameras(0);
    const int32_t unlitDraws = stats.GetDrawCounters().m_DrawCalls;
    const std::vector<uint8_t> dark = m_Context.ReadBackBuffer();
    const Vector3f underSpot(-2.5f, 0.0f, -2.0f), underPoint(2.5f, 0.0f, -2.0f), open(-0.5f, 0.0f, -5.0f);
    EXPECT_LT(At(dark, camera, open).r, 8);

    // A dim red main light from above, a green spot over the left, a blue point light on the right.
    AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(90.0f, 0.0f, 0.0f), ColorRGBA(0.4f, 0.0f, 0.0f, 1.0f));
    Light& spot = AddLight("Spot", kLightSpot, underSpot + Vector3f(0.0f, 3.0f, 0.0f), Vector3f(90.0f, 0.0f, 0.0f),
                           ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    spot.SetRange(8.0f);
    spot.SetSpotAngle(40.0f);
    spot.SetIntensity(3.0f);
    Light& point = AddLight("Lamp", kLightPoint, underPoint + Vector3f(0.0f, 1.0f, 0.0f), Vector3f(),
                            ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    point.SetRange(4.0f);
    point.SetIntensity(2.0f);
    stats.Reset();
    GetCameraRenderManager().RenderDisplayCameras(0);
    // One additive draw per object per per-pixel light: the floor takes the
    // spot and the point light, the middle and right cubes the point light,
    // the left cube stands outside the spot's cone.
    EXPECT_EQ(stats.GetDrawCounters().m_DrawCalls - unlitDraws, 4);
    const std::vector<uint8_t> lit = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(lit, kSize, kSize));

    // Floor faces up: the main light gives 0.4 red everywhere.
    const RGBA8 plain = At(lit, camera, open);
    EXPECT_NEAR(plain.r, 102, 6);
    EXPECT_LT(plain.g, 8);
    EXPECT_LT(plain.b, 8);
    // Under the spot green joins, under the point light blue; neither reaches the other's spot.
    const RGBA8 green = At(lit, camera, underSpot);
    EXPECT_GT(green.g, 100);
    EXPECT_LT(green.b, 8);
    const RGBA8 blue = At(lit, camera, underPoint);
    EXPECT_GT(blue.b, 100);
    EXPECT_LT(blue.g, 8);
    // Outside the spot's cone (but within its range) the floor stays red only.
    EXPECT_LT(At(lit, camera, underSpot + Vector3f(2.0f, 0.0f, 0.0f)).g, 8);
}

TEST_P(LitFrameRender, LightsBeyondThePixelCountLightPerVertexAndFogFadesDistance)
{
    Camera& camera = AddCamera();
    AddBox("Floor", Vector3f(0.0f, -0.1f, 10.0f), Vector3f(8.0f, 0.1f, 24.0f));
    UpdateRenderers(true);
    // The quality level's pixel light count (the default "Good" level has
    // two) taken by two important lights; a third, not important, is per vertex.
    AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(90.0f, 0.0f, 0.0f), ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f));
    Light& vertexLit = AddLight("Far lamp", kLightPoint, Vector3f(0.0f, 1.0f, -3.0f), Vector3f(),
                                ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    vertexLit.SetRange(30.0f);
    vertexLit.SetRenderMode(kLightRenderNotImportant);
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    // The vertex light reaches the floor's corners (its only vertices) and blends blue across it.
    EXPECT_GT(At(pixels, camera, Vector3f(0.0f, 0.0f, -2.0f)).b, 20);
    EXPECT_NEAR(At(pixels, camera, Vector3f(0.0f, 0.0f, -2.0f)).r, 128, 8);
}

// The whole frame: three cubes and the floor under the per-pixel spot and
// point lights, a fourth cube lit only by a vertex light, linear fog, a sky
// of six coloured faces behind everything and a projector's dark blob
// under the middle cube.
TEST_P(LitFrameRender, TheLitFrameShowsSkyFogVertexLightAndProjectedBlob)
{
    RenderSettings::InitializeClass();
    m_Settings = Produce<RenderSettings>(RenderSettings::kClassID);
    m_Settings->ResetToDefaults();
    SetManagerInTable(kRenderSettingsIndex, m_Settings);
    m_Settings->SetAmbientColors(ColorRGBA(0, 0, 0, 1), ColorRGBA(0, 0, 0, 1), ColorRGBA(0, 0, 0, 1));

    Camera& camera = AddCamera();
    camera.SetClearFlags(kCameraClearSkybox);
    AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    AddBox("Left", Vector3f(-2.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    AddBox("Middle", Vector3f(0.0f, 0.5f, 1.0f), Vector3f(0.5f, 0.5f, 0.5f));
    AddBox("Right", Vector3f(2.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    AddBox("Far", Vector3f(-3.0f, 0.5f, 5.0f), Vector3f(0.5f, 0.5f, 0.5f));

    // Six faces of different colours; the camera looks along +z, so above
    // the floor's far edge it sees the front face.
    Material* sky = LoadMaterial(NUVRA_SAMPLE_SHADERS_DIR, "Skybox-6Sided.shader");
    ASSERT_NE(sky, nullptr);
    ASSERT_EQ(sky->GetPassCount(), 6);
    const struct
    {
        const char* m_Name;
        ColorRGBA m_Colour;
    } faces[6] = {{"_FrontTex", ColorRGBA(0.2f, 0.4f, 0.8f, 1)}, {"_BackTex", ColorRGBA(1, 1, 0, 1)},
                  {"_LeftTex", ColorRGBA(1, 0, 1, 1)},          {"_RightTex", ColorRGBA(0, 1, 1, 1)},
                  {"_UpTex", ColorRGBA(0.1f, 0.2f, 0.6f, 1)},   {"_DownTex", ColorRGBA(1, 0, 0, 1)}};
    for (const auto& face : faces)
    {
        const ColorRGBA colour = face.m_Colour;
        sky->SetTexture(GetShaderPropertyId(face.m_Name), MakeTexture(1, [&](int, int) { return colour; }));
    }
    GameObject& cameraObject = camera.GetGameObject();
    EngineString error;
    auto* skyOverride = static_cast<CameraSkyOverride*>(cameraObject.AddComponentByName("CameraSkyOverride", &error));
    ASSERT_NE(skyOverride, nullptr) << error.c_str();
    skyOverride->SetMaterial(sky);
    UpdateRenderers(true);

    AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(90.0f, 0.0f, 0.0f), ColorRGBA(0.4f, 0.0f, 0.0f, 1.0f));
    Light& spot = AddLight("Spot", kLightSpot, Vector3f(-2.5f, 3.0f, -2.0f), Vector3f(90.0f, 0.0f, 0.0f),
                           ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    spot.SetRange(8.0f);
    spot.SetSpotAngle(40.0f);
    spot.SetIntensity(3.0f);
    Light& point = AddLight("Lamp", kLightPoint, Vector3f(2.5f, 1.0f, -2.0f), Vector3f(), ColorRGBA(0, 0, 1, 1));
    point.SetRange(4.0f);
    point.SetIntensity(2.0f);
    // Not important: the fourth cube gets it per vertex, in its base pass.
    Light& lamp = AddLight("Far lamp", kLightPoint, Vector3f(-3.0f, 2.0f, 3.5f), Vector3f(), ColorRGBA(1, 1, 1, 1));
    lamp.SetRange(3.0f);
    lamp.SetRenderMode(kLightRenderNotImportant);

    GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    auto render = [&](int32_t& draws)
    {
        stats.Reset();
        GetCameraRenderManager().RenderDisplayCameras(0);
        draws = stats.GetDrawCounters().m_DrawCalls;
        return m_Context.ReadBackBuffer();
    };

    int32_t plainDraws = 0;
    const std::vector<uint8_t> plain = render(plainDraws);

    // The projector: looking down at the middle cube, a dark disc in a white surround.
    AddProjector(Vector3f(0.0f, 0.0f, 1.0f));

    // Linear fog from 10 to 30 units towards a grey-blue.
    m_Settings->SetLinearFogRange(10.0f, 30.0f);
    m_Settings->SetFogMode(kFogLinear);
    m_Settings->SetFogColor(ColorRGBA(0.5f, 0.6f, 0.7f, 1.0f));
    m_Settings->SetFogEnabled(true);

    int32_t draws = 0;
    const std::vector<uint8_t> lit = render(draws);
    EXPECT_TRUE(WriteRenderPNG(lit, kSize, kSize));

    // Per-pixel lights: the floor takes the spot and the point light, the
    // middle and right cubes the point light: four additive draws, as in the
    // frame without sky; the projector adds one draw per renderer in its
    // frustum (the floor and the middle cube).
    {
        int32_t unlitDraws = 0;
        spot.SetEnabled(false);
        point.SetEnabled(false);
        render(unlitDraws);
        spot.SetEnabled(true);
        point.SetEnabled(true);
        EXPECT_EQ(draws - unlitDraws, 4);
        EXPECT_EQ(draws - plainDraws, 2);
    }

    // The sky: above the floor the front face's colour, untouched by fog.
    const RGBA8 skyPixel = At(lit, camera, Vector3f(0.0f, 12.0f, 40.0f));
    EXPECT_NEAR(skyPixel.r, 51, 6);
    EXPECT_NEAR(skyPixel.g, 102, 6);
    EXPECT_NEAR(skyPixel.b, 204, 6);
    EXPECT_EQ(At(plain, camera, Vector3f(0.0f, 12.0f, 40.0f)).b, skyPixel.b);

    // The blob halves the floor beside the middle cube, and nothing outside it.
    const Vector3f besideMiddle(-0.62f, 0.0f, 0.7f);
    const RGBA8 shaded = At(lit, camera, besideMiddle), unshaded = At(plain, camera, besideMiddle);
    EXPECT_NEAR(unshaded.r, 102, 6);
    EXPECT_NEAR(shaded.r, 26, 6);
    const Vector3f open(-0.5f, 0.0f, -5.0f);
    EXPECT_NEAR(At(lit, camera, open).r, At(plain, camera, open).r, 2);

    // The vertex light reaches the fourth cube's top (it stands outside
    // every per-pixel light), white over the main light's red.
    const RGBA8 far = At(lit, camera, Vector3f(-3.0f, 1.0f, 5.0f));
    EXPECT_GT(far.g, 40);
    EXPECT_GT(far.r, far.g);

    // Fog: the far floor moves towards the fog colour, the near one keeps its own.
    const Vector3f farFloor(4.0f, 0.0f, 7.5f);
    const RGBA8 fogged = At(lit, camera, farFloor), clear = At(plain, camera, farFloor);
    EXPECT_GT(fogged.b, clear.b + 20);
    EXPECT_GT(fogged.g, clear.g + 20);
    EXPECT_NEAR(At(lit, camera, open).r, 102, 6);
}

// What a projector draws: each renderer inside its frustum once per
// material slot, none on an ignored layer or outside, and nothing for a
// camera that does not render the projector's layer.
TEST_P(LitFrameRender, AProjectorRedrawsTheRenderersInsideItsFrustumPerMaterial)
{
    Camera& camera = AddCamera();
    AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    MeshRenderer& middle = AddBox("Middle", Vector3f(0.0f, 0.5f, 1.0f), Vector3f(0.5f, 0.5f, 0.5f));
    AddBox("Right", Vector3f(2.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    UpdateRenderers(true);
    Projector& projector = AddProjector(Vector3f(0.0f, 0.0f, 1.0f));
    GameObject& projectorObject = projector.GetGameObject();

    GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    auto projectedDraws = [&]()
    {
        projector.SetEnabled(false);
        stats.Reset();
        GetCameraRenderManager().RenderDisplayCameras(0);
        const int32_t without = stats.GetDrawCounters().m_DrawCalls;
        projector.SetEnabled(true);
        stats.Reset();
        GetCameraRenderManager().RenderDisplayCameras(0);
        return stats.GetDrawCounters().m_DrawCalls - without;
    };
    // The floor and the middle cube; the right cube stands outside.
    EXPECT_EQ(projectedDraws(), 2);
    // Two material slots: the cube is drawn once for each.
    middle.SetMaterialCount(2);
    middle.SetMaterialAt(m_Material->GetInstanceID(), 1);
    EXPECT_EQ(projectedDraws(), 3);
    // The cube's layer ignored: only the floor.
    middle.GetGameObject().SetLayer(8);
    projector.SetIgnoreLayers(1u << 8);
    EXPECT_EQ(projectedDraws(), 1);
    // Far off to the side nothing lies in the frustum.
    projectorObject.GetTransform().SetPosition(Vector3f(30.0f, 5.0f, 0.0f));
    EXPECT_EQ(projectedDraws(), 0);
    // Back over the floor, but on a layer the camera does not render.
    projectorObject.GetTransform().SetPosition(Vector3f(0.0f, 5.0f, 1.0f));
    EXPECT_EQ(projectedDraws(), 1);
    projectorObject.SetLayer(9);
    camera.SetCullingMask(~(1u << 9));
    EXPECT_EQ(projectedDraws(), 0);
}

// A directional light's shadow: a cube floating over the floor darkens the
// floor straight below it while the light casts shadows, and the floor
// there is as bright as the open floor once it does not. The OpenGL ES 2.0
// context here has no shadow-comparison sampling: no shadows at all.
TEST_P(LitFrameRender, AShadowedSunDarkensTheFloorUnderACasterUntilItsShadowsGoOff)
{
    Camera& camera = AddCamera();
    AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    MeshRenderer& caster = AddBox("Caster", Vector3f(0.0f, 1.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    UpdateRenderers(true);
    Light& sun = AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(90.0f, 0.0f, 0.0f),
                          ColorRGBA(0.4f, 0.0f, 0.0f, 1.0f));
    const Vector3f under(0.0f, 0.0f, 0.0f), beside(2.0f, 0.0f, 0.0f), edgeOutside(0.0f, 0.0f, -0.8f);
    const bool comparison = GetGraphicsCaps().hasShadowComparison;
    EXPECT_EQ(comparison, GetParam() >= 3);

    for (const int32_t type : {kShadowsHard, kShadowsSoft})
    {
        sun.SetShadows(type);
        GetCameraRenderManager().RenderDisplayCameras(0);
        const std::vector<uint8_t> shadowed = m_Context.ReadBackBuffer();
        if (type == kShadowsSoft)
        {
            EXPECT_TRUE(WriteRenderPNG(shadowed, kSize, kSize));
        }
        EXPECT_NEAR(At(shadowed, camera, beside).r, 102, 6) << type;
        EXPECT_NEAR(At(shadowed, camera, edgeOutside).r, 102, 6) << type;
        if (comparison)
            EXPECT_LT(At(shadowed, camera, under).r, 20) << type;
        else
            EXPECT_NEAR(At(shadowed, camera, under).r, 102, 6) << type;
    }
    if (!comparison)
        return;

    // Half strength lets half the light through.
    sun.SetShadowStrength(0.5f);
    GetCameraRenderManager().RenderDisplayCameras(0);
    EXPECT_NEAR(At(m_Context.ReadBackBuffer(), camera, under).r, 51, 8);

    // A caster on a layer outside the light's mask casts nothing, while the
    // floor inside it stays lit.
    sun.SetShadowStrength(1.0f);
    caster.GetGameObject().SetLayer(8);
    sun.SetCullingMask(~(1u << 8));
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> outsideMask = m_Context.ReadBackBuffer();
    EXPECT_NEAR(At(outsideMask, camera, beside).r, 102, 6);
    EXPECT_NEAR(At(outsideMask, camera, under).r, At(outsideMask, camera, beside).r, 2);
    sun.SetCullingMask(~0u);

    sun.SetShadows(kShadowsNone);
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> plain = m_Context.ReadBackBuffer();
    EXPECT_NEAR(At(plain, camera, under).r, At(plain, camera, beside).r, 2);
}

// Only lit passes read a shadow map: while nothing drawn is both lit and
// receiving, the sun's casters are not drawn into a map at all. The extra
// draws of a frame with shadows over the same frame without them are the
// caster pass.
TEST_P(LitFrameRender, ASunDrawsNoShadowMapWhileNothingDrawnReadsIt)
{
    if (!GetGraphicsCaps().hasShadowComparison)
        GTEST_SKIP() << "no shadows on this context";
    Material* unlit = LoadMaterial(NUVRA_CONTENT_SHADERS_DIR, "Unlit-Texture.shader");
    ASSERT_NE(unlit, nullptr);
    AddCamera();
    MeshRenderer& floor = AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    MeshRenderer& caster = AddBox("Caster", Vector3f(0.0f, 1.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    UpdateRenderers(true);
    Light& sun = AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(90.0f, 0.0f, 0.0f),
                          ColorRGBA(0.4f, 0.0f, 0.0f, 1.0f));
    struct Row
    {
        const char* name;
        bool floorLit;
        bool floorReceives;
        bool casterReceives;
        bool mapDrawn;
    };
    const Row rows[] = {
        {"a lit floor receiving", true, true, false, true},
        {"lit, but nothing receiving", true, false, false, false},
        {"an unlit floor receiving", false, true, false, false},
        {"only the lit caster receiving", false, false, true, true},
    };
    GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    auto draws = [&](int32_t shadows)
    {
        sun.SetShadows(shadows);
        stats.Reset();
        GetCameraRenderManager().RenderDisplayCameras(0);
        return stats.GetDrawCounters().m_DrawCalls;
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        floor.SetMaterialAt((row.floorLit ? m_Material : unlit)->GetInstanceID(), 0);
        floor.SetReceiveShadows(row.floorReceives);
        caster.SetReceiveShadows(row.casterReceives);
        const int32_t plain = draws(kShadowsNone);
        const int32_t shadowed = draws(kShadowsHard);
        if (row.mapDrawn)
            EXPECT_GT(shadowed, plain);
        else
            EXPECT_EQ(shadowed, plain);
    }
}

// With the graphics settings gathering shadows on screen, the sun's shadow
// reaches the floor through the collected mask (rebuilt from the camera's
// depth texture) rather than through the map: the same dark patch under
// the caster, the open floor lit, for a hard light and for a soft one
// (the filtering sub-shader); the mask goes back to the pool afterwards.
TEST_P(LitFrameRender, ScreenSpaceShadowsDarkenTheSameFloorThroughTheCollectedMask)
{
    if (!GetGraphicsCaps().hasShadowComparison || !GetGraphicsCaps().hasDepthTextures)
        GTEST_SKIP() << "no shadows on this context";
    Material* collect = LoadMaterial(NUVRA_CONTENT_SHADERS_DIR, "Internal-PrePassCollectShadows.shader");
    ASSERT_NE(collect, nullptr);
    auto* mapper = Produce<ScriptMapper>(ScriptMapper::kClassID);
    m_Objects.push_back(mapper->GetInstanceID());
    SetManagerInTable(kScriptMapperIndex, mapper);
    mapper->AddShader(PPtr<Shader>(collect->GetShader()), "Hidden/Internal-PrePassCollectShadows");
    EXPECT_EQ(SelectCollectSubShader(*collect, kShadowsSoft, true, 30), 1);
    EXPECT_EQ(SelectCollectSubShader(*collect, kShadowsSoft, false, 30), 0);
    EXPECT_EQ(SelectCollectSubShader(*collect, kShadowsSoft, true, 20), 0);
    EXPECT_EQ(SelectCollectSubShader(*collect, kShadowsHard, true, 30), 0);
    auto* graphics = Produce<GraphicsSettings>(ClassIDs::GraphicsSettings);
    ASSERT_NE(graphics, nullptr);
    m_Objects.push_back(graphics->GetInstanceID());
    graphics->m_ShaderSettings.useScreenSpaceShadows = true;
    SetManagerInTable(kGraphicsSettingsIndex, graphics);

    Camera& camera = AddCamera();
    AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    AddBox("Caster", Vector3f(0.0f, 1.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    UpdateRenderers(true);
    Light& sun = AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(90.0f, 0.0f, 0.0f),
                          ColorRGBA(0.4f, 0.0f, 0.0f, 1.0f));
    const Vector3f under(0.0f, 0.0f, 0.0f), beside(2.0f, 0.0f, 0.0f);
    auto idleMasks = []
    {
        int count = 0;
        TemporaryRenderTextureFreeList& free = GetTemporaryRenderTexturePool()->m_Free;
        for (auto* node = free.First(); node != nullptr; node = free.Next(node))
            count += std::string(node->m_Entry.m_Texture->GetName()) == "Screenspace ShadowMap" ? 1 : 0;
        return count;
    };
    for (const int32_t type : {kShadowsHard, kShadowsSoft})
    {
        sun.SetShadows(type);
        GetCameraRenderManager().RenderDisplayCameras(0);
        const std::vector<uint8_t> shadowed = m_Context.ReadBackBuffer();
        if (type == kShadowsSoft)
        {
            EXPECT_TRUE(WriteRenderPNG(shadowed, kSize, kSize));
        }
        EXPECT_NEAR(At(shadowed, camera, beside).r, 102, 6) << type;
        // The soft filter spreads over 5 x 5 texels of this small map:
        // lighter at the centre, still well under half the open floor.
        EXPECT_LT(At(shadowed, camera, under).r, type == kShadowsHard ? 20 : 51) << type;
        EXPECT_EQ(idleMasks(), 1) << type;
    }
    SetManagerInTable(kGraphicsSettingsIndex, nullptr);
    SetManagerInTable(kScriptMapperIndex, nullptr);
}

// The same lit scene (a shadowed sun, a spot, two point lights) drawn
// forward, deferred and legacy deferred agrees away from edges; a cube
// whose shader has no deferred passes is drawn by the forward fallback
// over the deferred result. On OpenGL ES 2 deferred shading renders
// forward and legacy deferred reads the base pass drawn again into a depth
// texture; a deferred camera whose loop has no shader renders forward.
// The built-in light volumes the deferred loops draw: the pyramid of the
// built-in mesh document, and a box around the unit sphere for both spheres.
class LightVolumeMeshes final : public BuiltinResourceQuery
{
public:
    LightVolumeMeshes(Mesh* sphere, Mesh* pyramid) : m_Sphere(sphere), m_Pyramid(pyramid) {}
    Object* GetResource(int32_t classID, const char* name) override
    {
        const std::string file(name);
        if (classID != ClassIDs::Mesh)
            return nullptr;
        if (file == "pyramid.fbx")
            return m_Pyramid;
        return file == "icosphere.fbx" || file == "icosahedron.fbx" ? m_Sphere : nullptr;
    }

private:
    Mesh* m_Sphere;
    Mesh* m_Pyramid;
};

Mesh* MakePyramid()
{
    const Vector3f positions[5] = {{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    const uint16_t indices[18] = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
    Mesh* mesh = Produce<Mesh>(ClassIDs::Mesh);
    mesh->SetVertices(positions, 5);
    mesh->SetIndices(indices, 18, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
    return mesh;
}

TEST_P(LitFrameRender, DeferredPathsMatchForwardAndHandUnlitShadersBack)
{
    // Points drawn as marked volumes, the spot as its pyramid.
    Mesh* sphere = MakeFacetedBox(Vector3f(1.0f, 1.0f, 1.0f));
    Mesh* pyramid = MakePyramid();
    m_Objects.push_back(sphere->GetInstanceID());
    m_Objects.push_back(pyramid->GetInstanceID());
    LightVolumeMeshes volumes(sphere, pyramid);
    struct Installed
    {
        BuiltinResourceQuery* m_Previous;
        ~Installed() { SetBuiltinResourceQuery(m_Previous); }
    } installed{SetBuiltinResourceQuery(&volumes)};

    ScriptMapper* previousMapper = GetScriptMapper();
    auto* mapper = Produce<ScriptMapper>(ScriptMapper::kClassID);
    m_Objects.push_back(mapper->GetInstanceID());
    SetManagerInTable(kScriptMapperIndex, mapper);
    MapShaders(*mapper, {"Internal-DeferredShading.shader", "Internal-PrePassLighting.shader", "Internal-BlitCopy.shader"});
    // The top level lights every one of the four lights per pixel forward
    // too, as the deferred loops do.
    auto* quality = Produce<QualitySettings>(ClassIDs::QualitySettings);
    m_Objects.push_back(quality->GetInstanceID());
    quality->ResetToDefaults();
    ASSERT_GE(quality->GetCurrent().pixelLightCount, 3);
    QualitySettings* previousQuality = GetQualitySettingsPtr();
    SetManagerInTable(kQualitySettingsIndex, quality);

    Camera& camera = AddCamera();
    AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    AddBox("Caster", Vector3f(0.0f, 1.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    AddBox("Left", Vector3f(-2.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    Material* plain = AddUnlitBox("Unlit", Vector3f(2.5f, 0.5f, 1.5f));
    ASSERT_NE(plain, nullptr);
    plain->SetTexture(GetShaderPropertyId("_MainTex"), MakeTexture(1, [](int, int) { return ColorRGBA(0, 1, 1, 1); }));
    UpdateRenderers(true);
    Light& sun = AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(60.0f, 30.0f, 0.0f),
                          ColorRGBA(0.4f, 0.3f, 0.2f, 1.0f));
    sun.SetShadows(kShadowsSoft);
    Light& spot = AddLight("Spot", kLightSpot, Vector3f(-2.5f, 3.0f, -2.0f), Vector3f(90.0f, 0.0f, 0.0f),
                           ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    spot.SetRange(8.0f);
    spot.SetSpotAngle(40.0f);
    for (const float x : {2.5f, -1.0f})
    {
        Light& point = AddLight("Lamp", kLightPoint, Vector3f(x, 1.0f, -2.0f), Vector3f(), ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
        point.SetRange(4.0f);
    }

    camera.SetRenderingPath(kRenderPathForward);
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> forward = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(forward, kSize, kSize, "forward"));
    auto renderPath = [&](int32_t path)
    {
        camera.SetRenderingPath(path);
        // The back buffer starts black: what the frame shows is its own.
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        GetCameraRenderManager().RenderDisplayCameras(0);
        return m_Context.ReadBackBuffer();
    };

    for (const int32_t path : {kRenderPathDeferred, kRenderPathLegacyDeferred})
    {
        const std::vector<uint8_t> shaded = renderPath(path);
        if (GetParam() < 3 && path == kRenderPathDeferred)
        {
            EXPECT_EQ(camera.CalculateRenderingPath(), kRenderPathForward) << path;
            EXPECT_EQ(shaded, forward) << path;
            continue;
        }
        ASSERT_EQ(camera.CalculateRenderingPath(), path);
        EXPECT_TRUE(WriteRenderPNG(shaded, kSize, kSize, path == kRenderPathDeferred ? "deferred" : "legacy"));
        const DeferredLoopStats& last =
            path == kRenderPathDeferred ? GetLastDeferredLoopStats() : GetLastLegacyDeferredLoopStats();
        // Floor, caster and left cube through the geometry pass, the unlit cube forward.
        EXPECT_EQ(last.m_GBufferObjects, 3) << path;
        EXPECT_EQ(last.m_FallbackObjects, 1) << path;
        EXPECT_EQ(last.m_LightsDrawn, 4) << path;
        EXPECT_TRUE(last.m_ForwardReceivers) << path;
        // The lights read a depth texture of the loop's own: the base pass
        // drawn again where depth cannot be copied, else the copy.
        ASSERT_NE(last.m_DepthTexture, nullptr) << path;
        EXPECT_TRUE(last.m_DepthIsCopy) << path;
        EXPECT_STREQ(last.m_DepthTexture->GetName(),
                     path == kRenderPathLegacyDeferred && GetParam() < 3 ? "Deferred BasePassDepth" : "Deferred Depth")
            << path;

        // Away from edges (where a pixel differs from a neighbour) the
        // paths light a surface alike: within 6 of 255 per channel.
        int compared = 0, apart = 0;
        for (int y = 2; y < kSize - 2; ++y)
            for (int x = 2; x < kSize - 2; ++x)
            {
                if (NearEdge(forward, x, y, 24))
                    continue;
                ++compared;
                for (int c = 0; c < 3; ++c)
                    if (std::abs(Channel(forward, x, y, c) - Channel(shaded, x, y, c)) > 6)
                    {
                        ++apart;
                        break;
                    }
            }
        EXPECT_GT(compared, kSize * kSize / 2) << path;
        EXPECT_LT(apart, compared / 100) << path << ": " << apart << " of " << compared << " pixels differ";
        // The unlit cube keeps its colour over the deferred image.
        const RGBA8 cyan = At(shaded, camera, Vector3f(2.5f, 1.0f, 1.0f));
        EXPECT_GT(cyan.g, 200) << path;
        EXPECT_GT(cyan.b, 200) << path;
        EXPECT_LT(cyan.r, 30) << path;
    }

    // Settings that name no shader for a loop: its lights would draw with
    // no material, so the camera renders forward.
    struct NoDeferredShaders final : CameraSettingsSource
    {
        Material* GetDeferredMaterial(int32_t) override { return nullptr; }
    } none;
    CameraSettingsSource* previousSource = SetCameraSettingsSource(&none);
    for (const int32_t path : {kRenderPathDeferred, kRenderPathLegacyDeferred})
        EXPECT_EQ(renderPath(path), forward) << path;
    SetCameraSettingsSource(previousSource);
    // The cached materials hold this test's shaders.
    ReleaseDeferredMaterials();
    ReleaseBlitCopyMaterial();
    SetManagerInTable(kScriptMapperIndex, previousMapper);
    SetManagerInTable(kQualitySettingsIndex, previousQuality);
}

// The deferred loops draw each shadowed light's map at the light's turn,
// after the geometry pass (the camera draws none before): a shadowed sun and
// a shadowed spot over a caster darken the floor under it in both loops as
// forward does. Nothing receiving shadows, or the quality level's shadows
// off, draws no map and leaves the floor lit.
TEST_P(LitFrameRender, TheDeferredLoopsDrawEachShadowedLightsMapAtItsTurn)
{
    if (!GetGraphicsCaps().hasShadowComparison)
        GTEST_SKIP() << "no shadows on this context";
    ScriptMapper* previousMapper = GetScriptMapper();
    auto* mapper = Produce<ScriptMapper>(ScriptMapper::kClassID);
    m_Objects.push_back(mapper->GetInstanceID());
    SetManagerInTable(kScriptMapperIndex, mapper);
    MapShaders(*mapper, {"Internal-DeferredShading.shader", "Internal-PrePassLighting.shader", "Internal-BlitCopy.shader",
                         "Internal-PrePassCollectShadows.shader"});
    auto* quality = Produce<QualitySettings>(ClassIDs::QualitySettings);
    m_Objects.push_back(quality->GetInstanceID());
    quality->ResetToDefaults();
    QualitySettings* previousQuality = GetQualitySettingsPtr();
    SetManagerInTable(kQualitySettingsIndex, quality);
    QualitySetting& level = quality->GetLevels()[quality->GetCurrentIndex()];
    ASSERT_NE(level.shadows, 0);

    Camera& camera = AddCamera();
    MeshRenderer& floor = AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    MeshRenderer& caster = AddBox("Caster", Vector3f(0.0f, 1.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    UpdateRenderers(true);
    Light& sun = AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(90.0f, 0.0f, 0.0f),
                          ColorRGBA(0.4f, 0.0f, 0.0f, 1.0f));
    sun.SetShadows(kShadowsHard);
    Light& spot = AddLight("Spot", kLightSpot, Vector3f(0.0f, 4.0f, 0.0f), Vector3f(90.0f, 0.0f, 0.0f),
                           ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    spot.SetRange(10.0f);
    spot.SetSpotAngle(60.0f);
    spot.SetShadows(kShadowsHard);
    // Under the caster both shadows fall; beside it, inside the spot's cone,
    // neither.
    const Vector3f under(0.0f, 0.0f, 0.0f), beside(1.5f, 0.0f, 0.0f);

    struct Row
    {
        const char* name;
        int32_t path;
        bool receive;
        bool qualityShadows;
        int32_t maps;
    };
    const Row rows[] = {
        {"deferred", kRenderPathDeferred, true, true, 2},
        {"legacy", kRenderPathLegacyDeferred, true, true, 2},
        {"deferred, nothing receives", kRenderPathDeferred, false, true, 0},
        {"legacy, nothing receives", kRenderPathLegacyDeferred, false, true, 0},
        {"deferred, quality shadows off", kRenderPathDeferred, true, false, 0},
        // The sun's shadow gathered on screen from the loop's depth.
        {"deferred, screen-space", kRenderPathDeferred, true, true, 2},
        {"legacy, screen-space", kRenderPathLegacyDeferred, true, true, 2},
    };
    const int32_t shadows = level.shadows;
    auto* graphics = Produce<GraphicsSettings>(ClassIDs::GraphicsSettings);
    ASSERT_NE(graphics, nullptr);
    m_Objects.push_back(graphics->GetInstanceID());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const bool screenSpace = std::string(row.name).find("screen-space") != std::string::npos;
        graphics->m_ShaderSettings.useScreenSpaceShadows = screenSpace;
        SetManagerInTable(kGraphicsSettingsIndex, screenSpace ? graphics : nullptr);
        floor.SetReceiveShadows(row.receive);
        caster.SetReceiveShadows(row.receive);
        level.shadows = row.qualityShadows ? shadows : 0;
        camera.SetRenderingPath(kRenderPathForward);
        GetCameraRenderManager().RenderDisplayCameras(0);
        const std::vector<uint8_t> forward = m_Context.ReadBackBuffer();
        camera.SetRenderingPath(row.path);
        GetCameraRenderManager().RenderDisplayCameras(0);
        const std::vector<uint8_t> shaded = m_Context.ReadBackBuffer();
        ASSERT_EQ(camera.CalculateRenderingPath(), row.path);
        const DeferredLoopStats& last =
            row.path == kRenderPathDeferred ? GetLastDeferredLoopStats() : GetLastLegacyDeferredLoopStats();
        EXPECT_EQ(last.m_LightsDrawn, 2);
        EXPECT_EQ(last.m_ShadowMaps, row.maps);
        if (row.maps > 0)
        {
            EXPECT_TRUE(WriteRenderPNG(shaded, kSize, kSize, row.path == kRenderPathDeferred ? "deferred" : "legacy"));
        }
        const RGBA8 open = At(shaded, camera, beside), shadowed = At(shaded, camera, under);
        EXPECT_GT(open.r, 60);
        EXPECT_GT(open.g, 25);
        for (const auto& [name, channel] : {std::pair{"sun", 0}, std::pair{"spot", 1}})
        {
            SCOPED_TRACE(name);
            const int lit = channel == 0 ? open.r : open.g, dark = channel == 0 ? shadowed.r : shadowed.g;
            if (row.maps > 0)
            {
                EXPECT_LT(dark, lit / 4);
            }
            else
            {
                EXPECT_GT(dark, lit / 2);
            }
            const RGBA8 forwardUnder = At(forward, camera, under);
            EXPECT_NEAR(dark, channel == 0 ? forwardUnder.r : forwardUnder.g, 8);
        }
    }
    SetManagerInTable(kGraphicsSettingsIndex, nullptr);
    level.shadows = shadows;
    ReleaseDeferredMaterials();
    ReleaseBlitCopyMaterial();
    SetManagerInTable(kScriptMapperIndex, previousMapper);
    SetManagerInTable(kQualitySettingsIndex, previousQuality);
}

// A camera asking for a depth-normals texture on a deferred path gets one
// combined from the loop's depth copy and normals target, not drawn again
// object by object, with the objects drawn forward after the loop added:
// it encodes the same view normals and depths as the forward path's
// replacement pass, and the background keeps its clear.
TEST_P(LitFrameRender, DeferredDepthNormalsComeFromTheGBufferAndMatchTheForwardPass)
{
    ScriptMapper* previousMapper = GetScriptMapper();
    auto* mapper = Produce<ScriptMapper>(ScriptMapper::kClassID);
    m_Objects.push_back(mapper->GetInstanceID());
    SetManagerInTable(kScriptMapperIndex, mapper);
    MapShaders(*mapper, {"Internal-DeferredShading.shader", "Internal-PrePassLighting.shader", "Internal-BlitCopy.shader",
                         "Internal-CombineDepthNormals.shader", "Camera-DepthNormalTexture.shader"});
    Camera& camera = AddCamera();
    // The floor ends inside the view: background shows beyond it.
    AddBox("Floor", Vector3f(0.0f, -0.1f, 2.0f), Vector3f(4.0f, 0.1f, 4.0f));
    AddBox("Caster", Vector3f(0.0f, 1.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    AddBox("Left", Vector3f(-2.5f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    // Drawn forward after the loop: it joins the combined texture too.
    ASSERT_NE(AddUnlitBox("Unlit", Vector3f(2.5f, 0.5f, 1.5f)), nullptr);
    UpdateRenderers(true);
    AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(60.0f, 30.0f, 0.0f), ColorRGBA(0.4f, 0.3f, 0.2f, 1.0f));
    camera.SetDepthTextureMode(2);

    GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    // Renders the path and copies the texture named as the camera's
    // depth-normals into the back buffer; answers the frame's draws.
    auto render = [&](int32_t path, const char* name, std::vector<uint8_t>& pixels)
    {
        camera.SetRenderingPath(path);
        stats.Reset();
        GetCameraRenderManager().RenderDisplayCameras(0);
        const int32_t draws = stats.GetDrawCounters().m_DrawCalls;
        RenderTexture* texture = nullptr;
        TemporaryRenderTextureFreeList& free = GetTemporaryRenderTexturePool()->m_Free;
        for (auto* node = free.First(); node != nullptr; node = free.Next(node))
            if (std::string(node->m_Entry.m_Texture->GetName()) == name)
                texture = node->m_Entry.m_Texture;
        pixels.clear();
        if (texture != nullptr)
        {
            GetGfxDevice().Clear(kGfxClearAll, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
            Blit(texture, nullptr);
            pixels = m_Context.ReadBackBuffer();
        }
        return draws;
    };
    std::vector<uint8_t> forward;
    const int32_t forwardDraws = render(kRenderPathForward, "Camera DepthNormalsTexture", forward);
    ASSERT_FALSE(forward.empty()) << "the forward path's depth-normals texture";
    EXPECT_TRUE(WriteRenderPNG(forward, kSize, kSize, "forward"));
    camera.SetDepthTextureMode(0);
    std::vector<uint8_t> unused;
    const int32_t plainForwardDraws = render(kRenderPathForward, "", unused);
    // The replacement pass draws the four boxes again.
    EXPECT_EQ(forwardDraws - plainForwardDraws, 4);

    // OpenGL ES 2 runs legacy deferred alone, over its base-pass depth.
    std::vector<int32_t> paths{kRenderPathLegacyDeferred};
    if (GetParam() >= 3)
        paths.insert(paths.begin(), kRenderPathDeferred);
    for (const int32_t path : paths)
    {
        camera.SetDepthTextureMode(0);
        const int32_t plainDraws = render(path, "", unused);
        camera.SetDepthTextureMode(2);
        std::vector<uint8_t> combined;
        const int32_t draws = render(path, "Camera DepthNormals", combined);
        ASSERT_FALSE(combined.empty()) << path;
        EXPECT_TRUE(WriteRenderPNG(combined, kSize, kSize, path == kRenderPathDeferred ? "deferred" : "legacy"));
        // One full-screen combine and the forward-drawn cube; the three
        // boxes of the geometry pass are not drawn again.
        EXPECT_EQ(draws - plainDraws, 2) << path;

        int compared = 0, apart = 0, background = 0;
        for (int y = 2; y < kSize - 2; ++y)
            for (int x = 2; x < kSize - 2; ++x)
            {
                // Edges by the normal and the depth's high byte: the low
                // byte (alpha) wraps in bands across any slope.
                if (NearEdge(forward, x, y, 16))
                    continue;
                ++compared;
                if (Channel(forward, x, y, 0) == 128 && Channel(forward, x, y, 1) == 128 &&
                    Channel(forward, x, y, 2) == 255 && Channel(forward, x, y, 3) == 255)
                    ++background;
                // Normals within 3 of 255; depth as its high byte and the
                // two bytes together within 1/255 of the far plane.
                const float depthForward = Channel(forward, x, y, 2) / 255.0f + Channel(forward, x, y, 3) / 65025.0f;
                const float depthCombined = Channel(combined, x, y, 2) / 255.0f + Channel(combined, x, y, 3) / 65025.0f;
                if (std::abs(Channel(forward, x, y, 0) - Channel(combined, x, y, 0)) > 3 ||
                    std::abs(Channel(forward, x, y, 1) - Channel(combined, x, y, 1)) > 3 ||
                    std::abs(depthForward - depthCombined) > 1.0f / 255.0f)
                    ++apart;
            }
        EXPECT_GT(compared, kSize * kSize / 2) << path;
        EXPECT_GT(background, kSize * 4) << path << ": the view shows background beyond the floor";
        EXPECT_GT(compared - background, kSize * kSize / 8) << path << ": the floor and boxes are compared";
        EXPECT_LT(apart, compared / 100) << path << ": " << apart << " of " << compared << " pixels differ";
        // The forward-drawn cube's front face, not the floor behind it.
        const Vector3f face(2.5f, 0.5f, 1.0f);
        const RGBA8 expected = At(forward, camera, face), got = At(combined, camera, face);
        EXPECT_NEAR(got.r, expected.r, 3) << path;
        EXPECT_NEAR(got.g, expected.g, 3) << path;
        EXPECT_NEAR(got.b, expected.b, 3) << path;
    }
    ReleaseDeferredMaterials();
    ReleaseBlitCopyMaterial();
    SetManagerInTable(kScriptMapperIndex, previousMapper);
}

// A spot light's shadow, drawn in the floor's additive pass: the cube
// between the spot and the floor darkens the floor below it.
TEST_P(LitFrameRender, AShadowedSpotDarkensTheFloorBehindACaster)
{
    Camera& camera = AddCamera();
    AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    AddBox("Caster", Vector3f(0.0f, 1.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    UpdateRenderers(true);
    Light& spot = AddLight("Spot", kLightSpot, Vector3f(0.0f, 4.0f, 0.0f), Vector3f(90.0f, 0.0f, 0.0f),
                           ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    spot.SetRange(10.0f);
    spot.SetSpotAngle(60.0f);
    spot.SetIntensity(3.0f);
    const Vector3f under(0.0f, 0.0f, 0.0f), beside(1.2f, 0.0f, 0.0f);

    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> plain = m_Context.ReadBackBuffer();
    ASSERT_GT(At(plain, camera, beside).g, 60);
    EXPECT_GT(At(plain, camera, under).g, At(plain, camera, beside).g);

    spot.SetShadows(kShadowsHard);
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> shadowed = m_Context.ReadBackBuffer();
    // The camera's cache handed the map back after the render.
    EXPECT_EQ(camera.GetShadowMapCache().GetCount(), 0u);
    EXPECT_TRUE(WriteRenderPNG(shadowed, kSize, kSize));
    EXPECT_NEAR(At(shadowed, camera, beside).g, At(plain, camera, beside).g, 4);
    if (GetGraphicsCaps().hasShadowComparison)
        EXPECT_LT(At(shadowed, camera, under).g, 12);
    else
        EXPECT_NEAR(At(shadowed, camera, under).g, At(plain, camera, under).g, 4);
}

// A point light's shadow, from its cube of distances in the floor's
// additive pass: a caster off to the light's +X side (its +X face) darkens
// the floor beyond it on that side only; the mirrored spot on the -X side,
// the floor below the light (its -Y face) and the floor in front stay lit.
TEST_P(LitFrameRender, AShadowedPointLightDarkensTheFloorBeyondACasterOnItsSideOnly)
{
    Camera& camera = AddCamera();
    AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    AddBox("Caster", Vector3f(1.2f, 0.9f, 0.0f), Vector3f(0.2f, 0.2f, 0.2f));
    UpdateRenderers(true);
    Light& point = AddLight("Point", kLightPoint, Vector3f(0.0f, 1.5f, 0.0f), Vector3f(),
                            ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    point.SetRange(10.0f);
    point.SetIntensity(4.0f);
    const Vector3f beyond(3.0f, 0.0f, 0.0f), mirrored(-3.0f, 0.0f, 0.0f), below(0.0f, 0.0f, 0.0f),
        front(0.0f, 0.0f, -2.0f);

    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> plain = m_Context.ReadBackBuffer();
    ASSERT_GT(At(plain, camera, beyond).b, 60);
    EXPECT_NEAR(At(plain, camera, beyond).b, At(plain, camera, mirrored).b, 3);

    for (const int32_t type : {kShadowsHard, kShadowsSoft})
    {
        point.SetShadows(type);
        GetCameraRenderManager().RenderDisplayCameras(0);
        const std::vector<uint8_t> shadowed = m_Context.ReadBackBuffer();
        if (type == kShadowsHard)
        {
            EXPECT_TRUE(WriteRenderPNG(shadowed, kSize, kSize));
        }
        for (const Vector3f& lit : {mirrored, below, front})
            EXPECT_NEAR(At(shadowed, camera, lit).b, At(plain, camera, lit).b, 4) << type;
        if (GetGraphicsCaps().hasShadowComparison)
            EXPECT_LT(At(shadowed, camera, beyond).b, 12) << type;
        else
            EXPECT_NEAR(At(shadowed, camera, beyond).b, At(plain, camera, beyond).b, 4) << type;
    }
}

// The shadow maps themselves, read back after the frame from the pool that
// lent them: each light's map is left as a grey PNG beside the test output
// (nearer is darker; a point light's six faces side by side) and checked
// where the caster and the floor fall in it.
class ShadowMapReader
{
public:
    explicit ShadowMapReader(EGLContextGlue& glue)
    {
        auto get = [&glue](const char* name) { return glue.GetProcAddressGLES(name); };
        m_GenFramebuffers = reinterpret_cast<decltype(&::glGenFramebuffers)>(get("glGenFramebuffers"));
        m_DeleteFramebuffers = reinterpret_cast<decltype(&::glDeleteFramebuffers)>(get("glDeleteFramebuffers"));
        m_BindFramebuffer = reinterpret_cast<decltype(&::glBindFramebuffer)>(get("glBindFramebuffer"));
        m_FramebufferTexture2D = reinterpret_cast<decltype(&::glFramebufferTexture2D)>(get("glFramebufferTexture2D"));
        m_CheckStatus =
            reinterpret_cast<decltype(&::glCheckFramebufferStatus)>(get("glCheckFramebufferStatus"));
        m_ReadPixels = reinterpret_cast<decltype(&::glReadPixels)>(get("glReadPixels"));
        m_GetError = reinterpret_cast<decltype(&::glGetError)>(get("glGetError"));
        m_PixelStore = reinterpret_cast<decltype(&::glPixelStorei)>(get("glPixelStorei"));
    }

    // One face of the map (target GL_TEXTURE_2D or a cube face): depth maps
    // give their depth, distance maps their first channel. Empty on failure.
    std::vector<float> Read(uint32_t name, uint32_t target, bool depth, int32_t width, int32_t height)
    {
        while (m_GetError() != GL_NO_ERROR)
        {
        }
        uint32_t framebuffer = 0;
        m_GenFramebuffers(1, &framebuffer);
        m_BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        m_FramebufferTexture2D(GL_FRAMEBUFFER, depth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0, target, name, 0);
        std::vector<float> values;
        if (m_CheckStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        {
            m_PixelStore(GL_PACK_ALIGNMENT, 4);
            const size_t count = static_cast<size_t>(width) * height;
            if (depth)
            {
                // Which type a depth read takes depends on the texture's
                // depth format: floats first, then normalised integers.
                std::vector<float> read(count);
                m_ReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, read.data());
                if (m_GetError() == GL_NO_ERROR)
                    values = std::move(read);
                else
                {
                    std::vector<uint32_t> integers(count);
                    m_ReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, integers.data());
                    if (m_GetError() == GL_NO_ERROR)
                        for (uint32_t v : integers)
                            values.push_back(static_cast<float>(v / 4294967295.0));
                }
            }
            else
            {
                std::vector<float> read(count * 4);
                m_ReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, read.data());
                if (m_GetError() == GL_NO_ERROR)
                    for (size_t i = 0; i < count; ++i)
                        values.push_back(read[i * 4]);
            }
        }
        m_BindFramebuffer(GL_FRAMEBUFFER, 0);
        m_DeleteFramebuffers(1, &framebuffer);
        return values;
    }

private:
    decltype(&::glGenFramebuffers) m_GenFramebuffers;
    decltype(&::glDeleteFramebuffers) m_DeleteFramebuffers;
    decltype(&::glBindFramebuffer) m_BindFramebuffer;
    decltype(&::glFramebufferTexture2D) m_FramebufferTexture2D;
    decltype(&::glCheckFramebufferStatus) m_CheckStatus;
    decltype(&::glReadPixels) m_ReadPixels;
    decltype(&::glGetError) m_GetError;
    decltype(&::glPixelStorei) m_PixelStore;
};

// Values side by side as grey RGBA8, the smallest black and the largest white.
std::vector<uint8_t> GreyImage(const std::vector<std::vector<float>>& faces, int32_t width, int32_t height)
{
    float low = 1e30f, high = -1e30f;
    for (const std::vector<float>& face : faces)
        for (float v : face)
        {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    const float scale = high > low ? 255.0f / (high - low) : 0.0f;
    const int32_t stride = width * static_cast<int32_t>(faces.size());
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height * 4, 255);
    for (size_t f = 0; f < faces.size(); ++f)
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const uint8_t grey =
                    static_cast<uint8_t>((faces[f][static_cast<size_t>(y) * width + x] - low) * scale + 0.5f);
                uint8_t* p = &pixels[(static_cast<size_t>(y) * stride + f * width + x) * 4];
                p[0] = p[1] = p[2] = grey;
            }
    return pixels;
}

// Renders the frame with only this light shadowed, then reads the one map
// the pool holds afterwards; the light is switched off after.
std::vector<std::vector<float>> ReadLightShadowMap(Light& light, ShadowMapReader& reader, GfxDeviceGLES& device,
                                               int32_t& width, int32_t& height)
{
    light.SetShadows(kShadowsHard);
    TrimTemporaryRenderTextures(-1);
    GetCameraRenderManager().RenderDisplayCameras(0);
    light.SetShadows(kShadowsNone);
    light.SetEnabled(false);
    std::vector<std::vector<float>> faces;
    RenderTexture* map = nullptr;
    TemporaryRenderTextureFreeList& free = GetTemporaryRenderTexturePool()->m_Free;
    for (auto* node = free.First(); node != nullptr; node = free.Next(node))
        if (std::string(node->m_Entry.m_Texture->GetName()) == "Shadowmap")
        {
            EXPECT_EQ(map, nullptr) << "more than one map";
            map = node->m_Entry.m_Texture;
        }
    if (map == nullptr)
    {
        ADD_FAILURE() << "no shadow map in the pool";
        return faces;
    }
    width = map->GetWidth();
    height = map->GetHeight();
    const bool cube = map->GetDimension() == kTexDimCube;
    const auto name = static_cast<uint32_t>(
        reinterpret_cast<uintptr_t>(device.GetNativeTexturePointer(map->GetTextureID())));
    EXPECT_NE(name, 0u);
    for (int32_t face = 0; face < (cube ? 6 : 1); ++face)
    {
        faces.push_back(reader.Read(name, cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D, !cube,
                                    width, height));
        EXPECT_EQ(faces.back().size(), static_cast<size_t>(width) * height) << face;
    }
    return faces;
}

// The share of texels nearer than the map's median (the floor) by a margin.
double NearerShare(const std::vector<float>& face)
{
    std::vector<float> sorted = face;
    std::sort(sorted.begin(), sorted.end());
    const float floor = sorted[sorted.size() / 2];
    const auto nearer = std::count_if(sorted.begin(), sorted.end(), [&](float v) { return v < floor - 0.01f; });
    return static_cast<double>(nearer) / static_cast<double>(sorted.size());
}

TEST_P(LitFrameRender, EachLightsShadowMapHoldsTheCasterNearerThanTheFloor)
{
    if (!GetGraphicsCaps().hasShadowComparison)
        GTEST_SKIP() << "no shadows on this context";
    AddCamera();
    AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    AddBox("Caster", Vector3f(1.2f, 1.5f, 0.0f), Vector3f(0.2f, 0.2f, 0.2f));
    UpdateRenderers(true);
    ShadowMapReader reader(m_Context.Glue());

    auto at = [](const std::vector<float>& face, int32_t width, float u, float v)
    {
        const int32_t x = static_cast<int32_t>(u * (width - 1)), y = static_cast<int32_t>(v * (width - 1));
        return face.empty() ? 0.0f : face[static_cast<size_t>(y) * width + x];
    };
    int32_t width = 0, height = 0;

    // The sun straight above: the floor fills the map at one depth, the
    // caster is a small nearer patch.
    Light& sun = AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(90.0f, 0.0f, 0.0f),
                          ColorRGBA(0.4f, 0.0f, 0.0f, 1.0f));
    std::vector<std::vector<float>> faces = ReadLightShadowMap(sun, reader, *m_Device->Get(), width, height);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_TRUE(WriteRenderPNG(GreyImage(faces, width, height), width, height, "Directional"));
    EXPECT_GT(NearerShare(faces[0]), 0.0);
    EXPECT_LT(NearerShare(faces[0]), 0.25);

    // A spot above the caster looking down: the caster at the map's
    // centre, the floor at its rim farther.
    Light& spot = AddLight("Spot", kLightSpot, Vector3f(1.2f, 4.0f, 0.0f), Vector3f(90.0f, 0.0f, 0.0f),
                           ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    spot.SetRange(10.0f);
    spot.SetSpotAngle(60.0f);
    faces = ReadLightShadowMap(spot, reader, *m_Device->Get(), width, height);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_TRUE(WriteRenderPNG(GreyImage(faces, width, height), width, height, "Spot"));
    EXPECT_LT(at(faces[0], width, 0.5f, 0.5f) + 0.01f, at(faces[0], width, 0.05f, 0.5f));
    EXPECT_NEAR(at(faces[0], width, 0.05f, 0.5f), at(faces[0], width, 0.95f, 0.5f), 0.01f);

    // A point light beside the caster: towards it (+X) the caster is near,
    // below (-Y) the floor farther, away from it (-X) nothing at all.
    Light& point = AddLight("Point", kLightPoint, Vector3f(0.0f, 1.5f, 0.0f), Vector3f(),
                            ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    point.SetRange(10.0f);
    faces = ReadLightShadowMap(point, reader, *m_Device->Get(), width, height);
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_TRUE(WriteRenderPNG(GreyImage(faces, width, height), width * 6, height, "Point"));
    const float towards = at(faces[0], width, 0.5f, 0.5f), away = at(faces[1], width, 0.5f, 0.5f),
                below = at(faces[3], width, 0.5f, 0.5f);
    EXPECT_LT(towards, below);
    EXPECT_LT(below, away);
}

// With shadows gathered on screen the sun's map holds 1, 2 or 4 cascades
// as the quality level asks: one tile, two side by side, or two by two,
// each left as a PNG; the caster lies in the nearest cascade at least.
TEST_P(LitFrameRender, TheSunsMapHoldsOneTwoOrFourCascadeTiles)
{
    if (!GetGraphicsCaps().hasShadowComparison || !GetGraphicsCaps().hasDepthTextures)
        GTEST_SKIP() << "no shadows on this context";
    Material* collect = LoadMaterial(NUVRA_CONTENT_SHADERS_DIR, "Internal-PrePassCollectShadows.shader");
    ASSERT_NE(collect, nullptr);
    auto* mapper = Produce<ScriptMapper>(ScriptMapper::kClassID);
    m_Objects.push_back(mapper->GetInstanceID());
    SetManagerInTable(kScriptMapperIndex, mapper);
    mapper->AddShader(PPtr<Shader>(collect->GetShader()), "Hidden/Internal-PrePassCollectShadows");
    auto* graphics = Produce<GraphicsSettings>(ClassIDs::GraphicsSettings);
    m_Objects.push_back(graphics->GetInstanceID());
    graphics->m_ShaderSettings.useScreenSpaceShadows = true;
    SetManagerInTable(kGraphicsSettingsIndex, graphics);
    auto* quality = Produce<QualitySettings>(ClassIDs::QualitySettings);
    m_Objects.push_back(quality->GetInstanceID());
    quality->ResetToDefaults();
    QualitySettings* previousQuality = GetQualitySettingsPtr();
    SetManagerInTable(kQualitySettingsIndex, quality);

    AddCamera();
    AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    AddBox("Caster", Vector3f(0.0f, 1.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    UpdateRenderers(true);
    ShadowMapReader reader(m_Context.Glue());
    const struct
    {
        int32_t cascades;
        int32_t columns;
        int32_t rows;
    } cases[] = {{1, 1, 1}, {2, 2, 1}, {4, 2, 2}};
    for (const auto& c : cases)
    {
        quality->GetLevels()[quality->GetCurrentIndex()].shadowCascades = c.cascades;
        Light& sun = AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(60.0f, 30.0f, 0.0f),
                              ColorRGBA(0.4f, 0.0f, 0.0f, 1.0f));
        int32_t width = 0, height = 0;
        const std::vector<std::vector<float>> faces = ReadLightShadowMap(sun, reader, *m_Device->Get(), width, height);
        ASSERT_EQ(faces.size(), 1u) << c.cascades;
        EXPECT_TRUE(WriteRenderPNG(GreyImage(faces, width, height), width, height,
                                   "Cascades" + std::to_string(c.cascades)));
        EXPECT_EQ(width * c.rows, height * c.columns) << c.cascades;
        EXPECT_GT(NearerShare(faces[0]), 0.0) << c.cascades;
    }
    SetManagerInTable(kQualitySettingsIndex, previousQuality);
    SetManagerInTable(kGraphicsSettingsIndex, nullptr);
    SetManagerInTable(kScriptMapperIndex, nullptr);
}

// Command buffers on the shadowed sun run around its shadow map, once per
// camera render; what they take from the pool goes back when the camera is
// done, and a private copy of the light's record holds copies of them.
std::vector<int32_t>* s_LightBufferEvents = nullptr;
void RecordLightBufferEvent(int32_t eventID)
{
    if (s_LightBufferEvents != nullptr)
        s_LightBufferEvents->push_back(eventID);
}

TEST_P(LitFrameRender, LightCommandBuffersRunAroundTheShadowMapAndReleaseTheirTemporaries)
{
    if (!GetGraphicsCaps().hasShadowComparison)
        GTEST_SKIP() << "no shadow maps on this context";
    AddCamera();
    AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f));
    AddBox("Caster", Vector3f(0.0f, 1.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    UpdateRenderers(true);
    Light& sun = AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(90.0f, 0.0f, 0.0f),
                          ColorRGBA(0.4f, 0.0f, 0.0f, 1.0f));
    sun.SetShadows(kShadowsHard);
    std::vector<int32_t> events;
    s_LightBufferEvents = &events;
    RenderingCommandBuffer* before = NUVRA_NEW(RenderingCommandBuffer, kMemNewDelete)("Before shadows");
    const int32_t name = GetShaderPropertyId("_LightScratch");
    RenderingCommandBufferBuilder(*before)
        .CallPluginEvent(&RecordLightBufferEvent, kLightEventBeforeShadowMap)
        .GetTemporaryRT(name, 8, 8, 0, 0, 0, 0, 1);
    RenderingCommandBuffer* after = NUVRA_NEW(RenderingCommandBuffer, kMemNewDelete)("After shadows");
    RenderingCommandBufferBuilder(*after).CallPluginEvent(&RecordLightBufferEvent, kLightEventAfterShadowMap);
    ASSERT_TRUE(sun.GetCommandBufferLists().AddCommandBuffer(kLightEventAfterShadowMap, after));
    ASSERT_TRUE(sun.GetCommandBufferLists().AddCommandBuffer(kLightEventBeforeShadowMap, before));

    const size_t lent = GetTemporaryRenderTexturePool()->m_HandedOut.size();
    GetCameraRenderManager().RenderDisplayCameras(0);
    EXPECT_EQ(events, (std::vector<int32_t>{kLightEventBeforeShadowMap, kLightEventAfterShadowMap}));
    EXPECT_TRUE(before->GetTemporaries().empty());
    EXPECT_EQ(GetTemporaryRenderTexturePool()->m_HandedOut.size(), lent);

    SharedLightData* copy = sun.GetLightData().Clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->m_CommandBuffers, nullptr);
    const RenderingCommandBuffer* copied = copy->m_CommandBuffers->GetList(kLightEventBeforeShadowMap)[0];
    EXPECT_NE(copied, before);
    EXPECT_EQ(copied->GetName(), "Before shadows");
    EXPECT_EQ(copied->GetStream().GetSize(), before->GetStream().GetSize());
    copy->Release(kMemVertexData);

    // Taken off the light, the next frame runs nothing.
    events.clear();
    sun.RemoveAllCommandBuffers();
    EXPECT_EQ(before->GetRefCount(), 1);
    GetCameraRenderManager().RenderDisplayCameras(0);
    EXPECT_TRUE(events.empty());
    s_LightBufferEvents = nullptr;
    before->Release(kMemNewDelete);
    after->Release(kMemNewDelete);
}

// A surface whose deferred pass writes black albedo, a grey specular of 0.5,
// its normal and a green emission of 0.2: no light but the reflections
// adds to that.
constexpr const char* kSpecularShader = R"(Shader "Test/Specular" {
SubShader {
  Tags { "RenderType"="Opaque" }
  Pass {
    Tags { "LightMode"="Deferred" }
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, Specular.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Specular.gles3.glsl, NUVRA_HDR_ON) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, Specular.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Specular.gles3.glsl, NUVRA_HDR_ON) }
    }
  }
}
}
)";
constexpr const char* kSpecularProgram = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec3 in_NORMAL0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _World2Object;
out highp vec3 xlv_NORMAL;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    xlv_NORMAL = normalize((vec4(in_NORMAL0, 0.0) * _World2Object).xyz);
}
#endif
#ifdef FRAGMENT
uniform lowp samplerCube nuvra_SpecCube0;
in highp vec3 xlv_NORMAL;
layout(location = 0) out mediump vec4 out_Albedo;
layout(location = 1) out mediump vec4 out_Specular;
layout(location = 2) out mediump vec4 out_Normal;
layout(location = 3) out mediump vec4 out_Emission;
void main()
{
    out_Albedo = vec4(0.0, 0.0, 0.0, 1.0);
    out_Specular = vec4(0.5, 0.5, 0.5, 1.0);
    out_Normal = vec4(normalize(xlv_NORMAL) * 0.5 + 0.5, 1.0);
    // The object's own probe, which the geometry pass keeps black while the
    // reflections pass draws the probes: nothing reflects twice.
    mediump vec3 emission = vec3(0.0, 0.2, 0.0) + texture(nuvra_SpecCube0, xlv_NORMAL).rgb;
#ifdef NUVRA_HDR_ON
    out_Emission = vec4(emission, 1.0);
#else
    out_Emission = vec4(exp2(-emission), 1.0);
#endif
}
#endif
)";

// The forward passes sample no reflection probe, so the deferred result is
// checked against the hand-computed value: a floor of specular 0.5 and
// emission (0, 0.2, 0) under a probe box whose cube is (0.8, 0.2, 0.4)
// shows (0.4, 0.3, 0.2) inside the box and its emission alone where the
// scene's default reflection (none, black) stands, for an LDR camera
// (multiplied into the light buffer) and an HDR one (added).
TEST_P(LitFrameRender, DeferredReflectionsShowTheProbeCubeOnASpecularFloorInsideItsBox)
{
    if (GetParam() < 3)
        GTEST_SKIP() << "deferred shading needs OpenGL ES 3";
    // The black cube the geometry pass binds as each object's probe.
    const bool madeBuiltins = GetBlackCubeTextureID() == 0;
    if (madeBuiltins)
        InitializeBuiltinTextures();
    struct CleanBuiltins
    {
        bool m_Made;
        ~CleanBuiltins()
        {
            if (m_Made)
                CleanupBuiltinTextures();
        }
    } cleanBuiltins{madeBuiltins};
    ASSERT_NE(GetBlackCubeTextureID(), 0);
    char folderName[] = "/tmp/nuvra-reflections-XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const std::filesystem::path folder(folderName);
    struct RemoveFolder
    {
        std::filesystem::path m_Path;
        ~RemoveFolder() { std::filesystem::remove_all(m_Path); }
    } removeFolder{folder};
    std::ofstream(folder / "Specular.shader") << kSpecularShader;
    std::ofstream(folder / "Specular.gles3.glsl") << kSpecularProgram;
    Material* specular = LoadMaterial(folder.c_str(), "Specular.shader");
    ASSERT_NE(specular, nullptr);
    // The probe's box is drawn with the built-in cube.
    struct CubeMesh final : BuiltinResourceQuery
    {
        Mesh* m_Cube = nullptr;
        Object* GetResource(int32_t classID, const char* name) override
        {
            return classID == ClassIDs::Mesh && std::string(name) == "Cube.fbx" ? m_Cube : nullptr;
        }
    } cubeMesh;
    cubeMesh.m_Cube = MakeFacetedBox(Vector3f(0.5f, 0.5f, 0.5f));
    m_Objects.push_back(cubeMesh.m_Cube->GetInstanceID());
    struct Installed
    {
        BuiltinResourceQuery* m_Previous;
        ~Installed() { SetBuiltinResourceQuery(m_Previous); }
    } installed{SetBuiltinResourceQuery(&cubeMesh)};

    ScriptMapper* previousMapper = GetScriptMapper();
    auto* mapper = Produce<ScriptMapper>(ScriptMapper::kClassID);
    m_Objects.push_back(mapper->GetInstanceID());
    SetManagerInTable(kScriptMapperIndex, mapper);
    MapShaders(*mapper, {"Internal-DeferredShading.shader", "Internal-DeferredReflections.shader", "Internal-BlitCopy.shader"});

    InstallReflectionProbeManager();
    RenderSettings::InitializeClass();
    m_Settings = Produce<RenderSettings>(RenderSettings::kClassID);
    m_Settings->ResetToDefaults();
    SetManagerInTable(kRenderSettingsIndex, m_Settings);
    m_Settings->SetAmbientColors(ColorRGBA(0, 0, 0, 1), ColorRGBA(0, 0, 0, 1), ColorRGBA(0, 0, 0, 1));
    ReflectionProbeManager* probes = GetReflectionProbeManager();
    ASSERT_NE(probes, nullptr);

    Cubemap* cube = Produce<Cubemap>(ClassIDs::Cubemap);
    m_Objects.push_back(cube->GetInstanceID());
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0, 6, -1, nullptr));
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                cube->SetPixel(face, x, y, ColorRGBA(0.8f, 0.2f, 0.4f, 1.0f));
    cube->Apply(false, false);

    GameObject* probeObject = CreateGameObject("Probe", "Transform", nullptr);
    m_GameObjects.push_back(probeObject->GetInstanceID());
    probeObject->GetTransform().SetPosition(Vector3f(-2.5f, 0.0f, 0.0f));
    ReflectionProbe probe;
    probe.m_GameObject = probeObject->GetInstanceID();
    probe.m_Mode = kReflectionProbeCustom;
    probe.m_CustomTexture = cube->GetInstanceID();
    probe.m_BoxSize = Vector3f(4.0f, 2.0f, 4.0f);
    // Its reflection fades out over 1 beyond the box (which ends at x = -0.5).
    probe.m_BlendDistance = 1.0f;
    probes->AddProbe(probe);
    probes->RebuildArrays();

    Camera& camera = AddCamera();
    AddBox("Floor", Vector3f(0.0f, -0.1f, 0.0f), Vector3f(8.0f, 0.1f, 8.0f)).SetMaterialAt(specular->GetInstanceID(), 0);
    UpdateRenderers(true);
    camera.SetRenderingPath(kRenderPathDeferred);

    const Vector3f inside(-2.5f, 0.0f, 0.0f), outside(2.5f, 0.0f, 0.0f);
    for (const bool hdr : {false, true})
    {
        SCOPED_TRACE(hdr ? "HDR" : "LDR");
        camera.SetHDR(hdr);
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        GetCameraRenderManager().RenderDisplayCameras(0);
        ASSERT_EQ(camera.CalculateRenderingPath(), kRenderPathDeferred);
        ASSERT_EQ(camera.GetUsesHDR(), hdr);
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize, hdr ? "reflections-hdr" : "reflections-ldr"));
        EXPECT_EQ(GetLastDeferredLoopStats().m_GBufferObjects, 1);
        EXPECT_EQ(GetLastDeferredLoopStats().m_ReflectionProbes, 1);
        // Half the cube's colour over the emission inside the box: 102, 77,
        // 51 of 255; the emission's 51 in green outside. Within 4 for the
        // 8-bit buffers and the LDR path's logarithm.
        const RGBA8 in = At(pixels, camera, inside);
        EXPECT_NEAR(in.r, 102, 4);
        EXPECT_NEAR(in.g, 77, 4);
        EXPECT_NEAR(in.b, 51, 4);
        const RGBA8 out = At(pixels, camera, outside);
        EXPECT_LE(out.r, 3);
        EXPECT_NEAR(out.g, 51, 4);
        EXPECT_LE(out.b, 3);
        // Halfway through the blend distance: half the reflection.
        const RGBA8 fading = At(pixels, camera, Vector3f(0.0f, 0.0f, 0.0f));
        EXPECT_NEAR(fading.r, 51, 6);
        EXPECT_NEAR(fading.g, 64, 6);
        EXPECT_NEAR(fading.b, 25, 6);
    }

    probes->RemoveProbe(probe);
    SetManagerInTable(kScriptMapperIndex, previousMapper);
    ReleaseDeferredMaterials();
    ReleaseBlitCopyMaterial();
}

// A shader with a forward pass and a caster pass but no deferred passes:
// its objects are drawn forward after a deferred loop.
constexpr const char* kForwardOnlyShader = R"(Shader "Test/ForwardOnly" {
SubShader {
  Tags { "RenderType"="Opaque" }
  Pass {
    Tags { "LightMode"="ForwardBase" }
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ForwardOnly.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ForwardOnly.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ForwardOnly.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ForwardOnly.gles3.glsl) }
    }
  }
  Pass {
    Tags { "LightMode"="ShadowCaster" }
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ForwardOnly.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ForwardOnly.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ForwardOnly.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ForwardOnly.gles3.glsl) }
    }
  }
}
}
)";
constexpr const char* kForwardOnlyProgram3 = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
}
#endif
#ifdef FRAGMENT
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    out_Color = vec4(0.0, 1.0, 1.0, 1.0);
}
#endif
)";
constexpr const char* kForwardOnlyProgram2 = R"(#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main()
{
    gl_FragColor = vec4(0.0, 1.0, 1.0, 1.0);
}
#endif
)";

// An object drawn forward after a deferred loop joins the depth the loop
// hands on (the lights', the camera's "_CameraDepthTexture"): where it
// stands in front of the floor, the loop's depth holds the object as the
// forward path's depth texture does, not the floor behind it. Without a
// depth texture wanted, only a shadowed sun brings in the forward objects
// that receive its shadow.
TEST_P(LitFrameRender, ObjectsDrawnForwardAfterADeferredLoopJoinItsDepth)
{
    ScriptMapper* previousMapper = GetScriptMapper();
    auto* mapper = Produce<ScriptMapper>(ScriptMapper::kClassID);
    m_Objects.push_back(mapper->GetInstanceID());
    SetManagerInTable(kScriptMapperIndex, mapper);
    MapShaders(*mapper, {"Internal-DeferredShading.shader", "Internal-PrePassLighting.shader", "Internal-BlitCopy.shader",
                         "Internal-PrePassCollectShadows.shader"});
    auto* quality = Produce<QualitySettings>(ClassIDs::QualitySettings);
    m_Objects.push_back(quality->GetInstanceID());
    quality->ResetToDefaults();
    QualitySettings* previousQuality = GetQualitySettingsPtr();
    SetManagerInTable(kQualitySettingsIndex, quality);
    char folderName[] = "/tmp/nuvra-forward-only-XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const std::filesystem::path folder(folderName);
    struct RemoveFolder
    {
        std::filesystem::path m_Path;
        ~RemoveFolder() { std::filesystem::remove_all(m_Path); }
    } removeFolder{folder};
    std::ofstream(folder / "ForwardOnly.shader") << kForwardOnlyShader;
    std::ofstream(folder / "ForwardOnly.gles3.glsl") << kForwardOnlyProgram3;
    std::ofstream(folder / "ForwardOnly.gles.glsl") << kForwardOnlyProgram2;
    Material* forwardOnly = LoadMaterial(folder.c_str(), "ForwardOnly.shader");
    ASSERT_NE(forwardOnly, nullptr);

    Camera& camera = AddCamera();
    // Depth spread over the scene rather than crowded near 1.
    camera.SetNear(4.0f);
    camera.SetFar(16.0f);
    AddBox("Floor", Vector3f(0.0f, -0.1f, 2.0f), Vector3f(6.0f, 0.1f, 6.0f));
    MeshRenderer& box = AddBox("ForwardOnly", Vector3f(0.0f, 0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    box.SetMaterialAt(forwardOnly->GetInstanceID(), 0);
    UpdateRenderers(true);
    Light& sun = AddLight("Sun", kLightDirectional, Vector3f(), Vector3f(60.0f, 30.0f, 0.0f),
                          ColorRGBA(0.4f, 0.3f, 0.2f, 1.0f));
    const Vector3f face(0.0f, 0.5f, -0.5f), floorPoint(-3.0f, 0.0f, 3.0f);

    // The named texture of the last render, copied to the back buffer.
    auto readTexture = [&](const RenderTexture* texture)
    {
        std::vector<uint8_t> pixels;
        if (texture == nullptr)
            return pixels;
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
        Blit(const_cast<RenderTexture*>(texture), nullptr);
        return m_Context.ReadBackBuffer();
    };
    auto findTexture = [](const char* name) -> RenderTexture*
    {
        TemporaryRenderTextureFreeList& free = GetTemporaryRenderTexturePool()->m_Free;
        for (auto* node = free.First(); node != nullptr; node = free.Next(node))
            if (std::string(node->m_Entry.m_Texture->GetName()) == name)
                return node->m_Entry.m_Texture;
        return nullptr;
    };
    camera.SetDepthTextureMode(1);
    camera.SetRenderingPath(kRenderPathForward);
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> forward = readTexture(findTexture("Camera DepthTexture"));
    ASSERT_FALSE(forward.empty());
    EXPECT_TRUE(WriteRenderPNG(forward, kSize, kSize, "forward"));
    // The box stands well in front of the floor behind it.
    ASSERT_LT(At(forward, camera, face).r + 20, At(forward, camera, floorPoint).r);

    struct Row
    {
        const char* name;
        int32_t path;
        int32_t depthMode;
        bool sunShadows;
        bool receives;
        int32_t completed;
    };
    const Row rows[] = {
        {"deferred, depth texture", kRenderPathDeferred, 1, false, true, 1},
        {"legacy, depth texture", kRenderPathLegacyDeferred, 1, false, true, 1},
        {"deferred, nothing asks", kRenderPathDeferred, 0, false, true, 0},
        {"legacy, nothing asks", kRenderPathLegacyDeferred, 0, false, true, 0},
        {"deferred, shadowed sun", kRenderPathDeferred, 0, true, true, 1},
        {"legacy, shadowed sun", kRenderPathLegacyDeferred, 0, true, true, 1},
        {"deferred, shadowed sun, box receives nothing", kRenderPathDeferred, 0, true, false, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // OpenGL ES 2 runs legacy deferred alone; shadows need comparison.
        if ((row.path == kRenderPathDeferred && GetParam() < 3) ||
            (row.sunShadows && !GetGraphicsCaps().hasShadowComparison))
            continue;
        camera.SetDepthTextureMode(row.depthMode);
        sun.SetShadows(row.sunShadows ? kShadowsHard : kShadowsNone);
        box.SetReceiveShadows(row.receives);
        camera.SetRenderingPath(row.path);
        GetCameraRenderManager().RenderDisplayCameras(0);
        ASSERT_EQ(camera.CalculateRenderingPath(), row.path);
        const DeferredLoopStats& last =
            row.path == kRenderPathDeferred ? GetLastDeferredLoopStats() : GetLastLegacyDeferredLoopStats();
        EXPECT_EQ(last.m_FallbackObjects, 1);
        EXPECT_EQ(last.m_DepthCompleted, row.completed);
        if (row.depthMode == 0)
            continue;
        ASSERT_TRUE(last.m_DepthIsCopy);
        const std::vector<uint8_t> depth = readTexture(last.m_DepthTexture);
        ASSERT_FALSE(depth.empty());
        EXPECT_TRUE(WriteRenderPNG(depth, kSize, kSize, row.path == kRenderPathDeferred ? "deferred" : "legacy"));
        EXPECT_NEAR(At(depth, camera, face).r, At(forward, camera, face).r, 3);
        EXPECT_NEAR(At(depth, camera, floorPoint).r, At(forward, camera, floorPoint).r, 3);
    }
    sun.SetShadows(kShadowsNone);
    ReleaseDeferredMaterials();
    ReleaseBlitCopyMaterial();
    SetManagerInTable(kScriptMapperIndex, previousMapper);
    SetManagerInTable(kQualitySettingsIndex, previousQuality);
}

INSTANTIATE_TEST_SUITE_P(Levels, LitFrameRender, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int32_t>& info) { return "Level" + std::to_string(info.param - 1); });
} // namespace
} // namespace Nuvra
