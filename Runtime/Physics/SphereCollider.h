#pragma once
// SphereCollider: a sphere of m_Radius around m_Center in the game object's
// local space, scaled by the largest absolute world-scale component.

#include "Runtime/Physics/Collider.h"

namespace Nuvra
{
class SphereCollider : public Collider
{
    NUVRA_DECLARE_OBJECT_CLASS(SphereCollider, Collider)
public:
    SphereCollider(MemLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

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
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre);
    // The radius under the world scale, never below 1e-5.
    float GetScaledRadius() const;

protected:
    ~SphereCollider() override = default;

private:
    float m_Radius = 0.5f;
    Vector3f m_Center;
};
} // namespace Nuvra
