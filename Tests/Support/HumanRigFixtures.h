#pragma once
// A whole human for the retargeting and IK kernel tests: a root node, the
// 24 human bones standing upright (y up, facing +z, left at -x) and both
// hands' fingers, every bone but the hips with axes whose twist axis runs
// to its first child (their length the distance to it), rolled and tilted
// so that no two bones share a frame. Bones may be left out;
// their children then hang from the nearest present ancestor at the same
// place, and a proportion factor makes a body of other size.
//
//   HumanRig rig({.chest = false});
//   int32_t foot = rig.Node(kLeftFoot);
//   HumanRetargetTo(rig.human, pose, nullptr, xform(), out, *rig.local, *rig.global);

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/Human.h"
#include "Runtime/Animation/Motivo/TableOfStrings.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct AvatarConstant;
}

namespace Nuvra::Motivo::Testing
{
struct HumanRigOptions
{
    bool chest = true;
    bool neck = true;
    bool shoulders = true;
    bool eyes = true;
    float proportion = 1.0f;
    // Rolls and tilts of the axes frames; without, zero muscles give the
    // default pose's identity rotations.
    bool tiltedAxes = true;
};

struct HumanRig
{
    explicit HumanRig(const HumanRigOptions& options = {});
    HumanRig(const HumanRig&) = delete;
    HumanRig& operator=(const HumanRig&) = delete;

    int32_t Node(int32_t humanBone) const { return human.m_HumanBoneIndex[size_t(humanBone)]; }
    const Axes& NodeAxes(int32_t node) const { return skeleton->m_AxesArray[size_t(skeleton->m_Node[node].m_AxesId)]; }

    memory::ChainedAllocator allocator;
    Skeleton* skeleton = nullptr;
    SkeletonPose* rest = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
    SkeletonPose* scratch = nullptr;
    Hand leftHand;
    Hand rightHand;
    Human human;
};

// The same body as a humanoid avatar blob in allocator: the avatar's
// skeleton is the human's, its nodes named after their human bones
// ("Hips", "LeftUpperLeg", ...; fingers "LeftIndex1" ...) with path-hash
// IDs below the root (paths and names added to tos), the rest pose its
// default pose.
AvatarConstant* BuildHumanoidAvatar(memory::Allocator& allocator, TOSVector& tos, const HumanRigOptions& options = {});
} // namespace Nuvra::Motivo::Testing
