#pragma once
// Copies and space conversions of skeleton poses: local (relative to the
// parent node) to global (relative to the skeleton root) and back, for a
// whole skeleton or one chain of nodes, as xforms or as matrices.
//
//   SkeletonPoseComputeGlobal(skeleton, local, global);
//   SkeletonPoseComputeLocalNodes(skeleton, global, local, hand, shoulder);
//
// Poses are expected to hold one entry per node of the skeleton; copies
// between poses of different sizes copy the smaller count.

#include "Runtime/Animation/Motivo/Skeleton.h"

#include <cstdint>

namespace Nuvra::Motivo
{
void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination);
void SkeletonPoseToMatrices(const SkeletonPose& source, SkeletonMatrixPose& destination);
// destination[index[i]] = source[i] for i < count; indices outside the
// destination are passed over.
void SkeletonPoseCopyIndexed(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                             const int32_t* index);
void SkeletonPoseToMatricesIndexed(const SkeletonPose& source, SkeletonMatrixPose& destination, uint32_t count,
                                   const int32_t* index);

// Node 0 (and any root) copied; every further node its parent's global
// composed with its local.
void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
void SkeletonMatrixPoseComputeGlobal(const Skeleton& skeleton, const SkeletonMatrixPose& local,
                                     SkeletonMatrixPose& global);
// global[node]: from the top of the chain down, where the chain ends at a
// root (copied) or at stop (composed with its parent's current global).
void SkeletonPoseComputeGlobalNode(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                   int32_t node, int32_t stop);
void SkeletonMatrixPoseComputeGlobalNode(const Skeleton& skeleton, const SkeletonMatrixPose& local,
                                         SkeletonMatrixPose& global, int32_t node, int32_t stop);
// local of each node from node up to stop (included), from its global and
// its parent's; a root reached on the way gets its global.
void SkeletonPoseComputeLocalNodes(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                   int32_t node, int32_t stop);
void SkeletonMatrixPoseComputeLocalNodes(const Skeleton& skeleton, const SkeletonMatrixPose& global,
                                         SkeletonMatrixPose& local, int32_t node, int32_t stop);
} // namespace Nuvra::Motivo
