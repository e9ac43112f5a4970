/*
 * Moves node transforms between a skeleton pose and the separate position, rotation and scale
 * arrays of a value array. Writing a pose out skips unbound channels, while reading one in fills
 * them from a default pose. The chain functions first map a node to its binding through
 * nodeToBinding, which needs an entry for each node they visit.
 */
#include "Runtime/Animation/Motivo/SkeletonValueArray.h"

#include "Runtime/Animation/Motivo/SkeletonChain.h"

namespace Nuvra::Motivo
{
namespace
{
// The slot index names in an array of count values, else null.
float4* Slot(const OffsetPtr<float4>& array, uint32_t count, uint32_t index)
{
    // kUnbound is the largest uint32_t, so it is below no count and gives null without a test of
    // its own.
    return index < count ? array.Get() + index : nullptr;
}

void WriteNode(const xform& x, const TransformBinding& binding, ValueArray& values)
{
    // The three channels are independent: a node with just a rotation binding writes the rotation
    // and leaves the other arrays alone.
    if (float4* position = Slot(values.m_PositionValues, values.m_PositionCount, binding.m_PositionIndex))
        *position = x.t;
    if (float4* rotation = Slot(values.m_QuaternionValues, values.m_QuaternionCount, binding.m_RotationIndex))
        *rotation = x.q;
    if (float4* scale = Slot(values.m_ScaleValues, values.m_ScaleCount, binding.m_ScaleIndex))
        *scale = x.s;
}

bool InRange(int32_t index, uint32_t count)
{
    return index >= 0 && static_cast<uint32_t>(index) < count;
}
} // namespace

void SkeletonPoseToValueArray(const Skeleton& skeleton, const SkeletonPose& pose, const TransformBinding* bindings,
                              ValueArray& values)
{
    // The bindings array must reach this smaller count, as it is indexed by node here.
    const uint32_t count = skeleton.m_NodeCount < pose.m_X.m_Count ? skeleton.m_NodeCount : pose.m_X.m_Count;
    for (uint32_t i = 0; i < count; ++i)
        WriteNode(pose.m_X[i], bindings[i], values);
}

void SkeletonPoseToValueArrayChain(const Skeleton& skeleton, const SkeletonPose& pose,
                                   const TransformBinding* bindings, const int32_t* nodeToBinding,
                                   ValueArray& values, int32_t node, int32_t stop)
{
    const SkeletonChain chain(skeleton, node, stop, false);
    for (uint32_t i = 0; i < chain.size(); ++i)
    {
        const int32_t current = chain.TopDown(i);
        const int32_t binding = nodeToBinding[current];
        // A negative entry marks a node without a binding; its values are not written.
        if (binding >= 0 && InRange(current, pose.m_X.m_Count))
            WriteNode(pose.m_X[current], bindings[binding], values);
    }
}

void ValueArrayToSkeletonPoseChain(const Skeleton& skeleton, const SkeletonPose& defaultPose,
                                   const ValueArray& values, const TransformBinding* bindings,
                                   const int32_t* nodeToBinding, SkeletonPose& pose, int32_t node, int32_t stop)
{
    const SkeletonChain chain(skeleton, node, stop, false);
    for (uint32_t i = 0; i < chain.size(); ++i)
    {
        const int32_t current = chain.TopDown(i);
        const int32_t c = nodeToBinding[current];
        // The binding index also selects the default transform, so it is checked against the
        // default pose's size. The bindings array has to be at least that long. A node that fails
        // keeps its present transform.
        if (!InRange(current, pose.m_X.m_Count) || !InRange(c, defaultPose.m_X.m_Count))
            continue;
        const TransformBinding& binding = bindings[c];
        const xform& fallback = defaultPose.m_X[c];
        xform& x = pose.m_X[current];
        const float4* position = Slot(values.m_PositionValues, values.m_PositionCount, binding.m_PositionIndex);
        const float4* rotation = Slot(values.m_QuaternionValues, values.m_QuaternionCount, binding.m_RotationIndex);
        const float4* scale = Slot(values.m_ScaleValues, values.m_ScaleCount, binding.m_ScaleIndex);
        x.t = position != nullptr ? *position : fallback.t;
        x.q = rotation != nullptr ? *rotation : fallback.q;
        x.s = scale != nullptr ? *scale : fallback.s;
    }
}
} // namespace Nuvra::Motivo
