/*
 * Turns a stored radius, height, centre and axis into a physics kit capsule and keeps the live
 * shape up to date. All dimensions pass through ScaleCapsuleDimensions, which splits the tip to
 * tip height into end spheres and a cylinder; the kit takes the radius and half the cylinder
 * length. The axis is used twice, to pick the scale components and to rotate the pose, and both
 * uses go through GetAxis so that they agree on a bad stored value.
 */
#include "Runtime/Physics/CapsuleCollider.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr float kMinDimension = 1e-5f;
constexpr float kDefaultRadius = 0.5f;
constexpr float kDefaultHeight = 1.0f;
constexpr int32_t kDefaultDirection = 1;
constexpr float kHalfSqrt2 = 0.70710677f;

float AxisComponent(const Vector3f& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The comparison is false for NaN, so NaN also becomes the minimum.
float AtLeastMin(float value)
{
    return value >= kMinDimension ? value : kMinDimension;
}
} // namespace

void ScaleCapsuleDimensions(float radius, float height, float axisScale, float crossScale, float& scaledRadius,
                            float& cylinder)
{
    // Radius 0.5 and height 2 at scale 1 leave a cylinder of 2 - 2 * 0.5 = 1. Height 1 with the
    // same radius leaves 0, which is raised to 1e-5: in effect a sphere. The cylinder is taken
    // from r before r gets its own floor, so a negative radius lengthens it.
    const float r = radius * crossScale;
    const float h = AtLeastMin(std::fabs(height * axisScale));
    cylinder = AtLeastMin(h - 2.0f * r);
    scaledRadius = AtLeastMin(r);
}

void CapsuleCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Radius = kDefaultRadius;
    m_Height = kDefaultHeight;
    m_Direction = kDefaultDirection;
    m_Center = Vector3f();
}

void CapsuleCollider::ResetWithCallbacks()
{
    Super::ResetWithCallbacks();
    AABB bounds;
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetRendererBoundsQuery().GetRendererLocalBounds(*gameObject, bounds))
    {
        // The fit takes y as the long axis. Extents of (0.3, 1, 0.5) give radius 0.5, the wider of
        // x and z, and height 2. The radius goes first because SetHeight computes the cylinder
        // from the stored radius.
        SetRadius(std::max(bounds.m_Extent.x, bounds.m_Extent.z));
        SetHeight(2.0f * bounds.m_Extent.y);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(kDefaultRadius);
        SetHeight(kDefaultHeight);
        SetCenter(Vector3f());
    }
    m_Direction = kDefaultDirection;
    TransformChanged(kOwnCentreChanged);
}

void CapsuleCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // The loaded fields have not reached the shape yet. Both size setters are needed, as SetRadius
    // writes only the kit's radius and SetHeight only its half length.
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        TransformChanged(kOwnCentreChanged);
    }
    Super::AwakeAfterLoad(mode);
}

int CapsuleCollider::GetAxis() const
{
    if (m_Direction >= 0 && m_Direction <= 2)
        return m_Direction;
    // The axis is asked for on each resize, pose and bounds query, so the flag keeps one bad value
    // from filling the log. It is mutable because those callers are const.
    if (!m_ReportedBadDirection)
    {
        m_ReportedBadDirection = true;
        ErrorStringObject(FormatString("CapsuleCollider direction %d is not 0, 1 or 2; the capsule lies along x",
                                       m_Direction)
                              .c_str(),
                          GetInstanceID());
    }
    return 0;
}

Quaternionf CapsuleCollider::GetDirectionRotation() const
{
    // The kit's capsule lies along x. A quarter turn about z brings it onto y and a quarter turn
    // about y brings it onto z. The sign of the turn does not matter, since a capsule looks the
    // same from both ends.
    switch (GetAxis())
    {
    case 1:
        return Quaternionf(-0.0f, -0.0f, -kHalfSqrt2, kHalfSqrt2);
    case 2:
        return Quaternionf(0.0f, kHalfSqrt2, 0.0f, kHalfSqrt2);
    default:
        return Quaternionf::Identity();
    }
}

void CapsuleCollider::GetScaledRadiusAndCylinderHeight(float& radius, float& cylinderHeight) const
{
    const Vector3f s = GetGameObject().GetTransform().GetWorldScaleLossy();
    const int axis = GetAxis();
    const float a = AxisComponent(s, axis);
    // The two axes across the capsule, with wrap-around: for axis 1 they are 2 and 0, so z and x.
    // The larger absolute scale of the two sets the radius, because a capsule cannot have an
    // elliptical cross section.
    const float b = AxisComponent(s, (axis + 1) % 3);
    const float c = AxisComponent(s, (axis + 2) % 3);
    ScaleCapsuleDimensions(m_Radius, m_Height, a, std::max(std::fabs(b), std::fabs(c)), radius, cylinderHeight);
}

void CapsuleCollider::Create(const Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    if (GetGameObjectPtr() == nullptr)
        return;
    float radius, cylinder;
    GetScaledRadiusAndCylinderHeight(radius, cylinder);
    CreateShape(PhysicsKit::CapsuleGeometry(radius, cylinder * 0.5f), ignoreRigidbody);
}

void CapsuleCollider::ScaleChanged()
{
    PhysicsKit::CapsuleGeometry geometry;
    if (m_Shape == nullptr || !m_Shape->getCapsuleGeometry(geometry))
        return;
    float radius, cylinder;
    GetScaledRadiusAndCylinderHeight(radius, cylinder);
    geometry.radius = radius;
    geometry.halfHeight = cylinder * 0.5f;
    m_Shape->setGeometry(geometry);
}

void CapsuleCollider::SetRadius(float radius)
{
    if (radius != m_Radius)
        m_Radius = radius;
    PhysicsKit::CapsuleGeometry geometry;
    if (m_Shape == nullptr || !m_Shape->getCapsuleGeometry(geometry))
        return;
    // Only the radius: the cylinder keeps its length until the height or the scale changes.
    float scaledRadius, cylinder;
    GetScaledRadiusAndCylinderHeight(scaledRadius, cylinder);
    geometry.radius = scaledRadius;
    m_Shape->setGeometry(geometry);
    UpdateMassDistribution();
}

void CapsuleCollider::SetHeight(float height)
{
    if (height != m_Height)
        m_Height = height;
    PhysicsKit::CapsuleGeometry geometry;
    if (m_Shape == nullptr || !m_Shape->getCapsuleGeometry(geometry))
        return;
    float scaledRadius, cylinder;
    GetScaledRadiusAndCylinderHeight(scaledRadius, cylinder);
    // The radius is left as it is, since it does not depend on the height.
    geometry.halfHeight = cylinder * 0.5f;
    m_Shape->setGeometry(geometry);
    UpdateMassDistribution();
}

void CapsuleCollider::SetCenter(const Vector3f& centre)
{
    if (!(centre == m_Center))
        m_Center = centre;
    if (m_Shape != nullptr)
        TransformChanged(kOwnCentreChanged | kTransformChangePosition | kTransformChangeRotation);
}

AABB CapsuleCollider::GetBounds() const
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    const Transform& transform = GetGameObject().GetTransform();
    float radius, cylinder;
    GetScaledRadiusAndCylinderHeight(radius, cylinder);
    const int axis = GetAxis();
    // The box around a capsule is the box around its core segment, grown by the radius on each
    // side. With half = 1, radius 0.5 and a y capsule tilted 45 degrees about z, the extents are
    // about (1.21, 1.21, 0.5).
    const float half = cylinder * 0.5f;
    const Vector3f along(axis == 0 ? half : 0.0f, axis == 1 ? half : 0.0f, axis == 2 ? half : 0.0f);
    const Vector3f v = RotateVectorByQuaternion(transform.GetRotation(), along);
    return AABB(transform.TransformPoint(m_Center),
                Vector3f(std::fabs(v.x) + radius, std::fabs(v.y) + radius, std::fabs(v.z) + radius));
}

void CapsuleCollider::CalculateWorldPoseMatrix(const Transform& transform, Matrix4x4f& matrix) const
{
    matrix.SetTR(transform.TransformPoint(m_Center), transform.GetRotation() * GetDirectionRotation());
}

void CapsuleCollider::TransformChanged(uint32_t mask)
{
    ApplyPrimitiveTransformChange(mask);
}

void CapsuleCollider::UpdateStaticActorPose()
{
    if (m_Shape == nullptr)
        return;
    const Transform& transform = GetGameObject().GetTransform();
    // This must be the same centre and rotation as in CalculateWorldPoseMatrix, or a static
    // capsule would lie differently from a moving one.
    m_Shape->getActor()->setGlobalPose(
        ToKit(transform.TransformPoint(m_Center), transform.GetRotation() * GetDirectionRotation()), true);
}

template <class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
    // A newly read direction may be bad in its own right, so it gets its own message.
    if constexpr (TransferFunction::kIsReading)
        m_ReportedBadDirection = false;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(CapsuleCollider)
} // namespace Nuvra
