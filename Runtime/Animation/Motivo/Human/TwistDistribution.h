#pragma once
// Spreads the twist of hands and feet up the limbs: for each of eight bone
// pairs the parent keeps its direction and the given share of its twist
// muscle, and the child keeps its orientation relative to the parent's
// parent, taking up the difference.
//
//   HumanTwistDistribute(human, localPose, scratchPose);
//
// Forearms run before upper arms and shins before thighs, so the upper
// step keeps the already adjusted lower orientation. Only rotations of the
// local pose change; the scratch pose is working storage of the same
// skeleton.

#include "Runtime/Animation/Motivo/Human.h"

#include <cstdint>

namespace Nuvra::Motivo
{
void HumanTwistDistribute(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose);
// One pair, human bone a the parent of human bone b; factor.x is the share
// of a's twist muscle a keeps.
void BoneTwistShare(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose, int32_t humanBoneA,
                    int32_t humanBoneB, const float4& factor);
} // namespace Nuvra::Motivo
