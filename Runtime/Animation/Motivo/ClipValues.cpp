/*
 * Turns the flat floats of a sampled clip into typed values: positions, rotations, scales, floats
 * and object references. The clip record maps each value to its first curve, and CurveOf checks
 * that mapping before a curve is read. One path writes the values into an array, a second adds
 * them with a weight straight into a running blend, and a third reads start, stop and reference
 * poses from the muscle constant instead of a sample. All three share the same mapping rules,
 * quaternion curves before Euler curves included, so a change to the choice of curves in one has
 * to be made in the others.
 */
#include "Runtime/Animation/Motivo/ClipValues.h"

#include "Runtime/Animation/Motivo/EulerQuaternion.h"
#include "Runtime/Animation/Motivo/ValueArrayAccumulate.h"

#include <cstring>

namespace Nuvra::Motivo
{
namespace
{
constexpr int16_t kNoCurve = -1;

// The curve of value i when the record has one and its n floats lie within
// the clip's curves; -1 otherwise.
int32_t CurveOf(const int16_t* indices, uint32_t i, uint32_t n, uint32_t curveCount)
{
    // A null map means the record animates no value of this kind. The map carries no length, so
    // the caller must keep i within it.
    if (indices == nullptr || indices[i] == kNoCurve || indices[i] < 0)
        return -1;
    const uint32_t k = uint32_t(indices[i]);
    // All n curves must fit: with 10 curves and n = 3, index 7 passes (7 + 3 = 10) and index 8
    // does not. The sum is 64-bit, so it cannot wrap.
    return uint64_t(k) + n <= curveCount ? int32_t(k) : -1;
}

uint32_t RecordCurveCount(const AnimationSetClip& record)
{
    // A count of 0 makes CurveOf refuse every index, so a record without a clip yields only
    // unanimated values.
    if (record.m_Clip == nullptr || record.m_Clip->m_Clip.IsNull())
        return 0;
    return GetClipCurveCount(*record.m_Clip->m_Clip);
}

// The instance ID a reference curve's value selects: entry floor(value) of
// the clip's table, or 0 (none) for a value outside the table.
int32_t SelectReference(const AnimationSetClip& record, int32_t stride, float value)
{
    // The negated comparisons turn away NaN along with negative and too large values, before the
    // cast to an integer that could not represent them. The stride must hold at least one ID, or
    // the read below would run into the next entry.
    if (record.m_ReferenceMapping == nullptr || stride < int32_t(sizeof(int32_t)) || !(value >= 0.0f) ||
        !(value < float(record.m_ReferenceMappingCount)))
        return 0;
    const uint32_t entry = uint32_t(value);
    if (entry >= record.m_ReferenceMappingCount)
        return 0;
    int32_t instanceID = 0;
    // The stride counts bytes: value 2.7 with stride 4 picks entry 2 and reads bytes 8 to 11.
    // Copying them works for a stride that leaves the ID unaligned.
    std::memcpy(&instanceID, record.m_ReferenceMapping + uint64_t(entry) * uint32_t(stride),
                sizeof(instanceID));
    return instanceID;
}

float4 Vector3At(const float* curves, int32_t k, float w)
{
    return float4(curves[k], curves[k + 1], curves[k + 2], w);
}

// Four consecutive curves as one record: a single unaligned load.
float4 Vector4At(const float* curves, int32_t k)
{
    float4 value;
    // Reads curves k to k + 3, so callers must have checked four curves, not three.
    std::memcpy(static_cast<void*>(&value), curves + k, sizeof(value));
    return value;
}

// Vector3At by one four-float load where a fourth curve follows inside the
// clip's curves, its lane then replaced: the same bits, fewer moves.
float4 Vector3WithinAt(const float* curves, uint32_t curveCount, int32_t k, float w)
{
    // With 10 curves, k = 6 may load curves 6 to 9 and then overwrite the last lane, while k = 7
    // would reach curve 10 and takes the three single reads.
    if (uint64_t(k) + 4 > curveCount)
        return Vector3At(curves, k, w);
    float4 value = Vector4At(curves, k);
    value.w = w;
    return value;
}
} // namespace

// Writes each position, rotation, scale, float and int of values together with its mask flag, so
// nothing from an earlier call remains in them; bools are not touched. The loop counts come from
// values, and the defaults, the mask and the record's maps must be at least that long.
void ValueArrayFromClip(const ValueArray& defaults, const ClipOutput& clipOutput,
                        const AnimationSetClip& clipRecord, int32_t referenceStride, ValueArray& values,
                        ValueArrayMask& mask, bool unboundMark)
{
    const float* c = clipOutput.m_Values;
    // Without sampled values the count is 0, and every value falls back to its default instead of
    // reading through a null pointer.
    const uint32_t curves = c != nullptr ? RecordCurveCount(clipRecord) : 0;

    float4* positions = values.m_PositionValues.Get();
    bool* positionMask = mask.m_PositionValues.Get();
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
    {
        const int32_t k = CurveOf(clipRecord.m_PositionCurveIndices, i, 3, curves);
        positions[i] = k < 0 ? defaults.m_PositionValues[i] : Vector3WithinAt(c, curves, k, 0.0f);
        positionMask[i] = k < 0 ? unboundMark : true;
    }
    float4* rotations = values.m_QuaternionValues.Get();
    bool* rotationMask = mask.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
    {
        const int32_t q = CurveOf(clipRecord.m_QuaternionCurveIndices, i, 4, curves);
        if (q >= 0)
        {
            // The four curves are taken as sampled; no normalization happens here, although
            // blending between dense rows can leave a length other than 1.
            rotations[i] = Vector4At(c, q);
            rotationMask[i] = true;
            continue;
        }
        // Euler curves only count for a rotation without quaternion curves.
        const int32_t e = CurveOf(clipRecord.m_EulerCurveIndices, i, 3, curves);
        // The Euler order is read only for a rotation that has Euler curves, so m_EulerOrders
        // needs an entry wherever m_EulerCurveIndices holds a usable index.
        if (e >= 0)
            rotations[i] = EulerToQuaternion(Vector3At(c, e, 0.0f), clipRecord.m_EulerOrders[i]);
        else
            rotations[i] = defaults.m_QuaternionValues[i];
        rotationMask[i] = e < 0 ? unboundMark : true;
    }
    float4* scales = values.m_ScaleValues.Get();
    bool* scaleMask = mask.m_ScaleValues.Get();
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
    {
        const int32_t k = CurveOf(clipRecord.m_ScaleCurveIndices, i, 3, curves);
        // Scales carry 1 in the unused w lane and positions 0; the accumulating path and the start
        // and stop values follow the same convention.
        scales[i] = k < 0 ? defaults.m_ScaleValues[i] : Vector3WithinAt(c, curves, k, 1.0f);
        scaleMask[i] = k < 0 ? unboundMark : true;
    }
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
    {
        const int32_t k = CurveOf(clipRecord.m_FloatCurveIndices, i, 1, curves);
        values.m_FloatValues[i] = k < 0 ? defaults.m_FloatValues[i] : c[k];
        mask.m_FloatValues[i] = k < 0 ? unboundMark : true;
    }
    for (uint32_t i = 0; i < values.m_IntCount; ++i)
    {
        const int32_t k = CurveOf(clipRecord.m_ReferenceCurveIndices, i, 1, curves);
        // The curve holds a table position, not a value to use directly. A float between two
        // positions, such as 1.5, selects the lower entry, 1.
        values.m_IntValues[i] =
            k < 0 ? defaults.m_IntValues[i] : SelectReference(clipRecord, referenceStride, c[k]);
        // Being animated depends on the curve alone: a reference that selects nothing gives the
        // value 0 but still sets the flag.
        mask.m_IntValues[i] = k < 0 ? unboundMark : true;
    }
}

namespace
{
// Vector3WithinAt and Vector4At built in a register: a float4 returned in
// two halves and read back whole would stall every value on the reload.
MathSimd::Float4 Curves3(const float* curves, uint32_t curveCount, int32_t k, float w)
{
    // The same bound as in Vector3WithinAt. _mm_set_ps takes the highest lane first, hence w
    // before the three curves in reverse.
    if (uint64_t(k) + 4 > curveCount)
        return _mm_set_ps(w, curves[k + 2], curves[k + 1], curves[k]);
    // The mask clears the fourth lane, which holds an unrelated curve, so that the OR below leaves
    // exactly the bits of w there.
    const __m128 xyz = _mm_and_ps(_mm_loadu_ps(curves + k), _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)));
    return _mm_or_ps(xyz, _mm_set_ps(w, 0.0f, 0.0f, 0.0f));
}

MathSimd::Float4 Curves4(const float* curves, int32_t k)
{
    return _mm_loadu_ps(curves + k);
}
} // namespace

// Adds to what output, weights and outputMask already hold; nothing is reset here, so the caller
// prepares them before the first clip of a blend.
void ValueArrayAccumulateFromClip(const ValueArray& defaults, const ClipOutput& clipOutput,
                                  const AnimationSetClip& clipRecord, int32_t referenceStride, ValueArray& output,
                                  ValueArrayWeight& weights, ValueArrayMask& outputMask, bool unboundMark, float w)
{
    const float* c = clipOutput.m_Values;
    const uint32_t curves = c != nullptr ? RecordCurveCount(clipRecord) : 0;
    const MathSimd::Float4 weight = MathSimd::Splat(w);
    // Held in locals: the flags written are bools, which may alias the
    // record, and every value would read its fields again.
    const int16_t* rotationCurves = clipRecord.m_QuaternionCurveIndices;
    const int16_t* eulerCurves = clipRecord.m_EulerCurveIndices;
    const float4* rotationDefaults = defaults.m_QuaternionValues.Get();

    // Positions and scales: three curves each, w lanes of 0 and 1.
    const auto accumulate3 = [&](uint32_t count, const int16_t* map, const float4* fallback, float4* values,
                                 float* sums, bool* touched, float lane) {
        for (uint32_t i = 0; i < count; ++i)
        {
            // With unboundMark, a value the clip does not animate still takes part through its
            // default at weight w. Without it the value, its weight sum and its flag stay
            // untouched, so other clips alone decide the result.
            const int32_t k = CurveOf(map, i, 3, curves);
            if (k >= 0)
                AccumulateValue4<false>(values[i], sums[i], touched[i], Curves3(c, curves, k, lane), w, weight);
            else if (unboundMark)
                AccumulateValue4<false>(values[i], sums[i], touched[i], fallback[i].Get(), w, weight);
        }
    };
    accumulate3(output.m_PositionCount, clipRecord.m_PositionCurveIndices, defaults.m_PositionValues.Get(),
                output.m_PositionValues.Get(), weights.m_PositionValues.Get(), outputMask.m_PositionValues.Get(), 0.0f);
    float4* rotations = output.m_QuaternionValues.Get();
    float* rotationSums = weights.m_QuaternionValues.Get();
    bool* rotationTouched = outputMask.m_QuaternionValues.Get();
    for (uint32_t i = 0, count = output.m_QuaternionCount; i < count; ++i)
    {
        const int32_t q = CurveOf(rotationCurves, i, 4, curves);
        // Left unset on purpose: each branch either assigns it or skips the rotation, so the
        // accumulation below only sees an assigned value.
        MathSimd::Float4 rotation;
        if (q >= 0)
            rotation = Curves4(c, q);
        else if (const int32_t e = CurveOf(eulerCurves, i, 3, curves); e >= 0)
            rotation = EulerToQuaternion(Vector3At(c, e, 0.0f), clipRecord.m_EulerOrders[i]).Get();
        else if (unboundMark)
            rotation = rotationDefaults[i].Get();
        else
            continue;
        AccumulateValue4<true>(rotations[i], rotationSums[i], rotationTouched[i], rotation, w, weight);
    }
    accumulate3(output.m_ScaleCount, clipRecord.m_ScaleCurveIndices, defaults.m_ScaleValues.Get(),
                output.m_ScaleValues.Get(), weights.m_ScaleValues.Get(), outputMask.m_ScaleValues.Get(), 1.0f);
    for (uint32_t i = 0; i < output.m_FloatCount; ++i)
    {
        const int32_t k = CurveOf(clipRecord.m_FloatCurveIndices, i, 1, curves);
        if (k >= 0 || unboundMark)
            AccumulateFloat(output.m_FloatValues[i], weights.m_FloatValues[i], outputMask.m_FloatValues[i],
                            k >= 0 ? c[k] : defaults.m_FloatValues[i], w);
    }
    for (uint32_t i = 0; i < output.m_IntCount; ++i)
    {
        // The table lookup comes before the accumulation, which therefore works on instance IDs
        // and not on table positions that mean something only for this clip.
        const int32_t k = CurveOf(clipRecord.m_ReferenceCurveIndices, i, 1, curves);
        if (k >= 0 || unboundMark)
            AccumulateInt(output.m_IntValues[i], weights.m_IntValues[i], outputMask.m_IntValues[i],
                          k >= 0 ? SelectReference(clipRecord, referenceStride, c[k]) : defaults.m_IntValues[i], w);
    }
}

namespace
{
// The start, stop and reference pose of n consecutive curves from k.
struct CurveRun
{
    // Only the first n lanes are filled; the others stay 0.
    float m_Start[4] = {};
    float m_Stop[4] = {};
    float m_Reference[4] = {};
};

// Does not check k itself: the deltas must reach k + n, which callers ensure by giving CurveOf the
// delta count as its limit.
CurveRun ReadRun(const ClipMuscleConstant& constant, int32_t k, uint32_t n)
{
    CurveRun run;
    const ValueDelta* delta = constant.m_ValueArrayDelta.data();
    const BlobArray<float>& pose = constant.m_ValueArrayReferencePose;
    // Decided for the whole run, so a vector or quaternion never mixes two poses. With a pose of
    // 10 floats, k = 8 and n = 3 need 11, and all three components take their start values.
    const bool hasReference = uint64_t(k) + n <= pose.size();
    for (uint32_t j = 0; j < n; ++j)
    {
        run.m_Start[j] = delta[k + j].m_Start;
        run.m_Stop[j] = delta[k + j].m_Stop;
        run.m_Reference[j] = hasReference ? pose[k + j] : run.m_Start[j];
    }
    return run;
}

float4 Vector3Of(const float* v, float w)
{
    return float4(v[0], v[1], v[2], w);
}
} // namespace

// Unlike ValueArrayFromClip, this has no defaults to fall back on. A value that is masked out or
// has no curves keeps what start, stop and reference held before, so the caller must fill them
// first. Counts come from start, and the other arrays must be as long.
void GetClipStartStopValues(const ClipMuscleConstant& muscleConstant, const AnimationSetClip& clipRecord,
                            const ValueArrayMask& mask, ValueArray& start, ValueArray& stop,
                            ValueArray& reference)
{
    // The deltas run one per curve; no index may reach past them.
    const uint32_t curves = muscleConstant.m_ValueArrayDelta.size();

    for (uint32_t i = 0; i < start.m_PositionCount; ++i)
    {
        const int32_t k = CurveOf(clipRecord.m_PositionCurveIndices, i, 3, curves);
        if (!mask.m_PositionValues[i] || k < 0)
            continue;
        const CurveRun run = ReadRun(muscleConstant, k, 3);
        start.m_PositionValues[i] = Vector3Of(run.m_Start, 0.0f);
        stop.m_PositionValues[i] = Vector3Of(run.m_Stop, 0.0f);
        reference.m_PositionValues[i] = Vector3Of(run.m_Reference, 0.0f);
    }
    for (uint32_t i = 0; i < start.m_QuaternionCount; ++i)
    {
        if (!mask.m_QuaternionValues[i])
            continue;
        const int32_t q = CurveOf(clipRecord.m_QuaternionCurveIndices, i, 4, curves);
        if (q >= 0)
        {
            const CurveRun run = ReadRun(muscleConstant, q, 4);
            start.m_QuaternionValues[i] =
                float4(run.m_Start[0], run.m_Start[1], run.m_Start[2], run.m_Start[3]);
            stop.m_QuaternionValues[i] = float4(run.m_Stop[0], run.m_Stop[1], run.m_Stop[2], run.m_Stop[3]);
            reference.m_QuaternionValues[i] =
                float4(run.m_Reference[0], run.m_Reference[1], run.m_Reference[2], run.m_Reference[3]);
            continue;
        }
        // A rotation fed by Euler curves only: its three angles converted
        // as the sampled values are, never four curves read as a quaternion.
        const int32_t e = CurveOf(clipRecord.m_EulerCurveIndices, i, 3, curves);
        if (e < 0)
            continue;
        // One order serves all three poses. Each is converted on its own, since a difference of
        // angles is not the difference of the rotations.
        const int32_t order = clipRecord.m_EulerOrders[i];
        const CurveRun run = ReadRun(muscleConstant, e, 3);
        start.m_QuaternionValues[i] = EulerToQuaternion(Vector3Of(run.m_Start, 0.0f), order);
        stop.m_QuaternionValues[i] = EulerToQuaternion(Vector3Of(run.m_Stop, 0.0f), order);
        reference.m_QuaternionValues[i] = EulerToQuaternion(Vector3Of(run.m_Reference, 0.0f), order);
    }
    for (uint32_t i = 0; i < start.m_ScaleCount; ++i)
    {
        const int32_t k = CurveOf(clipRecord.m_ScaleCurveIndices, i, 3, curves);
        if (!mask.m_ScaleValues[i] || k < 0)
            continue;
        const CurveRun run = ReadRun(muscleConstant, k, 3);
        start.m_ScaleValues[i] = Vector3Of(run.m_Start, 1.0f);
        stop.m_ScaleValues[i] = Vector3Of(run.m_Stop, 1.0f);
        reference.m_ScaleValues[i] = Vector3Of(run.m_Reference, 1.0f);
    }
    // The last kind handled: ints, which hold object references, and bools are left as they were
    // in all three arrays.
    for (uint32_t i = 0; i < start.m_FloatCount; ++i)
    {
        const int32_t k = CurveOf(clipRecord.m_FloatCurveIndices, i, 1, curves);
        if (!mask.m_FloatValues[i] || k < 0)
            continue;
        const CurveRun run = ReadRun(muscleConstant, k, 1);
        start.m_FloatValues[i] = run.m_Start[0];
        stop.m_FloatValues[i] = run.m_Stop[0];
        reference.m_FloatValues[i] = run.m_Reference[0];
    }
}
} // namespace Nuvra::Motivo
