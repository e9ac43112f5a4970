#pragma once
// PhysicsMaterial2D: the small asset that gives 2D colliders their friction
// and bounciness. It has no load hook: colliders read the values whenever
// they build their fixtures.

#include "Runtime/Objects/NamedObject.h"

namespace Nuvra
{
class PhysicsMaterial2D : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(PhysicsMaterial2D, NamedObject)
public:
    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kMaxValue = 100000.0f;

    PhysicsMaterial2D(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    // Both values clamped to 0..100000.
    void CheckConsistency() override;
    void ResetToDefaults() override;

    float GetFriction() const { return m_Friction; }
    float GetBounciness() const { return m_Bounciness; }
    void SetFriction(float friction) { m_Friction = friction; }
    void SetBounciness(float bounciness) { m_Bounciness = bounciness; }

protected:
    ~PhysicsMaterial2D() override = default;

private:
    float m_Friction = kDefaultFriction;
    float m_Bounciness = 0.0f;
};
} // namespace Nuvra
