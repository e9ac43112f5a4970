#pragma once
// Retargeting: a human pose in the avatar's normalised human space turned
// into the local transforms of the avatar's skeleton. Muscles become bone
// rotations, the body frame of the result places the hips, the goals and
// root move into avatar space, and translation values, when the human has
// them, shift their bones.
//
//   HumanRetargetTo(human, pose, nullptr, avatarX, out, local, global);
//   HumanRetargetTo(human, basePose, &pose, avatarX, out, local, global);
//
// With a second pose the goals, muscles and translations follow it while
// the hips stay where the base pose's muscles put them. out receives the
// pose in avatar space; global is working storage that ends holding part
// of the skeleton's global transforms. The human is expected to have
// passed HumanCheck.

#include "Runtime/Animation/Motivo/Human.h"
#include "Runtime/Animation/Motivo/HumanPose.h"

namespace Nuvra::Motivo
{
void HumanRetargetTo(const Human& human, const HumanPose& basePose, const HumanPose* secondPose, const xform& rootX,
                     HumanPose& outPose, SkeletonPose& localPose, SkeletonPose& globalPose);
// The seven translation values of pose added to their bones in localPose,
// each in the frame of its frame bone; an entry whose bones are missing,
// or whose frame bone is a root, is passed over.
void HumanApplyTDoF(const Human& human, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose);
} // namespace Nuvra::Motivo
