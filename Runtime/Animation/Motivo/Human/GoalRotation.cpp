/*
 * Sets a goal bone's local rotation from a wanted global one, then splits that rotation so the
 * part about the bone's own x axis moves to the bone above. GoalRotationSolve does the first step
 * from the parent's global rotation and calls EndTwistTransfer for the second. The transfer works
 * in scratchPose, in the frame of the mid bone's parent, and writes back the local rotations of
 * the mid and end bones. Product order matters throughout: a local rotation is pre, then the
 * muscle rotation, then the conjugate of post.
 */
#include "Runtime/Animation/Motivo/Human/GoalRotation.h"

#include "Runtime/Animation/Motivo/Human/RotationChain.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Animation/Motivo/HumanPose.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <cmath>

namespace Nuvra::Motivo
{
using MathSimd::Float4;

namespace
{
// Rows are in goal order, so goal 2 reads the left hand row. The first and last columns name the
// same bone in each row.
constexpr GoalBones kGoalBones[4] = {
    {kLeftFoot, kLeftUpperLeg, kLeftLowerLeg, kLeftFoot},
    {kRightFoot, kRightUpperLeg, kRightLowerLeg, kRightFoot},
    {kLeftHand, kLeftUpperArm, kLeftLowerArm, kLeftHand},
    {kRightHand, kRightUpperArm, kRightLowerArm, kRightHand},
};

bool NodeInSkeleton(const Skeleton& skeleton, int32_t node)
{
    // A negative index is an unmapped bone. Widening both sides to 64 bits keeps the comparison
    // free of sign conversion.
    return node >= 0 && int64_t(node) < int64_t(skeleton.m_NodeCount);
}

float4 Mul(const Float4& a, const Float4& b)
{
    return float4(QuaternionNormalize(QuaternionMultiply(a, b)));
}

// The rotation of a node at zero muscles: pre (x) conj(post).
float4 ZeroMuscleRotation(const Axes& axes)
{
    return Mul(axes.m_PreQ.Get(), QuaternionConjugate(axes.m_PostQ.Get()));
}
} // namespace

const GoalBones& GoalBoneTable(int32_t goal)
{
    // The index is not checked, so callers must pass 0 to 3.
    return kGoalBones[goal];
}

float4 GoalAxisRotation(int32_t goal)
{
    // 0.70710701 is the stored single-precision value, a hair above the
    // square root of one half; it is kept as it is rather than recomputed.
    constexpr float h = 0.70710701f;
    switch (goal)
    {
    case kLeftFootGoal:
    case kRightFootGoal:
        // Four halves square and sum to 1, so this is already a unit quaternion. Both feet share
        // it, while each hand has its own.
        return float4(0.5f, -0.5f, 0.5f, 0.5f);
    case kLeftHandGoal:
        return float4(h, 0.0f, h, 0.0f);
    case kRightHandGoal:
        return float4(0.0f, h, 0.0f, h);
    default:
        return float4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

// Each pass turns the mid bone so that an untwisted end bone would reach its old orientation,
// restores the direction of the mid bone's twist axis, and lets the end bone's local rotation
// absorb what remains. A failed precondition leaves both poses untouched.
void EndTwistTransfer(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose, int32_t midHumanBone,
                      int32_t endHumanBone, int32_t iterations, float toleranceDegrees)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t a = human.m_HumanBoneIndex[size_t(midHumanBone)];
    const int32_t b = human.m_HumanBoneIndex[size_t(endHumanBone)];
    // Both bones need axes to say what twist is, and b must hang from a.
    if (!NodeInSkeleton(skeleton, a) || !NodeInSkeleton(skeleton, b) || skeleton.m_Node[b].m_ParentId != a ||
        skeleton.m_Node[a].m_AxesId < 0 || skeleton.m_Node[b].m_AxesId < 0)
        return;
    const Axes& axesA = skeleton.m_AxesArray[size_t(skeleton.m_Node[a].m_AxesId)];
    const Axes& axesB = skeleton.m_AxesArray[size_t(skeleton.m_Node[b].m_AxesId)];
    const float4 zeroA = ZeroMuscleRotation(axesA);
    const float4 zeroB = ZeroMuscleRotation(axesB);

    const int32_t parent = skeleton.m_Node[a].m_ParentId;
    // An identity parent makes the rotations computed below relative to the mid bone's parent, so
    // nothing higher up has to be current. It overwrites that node's rotation in scratchPose.
    if (parent >= 0)
        scratchPose.m_X[size_t(parent)].q = float4(0.0f, 0.0f, 0.0f, 1.0f);
    SkeletonComputeGlobalRotations(skeleton, localPose, scratchPose, b, a);
    // These are copies because localA and localB below write into the same pose, and each pass
    // must aim at the orientations held on entry.
    const float4 oldA = localPose.m_X[size_t(a)].q;
    const float4 oldB = scratchPose.m_X[size_t(b)].q;
    float previous = 360.0f;

    float4& localA = localPose.m_X[size_t(a)].q;
    float4& localB = localPose.m_X[size_t(b)].q;
    for (int32_t k = 0; k < iterations; ++k)
    {
        const float4 r =
            Mul(QuaternionMultiply(QuaternionConjugate(axesB.m_PreQ.Get()), localB.Get()), axesB.m_PostQ.Get());
        const float w = r.w == 0.0f ? 1e-6f : r.w;
        const float vx = r.x / w, vy = r.y / w, vz = r.z / w;
        // Splits r into swing times twist, with the twist about x. Dividing by w turns components
        // into half-angle tangents, so ty and tz describe the swing without normalising first.
        // With vx = 1 and vy = vz = 0 the twist is 2 * atan(1), or 90 degrees, and the swing is
        // the identity.
        const float across = 1.0f + vx * vx;
        const float ty = (vy - vz * vx) / across;
        const float tz = (vz + vy * vx) / across;
        const float twist = std::fabs(2.0f * std::atan(vx) * 57.29578f);
        // From the third pass on, a twist that has grown since the pass before also ends the loop.
        if (twist < toleranceDegrees || (k >= 2 && twist > previous))
            break;
        previous = twist;

        if (k == 0)
        {
            // The first pass starts from both bones at zero muscles, so the result does not depend
            // on how the mid bone was twisted before.
            localA = zeroA;
            localB = zeroB;
            SkeletonComputeGlobalRotations(skeleton, localPose, scratchPose, b, a);
        }
        else
        {
            const float4 swing(QuaternionNormalize(Float4{0.0f, ty, tz, 1.0f}));
            localB = Mul(QuaternionMultiply(axesB.m_PreQ.Get(), swing.Get()),
                         QuaternionConjugate(axesB.m_PostQ.Get()));
            // The mid bone's global rotation from the end of the previous pass still stands in
            // scratchPose, so the end bone alone is recomputed.
            SkeletonComputeGlobalRotations(skeleton, localPose, scratchPose, b, b);
        }
        localA = Mul(QuaternionMultiply(oldB.Get(), QuaternionConjugate(scratchPose.m_X[size_t(b)].q.Get())),
                     localA.Get());
        SkeletonAlignTwistAxis(skeleton, oldA, localA, a, localA);
        SkeletonComputeGlobalRotations(skeleton, localPose, scratchPose, b, a);
        // Putting the saved orientation back before deriving the local rotation is what keeps the
        // end bone where it was, whatever the mid bone became.
        scratchPose.m_X[size_t(b)].q = oldB;
        SkeletonComputeLocalRotations(skeleton, scratchPose, localPose, b, b);
    }
}

void GoalRotationSolve(const Human& human, const float4& rotation, int32_t goal, SkeletonPose& localPose,
                       const SkeletonPose& globalPose, SkeletonPose& scratchPose)
{
    if (goal < 0 || goal >= 4)
        return;
    const Skeleton& skeleton = *human.m_Skeleton;
    const GoalBones& bones = kGoalBones[goal];
    const int32_t c = human.m_HumanBoneIndex[size_t(bones.m_Goal)];
    if (!NodeInSkeleton(skeleton, c))
        return;
    const int32_t parent = skeleton.m_Node[c].m_ParentId;
    const Float4 parentQ = parent >= 0 ? globalPose.m_X[size_t(parent)].q.Get() : Float4{0.0f, 0.0f, 0.0f, 1.0f};
    // Since the parent's rotation times this local one must equal the wanted rotation, globalPose
    // has to be current for the parent. A goal bone without a parent uses the identity.
    localPose.m_X[size_t(c)].q = Mul(QuaternionConjugate(parentQ), rotation.Get());
    // With a single pass, the tolerance just decides whether it runs: below 0.05 degrees of twist
    // both bones stay as they are.
    EndTwistTransfer(human, localPose, scratchPose, bones.m_Mid, bones.m_End, 1, 0.05f);
}
} // namespace Nuvra::Motivo
