/*
 * Moves part of a limb bone's twist to the bone below it, pair by pair from a fixed table.
 * BoneTwistShare records the rotations of both bones, scales the upper one's twist muscle,
 * restores its direction and then solves the lower one's local rotation from the recorded
 * orientation. The scratch pose carries global rotations between these steps, so what it held for
 * the bones involved is overwritten.
 */
#include "Runtime/Animation/Motivo/Human/TwistDistribution.h"

#include "Runtime/Animation/Motivo/Human/MuscleSpace.h"
#include "Runtime/Animation/Motivo/Human/RotationChain.h"
#include "Runtime/Animation/Motivo/HumanTables.h"

namespace Nuvra::Motivo
{
namespace
{
// A pair is only shared when both bones are in the skeleton, b lies below
// a and a has axes to say where its twist axis is; otherwise the pose is
// left as the muscles set it.
bool PairUsable(const Skeleton& skeleton, int32_t a, int32_t b)
{
    const int64_t count = int64_t(skeleton.m_NodeCount);
    // The range tests stand first because the last test indexes m_Node with a.
    if (a < 0 || b < 0 || a >= count || b >= count || skeleton.m_Node[a].m_AxesId < 0)
        return false;
    for (int32_t node = b; node >= 0 && node < count; node = skeleton.m_Node[node].m_ParentId)
        if (node == a)
            return true;
    return false;
}
} // namespace

void BoneTwistShare(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose, int32_t humanBoneA,
                    int32_t humanBoneB, const float4& factor)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t a = human.m_HumanBoneIndex[size_t(humanBoneA)];
    const int32_t b = human.m_HumanBoneIndex[size_t(humanBoneB)];
    if (!PairUsable(skeleton, a, b))
        return;

    const int32_t parent = skeleton.m_Node[a].m_ParentId;
    // With the parent at identity the globals come out relative to a's parent, so a's own global
    // equals its local rotation.
    if (parent >= 0)
        scratchPose.m_X[size_t(parent)].q = float4(0.0f, 0.0f, 0.0f, 1.0f);
    SkeletonComputeGlobalRotations(skeleton, localPose, scratchPose, b, a);

    const float4 oldA = localPose.m_X[size_t(a)].q;
    const float4 oldB = scratchPose.m_X[size_t(b)].q;

    float4 muscles = SkeletonGetDoF(skeleton, localPose, a);
    // With a share of 0.25 a twist muscle of 0.8 becomes 0.2; b's solved rotation takes up the
    // rest.
    muscles.x *= factor.x;
    SkeletonSetDoF(skeleton, localPose, muscles, a);
    float4& rotationA = localPose.m_X[size_t(a)].q;
    SkeletonAlignTwistAxis(skeleton, oldA, rotationA, a, rotationA);

    SkeletonComputeGlobalRotations(skeleton, localPose, scratchPose, b, a);
    // The second pass gave a its new global but carried b along with it. Putting oldB back makes
    // the next call express b's earlier orientation under its changed parent.
    scratchPose.m_X[size_t(b)].q = oldB;
    SkeletonComputeLocalRotations(skeleton, scratchPose, localPose, b, b);
}

void HumanTwistDistribute(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose)
{
    struct Pair
    {
        int32_t a;
        int32_t b;
        float Human::* factor;
    };
    // Left and right rows name the same member, so four factors serve eight pairs.
    static constexpr Pair kPairs[] = {
        {kLeftLowerArm, kLeftHand, &Human::m_ForeArmTwist},   {kLeftUpperArm, kLeftLowerArm, &Human::m_ArmTwist},
        {kRightLowerArm, kRightHand, &Human::m_ForeArmTwist}, {kRightUpperArm, kRightLowerArm, &Human::m_ArmTwist},
        {kLeftLowerLeg, kLeftFoot, &Human::m_LegTwist},       {kLeftUpperLeg, kLeftLowerLeg, &Human::m_UpperLegTwist},
        {kRightLowerLeg, kRightFoot, &Human::m_LegTwist},     {kRightUpperLeg, kRightLowerLeg, &Human::m_UpperLegTwist},
    };
    for (const Pair& pair : kPairs)
    {
        const float f = human.*pair.factor;
        BoneTwistShare(human, localPose, scratchPose, pair.a, pair.b, float4(f, f, f, f));
    }
}
} // namespace Nuvra::Motivo
