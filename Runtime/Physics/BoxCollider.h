#pragma once
// BoxCollider: a box of m_Size edge lengths around m_Center, in the game
// object's local space; the world scale stretches it (its absolute value,
// so a mirrored object keeps a proper box).

#include "Runtime/Physics/Collider.h"

namespace Nuvra
{
class BoxCollider : public Collider
{
    NUVRA_DECLARE_OBJECT_CLASS(BoxCollider, Collider)
public:
    BoxCollider(MemLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

    void ResetToDefaults() override;
    // Fits the box to the game object's renderer, or takes the defaults.
    void ResetWithCallbacks() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void CalculateWorldPoseMatrix(const Transform& transform, Matrix4x4f& matrix) const override;
    void TransformChanged(uint32_t mask) override;
    void UpdateStaticActorPose() override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& centre);
    // Half the scaled size per axis, never below the float epsilon.
    Vector3f GetScaledHalfExtents() const;

protected:
    ~BoxCollider() override = default;

private:
    Vector3f m_Size{1.0f, 1.0f, 1.0f};
    Vector3f m_Center;
};
} // namespace Nuvra
