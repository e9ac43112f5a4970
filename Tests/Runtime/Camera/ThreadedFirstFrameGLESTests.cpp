// The render demo's first frame drawn by the cameras through a threaded
// device client, its render worker on its own thread and without one,
// against the same frame on the OpenGL ES device directly: the read-back
// pixels are the same, and each run is left as a PNG beside the test output.

#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tests/Support/RenderFixtureGLES.h"
#include "Tools/RenderDemo/FirstFrameScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int32_t kSize = 96;

// One run on a context and device of its own; the switches pick the
// device's configuration.
std::vector<uint8_t> RenderFirstFrame(std::vector<std::string> switches, const std::string& png)
{
    GLESRenderContext context{kSize, kSize, 3};
    EXPECT_TRUE(context.IsValid());
    ScopedColorSpace gamma{kGammaColorSpace};
    switches.insert(switches.begin(), "test");
    std::unique_ptr<ScopedDeviceGLES> device;
    {
        ScopedCommandLine commandLine(switches);
        device = std::make_unique<ScopedDeviceGLES>(3);
    }
    GfxDevice* current = HasGfxDevice() ? &GetGfxDevice() : nullptr;
    EXPECT_NE(current, nullptr);
    if (current == nullptr)
        return {};
    if (switches.size() > 1)
    {
        auto* threaded = dynamic_cast<GfxDeviceClient*>(current);
        EXPECT_TRUE(threaded != nullptr && threaded->GetWorker() != nullptr);
        if (threaded != nullptr && threaded->GetWorker() != nullptr)
        {
            EXPECT_EQ(threaded->GetWorker()->HasThread(), switches.size() == 2);
        }
    }
    PrepareRenderDemoClasses();
    FirstFrameScene scene;
    std::string error;
    EXPECT_TRUE(scene.Build(NUVRA_CONTENT_SHADERS_DIR, error)) << error;
    GetCameraRenderManager().RenderDisplayCameras(0);
    current->FinishRendering();
    // Behind a worker the context is the worker's: this thread takes it for
    // the read (the worker has performed everything before) and gives it back.
    // The device itself would let go of the context at the release.
    GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(current);
    if (client != nullptr)
        client->AcquireThreadOwnership();
    std::vector<uint8_t> pixels = context.ReadBackBuffer();
    if (client != nullptr)
        client->ReleaseThreadOwnership();
    EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize, png));
    scene.Destroy();
    return pixels;
}

TEST(ThreadedFirstFrameRender, ThroughTheRenderWorkerTheFirstFrameReadsBackTheDirectPixels)
{
    const std::vector<uint8_t> direct = RenderFirstFrame({}, "direct");
    ASSERT_EQ(direct.size(), static_cast<size_t>(kSize * kSize * 4));
    // Not one colour: the cube and the quad show.
    EXPECT_NE(std::vector<uint8_t>(direct.begin(), direct.begin() + 4),
              std::vector<uint8_t>(direct.begin() + (kSize * kSize / 2 + kSize / 2) * 4,
                                   direct.begin() + (kSize * kSize / 2 + kSize / 2) * 4 + 4));
    for (const auto& [png, switches] :
         {std::pair<std::string, std::vector<std::string>>{"worker", {"-gfxthreaded"}},
          std::pair<std::string, std::vector<std::string>>{"workerwithoutthread", {"-gfxthreaded", "-gfxnothread"}}})
    {
        SCOPED_TRACE(png);
        const std::vector<uint8_t> threaded = RenderFirstFrame(switches, png);
        ASSERT_EQ(threaded.size(), direct.size());
        size_t first = 0;
        while (first < direct.size() && threaded[first] == direct[first])
            ++first;
        EXPECT_EQ(first, direct.size()) << "first difference at pixel " << first / 4;
    }
}
} // namespace
} // namespace Nuvra
