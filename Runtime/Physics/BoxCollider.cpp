/*
 * Keeps a physics kit box in step with a stored size and centre. The setters, AwakeAfterLoad and
 * ScaleChanged carry the fields to the live shape if there is one; without a shape the setters
 * only store, and Create picks the values up later. Create and ScaleChanged both take their
 * dimensions from GetScaledHalfExtents, so a new shape and a resized one agree.
 */
#include "Runtime/Physics/BoxCollider.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int kBoxColliderVersion = 2;
constexpr float kMinHalfExtent = 1.1920929e-7f; // the float epsilon
const Vector3f kDefaultSize(1.0f, 1.0f, 1.0f);
} // namespace

void BoxCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Size = kDefaultSize;
    m_Center = Vector3f();
}

void BoxCollider::ResetWithCallbacks()
{
    Super::ResetWithCallbacks();
    AABB bounds;
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetRendererBoundsQuery().GetRendererLocalBounds(*gameObject, bounds))
    {
        // Bounds hold half sizes while the field holds full edge lengths: an extent of 0.5 becomes
        // a size of 1.
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetSize(kDefaultSize);
        SetCenter(Vector3f());
    }
}

void BoxCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Loading fills the fields directly, past the setters. Handing each field back to its own
    // setter works because the setters update the shape even when the value is unchanged.
    if (m_Shape != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(mode);
}

Vector3f BoxCollider::GetScaledHalfExtents() const
{
    const Vector3f scale = GetGameObject().GetTransform().GetWorldScaleLossy();
    // Written so that NaN also becomes the smallest extent.
    auto half = [](float size, float s) {
        // Size 2 at scale -3 gives |2 * -3 * 0.5| = 3. A scale of 0 gives the floor, so the box
        // never becomes flat.
        const float h = std::fabs(size * s * 0.5f);
        return h > kMinHalfExtent ? h : kMinHalfExtent;
    };
    return Vector3f(half(m_Size.x, scale.x), half(m_Size.y, scale.y), half(m_Size.z, scale.z));
}

void BoxCollider::Create(const Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    if (GetGameObjectPtr() == nullptr)
        return;
    const Vector3f half = GetScaledHalfExtents();
    CreateShape(PhysicsKit::BoxGeometry(half.x, half.y, half.z), ignoreRigidbody);
}

void BoxCollider::ScaleChanged()
{
    PhysicsKit::BoxGeometry geometry;
    if (m_Shape == nullptr || !m_Shape->getBoxGeometry(geometry))
        return;
    const Vector3f half = GetScaledHalfExtents();
    geometry.halfExtents = PhysicsKit::Vec3(half.x, half.y, half.z);
    m_Shape->setGeometry(geometry);
}

void BoxCollider::SetSize(const Vector3f& size)
{
    if (!(size == m_Size))
        m_Size = size;
    if (m_Shape == nullptr)
        return;
    ScaleChanged();
    UpdateMassDistribution();
}

void BoxCollider::SetCenter(const Vector3f& centre)
{
    if (!(centre == m_Center))
        m_Center = centre;
    if (m_Shape != nullptr)
        TransformChanged(kOwnCentreChanged | kTransformChangePosition | kTransformChangeRotation);
}

void BoxCollider::CalculateWorldPoseMatrix(const Transform& transform, Matrix4x4f& matrix) const
{
    CalculateCenterPoseMatrix(transform, m_Center, matrix);
}

void BoxCollider::TransformChanged(uint32_t mask)
{
    ApplyPrimitiveTransformChange(mask);
}

void BoxCollider::UpdateStaticActorPose()
{
    UpdateStaticActorPoseAt(m_Center);
}

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kBoxColliderVersion);
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Stored half sizes of (0.5, 1, 2) load as the size (1, 2, 4). If the field is absent,
        // m_Size keeps its value. The early return skips the read of "m_Size" below, which belongs
        // to the current layout.
        if (!transfer.IsVersion(kBoxColliderVersion))
        {
            // Older data stored half sizes.
            Vector3f extents = m_Size * 0.5f;
            transfer.Transfer(extents, "m_Extents");
            if (transfer.LastFieldWasRead())
                m_Size = extents * 2.0f;
            transfer.Transfer(m_Center, "m_Center");
            return;
        }
    }
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(BoxCollider)
} // namespace Nuvra
