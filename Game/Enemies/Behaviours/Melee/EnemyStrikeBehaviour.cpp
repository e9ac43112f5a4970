/*
 * Runs a melee swing on one countdown, busyTimer, which Begin fills with the wind-up and the hit
 * event refills with the recovery. Updates turn the enemy and drain the timer, while animation
 * events drive the charge effect, the swing sound and the hit. The reach test and the impact
 * effect hook into the base's hit handling through CanHitTarget and DealHit. At most one charge
 * effect is tracked at a time, and the hit, the end of the charge and End all release it through
 * DespawnChargeEffect.
 */
#include "Game/Enemies/Behaviours/Melee/EnemyStrikeBehaviour.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Tuning/DifficultyTables.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// Turns an instance that fails the Obj test into a plain null, so callers need a single
// comparison.
EffectSpawner* Spawner()
{
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    return Obj<EffectSpawner>(spawner) ? spawner : nullptr;
}
} // namespace

void EnemyStrikeBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    hitEffectLifetime = 1.0f;
    impactHeight = 1.5f;
    reach = 2.0f;
    recoverTime = 0.15f;
    damageByDifficulty = Nuvra::Vorpex::New<DifficultyIntList>();
}

System::String* EnemyStrikeBehaviour::get_Name() { return Nuvra::Vorpex::NewString(kName); }

void EnemyStrikeBehaviour::Begin()
{
    busyTimer = kWindUpTime;
    EnemyBehaviour::Begin();
}

void EnemyStrikeBehaviour::End(bool fromSelection)
{
    // A swing interrupted while charging gets no hit event, so the effect has to be released here
    // or it would stay on the anchor.
    DespawnChargeEffect();
    EnemyBehaviour::End(fromSelection);
}

int32_t EnemyStrikeBehaviour::UpdateBehaviour()
{
    if (!holdMovement)
        TurnTowardTarget(Vector3::get_zero());
    busyTimer -= OwnerScaledStep();
    // The timer may run below zero, which simply reads as no longer busy. A recovery of 0.15 with
    // steps of 0.1 leaves 0.05 and is busy, then -0.05 and is running.
    return busyTimer >= 0.0f ? kBusy : kRunning;
}

// The swing's effect and the recovery come whether or not the hit lands. The timer is overwritten,
// not added to, so an early hit event also cuts off what was left of the wind-up.
void EnemyStrikeBehaviour::OnHitEvent(GameObject* targetObject)
{
    SpawnHitEffect();
    DespawnChargeEffect();
    busyTimer = recoverTime;
    EnemyBehaviour::OnHitEvent(targetObject);
}

bool EnemyStrikeBehaviour::CanHitTarget(NuvraEngine::Transform* targetTransform)
{
    // Squares are compared, and a target exactly at reach counts. With reach 2 the limit is 4:
    // offsets of 1.5 and 1 give 3.25 and hit, offsets of 1.5 and 1.5 give 4.5 and miss.
    return running && Obj<NuvraEngine::Transform>(targetTransform) &&
           XZSqrDistance(get_transform()->get_position(), targetTransform->get_position()) <= reach * reach;
}

// The result is the base's alone: a missing spawner or prefab costs the impact effect, not the
// hit. The victim is touched only after the base has accepted it.
bool EnemyStrikeBehaviour::DealHit(GameObject* targetObject)
{
    if (!EnemyBehaviour::DealHit(targetObject))
        return false;
    EffectSpawner* spawner = Spawner();
    if (spawner != nullptr && Obj<GameObject>(impactEffectPrefab))
    {
        NuvraEngine::Transform* victim = targetObject->get_transform();
        spawner->Spawn(impactEffectPrefab, nullptr, victim->get_position() + Vector3(0.0f, impactHeight, 0.0f),
                       victim->get_rotation(), kImpactLifetime);
    }
    return true;
}

int32_t EnemyStrikeBehaviour::GetDamage() { return get_Damage() + owner->get_BonusDamage(); }

int32_t EnemyStrikeBehaviour::get_Damage()
{
    return damageByDifficulty != nullptr ? DifficultyTables::GetInt(damageByDifficulty, kDefaultDamage)
                                         : kDefaultDamage;
}

// Creates the list when it is gone, so the value is stored even where get_Damage had been falling
// back to the default.
void EnemyStrikeBehaviour::SetDamageForDifficulty(int32_t value)
{
    if (damageByDifficulty == nullptr)
        damageByDifficulty = Nuvra::Vorpex::New<DifficultyIntList>();
    DifficultyTables::SetInt(damageByDifficulty, value);
}

void EnemyStrikeBehaviour::OnChargeStart()
{
    EffectSpawner* spawner = Spawner();
    if (!running || !useChargeEffect || !Obj<NuvraEngine::Transform>(chargeEffectAnchor) || spawner == nullptr)
        return;
    // Releases an effect from an earlier charge first; overwriting the reference would leave that
    // one on the anchor with nothing to despawn it.
    DespawnChargeEffect();
    chargeEffectInstance = spawner->Spawn(chargeEffectPrefab, chargeEffectAnchor, chargeEffectAnchor->get_position(),
                                          chargeEffectAnchor->get_rotation(), 0.0f);
}

void EnemyStrikeBehaviour::OnSwing()
{
    // The sound is played here, so the flag asks the base to keep the coming hit quiet.
    silentNextHit = true;
    owner->PlaySound(kHitSound);
}

// Placed at the enemy itself and without a parent, unlike the impact effect, which DealHit puts at
// the victim.
void EnemyStrikeBehaviour::SpawnHitEffect()
{
    EffectSpawner* spawner = Spawner();
    if (spawner == nullptr || !Obj<GameObject>(hitEffectPrefab))
        return;
    NuvraEngine::Transform* own = get_transform();
    spawner->Spawn(hitEffectPrefab, nullptr, own->get_position(), own->get_rotation(), hitEffectLifetime);
}

// May be called repeatedly: the reference is cleared on every path, so a second call finds nothing
// to do.
void EnemyStrikeBehaviour::DespawnChargeEffect()
{
    if (!Obj<GameObject>(chargeEffectInstance))
    {
        chargeEffectInstance = nullptr;
        return;
    }
    if (EffectSpawner* spawner = Spawner())
        spawner->Despawn(chargeEffectInstance, false, kChargeEffectFade);
    // Off the anchor, so the effect fades where it is instead of following the swing.
    NuvraEngine::Transform* body = Obj<EnemyCharacter>(owner) ? owner->get_BodyTransform() : nullptr;
    // The new parent is the one the enemy's body hangs from, or none when the body or its parent
    // is missing. The instance is still needed here, after Despawn, so the reference is cleared
    // last.
    chargeEffectInstance->get_transform()->set_parent(Obj<NuvraEngine::Transform>(body) ? body->get_parent() : nullptr);
    chargeEffectInstance = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyStrikeBehaviour, "Game", "EnemyStrikeBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(useChargeEffect, kFieldPublic)
VORPEX_FIELD(chargeEffectPrefab, kFieldPublic)
VORPEX_FIELD(chargeEffectAnchor, kFieldPublic)
VORPEX_FIELD(chargeEffectInstance, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(hitEffectPrefab, kFieldPublic)
VORPEX_FIELD(hitEffectLifetime, kFieldPublic)
VORPEX_FIELD(impactEffectPrefab, kFieldPublic)
VORPEX_FIELD(impactHeight, kFieldPublic)
VORPEX_FIELD(reach, kFieldPublic)
VORPEX_FIELD(recoverTime, kFieldPublic)
VORPEX_FIELD(busyTimer, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(damageByDifficulty, kFieldPublic)
VORPEX_METHOD(get_Name)
VORPEX_METHOD(get_Damage)
VORPEX_METHOD(SetDamageForDifficulty)
VORPEX_METHOD(OnChargeStart)
VORPEX_METHOD(OnSwing)
VORPEX_METHOD(OnChargeEnd)
VORPEX_METHOD(ResetRecover)
VORPEX_METHOD(SpawnHitEffect)
VORPEX_METHOD(DespawnChargeEffect)
VORPEX_END_CLASS()
