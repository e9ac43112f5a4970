// Sampling 64 clips of 60 curves each: streamed curves played forward at
// 60 frames per second and at random seeks, against a plain loop of the same
// cubic evaluations over coefficients extracted beforehand; and dense
// curves against a plain interpolation loop over the same frames.

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/ClipSampling.h"
#include "Runtime/Core/Memory/MemLabel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <limits>
#include <random>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace Motivo;

constexpr uint32_t kClipCount = 64;
constexpr uint32_t kCurves = 60;
constexpr uint32_t kSegments = 20; // a key on every curve every 0.1 s
constexpr float kSegmentLength = 0.1f;
// 20 segments of 0.1 s give 2 s, or about 120 steps of kFrameStep before Times wraps.
constexpr float kClipLength = kSegments * kSegmentLength;
constexpr float kFrameStep = 1.0f / 60.0f;
// 60 frames at 30 per second put the last one at 59 / 30 = 1.967 s, slightly before the 2 s the
// time tables cover. Times beyond it hold the last frame in Dense_LerpLoop.
constexpr uint32_t kDenseFrames = 60;
constexpr float kDenseRate = 30.0f;

uint32_t Word(float value)
{
    // The streamed data mixes integers and floats in one array of words, so floats go in as their
    // bit patterns. memcpy does this without breaking the aliasing rules: 1.0f becomes 0x3F800000.
    uint32_t word;
    std::memcpy(&word, &value, 4);
    return word;
}

// The coefficients of one curve's segment as the reference reads them.
struct Segment
{
    float m_Time;
    float m_A, m_B, m_C, m_D;
};

struct ClipFixture
{
    // The fixed seed gives every run the same curves. Streamed and dense values are drawn from one
    // generator in turn, so adding or moving a draw changes all values after it.
    ClipFixture() : m_Random(7)
    {
        std::uniform_real_distribution<float> coefficient(-1.0f, 1.0f);
        m_Segments.resize(size_t(kClipCount) * kSegments * kCurves);
        m_Dense.resize(size_t(kClipCount) * kDenseFrames * kCurves);
        for (uint32_t c = 0; c < kClipCount; ++c)
        {
            // The record lives in m_Blob's memory; m_Clips and m_DenseClips hold plain pointers
            // into it and free nothing.
            Clip* clip = NewBlobRecord<Clip>(m_Blob);
            std::vector<uint32_t> words;
            for (uint32_t s = 0; s < kSegments; ++s)
            {
                const float time = float(s) * kSegmentLength;
                // Each segment is written as its start time and curve count, then five words per
                // curve: the curve's index and its four coefficients. That makes 2 + 60 * 5 = 302
                // words, and 20 * 302 + 2 = 6042 for a clip with its end mark.
                words.insert(words.end(), {Word(time), kCurves});
                for (uint32_t k = 0; k < kCurves; ++k)
                {
                    // Ordered by clip, then segment, then curve: clip 1, segment 2, curve 3 is at
                    // (1 * 20 + 2) * 60 + 3 = 1323. CubicLoop relies on this order to walk the
                    // curves in one run.
                    Segment& segment = m_Segments[(size_t(c) * kSegments + s) * kCurves + k];
                    // A braced list is evaluated from left to right, so the random draws land in
                    // A, B, C and D in that order. Function arguments would give no such promise.
                    segment = Segment{time, coefficient(m_Random), coefficient(m_Random), coefficient(m_Random),
                                      coefficient(m_Random)};
                    words.insert(words.end(),
                                 {k, Word(segment.m_A), Word(segment.m_B), Word(segment.m_C), Word(segment.m_D)});
                }
            }
            // The end mark is a segment at infinite time with no curves. No finite sample time
            // reaches it, so the last real segment stays in force up to the clip's end.
            words.insert(words.end(), {Word(std::numeric_limits<float>::infinity()), 0u});
            clip->m_StreamedClip.curveCount = kCurves;
            AllocateBlobArray(clip->m_StreamedClip.data.m_Count, clip->m_StreamedClip.data.m_Data, words.size(),
                              &m_Blob);
            std::memcpy(clip->m_StreamedClip.data.data(), words.data(), words.size() * 4);
            m_Clips.push_back(clip);

            Clip* dense = NewBlobRecord<Clip>(m_Blob);
            dense->m_DenseClip.m_FrameCount = int32_t(kDenseFrames);
            dense->m_DenseClip.m_CurveCount = kCurves;
            dense->m_DenseClip.m_SampleRate = kDenseRate;
            // The same samples are kept in m_Dense for the reference loop, one row of kCurves
            // values per frame, and copied into the clip below.
            float* samples = &m_Dense[size_t(c) * kDenseFrames * kCurves];
            for (uint32_t i = 0; i < kDenseFrames * kCurves; ++i)
                samples[i] = coefficient(m_Random);
            AllocateBlobArray(dense->m_DenseClip.m_SampleArray.m_Count, dense->m_DenseClip.m_SampleArray.m_Data,
                              size_t(kDenseFrames) * kCurves, &m_Blob);
            std::memcpy(dense->m_DenseClip.m_SampleArray.data(), samples, size_t(kDenseFrames) * kCurves * 4);
            m_DenseClips.push_back(dense);
        }
    }

    memory::ChainedAllocator m_Blob;
    std::mt19937 m_Random;
    std::vector<Clip*> m_Clips;
    std::vector<Clip*> m_DenseClips;
    std::vector<Segment> m_Segments;
    std::vector<float> m_Dense;
};

ClipFixture& Fixture()
{
    static ClipFixture fixture;
    return fixture;
}

// Times of one frame after another, wrapping at the clip's end; or random.
std::vector<float> Times(bool forward)
{
    // The size must stay 1024, because the loops pick an entry with frame++ & 1023.
    std::vector<float> times(1024);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> anywhere(0.0f, kClipLength - 0.001f);
    float time = 0.0f;
    for (float& t : times)
    {
        t = forward ? time : anywhere(random);
        time += kFrameStep;
        // Subtracting the length keeps the remainder, where a reset to zero would lose it. The
        // table ends near 1023 / 60 - 16 = 1.05 s, so going back to its first entry is one more
        // backward jump in forward play.
        if (time >= kClipLength)
            time -= kClipLength;
    }
    return times;
}

// Every clip sampled at each time in turn, as one player per clip would.
void SampleClips(benchmark::State& state, const std::vector<Clip*>& clips, bool forward)
{
    memory::MotivoAllocator allocator(kMemAnimation);
    std::vector<ClipMemory*> memories;
    std::vector<ClipOutput*> outputs;
    for (Clip* clip : clips)
    {
        // Sampling takes the memory and output as modifiable objects, so each clip gets its own
        // and no state passes from one clip to the next.
        memories.push_back(CreateClipMemory(*clip, kCurves, allocator));
        outputs.push_back(CreateClipOutput(*clip, allocator));
    }
    const std::vector<float> times = Times(forward);
    size_t frame = 0;
    for (auto _ : state)
    {
        const float time = times[frame++ & 1023];
        for (uint32_t c = 0; c < kClipCount; ++c)
            SampleClip(*clips[c], time, *memories[c], *outputs[c]);
        benchmark::DoNotOptimize(outputs[kClipCount - 1]->m_Values[kCurves - 1]);
    }
    // Everything goes back to the allocator it came from, before that leaves scope. The clips
    // belong to the fixture and stay.
    for (uint32_t c = 0; c < kClipCount; ++c)
    {
        DestroyClipOutput(outputs[c], allocator);
        DestroyClipMemory(memories[c], allocator);
    }
}

void CubicLoop(benchmark::State& state, bool forward)
{
    ClipFixture& fixture = Fixture();
    std::vector<float> output(size_t(kClipCount) * kCurves);
    const std::vector<float> times = Times(forward);
    size_t frame = 0;
    for (auto _ : state)
    {
        const float time = times[frame++ & 1023];
        // All curves have their keys at the same times, so one segment index serves every clip and
        // curve: 0.25 s falls in segment 2, with dt = 0.05. The cap holds the index at 19 should
        // the division round up.
        const uint32_t s = std::min(uint32_t(time / kSegmentLength), kSegments - 1);
        for (uint32_t c = 0; c < kClipCount; ++c)
        {
            const Segment* segments = &fixture.m_Segments[(size_t(c) * kSegments + s) * kCurves];
            float* values = &output[size_t(c) * kCurves];
            for (uint32_t k = 0; k < kCurves; ++k)
            {
                const Segment& g = segments[k];
                const float dt = time - g.m_Time;
                // The cubic in Horner form, three multiplications and three additions. With A = 1,
                // B = C = 0, D = 0.5 and dt = 0.1 it gives 0.501.
                values[k] = ((g.m_A * dt + g.m_B) * dt + g.m_C) * dt + g.m_D;
            }
        }
        benchmark::DoNotOptimize(output.data());
    }
}

void Streamed_Forward(benchmark::State& state)
{
    SampleClips(state, Fixture().m_Clips, true);
}
void Streamed_ForwardReference(benchmark::State& state)
{
    CubicLoop(state, true);
}
void Streamed_Seek(benchmark::State& state)
{
    SampleClips(state, Fixture().m_Clips, false);
}
void Streamed_SeekReference(benchmark::State& state)
{
    CubicLoop(state, false);
}

void Dense_Motivo(benchmark::State& state)
{
    SampleClips(state, Fixture().m_DenseClips, true);
}

void Dense_LerpLoop(benchmark::State& state)
{
    ClipFixture& fixture = Fixture();
    std::vector<float> output(size_t(kClipCount) * kCurves);
    const std::vector<float> times = Times(true);
    size_t frame = 0;
    for (auto _ : state)
    {
        const float time = times[frame++ & 1023];
        const float f = time * kDenseRate;
        // The cap applies to both neighbours. 0.05 s gives f = 1.5 and a blend halfway between
        // frames 1 and 2; 1.99 s gives f = 59.7, so a and b are both 59, their difference is zero
        // and u has no effect.
        const uint32_t a = std::min(uint32_t(f), kDenseFrames - 1);
        const uint32_t b = std::min(a + 1, kDenseFrames - 1);
        const float u = f - float(uint32_t(f));
        for (uint32_t c = 0; c < kClipCount; ++c)
        {
            const float* rows = &fixture.m_Dense[size_t(c) * kDenseFrames * kCurves];
            float* values = &output[size_t(c) * kCurves];
            for (uint32_t k = 0; k < kCurves; ++k)
                values[k] = rows[a * kCurves + k] + u * (rows[b * kCurves + k] - rows[a * kCurves + k]);
        }
        benchmark::DoNotOptimize(output.data());
    }
}

BENCHMARK(Streamed_Forward)->Name("ClipSampleStreamedForward64x60/motivo");
BENCHMARK(Streamed_ForwardReference)->Name("ClipSampleStreamedForward64x60/cubic_loop");
BENCHMARK(Streamed_Seek)->Name("ClipSampleStreamedSeek64x60/motivo");
BENCHMARK(Streamed_SeekReference)->Name("ClipSampleStreamedSeek64x60/cubic_loop");
BENCHMARK(Dense_Motivo)->Name("ClipSampleDense64x60/motivo");
BENCHMARK(Dense_LerpLoop)->Name("ClipSampleDense64x60/lerp_loop");
} // namespace
} // namespace Nuvra
