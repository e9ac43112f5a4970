// GPU buffers and texture uploads of the OpenGL ES layer on Mesa, each
// against the raw GL calls it replaces, in one run on one context:
// - a frame of 1,000 acquires and releases of 64 KiB dynamic buffers through
//   the buffer pool (60 frames per iteration) against glGenBuffers,
//   glBufferData and glDeleteBuffers for each;
// - a 1024 x 1024 RGBA32 upload through the layer against one glTexImage2D.

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Textures/TextureFormat.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace Nuvra
{
namespace
{
// Four cases share one lazily made OpenGL ES context and one function table, both held by a static
// scene. Each case first looks at the scene's valid flag and reports an error instead of timing
// when the context could not be made. The buffer cases use the same size and count per frame, and
// the upload cases read one shared pixel block. The raw upload binds its texture without the layer
// knowing, so it resets the layer's state before returning.
constexpr int kBuffersPerFrame = 1000;
constexpr int kFrames = 60;
constexpr int kBufferSize = 64 * 1024;
constexpr int kUploadSize = 1024;

struct ResourceScene
{
    std::unique_ptr<EGLContextGlue> glue;
    // Declared after glue and so destroyed before it, while the context glue still exists.
    std::unique_ptr<GLInterfaceGLES> api;
    bool valid = false;
};

ResourceScene& GetScene()
{
    static ResourceScene scene = []
    {
        ResourceScene s;
        // Mesa reads these variables when its driver starts, so they are set before any context is
        // made.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("LP_NUM_THREADS", "2", 1);
        s.glue = std::make_unique<EGLContextGlue>(16, 16);
        // This registers the address of the heap object, which stays the same when s is returned
        // into the static.
        SetGLESContextGlue(s.glue.get());
        // On failure api stays null and valid stays false, so a case must test valid before it
        // touches api.
        if (!s.glue->CreateMasterContextGLES(3))
            return s;
        s.api = std::make_unique<GLInterfaceGLES>();
        s.api->Init(2);
        s.api->ResetState(s.glue->GetCurrentContextGLES());
        s.valid = true;
        return s;
    }();
    return scene;
}

void BuffersThroughPool(benchmark::State& state)
{
    if (!GetScene().valid)
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    DataBufferPoolGLES& pool = GetDataBufferPool();
    std::vector<DataBufferGLES*> frame(kBuffersPerFrame);
    for (auto _ : state)
    {
        for (int f = 0; f < kFrames; ++f)
        {
            // All 1,000 buffers are acquired before the first is released, so 1,000 x 64 KiB, or
            // 62.5 MiB, is held at once and a buffer can be reused only in a later frame.
            for (DataBufferGLES*& buffer : frame)
            {
                buffer = pool.AcquireBuffer(kBufferSize, 1, false);
                buffer->EnsureSize(kBufferSize);
                buffer->MarkUsed();
            }
            for (DataBufferGLES* buffer : frame)
                pool.ReleaseBuffer(buffer);
            pool.AdvanceFrame();
        }
    }
    // The benchmark library may call this function several times with different iteration counts;
    // dropping the pool here, outside the timed loop, keeps one run's buffers from serving the
    // next.
    DestroyDataBufferPool();
}

void BuffersRawGL(benchmark::State& state)
{
    if (!GetScene().valid)
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    const GLESFunctions& gl = GetScene().api->m_Functions;
    for (auto _ : state)
    {
        for (int f = 0; f < kFrames; ++f)
        {
            for (int i = 0; i < kBuffersPerFrame; ++i)
            {
                GLuint buffer = 0;
                gl.glGenBuffers(1, &buffer);
                gl.glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
                // The null pointer allocates storage without copying data into it. Deleting the
                // buffer while it is bound also sets the binding back to zero.
                gl.glBufferData(GL_COPY_WRITE_BUFFER, kBufferSize, nullptr, GL_DYNAMIC_DRAW);
                gl.glDeleteBuffers(1, &buffer);
            }
        }
    }
}

const std::vector<uint8_t>& UploadPixels()
{
    // The cast makes the product a size_t: 1024 x 1024 x 4 is 4,194,304 bytes, filled once and
    // outside the timed loops.
    static const std::vector<uint8_t> pixels(static_cast<size_t>(kUploadSize) * kUploadSize * 4, 0x5A);
    return pixels;
}

void UploadThroughLayer(benchmark::State& state)
{
    if (!GetScene().valid)
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    GLInterfaceGLES& api = *GetScene().api;
    const int32_t row = api.Translation().GetTextureFormatRow(kTexFormatRGBA32, false);
    // The texture is made once before timing, with the same format row that the upload passes.
    uint32_t texture = api.CreateTexture(kTexDim2D, row, 1, kUploadSize, kUploadSize, 1);
    const std::vector<uint8_t>& pixels = UploadPixels();
    for (auto _ : state)
    {
        api.UploadTextureImage(texture, kTexDim2D, -1, row, 0, kUploadSize, kUploadSize, 1,
                               static_cast<int32_t>(pixels.size()), pixels.data());
        // glFinish waits for the GL work, so the upload's cost falls inside the iteration that
        // issued it.
        GLES_CALL(api, glFinish)();
    }
    api.DeleteTexture(texture);
}

void UploadRawGL(benchmark::State& state)
{
    if (!GetScene().valid)
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    const GLESFunctions& gl = GetScene().api->m_Functions;
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<uint8_t>& pixels = UploadPixels();
    for (auto _ : state)
    {
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kUploadSize, kUploadSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
        gl.glFinish();
    }
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glDeleteTextures(1, &texture);
    // The binds above went straight to GL, so the layer's record of the state is reset for the
    // cases that follow.
    GetScene().api->ResetState(GetScene().glue->GetCurrentContextGLES());
}

BENCHMARK(BuffersThroughPool)->Name("Buffers64KiBx1000x60/Pool")->Unit(benchmark::kMillisecond);
BENCHMARK(BuffersRawGL)->Name("Buffers64KiBx1000x60/RawGL")->Unit(benchmark::kMillisecond);
BENCHMARK(UploadThroughLayer)->Name("Upload1024RGBA32/Layer")->Unit(benchmark::kMillisecond);
BENCHMARK(UploadRawGL)->Name("Upload1024RGBA32/RawGL")->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"RawGL"});
    Nuvra::RuntimeCleanup();
    return result;
}
