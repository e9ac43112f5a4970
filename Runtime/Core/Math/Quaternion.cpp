/*
 * Converts between Euler angles and quaternions for six axis orders. One direction multiplies
 * three half-angle quaternions; the other reads the angles back from products of the components.
 * In each order the middle axis comes from an arcsine and the outer two from arctangents, until
 * the middle axis nears a quarter turn and the outer two can no longer be told apart. The same
 * RotationOrder must be used both ways for the rotation to survive the round trip.
 */
#include "Runtime/Core/Math/Quaternion.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/MathConstants.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// |g| at or above this is treated as gimbal lock (the float 0.49999899).
constexpr float kGimbalLockThreshold = 0.499999f;
// Angles below this get a full turn added; angles above kWrapAbove lose one.
constexpr float kWrapBelow = -1e-4f;
constexpr float kWrapAbove = 6.2830853f; // 2π − 1e-4 in float

float ClampedAsin(float value)
{
    // Rounding can push the sine slightly past 1, where asin returns NaN; the clamp turns that
    // into a quarter turn.
    return static_cast<float>(std::asin(std::clamp(static_cast<double>(value), -1.0, 1.0)));
}

float WrapAngle(float angle)
{
    // −π/2 becomes 3π/2, about 4.712, while −0.00005 stays, so that rounding noise around zero
    // does not read as almost a full turn.
    if (angle < kWrapBelow)
        return angle + kTwoPI;
    if (angle > kWrapAbove)
        return angle - kTwoPI;
    return angle;
}
} // namespace

Quaternionf EulerToQuaternion(const Vector3f& euler, RotationOrder order)
{
    const float hx = euler.x * 0.5f;
    const float hy = euler.y * 0.5f;
    const float hz = euler.z * 0.5f;
    const Quaternionf qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    const Quaternionf qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    const Quaternionf qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));

    // The rightmost factor is applied first.
    Quaternionf result;
    // The factors stand in reverse of the order's name: kRotationOrderZXY is qy * qx * qz, which
    // turns about Z first and Y last.
    switch (order)
    {
    case kRotationOrderXYZ:
        QuaternionMultiply3(qz, qy, qx, result);
        break;
    case kRotationOrderXZY:
        QuaternionMultiply3(qy, qz, qx, result);
        break;
    case kRotationOrderYZX:
        QuaternionMultiply3(qx, qz, qy, result);
        break;
    case kRotationOrderYXZ:
        QuaternionMultiply3(qz, qx, qy, result);
        break;
    case kRotationOrderZXY:
        QuaternionMultiply3(qy, qx, qz, result);
        break;
    case kRotationOrderZYX:
        QuaternionMultiply3(qx, qy, qz, result);
        break;
    default:
        ErrorString("EulerToQuaternion: invalid rotation order");
        result = Quaternionf::Identity();
        break;
    }
    return result;
}

Vector3f QuaternionToEuler(const Quaternionf& q, RotationOrder order)
{
    // Each term below is built from products of two components, so q and −q give the same angles.
    // The arcsine and the gimbal lock test rely on q having unit length.
    const float xx = q.x * q.x, xy = q.x * q.y, xz = q.x * q.z, xw = q.x * q.w;
    const float yy = q.y * q.y, yz = q.y * q.z, yw = q.y * q.w;
    const float zz = q.z * q.z, zw = q.z * q.w;
    const float ww = q.w * q.w;

    // Per order: the test value g, the regular angles, and at gimbal lock the
    // angle that becomes 0 and the one that takes over its turn.
    float g = 0.0f;
    Vector3f e;
    switch (order)
    {
    case kRotationOrderXYZ:
        // g is half the sine of the middle angle, negated in the XYZ, YZX and ZXY orders, which is
        // why those negate the arcsine.
        g = xz - yw;
        e.x = std::atan2(2.0f * (yz + xw), ww - xx - yy + zz);
        e.y = -ClampedAsin(2.0f * g);
        e.z = std::atan2(2.0f * (xy + zw), ww + xx - yy - zz);
        // The threshold is met within about 0.002 radians of a quarter turn. Both arguments of the
        // regular arctangents shrink towards zero there, so their results are replaced: the axis
        // applied first becomes 0 and the one applied last takes the combined turn. The other
        // orders follow the same pattern.
        if (std::fabs(g) >= kGimbalLockThreshold)
        {
            e.x = 0.0f;
            e.z = std::atan2(g * (xw - yz) + (yz + xw) * (xz + yw), (yz + xw) * (xw - yz) - g * (xz + yw));
        }
        break;
    case kRotationOrderXZY:
        g = xy + zw;
        e.x = std::atan2(2.0f * (xw - yz), ww - xx + yy - zz);
        e.y = std::atan2(2.0f * (yw - xz), ww + xx - yy - zz);
        e.z = ClampedAsin(2.0f * g);
        if (std::fabs(g) >= kGimbalLockThreshold)
        {
            e.x = 0.0f;
            e.y = std::atan2(g * (yz + xw) + (xw - yz) * (xy - zw), (xw - yz) * (yz + xw) - g * (xy - zw));
        }
        break;
    case kRotationOrderYZX:
        g = xy - zw;
        e.x = std::atan2(2.0f * (yz + xw), ww - xx + yy - zz);
        e.y = std::atan2(2.0f * (xz + yw), ww + xx - yy - zz);
        e.z = -ClampedAsin(2.0f * g);
        if (std::fabs(g) >= kGimbalLockThreshold)
        {
            e.y = 0.0f;
            e.x = std::atan2(g * (yw - xz) + (xz + yw) * (xy + zw), (xz + yw) * (yw - xz) - g * (xy + zw));
        }
        break;
    case kRotationOrderYXZ:
        g = yz + xw;
        e.x = ClampedAsin(2.0f * g);
        e.y = std::atan2(2.0f * (yw - xz), ww - xx - yy + zz);
        e.z = std::atan2(2.0f * (zw - xy), ww - xx + yy - zz);
        if (std::fabs(g) >= kGimbalLockThreshold)
        {
            e.y = 0.0f;
            e.z = std::atan2(g * (xz + yw) + (yw - xz) * (yz - xw), (yw - xz) * (xz + yw) - g * (yz - xw));
        }
        break;
    case kRotationOrderZXY:
        g = yz - xw;
        // The arcsine covers only a quarter turn either way, so an x of 120 degrees with y and z
        // at 0 comes back as the equal rotation x 60, y 180, z 180.
        e.x = -ClampedAsin(2.0f * g);
        e.y = std::atan2(2.0f * (xz + yw), ww - xx - yy + zz);
        e.z = std::atan2(2.0f * (xy + zw), ww - xx + yy - zz);
        if (std::fabs(g) >= kGimbalLockThreshold)
        {
            // With x at 90 degrees, y 50 and z 20 come back as y 30 and z 0, the same rotation.
            e.z = 0.0f;
            e.y = std::atan2((xy + zw) * (yz + xw) + (xw - yz) * (xy - zw),
                             (xw - yz) * (yz + xw) - (xy + zw) * (xy - zw));
        }
        break;
    case kRotationOrderZYX:
        g = xz + yw;
        e.x = std::atan2(2.0f * (xw - yz), ww - xx - yy + zz);
        e.y = ClampedAsin(2.0f * g);
        e.z = std::atan2(2.0f * (zw - xy), ww + xx - yy - zz);
        if (std::fabs(g) >= kGimbalLockThreshold)
        {
            e.z = 0.0f;
            e.x = std::atan2(g * (xy + zw) + (zw - xy) * (xz - yw), (zw - xy) * (xy + zw) - g * (xz - yw));
        }
        break;
    default:
        ErrorString("QuaternionToEuler: invalid rotation order");
        return Vector3f();
    }
    return Vector3f(WrapAngle(e.x), WrapAngle(e.y), WrapAngle(e.z));
}
} // namespace Nuvra
