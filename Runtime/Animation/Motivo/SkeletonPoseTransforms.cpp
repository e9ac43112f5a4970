/*
 * Converts poses between local and global space and copies them, with shared templates that serve
 * both xforms and matrices. The overloads of Mul and InvMul pick the arithmetic, and the public
 * functions just choose the pose type. Global transforms are built from the top down, since a node
 * needs its parent's finished global. Locals are taken from the bottom up and need the globals of
 * the node and its parent to be current.
 */
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"

#include "Runtime/Animation/Motivo/SkeletonChain.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <algorithm>

namespace Nuvra::Motivo
{
namespace
{
// The operations below are one algorithm over two representations.
inline xform Mul(const xform& parent, const xform& local)
{
    return XformMul(parent, local);
}
inline AffineX Mul(const AffineX& parent, const AffineX& local)
{
    return AffineMul(parent, local);
}
inline xform InvMul(const xform& parent, const xform& global)
{
    return XformInvMul(parent, global);
}
inline AffineX InvMul(const AffineX& parent, const AffineX& global)
{
    return AffineInvMul(parent, global);
}

uint32_t NodeCount(const Skeleton& skeleton, uint32_t localCount, uint32_t globalCount)
{
    // The smallest of the three counts bounds the node indexes, so a pose shorter than the
    // skeleton is not overrun.
    return std::min({skeleton.m_NodeCount, localCount, globalCount});
}

template <class Pose> void ComputeGlobal(const Skeleton& skeleton, const Pose& local, Pose& global)
{
    const uint32_t count = NodeCount(skeleton, local.m_X.m_Count, global.m_X.m_Count);
    const auto* localX = local.m_X.data();
    auto* globalX = global.m_X.data();
    // Ascending order is required: a parent has a smaller index, so globalX[parent] is final when
    // its child is reached. Each local is read just before the global of the same index is
    // written, so local and global may be the same pose.
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t parent = SkeletonParent(skeleton, static_cast<int32_t>(i));
        globalX[i] = parent < 0 ? localX[i] : Mul(globalX[parent], localX[i]);
    }
}

bool InPose(int32_t node, uint32_t count)
{
    return node >= 0 && static_cast<uint32_t>(node) < count;
}

template <class Pose>
void ComputeGlobalNode(const Skeleton& skeleton, const Pose& local, Pose& global, int32_t node, int32_t stop)
{
    const uint32_t count = NodeCount(skeleton, local.m_X.m_Count, global.m_X.m_Count);
    // Checking the starting node is enough, because its ancestors all have smaller indexes.
    if (!InPose(node, count))
        return;
    // The stop node is recomputed too, from whatever its parent's global holds now, so that global
    // must be up to date. If stop is not an ancestor, the chain runs up to a root and depends on
    // no earlier global.
    const SkeletonChain chain(skeleton, node, stop, true);
    for (uint32_t i = 0; i < chain.size(); ++i)
    {
        const int32_t current = chain.TopDown(i);
        const int32_t parent = SkeletonParent(skeleton, current);
        global.m_X[current] = parent < 0 ? local.m_X[current] : Mul(global.m_X[parent], local.m_X[current]);
    }
}

template <class Pose>
void ComputeLocalNodes(const Skeleton& skeleton, const Pose& global, Pose& local, int32_t node, int32_t stop)
{
    const uint32_t count = NodeCount(skeleton, local.m_X.m_Count, global.m_X.m_Count);
    // Going upwards converts a child while its parent's entry in global is still unchanged, which
    // keeps the result right even if both arguments are one pose.
    int32_t current = node;
    // A root's parent is -1, which fails this test and ends the walk when stop was not met.
    while (InPose(current, count))
    {
        const int32_t parent = SkeletonParent(skeleton, current);
        local.m_X[current] = parent < 0 ? global.m_X[current] : InvMul(global.m_X[parent], global.m_X[current]);
        if (current == stop)
            break;
        current = parent;
    }
}
} // namespace

void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t count = std::min(source.m_X.m_Count, destination.m_X.m_Count);
    std::copy(source.m_X.data(), source.m_X.data() + count, destination.m_X.data());
}

void SkeletonPoseToMatrices(const SkeletonPose& source, SkeletonMatrixPose& destination)
{
    const uint32_t count = std::min(source.m_X.m_Count, destination.m_X.m_Count);
    for (uint32_t i = 0; i < count; ++i)
        destination.m_X[i] = XformToAffine(source.m_X[i]);
}

void SkeletonPoseCopyIndexed(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                             const int32_t* index)
{
    // The index array needs an entry for each source node copied, at most count of them.
    count = std::min(count, source.m_X.m_Count);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Entries of -1, as SkeletonBuildIndexArray writes for unmatched nodes, are skipped and
        // leave the destination as it was. If two entries name the same node, the later one wins.
        if (InPose(index[i], destination.m_X.m_Count))
            destination.m_X[index[i]] = source.m_X[i];
    }
}

void SkeletonPoseToMatricesIndexed(const SkeletonPose& source, SkeletonMatrixPose& destination, uint32_t count,
                                   const int32_t* index)
{
    count = std::min(count, source.m_X.m_Count);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (InPose(index[i], destination.m_X.m_Count))
            destination.m_X[index[i]] = XformToAffine(source.m_X[i]);
    }
}

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    ComputeGlobal(skeleton, local, global);
}

void SkeletonMatrixPoseComputeGlobal(const Skeleton& skeleton, const SkeletonMatrixPose& local,
                                     SkeletonMatrixPose& global)
{
    ComputeGlobal(skeleton, local, global);
}

void SkeletonPoseComputeGlobalNode(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                   int32_t node, int32_t stop)
{
    ComputeGlobalNode(skeleton, local, global, node, stop);
}

void SkeletonMatrixPoseComputeGlobalNode(const Skeleton& skeleton, const SkeletonMatrixPose& local,
                                         SkeletonMatrixPose& global, int32_t node, int32_t stop)
{
    ComputeGlobalNode(skeleton, local, global, node, stop);
}

void SkeletonPoseComputeLocalNodes(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                   int32_t node, int32_t stop)
{
    ComputeLocalNodes(skeleton, global, local, node, stop);
}

void SkeletonMatrixPoseComputeLocalNodes(const Skeleton& skeleton, const SkeletonMatrixPose& global,
                                         SkeletonMatrixPose& local, int32_t node, int32_t stop)
{
    ComputeLocalNodes(skeleton, global, local, node, stop);
}
} // namespace Nuvra::Motivo
