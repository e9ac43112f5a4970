#pragma once
// Moving a skeleton pose into and out of a value array through per-node
// transform bindings: binding i names, for node i, the value-array slots of
// its position, rotation and scale (kUnbound for a channel nobody drives).
//
//   SkeletonPoseToValueArray(skeleton, defaultPose, bindings, values);
//   ValueArrayToSkeletonPoseChain(skeleton, defaultPose, values, bindings, nodeToBinding, pose, last, 0);
//
// The chain forms visit the parent chain of a node up to, but excluding, a
// stop node (or up to the root), from the top down; a node of -1 or equal
// to the stop node visits nothing. Slots outside the value array count as
// unbound.

#include "Runtime/Animation/Motivo/Skeleton.h"
#include "Runtime/Animation/Motivo/ValueArray.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct TransformBinding
{
    static constexpr uint32_t kUnbound = 0xFFFFFFFFu;

    uint32_t m_PositionIndex = kUnbound;
    uint32_t m_RotationIndex = kUnbound;
    uint32_t m_ScaleIndex = kUnbound;
};

// Every node i of skeleton through bindings[i].
void SkeletonPoseToValueArray(const Skeleton& skeleton, const SkeletonPose& pose, const TransformBinding* bindings,
                              ValueArray& values);
// Node n of the chain through bindings[nodeToBinding[n]].
void SkeletonPoseToValueArrayChain(const Skeleton& skeleton, const SkeletonPose& pose,
                                   const TransformBinding* bindings, const int32_t* nodeToBinding,
                                   ValueArray& values, int32_t node, int32_t stop);
// Node n of the chain from the values bound through bindings[c],
// c = nodeToBinding[n]; an unbound channel takes element c of defaultPose.
void ValueArrayToSkeletonPoseChain(const Skeleton& skeleton, const SkeletonPose& defaultPose,
                                   const ValueArray& values, const TransformBinding* bindings,
                                   const int32_t* nodeToBinding, SkeletonPose& pose, int32_t node, int32_t stop);
} // namespace Nuvra::Motivo
