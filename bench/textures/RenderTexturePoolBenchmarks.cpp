// Temporary render textures: a frame's worth of borrow-and-return pairs
// through the pool, against making and destroying the same render textures
// directly, on the recording device.
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include <benchmark/benchmark.h>

namespace Nuvra
{
namespace
{
// An iteration of either benchmark is 60 frames of 1,000 pairs, 60,000 in all, cycling through
// four square sizes. One side borrows from the pool and trims it after each frame; the other
// makes, creates and destroys a texture for each pair. PoolDevice prepares the device for both,
// and has to be in place before the pool is created and stay until after it is destroyed.
constexpr int kPairsPerFrame = 1000;
constexpr int kFrames = 60;
constexpr int kKeys = 4;
// Picked by pair % kKeys, so pair 5 gets 128, and each size comes up 250 times a frame.
constexpr int32_t kSides[kKeys] = {64, 128, 256, 512};

// The recording device as the current device, rendering to textures.
struct PoolDevice
{
    // The caps are filled in first, so render textures already count as supported when the startup
    // creates its globals.
    PoolDevice()
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderTextures = true;
        caps.maxRenderTextureSize = 4096;
        caps.npotRenderTextureSupport = 2;
        for (int format = 0; format < kRenderTextureFormatCount; ++format)
            caps.renderTextureFormatSupported[format] = true;
        SetGfxDevice(&m_Device);
        m_Device.SetBackBufferSurfaces(nullptr, nullptr);
        GetRenderTextureStartup().CreateRenderTextureGlobals();
        GetRenderTextureStartup().SetBackBufferActive();
    }
    // The globals are released while the device is still current.
    ~PoolDevice()
    {
        GetRenderTextureStartup().ReleaseBeforeDeviceDestroyed();
        SetGfxDevice(nullptr);
    }
    RecordingGfxDevice m_Device;
};

void PoolPairs(benchmark::State& state)
{
    PoolDevice device;
    CreateTemporaryRenderTexturePool();
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            for (int pair = 0; pair < kPairsPerFrame; ++pair)
            {
                const int32_t side = kSides[pair % kKeys];
                // The texture goes back before the next one is borrowed, so at most one is out at
                // a time, and a later pair of the same size can reuse it.
                RenderTexture* texture = RenderTextureTempPool::GetTempBuffer(side, side, 2, 0, 0, 0, 1);
                benchmark::DoNotOptimize(texture);
                RenderTextureTempPool::ReleaseTempBuffer(texture);
            }
            // Inside the timed loop, so the pool's side also carries its upkeep.
            TrimTemporaryRenderTextures(15);
        }
    }
    // Empties and destroys the pool before the function returns, because the device is torn down
    // at that point.
    TrimTemporaryRenderTextures(-1);
    DestroyTemporaryRenderTexturePool();
}

void DirectPairs(benchmark::State& state)
{
    PoolDevice device;
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            for (int pair = 0; pair < kPairsPerFrame; ++pair)
            {
                const int32_t side = kSides[pair % kKeys];
                RenderTexture* texture =
                    static_cast<RenderTexture*>(RenderTexture::Produce(kMemBaseObject, kCreateObjectDefault));
                RegisterRuntimeObject(texture);
                texture->ResetToDefaults();
                // Size and depth format are set before AwakeAfterLoad and Create, so the texture
                // is created with them.
                texture->SetWidth(side);
                texture->SetHeight(side);
                texture->SetDepthFormat(2);
                texture->AwakeAfterLoad(kAwakeDefault);
                texture->Create();
                benchmark::DoNotOptimize(texture);
                // Nothing is kept for the next pair, so each one pays for the full creation and
                // destruction.
                DestroySingleObject(texture);
            }
        }
    }
}
} // namespace
} // namespace Nuvra

BENCHMARK(Nuvra::PoolPairs)->Name("TemporaryRenderTextures60Frames/Pool")->Unit(benchmark::kMillisecond);
BENCHMARK(Nuvra::DirectPairs)->Name("TemporaryRenderTextures60Frames/CreateRelease")->Unit(benchmark::kMillisecond);
