#pragma once
// CapsuleCollider: a capsule of m_Height tip to tip and m_Radius around
// m_Center, lying along the local axis m_Direction (0 x, 1 y, 2 z). The kit's
// capsule lies along its own x axis; a fixed rotation turns it onto the
// chosen one. Stored directions other than 0, 1 and 2 use the x axis.

#include "Runtime/Physics/Collider.h"

namespace Nuvra
{
// A capsule's scaled radius and the length of the cylinder between its end
// spheres, both at least 1e-5: the radius scales with crossScale (a
// negative radius stays negative until that floor), the full height with
// the absolute axisScale.
void ScaleCapsuleDimensions(float radius, float height, float axisScale, float crossScale, float& scaledRadius,
                            float& cylinder);

class CapsuleCollider : public Collider
{
    NUVRA_DECLARE_OBJECT_CLASS(CapsuleCollider, Collider)
public:
    CapsuleCollider(MemLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

    void ResetToDefaults() override;
    void ResetWithCallbacks() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    AABB GetBounds() const override;
    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void CalculateWorldPoseMatrix(const Transform& transform, Matrix4x4f& matrix) const override;
    void TransformChanged(uint32_t mask) override;
    void UpdateStaticActorPose() override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int32_t GetDirection() const { return m_Direction; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre);
    // The scaled radius and the length of the cylinder between the end
    // spheres, both at least 1e-5.
    void GetScaledRadiusAndCylinderHeight(float& radius, float& cylinderHeight) const;

protected:
    ~CapsuleCollider() override = default;

private:
    // The axis the capsule lies along: m_Direction, or x for stored values
    // outside 0..2 (noted once).
    int GetAxis() const;
    Quaternionf GetDirectionRotation() const;

    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int32_t m_Direction = 1;
    Vector3f m_Center;
    mutable bool m_ReportedBadDirection = false;
};
} // namespace Nuvra
