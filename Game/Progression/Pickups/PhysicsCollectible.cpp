/*
 * Collisions and triggers both lead to Touch, which hands the item to a shield part found on the
 * other collider. The shield can answer through Deflect and PlayEffect. Separately, SetSpeedFactor
 * rescales the body's velocity and remembers the factor for the next change.
 */
#include "Game/Progression/Pickups/PhysicsCollectible.h"

#include "Game/Enemies/Shields/EnemyShieldPart.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

// Velocity (3, 2, -1) becomes (-3, 2, 1): the vertical part is kept, so a rising item goes on
// rising. An item without a rigidbody is left as it is.
void PhysicsCollectible::Deflect()
{
    Obj<NuvraEngine::Rigidbody> body = GetComponent<NuvraEngine::Rigidbody>();
    if (!body)
        return;
    const NuvraEngine::Vector3 velocity = body->get_velocity();
    body->set_velocity(NuvraEngine::Vector3(-velocity.x, velocity.y, -velocity.z));
}

void PhysicsCollectible::PlayEffect(NuvraEngine::GameObject* prefab)
{
    // Does nothing unless both the effect spawner and the prefab exist.
    Obj<EffectSpawner> spawner = EffectSpawner::get_Instance();
    if (!spawner || !Obj<NuvraEngine::GameObject>(prefab))
        return;
    NuvraEngine::Transform* own = get_transform();
    spawner->Spawn(prefab, nullptr, own->get_position(), own->get_rotation(), kEffectLifetime);
}

void PhysicsCollectible::OnCollisionEnter(NuvraEngine::Collision* collision)
{
    if (collision != nullptr)
        Touch(collision->get_collider());
}

void PhysicsCollectible::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // The factor must start nonzero, because SetSpeedFactor divides by the old one.
    speedFactor = 1.0f;
}

void PhysicsCollectible::SetSpeedFactor(float factor)
{
    // Zero and negative factors are refused, since the stored value is the next call's divisor.
    if (factor <= 0.0f || factor == speedFactor)
        return;
    // Dividing by the old factor keeps changes from piling up: speed 10 at factor 1 becomes 5 at
    // 0.5, then 20 at 2.
    if (Obj<NuvraEngine::Rigidbody> body = GetComponent<NuvraEngine::Rigidbody>())
        body->set_velocity(body->get_velocity() * (factor / speedFactor));
    speedFactor = factor;
}

void PhysicsCollectible::OnTriggerEnter(NuvraEngine::Collider* other) { Touch(other); }

void PhysicsCollectible::Touch(NuvraEngine::Collider* other)
{
    if (!Obj<NuvraEngine::Collider>(other))
        return;
    // The shield part is looked up on the touched collider; other things are ignored.
    if (Obj<EnemyShieldPart> shield = other->GetComponent<EnemyShieldPart>())
        shield->ReceiveItem(this);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PhysicsCollectible, "Game", "PhysicsCollectible", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Deflect)
    VORPEX_METHOD(PlayEffect)
    VORPEX_METHOD(OnCollisionEnter)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_FIELD(speedFactor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetSpeedFactor)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HeavyThrownItem, "Game", "HeavyThrownItem", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ReturningThrownItem, "Game", "ReturningThrownItem", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
