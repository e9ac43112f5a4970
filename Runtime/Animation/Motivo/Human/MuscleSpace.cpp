/*
 * Converts between muscle values and a node's local rotation. SkeletonSetDoF scales muscles by the
 * axes' limits where the type uses them, builds a rotation in the axes frame and wraps it between
 * the pre and post rotations; SkeletonGetDoF strips those off and reads muscles back. Both index
 * the axes array after testing just for a negative id, so SkeletonClearInvalidAxes has to run
 * first on a skeleton whose ids may be out of range.
 */
#include "Runtime/Animation/Motivo/Human/MuscleSpace.h"

#include "Runtime/Animation/Motivo/Human/FastTrigonometry.h"
#include "Runtime/Animation/Motivo/XformMath.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::Motivo
{
using MathSimd::Float4;

namespace
{
constexpr uint32_t kEulerAxesType = 3;
constexpr uint32_t kSwingTwistType = 1;
constexpr uint32_t kTwistSwingType = 2;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// Just below pi / 2, so the tangent of a clamped half angle stays finite.
constexpr float kHalfAngleLimit = 1.5707954f;
constexpr float kNearVertical = 0.99999595f;

// The two sides scale separately, so 0 means angle 0 wherever the limits lie: with limits -0.5 and
// 1, muscle -0.4 gives -0.2 and 0.4 gives 0.4. A limit of 0 closes its side, and one of the wrong
// sign passes the muscle through unscaled. Muscles past 1 go past the limit.
float MuscleToAngle(float m, float minimum, float maximum)
{
    if (m < 0.0f)
        return minimum < 0.0f ? m * -minimum : minimum > 0.0f ? m : 0.0f;
    return maximum > 0.0f ? m * maximum : maximum < 0.0f ? m : 0.0f;
}

float AngleToMuscle(float angle, float minimum, float maximum)
{
    if (angle < 0.0f)
        return minimum < 0.0f ? angle / -minimum : minimum > 0.0f ? angle : 0.0f;
    return maximum > 0.0f ? angle / maximum : maximum < 0.0f ? angle : 0.0f;
}

// The whole part of a non-negative q without a library call: at 2^23 and
// above every float is whole already (NaN passes through).
float WholePart(float q)
{
    return q < 8388608.0f ? float(int32_t(q)) : q;
}

// The angle brought into -pi .. pi.
float WrapAngle(float angle)
{
    // Works on the magnitude and restores the sign at the end. An angle of 4 shifts to 7.14, loses
    // one full turn to leave 0.86, and comes out as -2.28, which is 4 less a turn.
    const float shifted = std::fabs(angle) + kPi;
    const float wrapped = (shifted - kTwoPi * WholePart(shifted / kTwoPi)) - kPi;
    return angle > 0.0f ? wrapped : angle < 0.0f ? -wrapped : 0.0f;
}

float HalfTangent(float angle)
{
    const SinCos sc = FastSinCos(std::clamp(angle * 0.5f, -kHalfAngleLimit, kHalfAngleLimit));
    return sc.m_Sin / sc.m_Cos;
}

Float4 EulerRotation(const float4& m)
{
    // The components are used directly as radians, without limits or signs. The product below
    // turns about x first, then y, then z.
    const SinCos x = FastSinCos(m.x * 0.5f);
    const SinCos y = FastSinCos(m.y * 0.5f);
    const SinCos z = FastSinCos(m.z * 0.5f);
    const float cx = x.m_Cos, sx = x.m_Sin, cy = y.m_Cos, sy = y.m_Sin, cz = z.m_Cos, sz = z.m_Sin;
    return Float4{cy * cz * sx - sy * cx * sz, cy * sx * sz + sy * cx * cz, cy * cx * sz - sy * cz * sx,
                  cy * cx * cz + sy * sx * sz};
}

Float4 LimitedRotation(const Axes& axes, const float4& m)
{
    const float muscles[3] = {m.x, m.y, m.z};
    const float minimum[3] = {axes.m_Limit.m_Min.x, axes.m_Limit.m_Min.y, axes.m_Limit.m_Min.z};
    const float maximum[3] = {axes.m_Limit.m_Max.x, axes.m_Limit.m_Max.y, axes.m_Limit.m_Max.z};
    const float sign[3] = {axes.m_Sgn.x, axes.m_Sgn.y, axes.m_Sgn.z};
    float t[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        const float tangent = HalfTangent(WrapAngle(MuscleToAngle(muscles[axis], minimum[axis], maximum[axis])));
        t[axis] = sign[axis] < 0.0f ? -tangent : tangent;
    }
    // With half-angle tangents a twist is (x, 0, 0, 1) and a swing (0, y, z, 1). The two forms
    // below are their products in either order, where w stays exactly 1; LimitedAngles has to undo
    // the same order.
    Float4 v{t[0], t[1], t[2], 1.0f};
    if (axes.m_Type == kSwingTwistType)
        v = Float4{t[0], t[1] + t[0] * t[2], t[2] - t[0] * t[1], 1.0f};
    else if (axes.m_Type == kTwistSwingType)
        v = Float4{t[0], t[1] - t[0] * t[2], t[2] + t[0] * t[1], 1.0f};
    // Left unnormalised: w is 1, so v has length, and the bone rotation's
    // own normalisation scales it with the rest (one reciprocal root a bone
    // fewer, the same rotation to rounding).
    return v;
}

float4 EulerAngles(Float4 r)
{
    const float x = r[0], y = r[1], z = r[2], w = r[3];
    const float s = 2.0f * z * x - 2.0f * y * w;
    if (s * s < kNearVertical)
        return float4(FastAtan2(2.0f * (y * z + x * w), z * z + w * w - y * y - x * x), -FastAsin(s),
                      FastAtan2(2.0f * (x * y + z * w), x * x + w * w - y * y - z * z), 0.0f);
    // Near y = 90 degrees x and z turn about the same axis and cannot be told apart, so z is
    // reported as 0 and x carries the whole turn. The clamp keeps rounding from pushing s outside
    // the arcsine's range.
    const float zx = 2.0f * z * x, zw = 2.0f * z * w, yw = 2.0f * y * w, xy = 2.0f * x * y;
    return float4(FastAtan2(2.0f * (zx * zw + yw * xy), yw * yw + zw * zw - zx * zx - xy * xy),
                  -FastAsin(std::clamp(s, -1.0f, 1.0f)), 0.0f, 0.0f);
}

float4 LimitedAngles(const Axes& axes, Float4 r)
{
    const float w = r[3] == 0.0f ? 1e-6f : r[3];
    const float vx = r[0] / w, vy = r[1] / w, vz = r[2] / w;
    float t[3] = {vx, vy, vz};
    // Solves the products of LimitedRotation for y and z. For swing then twist with tangents (1,
    // 0.5, 0.25), v is (1, 0.75, -0.25) and across is 2, giving back (0.75 + 0.25) / 2 = 0.5 and
    // (-0.25 + 0.75) / 2 = 0.25.
    const float across = 1.0f + vx * vx;
    if (axes.m_Type == kTwistSwingType)
    {
        t[1] = (vy + vz * vx) / across;
        t[2] = (vz - vy * vx) / across;
    }
    else if (axes.m_Type == kSwingTwistType)
    {
        t[1] = (vy - vz * vx) / across;
        t[2] = (vz + vy * vx) / across;
    }
    const float sign[3] = {axes.m_Sgn.x, axes.m_Sgn.y, axes.m_Sgn.z};
    float angles[3];
    for (int axis = 0; axis < 3; ++axis)
        angles[axis] = 2.0f * std::atan(sign[axis] < 0.0f ? -t[axis] : t[axis]);
    return float4(angles[0], angles[1], angles[2], 0.0f);
}
} // namespace

void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& pose, const float4& muscles, int32_t node)
{
    const int32_t axesId = skeleton.m_Node[node].m_AxesId;
    float4& q = pose.m_X[size_t(node)].q;
    if (axesId < 0)
    {
        // Without axes the muscles serve as half-angle tangents, the vector part over w;
        // SkeletonGetDoF reads them back by dividing by w.
        q.Set(QuaternionNormalizeOrIdentity(Float4{muscles.x, muscles.y, muscles.z, 1.0f}));
        return;
    }
    const Axes& axes = skeleton.m_AxesArray[size_t(axesId)];
    const Float4 r = axes.m_Type == kEulerAxesType ? EulerRotation(muscles) : LimitedRotation(axes, muscles);
    // The order is pre, r, inverse post. The normalisation is required, not a precaution, because
    // LimitedRotation returns a quaternion longer than 1.
    q.Set(QuaternionNormalizeOrIdentity(
        QuaternionMultiply(QuaternionMultiply(axes.m_PreQ.Get(), r), QuaternionConjugate(axes.m_PostQ.Get()))));
}

float4 SkeletonGetDoF(const Skeleton& skeleton, const SkeletonPose& pose, int32_t node)
{
    const int32_t axesId = skeleton.m_Node[node].m_AxesId;
    const float4& q = pose.m_X[size_t(node)].q;
    if (axesId < 0)
    {
        const float w = q.w == 0.0f ? 1e-6f : q.w;
        return float4(q.x / w, q.y / w, q.z / w, 0.0f);
    }
    const Axes& axes = skeleton.m_AxesArray[size_t(axesId)];
    // Isolates r by multiplying with the inverse of pre on the left and post on the right.
    const Float4 r = QuaternionNormalizeOrIdentity(
        QuaternionMultiply(QuaternionMultiply(QuaternionConjugate(axes.m_PreQ.Get()), q.Get()), axes.m_PostQ.Get()));
    const float4 angles = axes.m_Type == kEulerAxesType ? EulerAngles(r) : LimitedAngles(axes, r);
    const Limit& limit = axes.m_Limit;
    return float4(AngleToMuscle(angles.x, limit.m_Min.x, limit.m_Max.x),
                  AngleToMuscle(angles.y, limit.m_Min.y, limit.m_Max.y),
                  AngleToMuscle(angles.z, limit.m_Min.z, limit.m_Max.z), 0.0f);
}

bool SkeletonClearInvalidAxes(Skeleton& skeleton)
{
    bool cleared = false;
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
    {
        int32_t& axesId = skeleton.m_Node[i].m_AxesId;
        // Compared as 64-bit signed values, so that -1, the mark for no axes, is not taken for a
        // huge index. A second call finds nothing left to clear and returns false.
        if (axesId < -1 || int64_t(axesId) >= int64_t(skeleton.m_AxesArray.m_Count))
        {
            axesId = -1;
            cleared = true;
        }
    }
    return cleared;
}
} // namespace Nuvra::Motivo
