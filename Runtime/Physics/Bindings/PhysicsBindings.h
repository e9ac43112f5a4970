#pragma once
// The internal-call bindings of the 3D physics module and what scripts
// receive from it: the natives of Physics, Rigidbody, Collider and its
// shapes and CharacterController, the managed records of collisions and
// controller hits, and the cache of the managed classes they are made of.
//
//   InstallPhysicsBindings();                  // before the scripting runtime starts
//   ScriptingObjectPtr collision = CreateCollisionScriptObject(record);   // side set by the dispatch
//
// The class cache is built on first use and again whenever the script
// classes load; it is freed when they are cleared. Main thread only.

#include "Platform/Vorpex/ScriptingServices.h"

namespace NuvraEngine
{
class Collider;
struct RaycastHit;
} // namespace NuvraEngine

namespace Nuvra
{
struct CollisionRecord;
struct RaycastHit;
struct ControllerColliderHit;

void InstallPhysicsBindings();
// Every registrar of the 3D physics bindings, in the order of the managed class names.
void RegisterPhysicsBindings();

void RegisterBoxColliderBindings();
void RegisterCapsuleColliderBindings();
void RegisterCharacterControllerBindings();
void RegisterColliderBindings();
void RegisterPhysicsQueryBindings();
void RegisterRigidbodyBindings();
void RegisterSphereColliderBindings();

// A native hit into the caller's managed record, with the given collider.
void WriteScriptRaycastHit(const RaycastHit& native, NuvraEngine::Collider* collider, NuvraEngine::RaycastHit& hit);

// The managed classes the records are made of; required ones absent from
// the API image are logged once per build and stay null.
struct PhysicsScriptingClasses
{
    ScriptingClassPtr m_ClothSphereColliderPair = nullptr;
    ScriptingClassPtr m_Collision = nullptr;
    ScriptingClassPtr m_ContactPoint = nullptr;
    ScriptingClassPtr m_ControllerColliderHit = nullptr;
    ScriptingClassPtr m_RaycastHit = nullptr;
};
const PhysicsScriptingClasses& GetPhysicsScriptingClasses();

// The record as the receiver of its current side sees it: the other
// object's body and collider. Null without a "Collision" class.
ScriptingObjectPtr CreateCollisionScriptObject(const CollisionRecord& record);
// A new managed record of the hit, push flag 0. Null without a
// "ControllerColliderHit" class.
ScriptingObjectPtr CreateControllerColliderHitScriptObject(const ControllerColliderHit& hit);
} // namespace Nuvra
