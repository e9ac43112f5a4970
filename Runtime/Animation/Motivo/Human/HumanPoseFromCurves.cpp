/*
 * Fills a HumanPose from a clip's curves, wherever the curve values are stored. Each field of the
 * pose has a fixed slot; the clip constant's m_IndexArray maps the slot to a curve number, and a
 * HumanCurveSource turns that number into a value or reports that it has none. The entry points
 * differ in the source they wrap: a plain float array, the start values of the deltas, or the
 * stored reference pose. All of them end in HumanPoseFromCurveSource.
 */
#include "Runtime/Animation/Motivo/Human/HumanPoseFromCurves.h"

#include "Runtime/Animation/Motivo/XformMath.h"

namespace Nuvra::Motivo
{
using MathSimd::Float4;

namespace
{
// Keeps the caller's pointer without copying, so the array has to outlive the source. The count is
// the sole bound on reads.
class ValueSource final : public HumanCurveSource
{
public:
    ValueSource(const float* values, uint32_t count) : m_Values(values), m_Count(count) {}
    bool Read(uint32_t curve, float& value) const override
    {
        if (curve >= m_Count)
            return false;
        value = m_Values[curve];
        return true;
    }

private:
    const float* m_Values;
    uint32_t m_Count;
};

// Reads the m_Start of each delta. It holds a reference, so the array must outlive it.
class DeltaStartSource final : public HumanCurveSource
{
public:
    explicit DeltaStartSource(const BlobArray<ValueDelta>& deltas) : m_Deltas(deltas) {}
    bool Read(uint32_t curve, float& value) const override
    {
        if (curve >= m_Deltas.m_Count)
            return false;
        value = m_Deltas[curve].m_Start;
        return true;
    }

private:
    const BlobArray<ValueDelta>& m_Deltas;
};

// Two things lead to the fallback: a negative index, meaning the slot has no curve, and a curve
// number the source rejects. With 150 values, index 149 is read while 150 and -1 both give the
// fallback. The sign is tested before the cast, which would turn -1 into a huge curve number.
float Value(const ClipMuscleConstant& constant, const HumanCurveSource& source, int32_t slot, float fallback)
{
    const int32_t curve = constant.m_IndexArray[size_t(slot)];
    float value = fallback;
    if (curve >= 0 && source.Read(uint32_t(curve), value))
        return value;
    return fallback;
}

// Seven curves from slot: position x, y, z and rotation x, y, z, w.
void ReadTransform(const ClipMuscleConstant& constant, const HumanCurveSource& source, int32_t slot, xform& x)
{
    // x.s is not written here, which is why a goal keeps the scale it had.
    x.t = float4(Value(constant, source, slot, 0.0f), Value(constant, source, slot + 1, 0.0f),
                 Value(constant, source, slot + 2, 0.0f), 0.0f);
    // Four rotation curves all at 0 (the curves of an unset goal) give no
    // direction: the identity, not NaN in every later pose.
    x.q.Set(QuaternionNormalizeOrIdentity(Float4{Value(constant, source, slot + 3, 0.0f),
                                                 Value(constant, source, slot + 4, 0.0f),
                                                 Value(constant, source, slot + 5, 0.0f),
                                                 Value(constant, source, slot + 6, 1.0f)}));
}
} // namespace

void HumanPoseFromCurveSource(const ClipMuscleConstant& constant, const HumanCurveSource& source, HumanPose& pose)
{
    ReadTransform(constant, source, kRootCurveStart, pose.m_RootX);
    // No curve carries a scale, so the root's is set outright.
    pose.m_RootX.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
        ReadTransform(constant, source, kGoalCurveStart + kCurvesPerTransform * goal,
                      pose.m_GoalArray[size_t(goal)].m_X);
    for (int32_t j = 0; j < kMuscleCount; ++j)
        pose.m_DoFArray[size_t(j)] = Value(constant, source, kMuscleCurveStart + j, 0.0f);
    for (int32_t k = 0; k < kHandDoFCount; ++k)
    {
        pose.m_LeftHandPose.m_DoFArray[size_t(k)] = Value(constant, source, kLeftHandCurveStart + k, 0.0f);
        pose.m_RightHandPose.m_DoFArray[size_t(k)] = Value(constant, source, kRightHandCurveStart + k, 0.0f);
    }
    for (int32_t k = 0; k < kTDoFCount; ++k)
    {
        // Three curves per entry, so entry 4 starts 12 slots after the first.
        const int32_t slot = kTDoFCurveStart + 3 * k;
        pose.m_TDoFArray[size_t(k)] = float4(Value(constant, source, slot, 0.0f),
                                             Value(constant, source, slot + 1, 0.0f),
                                             Value(constant, source, slot + 2, 0.0f), 0.0f);
    }
}

void HumanPoseFromCurveValues(const ClipMuscleConstant& constant, const float* values, uint32_t valueCount,
                              HumanPose& pose)
{
    // A null array is given a count of 0, so every read fails and the pose gets its fallback
    // values. The temporary source lives until the call returns.
    HumanPoseFromCurveSource(constant, ValueSource(values, values != nullptr ? valueCount : 0), pose);
}

void HumanPoseFromDeltaStart(const ClipMuscleConstant& constant, const BlobArray<ValueDelta>& deltas,
                             HumanPose& pose)
{
    HumanPoseFromCurveSource(constant, DeltaStartSource(deltas), pose);
}

void HumanPoseFromReferencePose(const ClipMuscleConstant& constant, HumanPose& pose)
{
    // A clip with an empty reference array takes the same path with a count of 0 and yields
    // identity rotations and zeros.
    HumanPoseFromCurveValues(constant, constant.m_ValueArrayReferencePose.data(),
                             constant.m_ValueArrayReferencePose.m_Count, pose);
}
} // namespace Nuvra::Motivo
