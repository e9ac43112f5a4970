#pragma once
// PhysicMaterial: the asset that gives colliders their friction and bounce.
// Each loaded material owns one kit material carrying its values; the
// physics manager's default material also copies its values onto the kit's
// default material, which colliders without a material use.
//
//   material->SetBounciness(0.5f);          // stored as given
//   material->AwakeAfterLoad(kAwakeDefault); // kit material made, values applied (bounce clamped to 0..1)

#include "Platform/PhysicsKit/KitPhysics.h"
#include "Runtime/Objects/NamedObject.h"

namespace Nuvra
{
class PhysicMaterial : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(PhysicMaterial, NamedObject)
public:
    PhysicMaterial(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;
    void CleanupBeforeDestroy() override;

    float GetDynamicFriction() const { return m_DynamicFriction; }
    float GetStaticFriction() const { return m_StaticFriction; }
    float GetBounciness() const { return m_Bounciness; }
    int32_t GetFrictionCombine() const { return m_FrictionCombine; }
    int32_t GetBounceCombine() const { return m_BounceCombine; }
    // Each setter stores and re-applies the values to the kit.
    void SetDynamicFriction(float value);
    void SetStaticFriction(float value);
    void SetBounciness(float value);
    void SetFrictionCombine(int32_t mode);
    void SetBounceCombine(int32_t mode);

    // The values onto the given kit material (the own one for null);
    // nothing when neither exists.
    void ApplyToKitMaterial(PhysicsKit::Material* target = nullptr) const;
    // The values onto the kit's default material.
    void ApplyToDefaultKitMaterial() const;
    void ReleaseKitMaterial();
    PhysicsKit::Material* GetKitMaterial() const { return m_KitMaterial; }

protected:
    ~PhysicMaterial() override = default;

private:
    // The kit material and, when this is the default, the kit's default one.
    void ApplyEverywhere();

    int32_t m_FrictionCombine = 0;
    int32_t m_BounceCombine = 0;
    float m_DynamicFriction = 0.6f;
    float m_StaticFriction = 0.6f;
    float m_Bounciness = 0.0f;
    PhysicsKit::Material* m_KitMaterial = nullptr;
};
} // namespace Nuvra
