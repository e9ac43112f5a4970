/*
 * Sends both trigger enter and trigger stay through Contact, so a player who remains in the hitbox
 * is hit again each time the interval has passed. A contact must first get past the living enemy,
 * the player's tag and the time of the last hit. After that the enemy is told first, and the
 * recoil and the two pooled effects follow, each skipped if its object is not set.
 */
#include "Game/Enemies/Hazards/EnemyContactHitbox.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Hazards/PlayerHazardRules.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <limits>

namespace Game
{
using NuvraEngine::Object;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

void EnemyContactHitbox::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    groundEffectHeight = 1.5f;
    lastHitTime = -std::numeric_limits<float>::infinity();
}

// Only the tag is tested here, not the registry's player object as in PlayerHazardRules::IsPlayer.
void EnemyContactHitbox::Contact(NuvraEngine::Collider* other)
{
    if (!NuvraEngine::Obj<EnemyCharacter>(enemy) || enemy->get_IsDead() || !PlayerHazardRules::HasPlayerTag(other))
        return;
    const float now = NuvraEngine::Time::get_time();
    // After a hit at 10.0 a contact at 10.2 is dropped, and one at 10.25 counts.
    if (now - lastHitTime < kHitInterval)
        return;
    // Stamped before anything reacts, so the interval is used up even when no recoil body or
    // effect is set.
    lastHitTime = now;
    NuvraEngine::GameObject* touched = other->get_gameObject();
    enemy->OnContact(touched);
    const Vector3 at = touched->get_transform()->get_position();
    if (Object::op_Implicit(recoilBody))
        recoilBody->AddExplosionForce(recoilForce, at, 0.0f, 0.0f);
    EffectSpawner* pool = EffectSpawner::get_Instance();
    if (!Object::op_Implicit(pool))
        return;
    // The ground effect gets no parent and appears under the touched object at a fixed height,
    // while the body effect is handed this hitbox's transform.
    if (Object::op_Implicit(groundEffect))
        pool->Spawn(groundEffect, nullptr, Vector3(at.x, groundEffectHeight, at.z), Quaternion::get_identity(),
                    kGroundEffectLifetime);
    if (Object::op_Implicit(bodyEffect))
        pool->Spawn(bodyEffect, get_transform(), get_transform()->get_position(), Quaternion::get_identity(),
                    kBodyEffectLifetime);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyContactHitbox, "Game", "EnemyContactHitbox", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(recoilForce, kFieldPublic)
    VORPEX_FIELD(recoilBody, kFieldPublic)
    VORPEX_FIELD(enemy, kFieldPublic)
    VORPEX_FIELD(groundEffect, kFieldPublic)
    VORPEX_FIELD(groundEffectHeight, kFieldPublic)
    VORPEX_FIELD(bodyEffect, kFieldPublic)
    VORPEX_FIELD(lastHitTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerStay)
VORPEX_END_CLASS()
