/*
 * Builds two small animation assets by hand with values simple enough to check by eye. The clip's
 * records and arrays are all taken from the caller's allocator, so the returned pointer is good
 * only while that memory is; the curve is returned by value. The clip's parts must agree on one
 * curve numbering: streamed curves 0 and 1, dense curve 2, constants 3 and 4. The binding, the
 * deltas, the reference pose and the motion indices all rely on it.
 */
#include "Tests/Support/MuscleClipFixtures.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace Nuvra::Testing
{
using namespace Motivo;

namespace
{
// The allocation sets the array's count and data, so it has to come before the indexed writes.
template <class T> void FillBlob(BlobArray<T>& array, std::initializer_list<T> values, memory::Allocator& allocator)
{
    AllocateBlobArray(array.m_Count, array.m_Data, values.size(), &allocator);
    size_t i = 0;
    for (const T& value : values)
        array[i++] = value;
}

// Streamed data is one array of 32-bit words mixing integers and floats, so floats go in as their
// bit pattern: 1.0f becomes 0x3F800000.
uint32_t Word(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}
} // namespace

ClipMuscleConstant* MakeSampleMuscleClip(memory::Allocator& allocator)
{
    ClipMuscleConstant* constant = NewBlobRecord<ClipMuscleConstant>(allocator);
    Clip* clip = NewBlobRecord<Clip>(allocator);
    constant->m_Clip.Set(clip);
    clip->m_StreamedClip.curveCount = 2;
    const float end = std::numeric_limits<float>::infinity();
    // Each frame is a time, a key count, then five words per key: the curve index and four floats.
    // That gives 2 + 2 * 5 = 12 words at time 0, 7 at 0.5 and 2 for the end frame, which has
    // infinite time and no keys: 21 in all.
    FillBlob(clip->m_StreamedClip.data,
             {Word(0.0f), 2u, 0u, Word(0.0f), Word(0.0f), Word(1.0f), Word(0.0f), 1u, Word(0.0f), Word(0.0f),
              Word(0.0f), Word(3.0f), Word(0.5f), 1u, 0u, Word(1.0f), Word(0.0f), Word(0.0f), Word(0.5f), Word(end),
              0u},
             allocator);
    // Three frames of one curve need three samples, at 0.25, 0.5 and 0.75; the last falls on
    // m_StopTime.
    clip->m_DenseClip.m_FrameCount = 3;
    clip->m_DenseClip.m_CurveCount = 1;
    clip->m_DenseClip.m_SampleRate = 4.0f;
    clip->m_DenseClip.m_BeginTime = 0.25f;
    FillBlob(clip->m_DenseClip.m_SampleArray, {0.0f, 1.0f, 4.0f}, allocator);
    FillBlob(clip->m_ConstantClip.data, {2.0f, 1.0f}, allocator);
    // The count is taken from the clip, so the three parts above must be filled first: 2 + 1 + 2 =
    // 5 curves.
    clip->m_Binding.Set(CreateValueArrayConstant(kFloatValueType, GetClipCurveCount(*clip), allocator));
    constant->m_IndexArray[kMotionCurveStart] = 0;
    constant->m_IndexArray[kMotionCurveStart + 6] = 4;
    // One delta per curve, in curve order: the dense curve runs from 0 to 4, and the constants 2
    // and 1 start and stop at the same value.
    FillBlob(constant->m_ValueArrayDelta, {ValueDelta{0.0f, 1.0f}, ValueDelta{3.0f, 3.0f}, ValueDelta{0.0f, 4.0f},
                                           ValueDelta{2.0f, 2.0f}, ValueDelta{1.0f, 1.0f}},
             allocator);
    FillBlob(constant->m_ValueArrayReferencePose, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f}, allocator);
    constant->m_StopTime = 0.75f;
    constant->m_LoopTime = true;
    return constant;
}

CompressedAnimationCurve MakeSampleCompressedCurve()
{
    QuaternionCurve curve;
    curve.path = "Root/Spine";
    for (int i = 0; i < 3; ++i)
    {
        // This is the half angle of a turn about x, so the keys are unit quaternions for turns of
        // 0, 1 and 2 radians.
        const float angle = 0.5f * float(i);
        KeyframeQuat key(0.25f * float(i), Quaternionf(std::sin(angle), 0.0f, 0.0f, std::cos(angle)));
        key.inSlope = Quaternionf(0.5f, 0.0f, 0.0f, -0.1f);
        key.outSlope = i == 1 ? Quaternionf(0.25f, 0.0f, 0.0f, -0.2f) : key.inSlope;
        curve.curve.AddKey(key);
    }
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve(curve);
    return compressed;
}
} // namespace Nuvra::Testing
