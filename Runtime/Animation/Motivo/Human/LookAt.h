#pragma once
// The look-at stages of the humanoid IK pass: the gaze target limited to a
// cone about the current gaze, then spine and chest, neck and head, and
// the eyes each turned part of the way toward it.
//
//   HumanLookAt(human, pose, localPose, globalPose);
//   float4 step = LookAtStep(boneX, origin, aimRotation, axis, target, weight);
//
// m_LookAtWeight is read clamped to 0 .. 1 as (clamp, body, head, eyes); a
// stage whose weight is 0 is skipped. globalPose is expected current with
// localPose; both are edited. A target at the aim point or exactly behind
// it turns nothing or by a half turn about a fixed axis, never by NaN.

#include "Runtime/Animation/Motivo/Human.h"
#include "Runtime/Animation/Motivo/HumanPose.h"

namespace Nuvra::Motivo
{
void HumanLookAt(const Human& human, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose);
// The avatar-space rotation, reduced by weight, that turns the point at
// distance |target - origin| from origin against axis (turned by
// aimRotation) toward target, as seen from the bone's position.
// target pulled into the cone of half angle (1 - clamp) * 90 degrees
// about the head's gaze from the point between the eyes (the head itself
// unless both eyes exist); unchanged inside the cone.
float4 LookAtClampTarget(const Human& human, const SkeletonPose& globalPose, const float4& target, float clamp);
float4 LookAtStep(const xform& boneX, const float4& origin, const float4& aimRotation, const float4& axis,
                  const float4& target, const float4& weight);
} // namespace Nuvra::Motivo
