/*
 * Keeps a material's stored friction, bounce and combine values in step with the kit material it
 * owns. AwakeAfterLoad makes the kit material when there is none, and both it and the setters end
 * in ApplyEverywhere, which writes all five values to the own kit material and, for the manager's
 * default, to the kit's default material as well. The fields stay as given; limits are applied on
 * the way to the kit. Without a running kit the values are stored and nothing is pushed.
 */
#include "Runtime/Physics/PhysicMaterial.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// Only the kit sees the limited value: a bounciness of 1.5 reaches it as 1.0 and -0.2 as 0.0,
// while the field and its getter keep 1.5 and -0.2.
float KitRestitution(float bounciness)
{
    return std::clamp(bounciness, 0.0f, 1.0f);
}

// Stored combine values outside the kit's four modes read as the average.
PhysicsKit::CombineMode KitCombineMode(int32_t mode)
{
    return mode >= PhysicsKit::kCombineAverage && mode <= PhysicsKit::kCombineMax
               ? static_cast<PhysicsKit::CombineMode>(mode)
               : PhysicsKit::kCombineAverage;
}
} // namespace

void PhysicMaterial::InitializeClass()
{
    RegisterAllowedFieldRename("PhysicMaterial", "bouncyness", "bounciness");
}

// May run more than once on the same object. The kit material is made only while the pointer is
// null, so a repeated call just applies the values again, and a call after ReleaseKitMaterial
// makes a new one.
void PhysicMaterial::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    PhysicsKit::Physics* physics = GetPhysicsKit();
    if (physics == nullptr)
        return;
    if (m_KitMaterial == nullptr)
    {
        m_KitMaterial = physics->createMaterial(m_StaticFriction, m_DynamicFriction, KitRestitution(m_Bounciness));
        if (m_KitMaterial == nullptr)
            ErrorStringObject("Could not create Material. Maybe you have too many materials in your scene. Only 65535 are allowed.",
                              GetInstanceID());
    }
    // Still useful after a failed creation: the own material is skipped, but the kit's default
    // material is updated if this asset is the default.
    ApplyEverywhere();
}

void PhysicMaterial::ApplyEverywhere()
{
    ApplyToKitMaterial(nullptr);
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->GetDefaultMaterialReference().GetInstanceID() == GetInstanceID())
        ApplyToDefaultKitMaterial();
}

void PhysicMaterial::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_DynamicFriction = 0.6f;
    m_StaticFriction = 0.6f;
    m_Bounciness = 0.0f;
}

void PhysicMaterial::CleanupBeforeDestroy()
{
    ReleaseKitMaterial();
    Super::CleanupBeforeDestroy();
}

void PhysicMaterial::ReleaseKitMaterial()
{
    if (m_KitMaterial != nullptr && GetPhysicsKit() != nullptr)
        m_KitMaterial->release();
    // Cleared even when there is no kit to release to, so that the next AwakeAfterLoad creates a
    // fresh material instead of writing through a stale pointer.
    m_KitMaterial = nullptr;
}

void PhysicMaterial::ApplyToKitMaterial(PhysicsKit::Material* target) const
{
    PhysicsKit::Material* material = target != nullptr ? target : m_KitMaterial;
    if (material == nullptr || GetPhysicsKit() == nullptr)
        return;
    material->setDynamicFriction(m_DynamicFriction);
    material->setStaticFriction(m_StaticFriction);
    material->setRestitution(KitRestitution(m_Bounciness));
    material->setFrictionCombineMode(KitCombineMode(m_FrictionCombine));
    material->setRestitutionCombineMode(KitCombineMode(m_BounceCombine));
}

void PhysicMaterial::ApplyToDefaultKitMaterial() const
{
    // The null test matters: a null passed on would make ApplyToKitMaterial pick the own kit
    // material instead of the default one.
    if (PhysicsKit::Material* material = PhysicsManager::GetDefaultKitMaterial())
        ApplyToKitMaterial(material);
}

void PhysicMaterial::SetDynamicFriction(float value)
{
    m_DynamicFriction = value;
    ApplyEverywhere();
}

void PhysicMaterial::SetStaticFriction(float value)
{
    m_StaticFriction = value;
    ApplyEverywhere();
}

void PhysicMaterial::SetBounciness(float value)
{
    m_Bounciness = value;
    ApplyEverywhere();
}

void PhysicMaterial::SetFrictionCombine(int32_t mode)
{
    m_FrictionCombine = mode;
    ApplyEverywhere();
}

void PhysicMaterial::SetBounceCombine(int32_t mode)
{
    m_BounceCombine = mode;
    ApplyEverywhere();
}

template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    // Loading only fills the fields; the kit gets the values when AwakeAfterLoad runs.
    Super::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction");
    transfer.Transfer(m_StaticFriction, "staticFriction");
    transfer.Transfer(m_Bounciness, "bounciness");
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(PhysicMaterial)
} // namespace Nuvra
