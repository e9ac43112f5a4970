/*
 * Converts bone rotations along a parent chain between local and global form, and turns a bone so
 * that its twist axis meets a wanted direction. Global is parent times local; local is the
 * parent's conjugate times global. Both products are normalized so that rounding does not build up
 * along a chain. SkeletonAlignTwistAxis relies on ShortestArc, which falls back on
 * FixedPerpendicular when the two directions oppose.
 */
#include "Runtime/Animation/Motivo/Human/RotationChain.h"

#include "Runtime/Animation/Motivo/Human/Vector3.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <cmath>

namespace Nuvra::Motivo
{
using MathSimd::Float4;

float4 FixedPerpendicular(const float4& u)
{
    // Ties go to x, then y: u = (0, 0, 1) picks x and gives (0, 1, 0).
    const float ax = std::fabs(u.x), ay = std::fabs(u.y), az = std::fabs(u.z);
    float4 axis(0.0f, 0.0f, 0.0f, 0.0f);
    if (ax <= ay && ax <= az)
        axis.x = 1.0f;
    else if (ay <= az)
        axis.y = 1.0f;
    else
        axis.z = 1.0f;
    return Cross3(u, axis);
}

float4 ShortestArc(const float4& u, const float4& v)
{
    const float lengths = std::sqrt(Dot3(u, u) * Dot3(v, v));
    // Written negated so that a NaN length also ends in the identity.
    if (!(lengths > 0.0f))
        return float4(0.0f, 0.0f, 0.0f, 1.0f);
    const float4 c = Cross3(u, v);
    // Adding the lengths to the dot product halves the angle: x onto y gives (0, 0, 1, 1), which
    // normalizes to a quarter turn about z.
    const float w = Dot3(u, v) + lengths;
    // Within rounding of opposite: the cross product carries no direction.
    if (w <= lengths * 1e-6f)
    {
        const float4 p = FixedPerpendicular(u);
        return float4(QuaternionNormalize(Float4{p.x, p.y, p.z, 0.0f}));
    }
    return float4(QuaternionNormalize(Float4{c.x, c.y, c.z, w}));
}

float4 QuaternionXDirection(const float4& r)
{
    // Holds for a unit r only, which is why SkeletonAlignTwistAxis normalizes its products first.
    return float4(2.0f * (r.x * r.x + r.w * r.w) - 1.0f, 2.0f * (r.x * r.y + r.w * r.z),
                  2.0f * (r.x * r.z - r.w * r.y), 0.0f);
}

void SkeletonComputeGlobalRotations(const Skeleton& skeleton, const SkeletonPose& localPose, SkeletonPose& globalPose,
                                    int32_t a, int32_t b)
{
    const int32_t parent = skeleton.m_Node[a].m_ParentId;
    if (parent < 0)
    {
        globalPose.m_X[size_t(a)].q = localPose.m_X[size_t(a)].q;
        return;
    }
    // The parent's global must be current before it is multiplied below; at b the climb stops and
    // the value already held is read.
    if (a != b)
        SkeletonComputeGlobalRotations(skeleton, localPose, globalPose, parent, b);
    globalPose.m_X[size_t(a)].q.Set(
        QuaternionNormalize(QuaternionMultiply(globalPose.m_X[size_t(parent)].q.Get(), localPose.m_X[size_t(a)].q.Get())));
}

void SkeletonComputeLocalRotations(const Skeleton& skeleton, const SkeletonPose& globalPose, SkeletonPose& localPose,
                                   int32_t a, int32_t b)
{
    for (;;)
    {
        const int32_t parent = skeleton.m_Node[a].m_ParentId;
        if (parent < 0)
        {
            localPose.m_X[size_t(a)].q = globalPose.m_X[size_t(a)].q;
            return;
        }
        localPose.m_X[size_t(a)].q.Set(QuaternionNormalize(QuaternionMultiply(
            QuaternionConjugate(globalPose.m_X[size_t(parent)].q.Get()), globalPose.m_X[size_t(a)].q.Get())));
        if (a == b)
            return;
        a = parent;
    }
}

float4 SkeletonAlignTwistAxis(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node,
                              const float4& fallback)
{
    const int32_t axesId = skeleton.m_Node[node].m_AxesId;
    if (axesId < 0)
        return fallback;
    const Float4 post = skeleton.m_AxesArray[size_t(axesId)].m_PostQ.Get();
    const float4 u = QuaternionXDirection(float4(QuaternionNormalize(QuaternionMultiply(rotation.Get(), post))));
    const float4 v = QuaternionXDirection(float4(QuaternionNormalize(QuaternionMultiply(reference.Get(), post))));
    // The arc multiplies from the left because u and v are directions in the parent's frame, not
    // in the bone's own.
    rotation.Set(QuaternionNormalize(QuaternionMultiply(ShortestArc(u, v).Get(), rotation.Get())));
    return rotation;
}
} // namespace Nuvra::Motivo
