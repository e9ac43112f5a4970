/*
 * Tests a human in stages, each relying on the ones before it, and returns the message of the
 * first that fails. Pointers and pose size come first, then the range of all bone indices, then
 * the presence of required bones, after which nodes can be indexed directly. Reordering the stages
 * would let a later one read outside an array.
 */
#include "Runtime/Animation/Motivo/Human/HumanCheck.h"

#include "Runtime/Animation/Motivo/HumanTables.h"

namespace Nuvra::Motivo
{
namespace
{
constexpr int32_t kRequiredBones[] = {kHips,          kLeftUpperLeg,  kRightUpperLeg, kLeftLowerLeg,  kRightLowerLeg,
                                      kLeftFoot,      kRightFoot,     kSpine,         kHead,          kLeftUpperArm,
                                      kRightUpperArm, kLeftLowerArm,  kRightLowerArm, kLeftHand,      kRightHand};
constexpr int32_t kLimbBones[] = {kLeftUpperLeg,  kRightUpperLeg, kLeftLowerLeg,  kRightLowerLeg,
                                  kLeftFoot,      kRightFoot,     kLeftUpperArm,  kRightUpperArm,
                                  kLeftLowerArm,  kRightLowerArm, kLeftHand,      kRightHand};
constexpr int32_t kFrameBones[] = {kHips, kSpine, kChest};
} // namespace

const char* HumanCheck(const Human& human)
{
    if (human.m_Skeleton.IsNull() || human.m_SkeletonPose.IsNull())
        return "it has no human skeleton or default pose";
    const Skeleton& skeleton = *human.m_Skeleton;
    if (human.m_SkeletonPose->m_X.size() < skeleton.m_NodeCount || skeleton.m_NodeCount == 0)
        return "its default pose does not cover the human skeleton";
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        // A negative index passes here because a bone may be optional; the next loop rejects it
        // for the required ones.
        const int32_t node = human.m_HumanBoneIndex[size_t(bone)];
        if (node >= 0 && uint32_t(node) >= skeleton.m_NodeCount)
            return "a human bone lies outside the human skeleton";
    }
    for (int32_t bone : kRequiredBones)
        if (human.m_HumanBoneIndex[size_t(bone)] < 0)
            return "a required human bone (hips, legs, feet, spine, head, arms or hands) is missing";
    for (int32_t bone : kLimbBones)
    {
        // Each limb bone is also in the required list, so its node index is known to be in range
        // by now.
        const int32_t axes = skeleton.m_Node[human.m_HumanBoneIndex[size_t(bone)]].m_AxesId;
        if (axes < 0 || uint32_t(axes) >= skeleton.m_AxesArray.size())
            return "a limb bone has no axes";
    }
    if (human.m_HasTDoF)
        for (int32_t bone : kFrameBones)
        {
            const int32_t node = human.m_HumanBoneIndex[size_t(bone)];
            // The chest is not a required bone, so an unmapped one is skipped. A parent is
            // demanded just of mapped bones.
            if (node >= 0 && skeleton.m_Node[node].m_ParentId < 0)
                return "a translation frame bone has no parent";
        }
    return nullptr;
}
} // namespace Nuvra::Motivo
