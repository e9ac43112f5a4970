// A script's clear with a camera's sky on the OpenGL ES device over Mesa's
// software rasteriser: GL.ClearWithSkybox through the managed API with the
// lighting module's sky drawing installed and the sample's six-sided sky
// as the scene's skybox. The frame is read back and left as a PNG.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/SkyboxMeshes.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Lighting/ForwardLightingSetup.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tests/Support/RenderFixtureGLES.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using NuvraEngine::GL;

constexpr RGBA8 kBlack{0, 0, 0, 255};
constexpr RGBA8 kFront{51, 102, 204, 255};
constexpr RGBA8 kUp{255, 204, 0, 255};

template <class T> T* Produce(int32_t classID)
{
    return static_cast<T*>(ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

class SkyboxClearRender : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        InstallLightCuller();
        InstallForwardLighting();

        RenderSettings::InitializeClass();
        m_Settings = Produce<RenderSettings>(RenderSettings::kClassID);
        m_Settings->ResetToDefaults();
        SetManagerInTable(kRenderSettingsIndex, m_Settings);

        GameObject* object = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_CameraObject = object->GetInstanceID();
        m_Camera = object->QueryComponent<Camera>();
        m_Managed = static_cast<NuvraEngine::Camera*>(GetOrCreateScriptingWrapper(m_Camera));
        ASSERT_NE(m_Managed, nullptr);
    }

    void TearDown() override
    {
        if (GameObject* object = PPtr<GameObject>::FromInstanceID(m_CameraObject))
            DestroyGameObjectHierarchy(*object);
        for (int32_t id : m_Objects)
            if (Object* object = PPtr<Object>::FromInstanceID(id))
                DestroySingleObject(object);
        SetManagerInTable(kRenderSettingsIndex, nullptr);
        DestroySingleObject(m_Settings);
        RenderSettings::CleanupClass();
        RemoveForwardLighting();
        RemoveLightCuller();
        // The sky's buffers belong to this test's device.
        ReleaseSkyboxMeshes();
        m_Device.reset();
    }

    Texture2D* SolidTexture(RGBA8 colour)
    {
        Texture2D* texture = Produce<Texture2D>(ClassIDs::Texture2D);
        m_Objects.push_back(texture->GetInstanceID());
        texture->InitTexture(1, 1, kTexFormatRGBA32, 0, 1, -1, nullptr);
        texture->SetPixel(0, 0, 0, ColorRGBA(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f));
        texture->Apply(false, false);
        return texture;
    }

    // The sample's six-sided sky, each face its own colour.
    Material* MakeSky()
    {
        std::string error;
        ShaderPacker::PackedShader packed;
        EXPECT_TRUE(ShaderPacker::PackShaderFile(NUVRA_SAMPLE_SHADERS_DIR, "Skybox-6Sided.shader", packed, error))
            << error;
        Shader* shader = Produce<Shader>(ClassIDs::Shader);
        m_Objects.push_back(shader->GetInstanceID());
        shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                  packed.m_DecompressedSize);
        shader->SetScriptText(packed.m_Text.c_str());
        Material* material = Material::CreateFromShader(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        const struct
        {
            const char* m_Name;
            RGBA8 m_Colour;
        } faces[] = {{"_FrontTex", kFront},           {"_BackTex", {255, 255, 0, 255}}, {"_LeftTex", {255, 0, 255, 255}},
                     {"_RightTex", {0, 255, 255, 255}}, {"_UpTex", kUp},                {"_DownTex", {255, 0, 0, 255}}};
        for (const auto& face : faces)
            material->SetTexture(GetShaderPropertyId(face.m_Name), SolidTexture(face.m_Colour));
        return material;
    }

    testing::AssertionResult FrameIs(RGBA8 colour)
    {
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        return ComparePixels(
            pixels, kDeviceTestSize, kDeviceTestSize, [&](int32_t, int32_t) { return colour; }, 3, 0.0);
    }

    GLESRenderContext m_Context{kDeviceTestSize, kDeviceTestSize};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    ScopedColorSpace m_Gamma{kGammaColorSpace};
    RenderSettings* m_Settings = nullptr;
    Camera* m_Camera = nullptr;
    NuvraEngine::Camera* m_Managed = nullptr;
    int32_t m_CameraObject = 0;
    std::vector<int32_t> m_Objects;
};

// The sky fills the frame with the face the camera looks at, whatever the
// camera's own clear flags; the device keeps the camera's view afterwards.
// With the depth buffer left at the near plane, the sky shows only when
// the call clears depth.
TEST_F(SkyboxClearRender, TheCamerasSkyFillsTheFrameWhereDepthAllows)
{
    m_Settings->SetSkyboxMaterial(MakeSky());
    m_Camera->SetClearFlags(kCameraClearSolidColor);
    const struct
    {
        float m_Pitch; // degrees about x
        float m_StartDepth;
        bool m_ClearDepth;
        RGBA8 m_Expected;
    } cases[] = {
        {0.0f, 0.0f, false, kBlack},
        {0.0f, 0.0f, true, kFront},
        {-90.0f, 1.0f, false, kUp},
        {0.0f, 1.0f, false, kFront},
    };
    for (const auto& test : cases)
    {
        m_Camera->GetGameObject().GetTransform().SetRotation(
            EulerToQuaternion(Vector3f(test.m_Pitch * (3.14159265f / 180.0f), 0.0f, 0.0f), kRotationOrderZXY));
        GL::Clear(true, true, NuvraEngine::Color(0, 0, 0, 1), test.m_StartDepth);
        GL::ClearWithSkybox(test.m_ClearDepth, m_Managed);
        EXPECT_TRUE(FrameIs(test.m_Expected)) << test.m_Pitch << " " << test.m_StartDepth << " " << test.m_ClearDepth;

        const Matrix4x4f view = m_Camera->GetWorldToCameraMatrix();
        const Matrix4x4f projection = m_Camera->GetProjectionMatrixForNear(m_Camera->GetNear());
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_NEAR(GetGfxDevice().GetViewMatrix().m_Data[i], view.m_Data[i], 1e-5f) << i;
            EXPECT_NEAR(GetGfxDevice().GetProjectionMatrix().m_Data[i], projection.m_Data[i], 1e-5f) << i;
        }
    }
    EXPECT_TRUE(WriteRenderPNG(m_Context.ReadBackBuffer(), kDeviceTestSize, kDeviceTestSize));
}

// No camera, or a camera without a sky: the frame and the device's
// matrices stay as they were, depth included.
TEST_F(SkyboxClearRender, WithoutACameraOrASkyNothingIsTouched)
{
    Matrix4x4f marker;
    marker.SetIdentity();
    marker.m_Data[12] = 3.0f;
    for (NuvraEngine::Camera* camera : {static_cast<NuvraEngine::Camera*>(nullptr), m_Managed})
    {
        GL::Clear(true, true, NuvraEngine::Color(0, 0, 1, 1), 0.0f);
        GetGfxDevice().SetViewMatrix(marker);
        GetGfxDevice().SetProjectionMatrix(marker);
        GL::ClearWithSkybox(true, camera);
        EXPECT_TRUE(FrameIs(RGBA8{0, 0, 255, 255}));
        EXPECT_EQ(GetGfxDevice().GetViewMatrix().m_Data[12], 3.0f);
        EXPECT_EQ(GetGfxDevice().GetProjectionMatrix().m_Data[12], 3.0f);
    }
    // Depth stayed at the near plane: a sky set now still cannot show
    // without clearing depth.
    m_Settings->SetSkyboxMaterial(MakeSky());
    GL::ClearWithSkybox(false, m_Managed);
    EXPECT_TRUE(FrameIs(RGBA8{0, 0, 255, 255}));
}
} // namespace
} // namespace Nuvra
