// The clip reader against zlib alone, measured in the same run. Pair:
//   Decode640x360/Reader vs Decode640x360/Uncompress   every frame of a
//       two-second 640 x 360 clip at 30 frames a second (the generated test
//       pattern the placeholder cut-scenes use, a key frame a second),
//       decoded in order by the clip reader (inflate, then the difference
//       frames added onto the picture) against zlib's uncompress of the
//       same frame data alone. "frames/s" is the decode rate.

#include "Kits/Video/Clip/ClipPatterns.h"
#include "Kits/Video/Clip/ClipReader.h"
#include "Kits/Video/Clip/ClipWriter.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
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
} // namespace

BENCHMARK(Decode640x360_Reader)->Name("Decode640x360/Reader")->Unit(benchmark::kMillisecond);
BENCHMARK(Decode640x360_Uncompress)->Name("Decode640x360/Uncompress")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"Uncompress"});
}
