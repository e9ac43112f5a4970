/*
 * Tracks who stands in a trigger area and turns that into damage, visuals and sound. Trigger
 * events fill `enemiesInside` and `playerInside`; a coroutine per entering enemy waits out the
 * delay before the first effect, and Update renews effects, asks the player to take damage and
 * drives the active look. The pending list and the effect name are shared between zones, so
 * overlapping zones do not stack their effects. Deactivate sets `stopped`, which silences Update
 * and the triggers until OnEnable clears it.
 */
#include "Game/World/Hazards/HazardZone.h"

#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/HitData.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cstdio>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

namespace
{
// Asks the engine instead of comparing with null, since a reference can outlive the object it
// points to.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

bool FlowExists() { return Alive(GameFlowController::get_Instance()); }

// Turns a missing registry, a missing player and a destroyed player into a plain null, so callers
// need just one pointer test.
PlayerCharacter* CurrentPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = Alive(registry) ? registry->GetPlayer() : nullptr;
    return Alive(player) ? player : nullptr;
}

// A fresh delegate of the zone's handler: removing one compares target and
// method, so the delegate made at disable removes the one made at enable.
PlayerEvent* RunEndHandler(HazardZone* zone)
{
    return static_cast<PlayerEvent*>(Nuvra::Vorpex::NewDelegate(
        PlayerEvent::VorpexClass(), zone,
        HazardZone::VorpexClass()->FindMethod("OnPlayerRunEnd", 0, Nuvra::Vorpex::kFindMethodInstanceOnly)));
}
} // namespace

// Creates the shared list on first use. Go through this call rather than the field, which starts
// out null.
HazardZone::EnemyList* HazardZone::GetPendingEnemies()
{
    if (pendingEnemies == nullptr)
        ResetPendingEnemies();
    return pendingEnemies;
}

// Puts in a new list instead of clearing the old one. The field is static, so the change reaches
// all zones, and a list pointer kept across a wait may be out of date.
void HazardZone::ResetPendingEnemies() { pendingEnemies = Nuvra::Vorpex::New<EnemyList>(); }

void HazardZone::ManagedConstructor()
{
    RoomHazard::ManagedConstructor();
    enterDelay = 0.4f;
    lingerTime = 1.0f;
    timeSinceEnter = kNeverEntered;
    enemiesInside = Nuvra::Vorpex::New<EnemyList>();
}

void HazardZone::Awake()
{
    cachedTransform = get_transform();
    animator = GetComponent<NuvraEngine::Animator>();
}

// Subscribes or unsubscribes with whoever is the player at the time of the call; with no live
// player it does nothing.
void HazardZone::FollowRunEnd(bool follow)
{
    PlayerCharacter* player = CurrentPlayer();
    if (player == nullptr)
        return;
    if (follow)
        player->add_onRunEnd(RunEndHandler(this));
    else
        player->remove_onRunEnd(RunEndHandler(this));
}

// Undoes a freeze: triggers and Update work again, the animator runs at normal speed and the
// active object is shown.
void HazardZone::OnEnable()
{
    if (!FlowExists())
        return;
    stopped = false;
    if (Alive(animator))
        animator->set_speed(1.0f);
    if (Alive(activeObject))
        activeObject->SetActive(true);
    FollowRunEnd(true);
}

void HazardZone::OnDisable()
{
    if (!FlowExists())
        return;
    FollowRunEnd(false);
    // This has to come before the list is replaced, because it walks that list to find the enemies
    // that carry the effect.
    EndEffectsInside();
    enemiesInside = Nuvra::Vorpex::New<EnemyList>();
    ResetPendingEnemies();
    playerInside = false;
    if (SoundEvent::HoldsEvent(loopSound))
        SoundFacade::Stop(loopSound);
}

void HazardZone::OnPlayerRunEnd() { Deactivate(); }

void HazardZone::SetActiveBool(bool value)
{
    if (Alive(animator) && activeBoolName != nullptr)
        animator->SetBool(activeBoolName, value);
}

// Drops enemies that are gone, renews missing effects, hits the player, and last derives the
// active state from the counts those steps left.
void HazardZone::Update()
{
    if (stopped)
        return;
    // Deactivate sets `stopped`, so this branch runs once per closing. It does not touch the
    // effect visual, which is why that is switched off separately.
    if (onlyWhileRoomOpen && !PlayerCharacter::CanActInCurrentRoom())
    {
        Deactivate();
        SetEffectActive(false);
        return;
    }
    timeSinceEnter += NuvraEngine::Time::get_deltaTime();
    EnemyList* pending = GetPendingEnemies();
    // Runs backwards because both removals below shorten the list; going forwards would skip the
    // enemy that moves into the freed place.
    for (int32_t i = enemiesInside->GetCount() - 1; i >= 0; --i)
    {
        EnemyCharacter* enemy = (*enemiesInside)[i];
        // A destroyed enemy has no effect left to end, so just its entry is removed. The count is
        // put right after the loop.
        if (!Alive(enemy))
        {
            ListRemoveAt(enemiesInside, i);
            continue;
        }
        // A dead enemy whose object still exists goes through the full removal, which also ends
        // its effect and adjusts the count.
        if (enemy->get_IsDead())
        {
            RemoveEnemy(enemy);
            continue;
        }
        // The effect found may come from another zone, as they share its name. Pending enemies are
        // skipped too, or the enter delay would be cut short on the next frame.
        if (enemy->FindTimedEffect(NewString(kEffectName)) != nullptr || ListContains(pending, enemy))
            continue;
        // The effect is renewed for as long as the enemy stays.
        ApplyEffect(enemy);
    }
    // Entries can vanish without the count being lowered, as with destroyed enemies or the new
    // list made on disable. With two affected and one destroyed, the list holds one and the count
    // drops from 2 to 1.
    affectedCount = std::min(affectedCount, enemiesInside->GetCount());
    if (playerInside)
        if (PlayerCharacter* player = CurrentPlayer())
            HitPlayer(player);
    const int32_t occupied = playerInside ? 1 : affectedCount;
    // The linger time runs from the last entry, not from leaving. With the defaults it also
    // bridges the enter delay: an enemy is not counted for the first 0.4 seconds, but the zone
    // already shows as active because 1 second has not passed.
    const bool active = occupied > 0 || timeSinceEnter < lingerTime;
    SetEffectActive(active);
    SetActiveBool(active);
}

// Called each frame while the player is inside; TakeHit decides whether the damage lands. A
// refused hit is neither logged nor shown.
void HazardZone::HitPlayer(PlayerCharacter* player)
{
    if (!player->TakeHit(playerDamage, NewString(kSourceName), get_gameObject()))
        return;
    // A run's log shows what hurt the player, and from where.
    char line[160];
    // The size limit cuts off a very long object name instead of writing past the buffer.
    std::snprintf(line, sizeof(line), "Hazard zone %s hit the player for %d",
                  Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str(), static_cast<int>(playerDamage));
    NuvraEngine::Debug::Log(NewString(line));
    if (!Alive(playerHitEffect))
        return;
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (!Alive(spawner))
        return;
    const Vector3 zone = cachedTransform->get_position();
    const Vector3 offset = player->get_transform()->get_position() - zone;
    const float distance = Vector3::Magnitude(offset);
    // With the player on the zone's own point there is no direction to go
    // along (dividing by the length would give not-a-number): the effect
    // then shows at the zone's point.
    const Vector3 direction = Vector3::Normalize(offset);
    // Pulls the effect back towards the zone. A player 2 units away gets it at 1.7; one at 0.2
    // would give a negative distance, so it is held at the zone's own point.
    const Vector3 at = zone + direction * std::max(0.0f, distance - kPlayerHitInset);
    spawner->Spawn(playerHitEffect, cachedTransform->get_parent(), at, NuvraEngine::Quaternion::get_identity(),
                   kPlayerHitLifetime);
}

// An enemy without settings is not ignored. Entry and exit both use this test, so an enemy turned
// away on entry is not handled on exit either.
bool HazardZone::IsIgnoredEnemy(EnemyCharacter* enemy)
{
    return !ignoreProtection && enemy->settings != nullptr && enemy->settings->kind == 1;
}

// Consulted on entry, not on each frame. `ignoreProtection` overrides it, as it does for enemies.
bool HazardZone::IsProtectedPlayer(PlayerCharacter* player)
{
    return !ignoreProtection && player->hoverUpgrade != nullptr && player->hoverUpgrade->IsActive();
}

void HazardZone::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (stopped || !Alive(other) || other->get_isTrigger())
        return;
    if (playEnterSound && SoundEvent::HoldsEvent(loopSound))
        SoundFacade::Play(loopSound, false);
    if (other->CompareTag(NewString(Names::kEnemyTag)))
    {
        // The collider may sit on a child of the enemy, so the component is looked up through its
        // parents.
        EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>();
        if (enemy == nullptr || IsIgnoredEnemy(enemy))
            return;
        AddEnemy(enemy);
    }
    else if (other->CompareTag(NewString(Names::kPlayerTag)))
    {
        PlayerCharacter* player = CurrentPlayer();
        if (player != nullptr && IsProtectedPlayer(player))
            return;
        playerInside = true;
    }
    else
    {
        return;
    }
    // Reached just for accepted visitors: ignored enemies, a protected player and other objects
    // have returned above and do not restart the linger time.
    timeSinceEnter = 0.0f;
}

void HazardZone::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (stopped || !Alive(other) || other->get_isTrigger())
        return;
    if (other->CompareTag(NewString(Names::kEnemyTag)))
    {
        EnemyCharacter* enemy = other->GetComponentInParent<EnemyCharacter>();
        if (enemy != nullptr && !IsIgnoredEnemy(enemy))
            RemoveEnemy(enemy);
    }
    else if (other->CompareTag(NewString(Names::kPlayerTag)))
    {
        // Protection is not tested here, so a player who became protected while inside still
        // counts as having left.
        playerInside = false;
    }
}

void HazardZone::AddEnemy(EnemyCharacter* enemy)
{
    // An enemy with several colliders can enter more than once; it gets one entry and one delay.
    if (ListContains(enemiesInside, enemy))
        return;
    enemiesInside->Add(enemy);
    StartCoroutine(EnterDelayRoutine(enemy));
}

void HazardZone::RemoveEnemy(EnemyCharacter* enemy)
{
    if (!ListContains(enemiesInside, enemy))
        return;
    // A pending enemy has not been counted yet, so lowering the count for it would cancel out
    // another enemy. This test must match the places in EnterDelayRoutine that raise the count.
    if (!ListContains(GetPendingEnemies(), enemy))
        --affectedCount;
    // The zone's effect never runs out by itself (it has no duration):
    // leaving ends it, or the enemy would burn on wherever it went.
    enemy->EndTimedEffect(NewString(kEffectName));
    ListRemove(enemiesInside, enemy);
}

// Leaves `affectedCount` alone: the enter routine counts an enemy once, while Update calls this
// again just to renew a missing effect.
void HazardZone::ApplyEffect(EnemyCharacter* enemy)
{
    const HitData hit = HitData::Make(true, false, true, false, nullptr, NewString(kSourceName), false,
                                      static_cast<float>(enemyDamage), cachedTransform->get_position());
    PeriodicHitEffect* effect = PeriodicHitEffect::New(NewString(kEffectName), hit, tickInterval, 0.0f);
    enemy->RegisterHitEffect(effect, true, false);
}

Nuvra::Vorpex::ManagedEnumerator HazardZone::EnterDelayRoutine(EnemyCharacter* enemy)
{
    // With no delay the enemy is counted and hit at once, without passing through the pending
    // list.
    if (enterDelay <= 0.0f)
    {
        ++affectedCount;
        ApplyEffect(enemy);
        co_return;
    }
    GetPendingEnemies()->Add(enemy);
    co_yield NuvraEngine::WaitForSeconds::New(enterDelay);
    // The list is fetched again because it may have been replaced during the wait.
    ListRemove(GetPendingEnemies(), enemy);
    // The enemy may have left or been destroyed during the delay. It is then neither counted nor
    // given the effect, which agrees with RemoveEnemy not lowering the count for pending enemies.
    if (ListContains(enemiesInside, enemy) && Alive(enemy))
    {
        ++affectedCount;
        ApplyEffect(enemy);
    }
}

// The zone's effect has no duration of its own, so a zone that stops or
// goes away takes it off the enemies it was burning; a zone they still
// stand in puts its own back on the next frame.
void HazardZone::EndEffectsInside()
{
    // The enemies stay in the list; just their effect is taken away.
    for (int32_t i = 0; i < enemiesInside->GetCount(); ++i)
        if (EnemyCharacter* enemy = (*enemiesInside)[i]; Alive(enemy))
            enemy->EndTimedEffect(NewString(kEffectName));
}

// Ends the effects first, since once `stopped` is set the exit trigger no longer removes enemies
// and their effects would stay on.
void HazardZone::Deactivate()
{
    EndEffectsInside();
    SetActiveBool(false);
    stopped = true;
    if (Alive(activeObject))
        activeObject->SetActive(false);
    if (Alive(animator))
        animator->set_speed(0.0f);
    if (SoundEvent::HoldsEvent(loopSound))
        SoundFacade::Stop(loopSound);
    StartCoroutine(FreezeRecheckRoutine());
}

Nuvra::Vorpex::ManagedEnumerator HazardZone::FreezeRecheckRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(kFreezeRecheck);
    SetActiveBool(false);
}

// Update calls this each frame with the wanted state, so repeating a state must not spawn or
// despawn again. The directly switched object is used when pooling is off and it exists; otherwise
// the pooled prefab is tried, and without one there is no visual.
void HazardZone::SetEffectActive(bool on)
{
    if (!usePooledEffect && Alive(effectObject))
    {
        if (effectObject->get_activeSelf() != on)
            effectObject->SetActive(on);
        // Tested on each inactive frame, not just on the change, so a loop started in the meantime
        // is stopped as well.
        if (!effectObject->get_activeSelf() && SoundEvent::HoldsEvent(loopSound))
            SoundFacade::Stop(loopSound);
        return;
    }
    if (!Alive(effectPrefab))
        return;
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (on)
    {
        if (Alive(effectInstance) || !Alive(spawner))
            return;
        NuvraEngine::Transform* anchor = Alive(effectAnchor) ? effectAnchor : cachedTransform;
        // Without an anchor the effect takes the zone's position and rotation, but the parent
        // passed on is still the missing anchor, not the zone.
        effectInstance = spawner->Spawn(effectPrefab, effectAnchor, anchor->get_position(), anchor->get_rotation(), 0.0f);
        if (Alive(effectInstance))
            effectInstance->SetActive(true);
        return;
    }
    if (!Alive(effectInstance))
        return;
    effectInstance->SetActive(false);
    if (Alive(spawner))
        spawner->Despawn(effectInstance, false, 0.0f);
    // Forgetting the instance lets the next activation spawn another and keeps the end sound below
    // to one play per deactivation.
    effectInstance = nullptr;
    if (playEndSound)
    {
        if (SoundEvent::HoldsEvent(loopSound))
            SoundFacade::Stop(loopSound);
        if (SoundEvent::HoldsEvent(endSound))
            SoundFacade::Play(endSound, false);
    }
}

void HazardZone::PlayLoopSound()
{
    if (SoundEvent::HoldsEvent(loopSound))
        SoundFacade::Play(loopSound, false);
}

void HazardZone::PlayEndSound()
{
    if (SoundEvent::HoldsEvent(endSound))
        SoundFacade::Play(endSound, false);
}
} // namespace Game

// OnPlayerRunEnd must stay registered under this exact name and without parameters, because
// RunEndHandler looks it up by text. The fields marked as not serialized hold running state that
// Awake, the constructor and the zone's own logic fill in.
VORPEX_BEGIN_CLASS(Game::HazardZone, "Game", "HazardZone", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(enemyDamage, kFieldPublic)
    VORPEX_FIELD(playerDamage, kFieldPublic)
    VORPEX_FIELD(tickInterval, kFieldPublic)
    VORPEX_FIELD(activeBoolName, kFieldPublic)
    VORPEX_FIELD(enterDelay, kFieldPublic)
    VORPEX_FIELD(ignoreProtection, kFieldPublic)
    VORPEX_FIELD(playEnterSound, kFieldPublic)
    VORPEX_FIELD(playEndSound, kFieldPublic)
    VORPEX_FIELD(loopSound, kFieldPublic)
    VORPEX_FIELD(endSound, kFieldPublic)
    VORPEX_FIELD(activeObject, kFieldPublic)
    VORPEX_FIELD(playerHitEffect, kFieldPublic)
    VORPEX_FIELD(effectObject, kFieldPublic)
    VORPEX_FIELD(lingerTime, kFieldPublic)
    VORPEX_FIELD(usePooledEffect, kFieldPublic)
    VORPEX_FIELD(effectPrefab, kFieldPublic)
    VORPEX_FIELD(effectAnchor, kFieldPublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(animator, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(enemiesInside, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stopped, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(playerInside, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(affectedCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(timeSinceEnter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(effectInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(HasVictims)
    VORPEX_METHOD(AddEnemy)
    VORPEX_METHOD(RemoveEnemy)
    VORPEX_METHOD(ApplyEffect)
    VORPEX_METHOD(Deactivate)
    VORPEX_METHOD(SetEffectActive)
    VORPEX_METHOD(PlayLoopSound)
    VORPEX_METHOD(PlayEndSound)
    VORPEX_METHOD(OnPlayerRunEnd)
VORPEX_END_CLASS()
