/*
 * Splits the root-motion node's pose into the motion transform and a remainder, and writes the
 * remainder back into the values. The chain from the node up to its topmost ancestor is read,
 * solved in two temporary poses and written back; both poses return to the caller's allocator.
 */
#include "Runtime/Animation/Director/Playables/RootMotionNode.h"

#include "Runtime/Animation/Motivo/Skeleton.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/SkeletonValueArray.h"
#include "Runtime/Animation/Motivo/XformMath.h"

namespace Nuvra
{
using namespace Motivo;

void ExpressRootMotionNodeRelative(const EvaluationConstant& constant, ValueArray& values, const xform& motion,
                                   memory::Allocator& temporary)
{
    const Skeleton* skeleton = constant.m_Skeleton;
    const int32_t node = constant.m_RootMotionNodeIndex;
    if (skeleton == nullptr || constant.m_DefaultPose == nullptr || constant.m_SkeletonBindings == nullptr ||
        constant.m_NodeToBinding == nullptr || node < 0 || uint32_t(node) >= skeleton->m_NodeCount)
        return;
    SkeletonPose* local = CreateSkeletonPose(*skeleton, temporary);
    SkeletonPose* global = CreateSkeletonPose(*skeleton, temporary);
    ValueArrayToSkeletonPoseChain(*skeleton, *constant.m_DefaultPose, values, constant.m_SkeletonBindings,
                                  constant.m_NodeToBinding, *local, node, -1);
    SkeletonPoseComputeGlobalNode(*skeleton, *local, *global, node, -1);
    const xform earlier = global->m_X[uint32_t(node)];

    int32_t top = node;
    while (skeleton->m_Node[uint32_t(top)].m_ParentId >= 0)
        top = skeleton->m_Node[uint32_t(top)].m_ParentId;
    const int32_t parent = skeleton->m_Node[uint32_t(node)].m_ParentId;
    local->m_X[uint32_t(top)] = motion;
    xform parentGlobal = motion;
    if (parent >= 0)
    {
        SkeletonPoseComputeGlobalNode(*skeleton, *local, *global, parent, -1);
        parentGlobal = global->m_X[uint32_t(parent)];
    }
    // This local transform restores the node's earlier global pose while the motion sits at the
    // top. With translations on one axis, earlier 5, motion 3 and one ancestor between at offset
    // 1, the parent is at 4 and the node's local becomes 1.
    local->m_X[uint32_t(node)] = XformInvMul(parentGlobal, earlier);
    // Taking the motion off the top leaves the node at 2, the earlier 5 less 3. A node that is
    // itself the top must keep the result above.
    if (top != node)
        local->m_X[uint32_t(top)] = xform();
    SkeletonPoseToValueArrayChain(*skeleton, *local, constant.m_SkeletonBindings, constant.m_NodeToBinding, values,
                                  node, -1);
    DestroySkeletonPose(global, temporary);
    DestroySkeletonPose(local, temporary);
}
} // namespace Nuvra
