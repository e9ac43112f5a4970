/*
 * Keeps a sphere shape in the physics kit in step with a stored radius and centre and with the
 * Transform's scale. The setters store a value first and then push it to the shape if one exists;
 * otherwise the radius waits for Create. Creation, resizing and bounds all take the world radius
 * from GetScaledRadius, so they agree. A new centre takes the transform-change path instead, as it
 * moves the shape without resizing it.
 */
#include "Runtime/Physics/SphereCollider.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int kSphereColliderVersion = 2;
constexpr float kMinRadius = 1e-5f;
constexpr float kDefaultRadius = 0.5f;
} // namespace

void SphereCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Radius = kDefaultRadius;
    m_Center = Vector3f();
}

void SphereCollider::ResetWithCallbacks()
{
    Super::ResetWithCallbacks();
    AABB bounds;
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetRendererBoundsQuery().GetRendererLocalBounds(*gameObject, bounds))
    {
        // The largest half extent becomes the radius: (1, 2, 0.5) gives 2.
        SetRadius(std::max({bounds.m_Extent.x, bounds.m_Extent.y, bounds.m_Extent.z}));
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(kDefaultRadius);
        SetCenter(Vector3f());
    }
}

void SphereCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        // Passing the stored values back still updates the shape, because the setters do not
        // return early on equal values.
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(mode);
}

float SphereCollider::GetScaledRadius() const
{
    const Vector3f s = GetGameObject().GetTransform().GetWorldScaleLossy();
    // A sphere cannot stretch, so the largest absolute scale wins: radius 0.5 at scale (1, -3, 2)
    // gives 1.5.
    const float r = std::fabs(m_Radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
    // Written so that NaN also becomes the smallest radius.
    return r >= kMinRadius ? r : kMinRadius;
}

void SphereCollider::Create(const Rigidbody* ignoreRigidbody)
{
    // The old shape goes first, even when there is no game object to build a new one for.
    if (m_Shape != nullptr)
        Cleanup();
    if (GetGameObjectPtr() == nullptr)
        return;
    CreateShape(PhysicsKit::SphereGeometry(GetScaledRadius()), ignoreRigidbody);
}

void SphereCollider::ScaleChanged()
{
    PhysicsKit::SphereGeometry geometry;
    if (m_Shape == nullptr || !m_Shape->getSphereGeometry(geometry))
        return;
    geometry.radius = GetScaledRadius();
    m_Shape->setGeometry(geometry);
}

void SphereCollider::SetRadius(float radius)
{
    if (radius != m_Radius)
        m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    // The shape is resized before the mass distribution is updated, so that the update follows the
    // new size.
    ScaleChanged();
    UpdateMassDistribution();
}

void SphereCollider::SetCenter(const Vector3f& centre)
{
    if (!(centre == m_Center))
        m_Center = centre;
    if (m_Shape != nullptr)
        TransformChanged(kOwnCentreChanged | kTransformChangePosition | kTransformChangeRotation);
}

AABB SphereCollider::GetBounds() const
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    // The box has the scaled radius as its half extent on each axis, whatever the rotation.
    const float r = GetScaledRadius();
    return AABB(GetGameObject().GetTransform().TransformPoint(m_Center), Vector3f(r, r, r));
}

void SphereCollider::CalculateWorldPoseMatrix(const Transform& transform, Matrix4x4f& matrix) const
{
    CalculateCenterPoseMatrix(transform, m_Center, matrix);
}

void SphereCollider::TransformChanged(uint32_t mask)
{
    ApplyPrimitiveTransformChange(mask);
}

void SphereCollider::UpdateStaticActorPose()
{
    UpdateStaticActorPoseAt(m_Center);
}

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSphereColliderVersion);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(SphereCollider)
} // namespace Nuvra
