#pragma once
// The body frame of a human skeleton pose: the bone-mass weighted centre of
// the body's segments and the orientation of its torso (hips to shoulders
// up, left to right sideways), relative to the human's root rotation.
//
//   xform body = HumanComputeBodyX(human, globalPose);
//
// globalPose holds global transforms; the human's required bones (hips,
// legs, feet, spine, head, arms, hands) are expected present. Masses that
// add up to nothing put the centre at the hips; a torso whose two
// directions vanish or coincide gives the identity rotation.

#include "Runtime/Animation/Motivo/Human.h"

namespace Nuvra::Motivo
{
xform HumanComputeBodyX(const Human& human, const SkeletonPose& globalPose);
} // namespace Nuvra::Motivo
