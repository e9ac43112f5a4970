#pragma once
// A human pose's muscle values turned into the local rotations of the
// human skeleton's bones and fingers, after moving the muscles of bones the
// avatar lacks (chest, neck, shoulders) into their neighbours.
//
//   HumanFoldMissingBoneMuscles(human, pose);
//   HumanSetSkeletonMuscles(human, pose, localPose);
//
// Each bone goes through SkeletonSetDoF; only rotations are written. A
// bone or finger the skeleton lacks is passed over.

#include "Runtime/Animation/Motivo/Human.h"
#include "Runtime/Animation/Motivo/HumanPose.h"

#include <cstdint>

namespace Nuvra::Motivo
{
void HumanFoldMissingBoneMuscles(const Human& human, HumanPose& pose);
void HumanSetBoneMuscles(const Human& human, const HumanPose& pose, SkeletonPose& skeletonPose, int32_t humanBone);
// Bones 1 to 23 (the hips are placed by the body frame), then the hands.
void HumanSetSkeletonMuscles(const Human& human, const HumanPose& pose, SkeletonPose& skeletonPose);
void HandSetSkeletonMuscles(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose,
                            SkeletonPose& skeletonPose);
} // namespace Nuvra::Motivo
