// Scripts' immediate-mode drawing against the device calls it wraps, side by
// side in one run: 1,000 GL.Vertex3 calls between one GL.Begin and GL.End
// through the managed API against the same ImmediateBegin, ImmediateVertex
// and ImmediateEnd calls made on the device directly.

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "bench/graphics/GraphicsApiBenchSetUp.h"

#include <benchmark/benchmark.h>

namespace Nuvra
{
namespace
{
constexpr int32_t kVertices = 1000;

void ImmediateNative(benchmark::State& state)
{
    SetUpGraphicsApiBench();
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        device.ImmediateBegin(kPrimitiveTriangles, nullptr);
        for (int32_t i = 0; i < kVertices; ++i)
            device.ImmediateVertex(static_cast<float>(i), static_cast<float>(i & 1), 0.0f);
        device.ImmediateEnd();
        benchmark::ClobberMemory();
    }
}

void ImmediateApi(benchmark::State& state)
{
    SetUpGraphicsApiBench();
    for (auto _ : state)
    {
        NuvraEngine::GL::Begin(NuvraEngine::GL::TRIANGLES);
        for (int32_t i = 0; i < kVertices; ++i)
            NuvraEngine::GL::Vertex3(static_cast<float>(i), static_cast<float>(i & 1), 0.0f);
        NuvraEngine::GL::End();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(ImmediateNative)->Name("GLVertex3_1000/native");
BENCHMARK(ImmediateApi)->Name("GLVertex3_1000/api");
} // namespace
} // namespace Nuvra
