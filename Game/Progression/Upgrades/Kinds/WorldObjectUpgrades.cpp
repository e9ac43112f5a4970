/*
 * Three upgrades act in the world from their per-frame update: one throws a weapon at the nearest
 * enemy, one lays damage zones and one marks an enemy. Each clones a prefab at the player's body,
 * takes the expected component from the clone, sets it up from the upgrade's values and then lets
 * it run. The throw is paced by a timer, while the zone and the marker wait until their last
 * object has gone. A failed clone gives null and leaves the stored reference unchanged.
 */
#include "Game/Progression/Upgrades/Kinds/WorldObjectUpgrades.h"

#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/World/Upgrades/DamageZone.h"
#include "Game/World/Upgrades/TargetMarker.h"
#include "Game/World/Upgrades/ThrownWeapon.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// Tests for a live engine object, which is why stored references such as zone and marker are
// checked with it and not just against null.
bool Alive(Object* object) { return Object::op_Implicit(object); }

constexpr float kZoneLift = 0.05f;

// The clone gets no rotation. Null comes back for a missing prefab, so callers test the result
// before asking for a component.
GameObject* CloneAt(GameObject* prefab, Vector3 at)
{
    if (!Alive(prefab))
        return nullptr;
    return NuvraEngine::CheckedCast<GameObject>(Object::Instantiate(prefab, at, NuvraEngine::Quaternion::get_identity()));
}

// The nearest live enemy to the point within the range, or none.
EnemyCharacter* NearestInRange(Vector3 point, float range)
{
    // Filled in by the lookup below and then compared with the range.
    float distance = 0.0f;
    EnemyCharacter* enemy = LevelDatabase::FindNearestEnemyTo(point, distance);
    // Just the one enemy from the lookup is judged: if it is dead or too far away the answer is
    // none, with no second choice. An enemy at exactly the range still counts.
    if (!Alive(enemy) || enemy->get_IsDead() || distance > range)
        return nullptr;
    return enemy;
}

// Looked up on each use, so a change of manager or collection is picked up. Null when there is no
// live manager.
Kind4UpgradeCollection* Kind4()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return Alive(manager) ? manager->kind4Upgrades : nullptr;
}
} // namespace

// Sets a throw every 2 seconds of player time at enemies up to 8 units away; the damage and the
// prefab are not set here.
void ThrowUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    throwInterval = 2.0f;
    throwRange = 8.0f;
}

void ThrowUpgrade::OnUpdate(PlayerCharacter* owner)
{
    if (!IsActive() || !Alive(owner))
        return;
    // Player time again: at a time factor of 0.5 an interval of 2 takes 4 real seconds.
    timer += NuvraEngine::Time::get_deltaTime() * owner->get_TimeFactor();
    if (timer < throwInterval)
        return;
    const Vector3 from = owner->get_BodyTransform()->get_position();
    EnemyCharacter* enemy = NearestInRange(from, throwRange);
    // The timer is left above the interval, so the weapon is thrown on the first update that finds
    // an enemy in range, with no new wait.
    if (enemy == nullptr)
        return;
    // Starts again from zero and drops the overshoot: a timer at 2.03 with an interval of 2.0 does
    // not carry the 0.03 over. This happens before Throw, so a throw that fails also waits a full
    // interval.
    timer = 0.0f;
    const Vector3 at = enemy->get_BodyTransform()->get_position();
    // The target takes the enemy's x and z but the player's own height, so the aim stays level
    // whatever the enemy's size or ground.
    Throw(owner, Vector3(at.x, from.y, at.z));
}

// The owner and its body must exist, as neither is checked here. Returns null when the prefab is
// missing or its clone carries no ThrownWeapon.
ThrownWeapon* ThrowUpgrade::Throw(PlayerCharacter* owner, Vector3 point)
{
    GameObject* clone = CloneAt(weaponPrefab, owner->get_BodyTransform()->get_position());
    ThrownWeapon* weapon = clone != nullptr ? clone->GetComponent<ThrownWeapon>() : nullptr;
    if (!Alive(weapon))
        return nullptr;
    weapon->ConfigureDamage(this);
    // Each of the four modifiers is tested on its own, so several can apply to one weapon. Without
    // a collection the weapon flies with its base damage alone.
    if (Kind4UpgradeCollection* kind4 = Kind4())
    {
        if (kind4->ThrowFreeze != nullptr && kind4->ThrowFreeze->IsActive())
            weapon->ConfigureFreeze(kind4->ThrowFreeze);
        if (kind4->ThrowSlow != nullptr && kind4->ThrowSlow->IsActive())
            weapon->ConfigureSlow(kind4->ThrowSlow);
        if (kind4->ThrowChain != nullptr && kind4->ThrowChain->IsActive())
            weapon->ConfigureChain(kind4->ThrowChain);
        if (kind4->ThrowBurn != nullptr && kind4->ThrowBurn->IsActive())
            weapon->ConfigureBurn(kind4->ThrowBurn);
    }
    // Launch comes last, so the weapon has its damage and modifiers before it sets off.
    weapon->Launch(nullptr, true, point);
    return weapon;
}

// Starts at level 1, below the threshold level of 2.
void ZoneUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    level = 1;
    thresholdLevel = 2;
}

float ZoneUpgrade::LevelDamage() { return LevelValue(level, damageLevel1, damageLevel2, damageLevel3); }
float ZoneUpgrade::LevelDuration() { return LevelValue(level, durationLevel1, durationLevel2, durationLevel3); }
// Covers the current zone only: the figure drops to 0 once that zone has gone and starts over with
// the next.
int32_t ZoneUpgrade::GetDamageTotal() { return Alive(zone) ? zone->get_DamageTotal() : 0; }

void ZoneUpgrade::OnUpdate(PlayerCharacter* owner)
{
    // One zone at a time: the next is laid once the last has gone.
    if (IsActive() && Alive(owner) && !Alive(zone))
        Place(owner);
}

// Needs a live owner with a body. If no zone can be made, the zone field stays as it was, and
// OnUpdate tries again on its next call.
DamageZone* ZoneUpgrade::Place(PlayerCharacter* owner)
{
    const Vector3 feet = owner->get_BodyTransform()->get_position();
    // Just above the ground the player stands on, so the floor does not hide it.
    GameObject* clone = CloneAt(zonePrefab, Vector3(feet.x, feet.y + kZoneLift, feet.z));
    DamageZone* placed = clone != nullptr ? clone->GetComponent<DamageZone>() : nullptr;
    if (!Alive(placed))
        return nullptr;
    // The zone gets its values from this upgrade before it is stored and returned.
    placed->Init(this);
    zone = placed;
    return placed;
}

// Starts at level 1 with a hit interval of 1 and a search range of 10.
void MarkingUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    level = 1;
    markInterval = 1.0f;
    markRange = 10.0f;
    markerSpeed = 12.0f;
}

float MarkingUpgrade::get_MarkDuration() { return LevelValue(level, durationLevel1, durationLevel2, durationLevel3); }

void MarkingUpgrade::OnUpdate(PlayerCharacter* owner)
{
    // A live marker blocks the next one, so one enemy is marked at a time. There is no timer: once
    // the marker has gone, the search runs on each update until an enemy is in range.
    if (!IsActive() || !Alive(owner) || Alive(marker))
        return;
    if (EnemyCharacter* enemy = NearestInRange(owner->get_BodyTransform()->get_position(), markRange))
        Mark(owner, enemy);
}

// Does two things to the enemy: it registers a periodic hit effect, which does the damage, and it
// sends out a marker object that has the enemy as its target. The owner and the enemy must both be
// live.
TargetMarker* MarkingUpgrade::Mark(PlayerCharacter* owner, EnemyCharacter* enemy)
{
    GameObject* clone = CloneAt(markerPrefab, owner->get_BodyTransform()->get_position());
    TargetMarker* placed = clone != nullptr ? clone->GetComponent<TargetMarker>() : nullptr;
    // Tested before the hit effect is registered, so an enemy does not take mark damage without a
    // marker.
    if (!Alive(placed))
        return nullptr;
    // The damage is scaled when the mark is made and stored in the hit, so this code does not
    // adjust it later if the player's scaling changes.
    const HitData hit = HitData::Make(false, false, false, false, nullptr, NewString(kHitSource), false,
                                      owner->ScaleOutgoingDamage(static_cast<float>(markDamage)), Vector3());
    // The interval and the duration for the current level are read now; a later level change
    // counts from the next mark on.
    enemy->RegisterHitEffect(PeriodicHitEffect::New(NewString(kMarkEffectName), hit, markInterval, get_MarkDuration()),
                             true, true);
    // The target is set before Launch, so the marker knows whom to follow when it starts.
    placed->target = enemy;
    placed->Launch(this);
    // Storing the marker is what makes OnUpdate hold off the next mark.
    marker = placed;
    return placed;
}
} // namespace Game

// In these tables the tuning values are public, while the running state (the timer, the zone and
// the marker) is private and not serialized, so it is not saved with the upgrade's data. A new
// runtime field should be flagged the same way.
VORPEX_BEGIN_CLASS(Game::ThrowUpgrade, "Game", "ThrowUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_FIELD(hitFlagA, kFieldPublic)
    VORPEX_FIELD(hitFlagB, kFieldPublic)
    VORPEX_FIELD(hitFlagC, kFieldPublic)
    VORPEX_FIELD(hitReference, kFieldPublic)
    VORPEX_FIELD(hitEffect, kFieldPublic)
    VORPEX_FIELD(weaponPrefab, kFieldPublic)
    VORPEX_FIELD(throwInterval, kFieldPublic)
    VORPEX_FIELD(throwRange, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ThrowFreezeUpgrade, "Game", "ThrowFreezeUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(extraDamage, kFieldPublic)
    VORPEX_FIELD(freezeDuration, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ThrowSlowUpgrade, "Game", "ThrowSlowUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(extraDamage, kFieldPublic)
    VORPEX_FIELD(slowStrength, kFieldPublic)
    VORPEX_FIELD(slowDuration, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ThrowChainUpgrade, "Game", "ThrowChainUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(chainRadius, kFieldPublic)
    VORPEX_FIELD(chainDuration, kFieldPublic)
    VORPEX_FIELD(chainPrefab, kFieldPublic)
    VORPEX_FIELD(chainAttachedPrefab, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ThrowBurnUpgrade, "Game", "ThrowBurnUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(extraDamage, kFieldPublic)
    VORPEX_FIELD(burnDamage, kFieldPublic)
    VORPEX_FIELD(hitFlagA, kFieldPublic)
    VORPEX_FIELD(hitFlagB, kFieldPublic)
    VORPEX_FIELD(burnPrefab, kFieldPublic)
    VORPEX_FIELD(burnInterval, kFieldPublic)
    VORPEX_FIELD(burnDuration, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ZoneUpgrade, "Game", "ZoneUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(level, kFieldPublic)
    VORPEX_FIELD(damageLevel1, kFieldPublic)
    VORPEX_FIELD(damageLevel2, kFieldPublic)
    VORPEX_FIELD(damageLevel3, kFieldPublic)
    VORPEX_FIELD(durationLevel1, kFieldPublic)
    VORPEX_FIELD(durationLevel2, kFieldPublic)
    VORPEX_FIELD(durationLevel3, kFieldPublic)
    VORPEX_FIELD(tickDamage, kFieldPublic)
    VORPEX_FIELD(touchInterval, kFieldPublic)
    VORPEX_FIELD(tickInterval, kFieldPublic)
    VORPEX_FIELD(effectDuration, kFieldPublic)
    VORPEX_FIELD(thresholdLevel, kFieldPublic)
    VORPEX_FIELD(attachPrefab, kFieldPublic)
    VORPEX_FIELD(hitFlagA, kFieldPublic)
    VORPEX_FIELD(hitFlagB, kFieldPublic)
    VORPEX_FIELD(hitFlagC, kFieldPublic)
    VORPEX_FIELD(hitReference, kFieldPublic)
    VORPEX_FIELD(zonePrefab, kFieldPublic)
    VORPEX_FIELD(zone, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::MarkingUpgrade, "Game", "MarkingUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(level, kFieldPublic)
    VORPEX_FIELD(durationLevel1, kFieldPublic)
    VORPEX_FIELD(durationLevel2, kFieldPublic)
    VORPEX_FIELD(durationLevel3, kFieldPublic)
    VORPEX_FIELD(markDamage, kFieldPublic)
    VORPEX_FIELD(markInterval, kFieldPublic)
    VORPEX_FIELD(markRange, kFieldPublic)
    VORPEX_FIELD(markerSpeed, kFieldPublic)
    VORPEX_FIELD(markerPrefab, kFieldPublic)
    VORPEX_FIELD(marker, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
