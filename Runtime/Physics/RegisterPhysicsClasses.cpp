/*
 * Hands the class registry the static callbacks of the physics classes, for the registry to run
 * later when it registers, initialises and cleans up its classes. Both overloads go through the
 * same list, one with a registry from the caller and one with the global registry. The controller
 * manager hooks are installed in the same call, so they are in place before the physics manager's
 * own initialisation runs.
 */
#include "Runtime/Physics/RegisterPhysicsClasses.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"

namespace Nuvra
{
// An entry gives the class ID, then the register, initialise and clean-up callbacks in the first,
// second and fourth slots; the third is null for all classes here. A class left out of this list
// gets no callbacks from this module.
void RegisterPhysicsClasses(ClassRegistry& registry)
{
    registry.SetClassRegistrationCallback(Rigidbody::kClassID, &Rigidbody::RegisterClass, &Rigidbody::InitializeClass, nullptr,
                                          nullptr);
    // The one entry with a clean-up callback: the kit is shared by the other classes, so its
    // shutdown hangs on the manager alone.
    registry.SetClassRegistrationCallback(PhysicsManager::kClassID, &PhysicsManager::RegisterClass,
                                          &PhysicsManager::InitializeClass, nullptr, &PhysicsManager::CleanupClass);
    registry.SetClassRegistrationCallback(Collider::kClassID, &Collider::RegisterClass, &Collider::InitializeClass,
                                          nullptr, nullptr);
    // The box, sphere and capsule colliders and both joint classes pass null for initialise,
    // having no class-wide set-up of their own.
    registry.SetClassRegistrationCallback(BoxCollider::kClassID, &BoxCollider::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(PhysicMaterial::kClassID, &PhysicMaterial::RegisterClass,
                                          &PhysicMaterial::InitializeClass, nullptr, nullptr);
    registry.SetClassRegistrationCallback(SphereCollider::kClassID, &SphereCollider::RegisterClass, nullptr, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(CapsuleCollider::kClassID, &CapsuleCollider::RegisterClass, nullptr, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(Joint::kClassID, &Joint::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(CharacterJoint::kClassID, &CharacterJoint::RegisterClass, nullptr, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(MeshCollider::kClassID, &MeshCollider::RegisterClass,
                                          &MeshCollider::InitializeClass, nullptr, nullptr);
    registry.SetClassRegistrationCallback(CharacterController::kClassID, &CharacterController::RegisterClass,
                                          &CharacterController::InitializeClass, nullptr, nullptr);
    // Kit start-up then starts the controller manager with the scene.
    InstallControllerManagerHooks();
}

void RegisterPhysicsClasses()
{
    RegisterPhysicsClasses(GetClassRegistry());
}
} // namespace Nuvra
