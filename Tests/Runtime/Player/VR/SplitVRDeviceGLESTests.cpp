// The split VR device through one frame on Mesa's software rasteriser: the
// render demo's camera renders each eye into a pooled texture, and the end
// of the frame draws the left eye into the left half of the screen and the
// right eye into the right half, then returns both textures to the pool.

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Player/CameraPlayerServices.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Runtime/Player/VR/VRDevice.h"
#include "Runtime/Player/VR/VRModule.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPacker.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tools/RenderDemo/FirstFrameScene.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;

class ScreenDisplay final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) override
    {
        width = kWidth;
        height = kHeight;
        return display == 0;
    }
    bool IsDisplayActive(int32_t display) override { return display == 0; }
};

class SplitVRDeviceRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        PrepareRenderDemoClasses();
        CreateTemporaryRenderTexturePool();
        std::string error;
        ASSERT_TRUE(m_Scene.Build(NUVRA_CONTENT_SHADERS_DIR, error)) << error;
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        m_SavedScreen = GetMobileScreenState();
        GetMobileScreenState().m_Width = kWidth;
        GetMobileScreenState().m_Height = kHeight;
        m_PreviousDisplays = SetCameraDisplaySource(&m_Display);
        m_Scene.GetCamera().ResetAspect();

        // The copy shader in the name map, as built data puts it there.
        ShaderPacker::PackedShader packed;
        ASSERT_TRUE(ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, "Internal-BlitCopy.shader", packed, error))
            << error;
        m_Copy = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(m_Copy);
        m_Copy->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                  packed.m_DecompressedSize);
        m_Copy->SetScriptText(packed.m_Text.c_str());
        m_Mapper = static_cast<ScriptMapper*>(ScriptMapper::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(m_Mapper);
        SetManagerInTable(kScriptMapperIndex, m_Mapper);
        m_Mapper->AddShader(*m_Copy);

        InstallCameraPlayerServices();
        m_Split = NUVRA_NEW(VRDeviceSplit, kMemVR)();
        InstallVRDevice(m_Split);
    }
    void TearDown() override
    {
        VRDeviceFactory::DestroyDevice();
        RemoveCameraPlayerServices();
        ReleaseBlitCopyMaterial();
        SetManagerInTable(kScriptMapperIndex, nullptr);
        DestroySingleObject(m_Mapper);
        DestroySingleObject(m_Copy);
        SetCameraDisplaySource(m_PreviousDisplays);
        GetMobileScreenState() = m_SavedScreen;
        m_Scene.Destroy();
        TrimTemporaryRenderTextures(-1);
        DestroyTemporaryRenderTexturePool();
        m_Device.reset();
    }

    GLESRenderContext m_Context{kWidth, kHeight, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    FirstFrameScene m_Scene;
    ScopedColorSpace m_Gamma{kGammaColorSpace};
    MobileScreenState m_SavedScreen;
    ScreenDisplay m_Display;
    CameraDisplaySource* m_PreviousDisplays = nullptr;
    Shader* m_Copy = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    VRDeviceSplit* m_Split = nullptr;
};

TEST_F(SplitVRDeviceRender, OneFrameFillsBothHalvesAndReturnsTheEyeTextures)
{
    Camera& camera = m_Scene.GetCamera();
    ASSERT_TRUE(camera.IsStereoEnabled());
    // A wide separation, so that the two eyes see the cube apart.
    camera.SetStereoSeparation(0.8f);
    // The back buffer starts black: what the halves show was drawn there.
    GetCameraRenderManager().RenderDisplayCameras(0);
    EXPECT_NE(m_Split->GetEyeTexture(0), nullptr);
    EXPECT_NE(m_Split->GetEyeTexture(1), nullptr);
    EXPECT_EQ(camera.GetTargetTexture(), nullptr);
    m_Split->OnEndOfFrame();
    EXPECT_EQ(m_Split->GetEyeTexture(0), nullptr);
    EXPECT_TRUE(GetTemporaryRenderTexturePool()->m_HandedOut.empty());

    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));
    auto pixel = [&](int32_t x, int32_t y) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const auto clear = FirstFrameScene::kClearColour;
    const std::vector<int> clearColour{clear.r, clear.g, clear.b};
    // Each half's corners show the camera's clear colour: both were filled.
    for (int32_t x : {1, kWidth / 2 - 2, kWidth / 2 + 1, kWidth - 2})
    {
        const std::vector<int> got = pixel(x, 1);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], clearColour[c], 3) << x;
    }
    // Each half holds the cube (orange), somewhere in its middle rows.
    for (int32_t half = 0; half < 2; ++half)
    {
        int orange = 0;
        for (int32_t x = half * kWidth / 2; x < (half + 1) * kWidth / 2; ++x)
            for (int32_t y = kHeight / 4; y < 3 * kHeight / 4; ++y)
            {
                const std::vector<int> got = pixel(x, y);
                orange += std::abs(got[0] - 255) <= 3 && std::abs(got[1] - 128) <= 3 && got[2] <= 3;
            }
        EXPECT_GT(orange, 0) << "half " << half;
    }
}
} // namespace
} // namespace Nuvra
