#pragma once
// Two-bone limb kernels: stretching a limb toward a target, bending and
// aiming it at a goal position, and turning its bend plane toward a hint.
// top, mid and end are skeleton nodes (upper leg, lower leg, foot or the
// arm's three); globalPose is expected current along the chain.
//
//   LimbStretch(skeleton, top, mid, end, target, stretch, local, global);
//   LimbSolve(skeleton, top, mid, end, goal, local, global, 1.0f);
//   LimbHintSolve(skeleton, top, mid, end, hint, local, global, 1.0f, 0.05f);
//
// A limb with a segment of no length is left as it is; a straight limb
// bends about a fixed axis perpendicular to its upper segment.

#include "Runtime/Animation/Motivo/Skeleton.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// The local translations of mid and end lengthened by up to stretch when
// target lies near or beyond the limb's reach.
void LimbStretch(const Skeleton& skeleton, int32_t top, int32_t mid, int32_t end, const float4& target,
                 const float& stretch, SkeletonPose& localPose, SkeletonPose& globalPose);
void LimbSolve(const Skeleton& skeleton, int32_t top, int32_t mid, int32_t end, const xform& goalX,
               SkeletonPose& localPose, SkeletonPose& globalPose, float weight);
void LimbHintSolve(const Skeleton& skeleton, int32_t top, int32_t mid, int32_t end, const float4& hint,
                   SkeletonPose& localPose, SkeletonPose& globalPose, float weight, float tolerance);

// (1 - w)^4 for w in 0 .. 1 by base-2 logarithm and exponential
// polynomials; exactly 0 at w = 1 and 1 at w = 0.
float LimbBlendPower(float w);
} // namespace Nuvra::Motivo
