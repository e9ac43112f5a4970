/*
 * Reaches both quaternions by way of a 3x3 rotation matrix, which MatrixToQuaternion then turns
 * into a normalised result.
 */
#include "Runtime/Core/Math/RotationConversions.h"

namespace Nuvra
{
namespace
{
// Vectors shorter than this have no direction to rotate from or to.
constexpr float kFromToMinLength = 1e-5f;
} // namespace

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, m))
        return false;
    MatrixToQuaternion(m, out);
    return true;
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    const float fromLength = Magnitude(from);
    const float toLength = Magnitude(to);
    if (fromLength < kFromToMinLength || toLength < kFromToMinLength)
        return Quaternionf::Identity();

    // Each vector is divided by its own length, so differing magnitudes of from and to do not
    // affect the rotation.
    Matrix3x3f m;
    m.SetFromToRotation(from / fromLength, to / toLength);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}
} // namespace Nuvra
