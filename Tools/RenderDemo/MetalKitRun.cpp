// nuvra-render-demo -device metalkit: the first-frame scene through the
// Metal device on the MetalKit stand-in, which rasterises nothing: the demo
// prints the command list the kit recorded for the frame (passes with their
// load and store actions, pipelines, binds, draws) and the count of invalid
// entries, then the recording device's calls for the same frame.
#include "Tools/RenderDemo/MetalKitRun.h"

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Tools/RenderDemo/FirstFrameScene.h"

#include <cstdio>
#include <functional>

namespace Nuvra
{
namespace
{
class MetalAPI final : public RenderingAPISource
{
public:
    // Rendering API 4 is the one the device factory maps to the Metal kind.
    int32_t GetSelectedRenderingAPI() const override { return 4; }
};

// Builds the scene on the current device, renders one frame, destroys it.
bool RenderFirstFrame(const std::string& shaders, const std::function<void()>& beforeFrame,
                      const std::function<void()>& afterFrame)
{
    PrepareRenderDemoClasses();
    FirstFrameScene scene;
    std::string error;
    if (!scene.Build(shaders, error))
    {
        std::fprintf(stderr, "nuvra-render-demo: %s\n", error.c_str());
        return false;
    }
    beforeFrame();
    GetCameraRenderManager().RenderOffscreenCameras();
    GetCameraRenderManager().RenderDisplayCameras(0);
    afterFrame();
    scene.Destroy();
    ReleaseBlitCopyMaterial();
    GetRenderTextureStartup().ReleaseBeforeDeviceDestroyed();
    return true;
}
} // namespace

int RunMetalKitFirstFrame(int32_t width, int32_t height, const std::string& shaders)
{
    if (!IsShaderPropertyRegistryCreated())
        CreateShaderPropertyRegistry();
    BuildBuiltinParamTables();

    // The Metal device on the kit, made through the device factory.
    KitMetalShell shell(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    SetMetalShell(&shell);
    RegisterGfxDeviceMetal();
    MetalAPI api;
    RenderingAPISource* previousSource = SetRenderingAPISource(&api);
    GfxDevice* device = CreateGraphicsDevice(0);
    int result = 0;
    if (device == nullptr || device->GetRenderer() != kGfxRendererMetal)
    {
        std::fprintf(stderr, "nuvra-render-demo: the Metal device on the stand-in could not be made\n");
        result = 1;
    }
    else
    {
        auto* metal = static_cast<GfxDeviceMetal*>(device);
        MetalKit::Device* kit = shell.GetKitDevice();
        const bool rendered = RenderFirstFrame(
            shaders,
            [&] {
                SetMainRenderSurfaceMetal();
                metal->BeginFrame();
                kit->ClearCommands();
            },
            [&] {
                metal->PresentFrame();
                metal->EndFrame();
                MetalKit::Commit(FinishMetalFrame().Get());
            });
        if (!rendered)
            result = 1;
        else
        {
            std::printf("metalkit: recorded command list of the first frame\n%s", kit->GetCommandText().c_str());
            std::printf("metalkit: %zu entries, %zu invalid\n", kit->GetCommands().size(), kit->GetInvalidCount());
            const GfxDeviceStats::DrawCounters& counted = metal->GetFrameStats().GetDrawCounters();
            std::printf("metalkit: counted %d draws, %d batches, %d render-target changes, %d vertex uploads (%lld "
                        "bytes), %d index uploads (%lld bytes)\n",
                        counted.m_DrawCalls, counted.m_Batches, counted.m_RenderTargetChanges,
                        counted.m_VertexBufferUploads, static_cast<long long>(counted.m_VertexBufferUploadBytes),
                        counted.m_IndexBufferUploads, static_cast<long long>(counted.m_IndexBufferUploadBytes));
        }
        if (HasGfxDevice() && &GetGfxDevice() == device)
            SetGfxDevice(nullptr);
        DestroyRealGfxDevice();
    }
    SetRenderingAPISource(previousSource);
    SetMetalShell(nullptr);
    if (result != 0)
        return result;

    // The same frame through the recording device, for comparison.
    RecordingGfxDevice* recording = CreateRecordingGfxDevice();
    SetRealGfxDevice(recording);
    SetGfxDevice(recording);
    const bool rendered = RenderFirstFrame(
        shaders,
        [&] {
            recording->SetRecording(true);
            recording->BeginFrame();
        },
        [&] {
            recording->PresentFrame();
            recording->EndFrame();
            recording->SetRecording(false);
        });
    if (rendered)
    {
        std::printf("recording: calls of the same frame\n");
        for (const std::string& call : recording->GetRecordedCalls())
            std::printf("%s\n", call.c_str());
    }
    SetGfxDevice(nullptr);
    DestroyRealGfxDevice();
    return rendered ? 0 : 1;
}
} // namespace Nuvra
