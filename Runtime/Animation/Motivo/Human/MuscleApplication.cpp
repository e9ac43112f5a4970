/*
 * Spreads the flat muscle array of a pose over the skeleton's bones and fingers as three-component
 * values for SkeletonSetDoF. Bones the human lacks are skipped when muscles are set, so
 * HumanFoldMissingBoneMuscles has to run first if their values are to survive in a neighbour. It
 * edits the pose, while the setters read the pose and write the skeleton.
 */
#include "Runtime/Animation/Motivo/Human/MuscleApplication.h"

#include "Runtime/Animation/Motivo/Human/MuscleSpace.h"
#include "Runtime/Animation/Motivo/HumanTables.h"

namespace Nuvra::Motivo
{
namespace
{
// Which bones carry a muscle in each component of the muscle vector: the
// twist (x) only the long bones, the first swing (y) most, the second (z)
// all but the hips.
constexpr bool InTwistSet(int32_t b)
{
    return (b >= 1 && b <= 4) || (b >= 7 && b <= 10) || (b >= 13 && b <= 16);
}
constexpr bool InFirstSwingSet(int32_t b)
{
    return b == 1 || b == 2 || (b >= 5 && b <= 14) || b == 17 || b == 18 || b >= 21;
}

float Muscle(const HumanPose& pose, int32_t muscle, bool carried)
{
    // The shoulders, eyes and jaw have no muscle for a component they are
    // counted in: it carries 0.
    return carried && muscle >= 0 ? pose.m_DoFArray[size_t(muscle)] : 0.0f;
}

// Clearing the source means a second fold adds nothing. The sum is not clamped and may leave -1 ..
// 1.
void MoveInto(HumanPose& pose, int32_t to, int32_t from, float share)
{
    pose.m_DoFArray[size_t(to)] += share * pose.m_DoFArray[size_t(from)];
    pose.m_DoFArray[size_t(from)] = 0.0f;
}

bool Present(const Human& human, int32_t bone)
{
    return human.m_HumanBoneIndex[size_t(bone)] >= 0;
}
} // namespace

void HumanFoldMissingBoneMuscles(const Human& human, HumanPose& pose)
{
    if (!Present(human, kNeck))
        for (int32_t i = 0; i < 3; ++i)
            MoveInto(pose, 9 + i, 6 + i, 1.0f);
    if (!Present(human, kChest))
        for (int32_t i = 0; i < 3; ++i)
            MoveInto(pose, 0 + i, 3 + i, 1.0f);
    if (!Present(human, kLeftShoulder))
    {
        // Just a share carries over: a value of 0.8 in muscle 34 adds 0.12 to muscle 36, and the
        // rest is dropped.
        MoveInto(pose, 36, 34, 0.15f);
        MoveInto(pose, 37, 35, 0.28125f);
    }
    if (!Present(human, kRightShoulder))
    {
        MoveInto(pose, 45, 43, 0.15f);
        MoveInto(pose, 46, 44, 0.28125f);
    }
}

void HumanSetBoneMuscles(const Human& human, const HumanPose& pose, SkeletonPose& skeletonPose, int32_t b)
{
    const int32_t node = human.m_HumanBoneIndex[size_t(b)];
    if (node < 0)
        return;
    const int32_t* row = kBoneMuscleMap[b];
    // The map's row runs opposite to the vector: entry 2 feeds x, entry 1 feeds y and entry 0
    // feeds z. Bone 3, for instance, can get x and z but has y held at 0, and bone 19 can get z
    // alone.
    const float4 muscles(Muscle(pose, row[2], InTwistSet(b)), Muscle(pose, row[1], InFirstSwingSet(b)),
                         Muscle(pose, row[0], b != kHips), 0.0f);
    SkeletonSetDoF(*human.m_Skeleton, skeletonPose, muscles, node);
}

void HumanSetSkeletonMuscles(const Human& human, const HumanPose& pose, SkeletonPose& skeletonPose)
{
    for (int32_t b = 1; b < kHumanBoneCount; ++b)
        HumanSetBoneMuscles(human, pose, skeletonPose, b);
    // The flag and the pointer must both agree before the hand is dereferenced; otherwise its
    // fingers keep the rotations they had.
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        HandSetSkeletonMuscles(*human.m_LeftHand, *human.m_Skeleton, pose.m_LeftHandPose, skeletonPose);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        HandSetSkeletonMuscles(*human.m_RightHand, *human.m_Skeleton, pose.m_RightHandPose, skeletonPose);
}

void HandSetSkeletonMuscles(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose,
                            SkeletonPose& skeletonPose)
{
    for (int32_t f = 0; f < kFingerCount; ++f)
    {
        // Values lie finger after finger. The first joint of a finger takes value 1 as y and value
        // 0 as z; the two after it take values 2 and 3 as z alone, so they bend about a single
        // axis.
        const auto d = [&](int32_t n) { return handPose.m_DoFArray[size_t(f * kFingerValueCount + n)]; };
        const float4 phalanx[kPhalanxCount] = {float4(0.0f, d(1), d(0), 0.0f), float4(0.0f, 0.0f, d(2), 0.0f),
                                               float4(0.0f, 0.0f, d(3), 0.0f)};
        for (int32_t j = 0; j < kPhalanxCount; ++j)
        {
            const int32_t node = hand.m_HandBoneIndex[size_t(f * kPhalanxCount + j)];
            // A negative index marks an absent joint, and one past the node count is skipped too,
            // since SkeletonSetDoF indexes nodes unchecked.
            if (node >= 0 && uint32_t(node) < skeleton.m_NodeCount)
                SkeletonSetDoF(skeleton, skeletonPose, phalanx[j], node);
        }
    }
}
} // namespace Nuvra::Motivo
