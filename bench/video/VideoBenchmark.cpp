// The clip reader against zlib alone, measured in the same run. Pair:
//   Decode640x360/Reader vs Decode640x360/Uncompress   every frame of a
//       two-second 640 x 360 clip at 30 frames a second (the generated test
//       pattern the placeholder cut-scenes use, a key frame a second),
//       decoded in order by the clip reader (inflate, then the difference
//       frames added onto the picture) against zlib's uncompress of the
//       same frame data alone. "frames/s" is the decode rate.
//   FrameToTexture640x360/VideoPlayer vs FrameToTexture640x360/DecodeTexImage
//       the shell's video player playing the same clip to textures at 30
//       frames a second, its clock stepped a frame at a time
//       (curFrameTexture taking each new sample and making its texture
//       through the video-texture cache), against the clip reader decoding
//       each frame and a plain glTexImage2D uploading it, in the same
//       OpenGL ES context on Mesa's software rasteriser. Each pass ends
//       with glFinish on both sides.

#include "Kits/Video/Clip/ClipPatterns.h"
#include "Kits/Video/Clip/ClipReader.h"
#include "Kits/Video/Clip/ClipWriter.h"
#include "Classes/GLES/EGLContextGlue.h"
#include "Classes/Video/VideoPlayer.h"
#include "Kits/Video/Media/MediaAsset.h"
#include "Kits/Video/Media/MediaMainQueue.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Nuvra;
using namespace Nuvra::Video;

constexpr uint32_t kWidth = 640, kHeight = 360, kRate = 30, kFrames = 60;

const dynamic_array<uint8_t>& ClipBytes()
{
    static dynamic_array<uint8_t> bytes = [] {
        ClipWriter writer(kWidth, kHeight, kRate, 1, kRate);
        std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4);
        for (uint32_t index = 0; index < kFrames; ++index)
        {
            DrawTestPatternFrame(index, kWidth, kHeight, frame.data());
            writer.AddFrame(frame.data());
        }
        dynamic_array<uint8_t> out(kMemTexture);
        writer.Finish(out);
        return out;
    }();
    return bytes;
}

dynamic_array<uint8_t> CopyOfClip()
{
    dynamic_array<uint8_t> copy(kMemTexture);
    copy.resize_uninitialized(ClipBytes().size());
    std::memcpy(copy.data(), ClipBytes().data(), copy.size());
    return copy;
}

void Decode640x360_Reader(benchmark::State& state)
{
    ClipReader reader;
    EngineString error;
    if (!reader.Open(CopyOfClip(), error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
    {
        for (uint32_t index = 0; index < kFrames; ++index)
            if (!reader.DecodeFrame(index, error))
                state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(reader.GetPixels());
    }
    state.counters["frames/s"] = benchmark::Counter(double(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}

void Decode640x360_Uncompress(benchmark::State& state)
{
    ClipReader reader;
    EngineString error;
    if (!reader.Open(CopyOfClip(), error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    const uint8_t* file = ClipBytes().data();
    std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4);
    for (auto _ : state)
    {
        for (uint32_t index = 0; index < kFrames; ++index)
        {
            const ClipFrameEntry& entry = reader.GetFrameEntry(index);
            uLongf produced = static_cast<uLongf>(frame.size());
            if (uncompress(frame.data(), &produced, file + entry.m_Offset, entry.m_Size) != Z_OK)
                state.SkipWithError("uncompress failed");
        }
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["frames/s"] = benchmark::Counter(double(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}
// One OpenGL ES context for both sides of the texture case.
struct TextureScene
{
    std::unique_ptr<EGLContextGlue> m_Glue;
    std::string m_ClipPath;
    bool m_Valid = false;
};

TextureScene& GetTextureScene()
{
    static TextureScene scene = [] {
        TextureScene s;
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("LP_NUM_THREADS", "2", 1);
        s.m_Glue = std::make_unique<EGLContextGlue>(16, 16);
        SetGLESContextGlue(s.m_Glue.get());
        if (!s.m_Glue->CreateMasterContextGLES(3))
            return s;
        const char* folder = std::getenv("TMPDIR");
        s.m_ClipPath = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/bench_video_640x360.nvclip";
        std::FILE* file = std::fopen(s.m_ClipPath.c_str(), "wb");
        if (file == nullptr)
            return s;
        const bool written = std::fwrite(ClipBytes().data(), 1, ClipBytes().size(), file) == ClipBytes().size();
        std::fclose(file);
        s.m_Valid = written;
        return s;
    }();
    return scene;
}

void FrameToTexture640x360_VideoPlayer(benchmark::State& state)
{
    if (!GetTextureScene().m_Valid)
    {
        state.SkipWithError("no OpenGL ES context or clip file");
        return;
    }
    ManualPlayerClock clock;
    PlayerClock* previous = SetPlayerClock(&clock);
    {
        VideoPlayer player;
        player.loadVideo(Media::MediaFileURL(GetTextureScene().m_ClipPath));
        Media::RunMediaMainQueue();
        Media::RunMediaMainQueue();
        if (!player.readyToPlay())
            state.SkipWithError("the clip did not load");
        int64_t uploads = 0;
        for (auto _ : state)
        {
            if (!player.readyToPlay())
                break;
            // From the start again: a new reader over the clip.
            player.rewind();
            if (!player.playToTexture())
            {
                state.SkipWithError("playToTexture answered NO");
                break;
            }
            // A frame a step until the reader runs dry (the query that
            // finds no next sample answers 0).
            for (uint32_t step = 0; step <= kFrames; ++step)
            {
                clock.Advance(1.0 / kRate);
                const intptr_t texture = player.curFrameTexture();
                if (texture == 0)
                    break;
                ++uploads;
            }
            glFinish();
        }
        player.unloadPlayer();
        // The frames turned into textures per pass.
        state.counters["uploads"] = benchmark::Counter(double(uploads), benchmark::Counter::kAvgIterations);
    }
    SetPlayerClock(previous);
    state.counters["frames/s"] = benchmark::Counter(double(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}

void FrameToTexture640x360_DecodeTexImage(benchmark::State& state)
{
    if (!GetTextureScene().m_Valid)
    {
        state.SkipWithError("no OpenGL ES context or clip file");
        return;
    }
    ClipReader reader;
    EngineString error;
    if (!reader.Open(CopyOfClip(), error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (auto _ : state)
    {
        for (uint32_t index = 0; index < kFrames; ++index)
        {
            if (!reader.DecodeFrame(index, error))
                state.SkipWithError(error.c_str());
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, reader.GetPixels());
        }
        glFinish();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    state.counters["frames/s"] = benchmark::Counter(double(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

BENCHMARK(Decode640x360_Reader)->Name("Decode640x360/Reader")->Unit(benchmark::kMillisecond);
BENCHMARK(Decode640x360_Uncompress)->Name("Decode640x360/Uncompress")->Unit(benchmark::kMillisecond);
BENCHMARK(FrameToTexture640x360_VideoPlayer)->Name("FrameToTexture640x360/VideoPlayer")->Unit(benchmark::kMillisecond);
BENCHMARK(FrameToTexture640x360_DecodeTexImage)
    ->Name("FrameToTexture640x360/DecodeTexImage")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"Uncompress", "DecodeTexImage"});
}
