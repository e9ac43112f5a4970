/*
 * Evaluates a clip's curves at a time, either all of them into a ClipOutput or one by index.
 * Curves are numbered in one sequence: streamed first, then dense, then constant, and both entry
 * points split an index by subtracting those counts in that order. Streamed curves are cubics
 * whose current keys live in ClipMemory, so a sample first moves that cache to the requested time
 * and then evaluates it. Dense curves blend two stored rows and constants are read as they are.
 * SampleClip and EvaluateClipCurve advance the same ClipMemory, so one memory belongs to one
 * playing instance of one clip.
 */
#include "Runtime/Animation/Motivo/ClipSampling.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Nuvra::Motivo
{
namespace
{
// Lies below every finite time, so the first sample neither counts as a repeat nor as a step
// backward.
constexpr float kNeverSampled = -std::numeric_limits<float>::infinity();

float WordAsFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

// Applies every frame up to the time; stops at the end of the data when a
// stream lacks its end frame or a frame claims more keys than remain.
void SeekStreamed(const StreamedClip& streamed, float time, ClipMemory& memory)
{
    // The cache already holds the keys for this time, so evaluating many curves at one time walks
    // the stream once.
    if (time == memory.m_LastTime)
        return;
    // Keys carry no way back to the ones they replaced, so an earlier time has to replay the
    // stream from its first frame. Cached entries stay until their keys come by again.
    if (time < memory.m_LastTime)
    {
        memory.m_LastTime = kNeverSampled;
        memory.m_StreamPosition = 0;
    }
    const uint32_t* words = streamed.data.data();
    const uint64_t wordCount = streamed.data.size();
    uint64_t position = memory.m_StreamPosition / sizeof(uint32_t);
    while (position + StreamedClip::kFrameHeaderWords <= wordCount)
    {
        const float frameTime = WordAsFloat(words[position]);
        // Written as a negated test so that a NaN frame time also ends the walk.
        if (!(frameTime <= time))
            break;
        const uint64_t keyCount = words[position + 1];
        // A frame is its time, its key count and then the keys. The 64-bit key count keeps this
        // product from wrapping for a huge stored count, which would let the check below pass.
        const uint64_t frameEnd = position + StreamedClip::kFrameHeaderWords + keyCount * StreamedClip::kKeyWords;
        if (frameEnd > wordCount)
        {
            // Parking at the end makes later forward samples skip the loop instead of reading the
            // same frame again.
            position = wordCount;
            break;
        }
        for (const uint32_t* key = words + position + StreamedClip::kFrameHeaderWords; key < words + frameEnd;
             key += StreamedClip::kKeyWords)
        {
            if (key[0] >= memory.m_CacheCount)
                continue; // names no streamed curve
            // A jump across several frames writes an entry more than once; the latest key at or
            // before the time stays.
            StreamedCacheEntry& entry = memory.m_Cache[key[0]];
            entry.m_Time = frameTime;
            std::memcpy(entry.m_Coefficients, key + 1, sizeof(entry.m_Coefficients));
        }
        position = frameEnd;
    }
    memory.m_LastTime = time;
    memory.m_StreamPosition = uint32_t(std::min<uint64_t>(position * sizeof(uint32_t), UINT32_MAX));
}

float StreamedValue(const StreamedCacheEntry& entry, float time)
{
    // The cubic runs in time since its own key, not in clip time. With a key at 1.0 and
    // coefficients 0, 0, 2, 1, time 1.5 gives t = 0.5 and the value 2 * 0.5 + 1 = 2.
    const float t = time - entry.m_Time;
    const float* c = entry.m_Coefficients;
    return ((c[0] * t + c[1]) * t + c[2]) * t + c[3];
}

// The two frames around the time and the fraction between them; false when
// the dense part holds no usable frames.
bool DenseFrames(const DenseClip& dense, float time, const float*& rowA, const float*& rowB, float& fraction)
{
    const uint64_t sampleCount = uint64_t(std::max(dense.m_FrameCount, 0)) * dense.m_CurveCount;
    if (dense.m_FrameCount <= 0 || dense.m_SampleArray.size() < sampleCount)
        return false;
    // At 30 samples a second from begin time 0, time 0.05 gives f = 1.5: rows 1 and 2 with
    // fraction 0.5.
    const float f = (time - dense.m_BeginTime) * dense.m_SampleRate;
    // Truncated toward zero, kept inside the int range (NaN reads as 0).
    constexpr float kLimit = 2147483520.0f;
    const float clamped = f == f ? std::clamp(f, -kLimit, kLimit) : 0.0f;
    const int32_t n = int32_t(clamped);
    fraction = f == f ? f - float(n) : 0.0f;
    const int32_t last = dense.m_FrameCount - 1;
    const int32_t a = std::clamp(n, 0, last);
    // The INT32_MAX case keeps n + 1 from overflowing. Past the last frame a and b both clamp to
    // it, which holds the final value.
    const int32_t b = std::clamp(n == INT32_MAX ? 0 : n + 1, 0, last);
    // One frame on both sides: its value, also where the fraction is
    // infinite (an infinite time) and would turn the difference 0 into NaN.
    if (a == b)
        fraction = 0.0f;
    // Samples are stored frame by frame, one float per dense curve: with 5 curves, frame 2 starts
    // at float 10.
    rowA = dense.m_SampleArray.data() + uint64_t(a) * dense.m_CurveCount;
    rowB = dense.m_SampleArray.data() + uint64_t(b) * dense.m_CurveCount;
    return true;
}

uint32_t DenseCurveCount(const Clip& clip)
{
    return clip.m_DenseClip.m_CurveCount;
}
} // namespace

uint32_t GetClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.data.m_Count;
}

ClipMemory* CreateClipMemory(const Clip& clip, uint32_t curveCount, memory::Allocator& allocator)
{
    ClipMemory* memory = NewBlobRecord<ClipMemory>(allocator);
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    // Summed in 64 bits so that the comparison holds for large counts. A curveCount of 10 with 4
    // streamed and 3 dense curves leaves 3 constants; a curveCount of 5 leaves 0 instead of
    // wrapping.
    const uint64_t taken = uint64_t(streamed) + DenseCurveCount(clip);
    memory->m_ConstantCount = curveCount > taken ? uint32_t(curveCount - taken) : 0;
    memory->m_LastTime = kNeverSampled;
    memory->m_CacheCount = streamed;
    if (streamed > 0)
    {
        void* cache = allocator.Allocate(uint64_t(streamed) * sizeof(StreamedCacheEntry), alignof(StreamedCacheEntry));
        memory->m_Cache = static_cast<StreamedCacheEntry*>(cache);
        // The allocation is raw memory. Constructing the entries zeroes their coefficients, so a
        // curve reads 0 until its first key is applied.
        for (uint32_t i = 0; i < streamed; ++i)
            new (memory->m_Cache + i) StreamedCacheEntry();
    }
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    allocator.Deallocate(memory->m_Cache);
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutput(const Clip& clip, memory::Allocator& allocator)
{
    ClipOutput* output = NewBlobRecord<ClipOutput>(allocator);
    // Starts at zero, so a value that SampleClip leaves out, such as a constant beyond the
    // memory's count, reads 0.
    output->m_Values = memory::NewZeroedArray<float>(GetClipCurveCount(clip), allocator);
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    allocator.Deallocate(output->m_Values);
    allocator.Deallocate(output);
}

void SampleClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output)
{
    float* values = output.m_Values;
    // Bounded by the cache as well, in case the memory was created with fewer streamed curves than
    // this clip has.
    const uint32_t streamed = std::min(clip.m_StreamedClip.curveCount, memory.m_CacheCount);
    if (streamed > 0)
    {
        SeekStreamed(clip.m_StreamedClip, time, memory);
        // Four at a time, then the rest: the compiler keeps the groups in
        // registers.
        uint32_t i = 0;
        for (; i + 4 <= streamed; i += 4)
        {
            values[i] = StreamedValue(memory.m_Cache[i], time);
            values[i + 1] = StreamedValue(memory.m_Cache[i + 1], time);
            values[i + 2] = StreamedValue(memory.m_Cache[i + 2], time);
            values[i + 3] = StreamedValue(memory.m_Cache[i + 3], time);
        }
        for (; i < streamed; ++i)
            values[i] = StreamedValue(memory.m_Cache[i], time);
    }
    // Steps by the clip's own count, not the bounded one, so dense values land at their curve
    // indexes even if some streamed ones were left out.
    values += clip.m_StreamedClip.curveCount;

    const uint32_t dense = DenseCurveCount(clip);
    if (dense > 0)
    {
        const float* rowA = nullptr;
        const float* rowB = nullptr;
        float fraction = 0.0f;
        if (DenseFrames(clip.m_DenseClip, time, rowA, rowB, fraction))
        {
            for (uint32_t k = 0; k < dense; ++k)
                values[k] = rowA[k] + fraction * (rowB[k] - rowA[k]);
        }
        else
        {
            // Clears what an earlier sample may have left in the output.
            std::fill(values, values + dense, 0.0f);
        }
    }
    values += dense;

    const uint32_t constants = std::min(memory.m_ConstantCount, clip.m_ConstantClip.data.m_Count);
    if (constants > 0)
        std::memcpy(values, clip.m_ConstantClip.data.data(), constants * sizeof(float));
}

float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, uint32_t curveIndex)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (curveIndex < streamed)
    {
        if (curveIndex >= memory.m_CacheCount)
            return 0.0f;
        SeekStreamed(clip.m_StreamedClip, time, memory);
        return StreamedValue(memory.m_Cache[curveIndex], time);
    }
    // With 4 streamed and 3 dense curves, index 5 becomes dense curve 1 and index 8 becomes
    // constant 1.
    const uint64_t denseIndex = uint64_t(curveIndex) - streamed;
    const uint32_t dense = DenseCurveCount(clip);
    if (denseIndex < dense)
    {
        const float* rowA = nullptr;
        const float* rowB = nullptr;
        float fraction = 0.0f;
        if (!DenseFrames(clip.m_DenseClip, time, rowA, rowB, fraction))
            return 0.0f;
        return rowA[denseIndex] + fraction * (rowB[denseIndex] - rowA[denseIndex]);
    }
    const uint64_t constantIndex = denseIndex - dense;
    // Only the clip's stored count bounds constants here; the memory's m_ConstantCount plays no
    // part.
    return constantIndex < clip.m_ConstantClip.data.m_Count ? clip.m_ConstantClip.data[constantIndex] : 0.0f;
}
} // namespace Nuvra::Motivo
