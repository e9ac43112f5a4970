#pragma once
// Engine math to and from the physics kit's records (same layouts, kept as
// separate types so that neither side includes the other's headers).

#include "Platform/PhysicsKit/KitFoundation.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/RotationConversions.h"
#include "Runtime/Core/Math/Vector3.h"

namespace Nuvra
{
inline PhysicsKit::Vec3 ToKit(const Vector3f& v)
{
    return PhysicsKit::Vec3(v.x, v.y, v.z);
}
inline PhysicsKit::Quat ToKit(const Quaternionf& q)
{
    return PhysicsKit::Quat(q.x, q.y, q.z, q.w);
}
inline PhysicsKit::Transform ToKit(const Vector3f& position, const Quaternionf& rotation)
{
    return PhysicsKit::Transform(ToKit(position), ToKit(rotation));
}
inline Vector3f FromKit(const PhysicsKit::Vec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}
inline Quaternionf FromKit(const PhysicsKit::Quat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}
// The rotation and translation of a rigid matrix (no scale).
inline PhysicsKit::Transform KitPoseFromMatrix(const Matrix4x4f& m)
{
    Quaternionf rotation;
    MatrixToQuaternion(m, rotation);
    return ToKit(m.GetPosition(), rotation);
}
// a then b applied to a point: the pose a * b.
inline PhysicsKit::Transform MultiplyPoses(const PhysicsKit::Transform& a, const PhysicsKit::Transform& b)
{
    const Quaternionf qa = FromKit(a.q);
    const Vector3f p = RotateVectorByQuaternion(qa, FromKit(b.p)) + FromKit(a.p);
    return ToKit(p, qa * FromKit(b.q));
}
} // namespace Nuvra
