/*
 * Runs a strike that hurts the player on trigger entry, within a limited time window. Awake
 * switches the collider off, then the start coroutine schedules the destruction, waits and
 * switches it on. Each later trigger entry passes the player checks and the damage call before any
 * effect or sound appears.
 */
#include "Game/Enemies/Hazards/TimedPlayerHitbox.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/Hazards/PlayerHazardRules.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Object;

// Off from the beginning, so the collider cannot report a touch before StartRoutine arms it.
void TimedPlayerHitbox::Awake() { Checked(hitCollider)->set_enabled(false); }

Nuvra::Vorpex::ManagedEnumerator TimedPlayerHitbox::StartRoutine()
{
    if (!Object::op_Implicit(destroyTarget))
        destroyTarget = get_gameObject();
    // Scheduled before the wait, so the delay counts from the start and includes the arming time.
    // A destroyDelay of 0.5 leaves about 0.434 seconds of armed collider.
    Object::Destroy(destroyTarget, destroyDelay);
    co_yield NuvraEngine::WaitForSeconds::New(kArmDelay);
    Checked(hitCollider)->set_enabled(true);
}

int32_t TimedPlayerHitbox::GetDamage() { return PlayerHazardRules::DamageOrOne(damageByDifficulty); }

void TimedPlayerHitbox::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!PlayerHazardRules::IsPlayer(other))
        return;
    PlayerCharacter* player = PlayerHazardRules::Player();
    // Tested before Hurt, so a player who is ignoring collisions takes no damage and sets off
    // neither effect nor sound.
    if (!Object::op_Implicit(player) || player->get_CollisionIgnoreFlag())
        return;
    // When Hurt reports false, the touch stays without visible or audible feedback. The last
    // argument is null because this component holds no reference to an enemy.
    if (!PlayerHazardRules::Hurt(GetDamage(), Nuvra::Vorpex::NewString(kDamageSource), nullptr))
        return;
    if (EffectSpawner* pool = EffectSpawner::get_Instance(); Object::op_Implicit(pool) && Object::op_Implicit(hitEffect))
        pool->Spawn(hitEffect, nullptr,
                    player->get_transform()->get_position() + NuvraEngine::Vector3(0.0f, hitEffectHeight, 0.0f),
                    NuvraEngine::Quaternion::get_identity(), kEffectLifetime);
    // Stopping first makes a second hit restart the sound instead of layering it over the first.
    SoundFacade::Stop(hitSound);
    SoundFacade::Play(hitSound, false);
}

void TimedPlayerHitbox::StopHitSound() { SoundFacade::Stop(hitSound); }
} // namespace Game

// The registered Start is the header's wrapper: it returns StartRoutine's enumerator, which lets
// the engine run the arming as a coroutine.
VORPEX_BEGIN_CLASS(Game::TimedPlayerHitbox, "Game", "TimedPlayerHitbox", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(destroyTarget, kFieldPublic)
    VORPEX_FIELD(destroyDelay, kFieldPublic)
    VORPEX_FIELD(hitEffect, kFieldPublic)
    VORPEX_FIELD(hitEffectHeight, kFieldPublic)
    VORPEX_FIELD(hitSound, kFieldPublic)
    VORPEX_FIELD(hitCollider, kFieldPublic)
    VORPEX_FIELD(damageByDifficulty, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(GetDamage)
    VORPEX_METHOD(StopHitSound)
VORPEX_END_CLASS()
