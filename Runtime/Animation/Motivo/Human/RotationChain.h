#pragma once
// Rotation-only chain operations for the limb twist and IK kernels: only
// the q of each pose entry is read or written, translations and scales
// stay as they are.
//
//   SkeletonComputeGlobalRotations(skeleton, local, scratch, hand, lowerArm);
//   SkeletonComputeLocalRotations(skeleton, scratch, local, hand, hand);
//   q = SkeletonAlignTwistAxis(skeleton, oldQ, q, node, q);
//
// A chain runs from node a up to node b, b an ancestor of a or a itself.

#include "Runtime/Animation/Motivo/Skeleton.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// The rotation turning direction u into direction v. Opposite directions
// have no shortest arc (the formula gives a zero quaternion that would
// spread NaN through the pose), so they get a half turn about a fixed axis
// perpendicular to u; a zero u or v gives the identity.
float4 ShortestArc(const float4& u, const float4& v);

// u crossed with the world axis least aligned with it: a direction
// perpendicular to a non-zero u, the same one every time for the same u.
float4 FixedPerpendicular(const float4& u);

// r turned onto (1, 0, 0): a bone's twist axis in the frame r stands for.
float4 QuaternionXDirection(const float4& r);

// Global rotations of a .. b from the local ones, root-most first; the
// global rotation already held for b's parent is used unchanged.
void SkeletonComputeGlobalRotations(const Skeleton& skeleton, const SkeletonPose& localPose, SkeletonPose& globalPose,
                                    int32_t a, int32_t b);
// Local rotations of a .. b from the global ones; a root copies its global.
void SkeletonComputeLocalRotations(const Skeleton& skeleton, const SkeletonPose& globalPose, SkeletonPose& localPose,
                                   int32_t a, int32_t b);

// rotation turned the least so that the node's twist axis points where it
// points under reference; a node without axes answers fallback and leaves
// rotation as it was.
float4 SkeletonAlignTwistAxis(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node,
                              const float4& fallback);
} // namespace Nuvra::Motivo
