/*
 * Deals a zone's damage to whatever enters it and keeps hitting the player who stays inside.
 * OnTriggerEnter sorts colliders by tag into enemies, props, the player and destroyable objects; a
 * damage value of 0 switches its group off. The player is followed through playerInside, which
 * makes Update repeat the hit, and enemies under a timed effect are kept in trackedEnemies.
 * Activate and Deactivate open and close the zone, covering the enter and exit calls that
 * colliders already inside would not send.
 */
#include "Game/UI/World/WorldDamageZone.h"

#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/Support/PlayerHitRelay.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Tuning/DifficultyTables.h"
#include "Game/World/WorldObject.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Collider;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using EnemyList = System::Collections::Generic::List<EnemyCharacter*>;

void WorldDamageZone::ManagedConstructor()
{
    // The base constructor runs first. The zone then starts active with an empty list, so it works
    // without a call to Activate and the loops need no null check.
    ScriptBehaviour::ManagedConstructor();
    trackedEnemies = Nuvra::Vorpex::New<EnemyList>();
    effectHeight = 1.5f;
    active = true;
}

void WorldDamageZone::Start()
{
    // HitPlayer calls this again when the stored player is missing or gone.
    player = RunPlayer();
}

int32_t WorldDamageZone::PlayerDamageNow()
{
    // Without a difficulty table the damage is 0, and the trigger methods then ignore the player.
    return playerDamage.intByDifficulty != nullptr ? playerDamage.GetValue() : 0;
}

// The effect is keyed by the object's name, so two zones with equal names share one effect on an
// enemy. Renaming the object while an effect runs would keep RestartTimedEffect from finding it.
System::String* WorldDamageZone::EffectName()
{
    const std::string name = Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str();
    return NewString((name + kEffectSuffix).c_str());
}

HitData WorldDamageZone::BuildHit(bool forObjects)
{
    // The flags are passed in the order A, C, B, D. The position is read at each call, so a zone
    // that moves reports its current place.
    return HitData::Make(hitFlagA, hitFlagC, hitFlagB, hitFlagD, hitObject, hitSource, false,
                         static_cast<float>(forObjects ? objectDamage : enemyDamage), get_transform()->get_position());
}

void WorldDamageZone::Activate()
{
    // Must be set before the loop below, because OnTriggerEnter returns at once while the zone is
    // inactive.
    active = true;
    float radius = 0.0f;
    // A sphere collider is preferred to a capsule; with neither the radius stays 0. The query is a
    // sphere around the object's position in both cases.
    if (auto* sphere = GetComponent<NuvraEngine::SphereCollider>(); Object::op_Implicit(sphere))
        radius = sphere->get_radius();
    else if (auto* capsule = GetComponent<NuvraEngine::CapsuleCollider>(); Object::op_Implicit(capsule))
        radius = capsule->get_radius();
    System::ArrayOf<Collider*>* inside = NuvraEngine::Physics::OverlapSphere(get_transform()->get_position(), radius);
    // Colliders already inside are run through the normal entry path, so they get the same tests
    // and damage as those that walk in.
    for (int32_t index = 0; inside != nullptr && index < inside->GetLength(); ++index)
        OnTriggerEnter((*inside)[index]);
    // A single pulse hits what is inside now and closes again, so later entries have no effect.
    if (singlePulse)
        active = false;
}

// Does for everything inside what leaving would do: the player loses the hazard mark and the
// tracked enemies get their effect restarted.
void WorldDamageZone::Deactivate()
{
    active = false;
    playerInside = false;
    if (Obj<PlayerCharacter>(player))
        player->set_InHazard(false);
    // An enemy destroyed inside sent no exit: it is skipped and dropped.
    for (int32_t index = 0; index < trackedEnemies->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*trackedEnemies)[index];
        if (Obj<EnemyCharacter>(enemy) && !enemy->get_IsDead())
            enemy->RestartTimedEffect(EffectName());
    }
    // A new list starts the next activation without enemies from this one.
    trackedEnemies = Nuvra::Vorpex::New<EnemyList>();
}

void WorldDamageZone::Update()
{
    if (!active)
        return;
    runningTime += NuvraEngine::Time::get_deltaTime();
    // The hit is tried again on each active frame; the player's TakeHit decides whether it lands.
    if (playerInside)
        HitPlayer();
}

void WorldDamageZone::OnTriggerEnter(Collider* other)
{
    if (!active || !Object::op_Implicit(other))
        return;
    // An enemy counts through its trigger collider, so its solid ones do not cause a second hit.
    // With enemyDamage at 0 the collider goes on to the tests below.
    if (other->get_isTrigger() && enemyDamage > 0 && other->CompareTag(NewString(Names::kEnemyTag)))
    {
        HitEnemy(other->GetComponentInParent<EnemyCharacter>());
        return;
    }
    if (objectDamage > 0 && other->CompareTag(NewString(Names::kPropTag)))
    {
        if (auto* target = other->GetComponentInParent<WorldObject>(); Object::op_Implicit(target))
            target->ReceiveHit(false, BuildHit(true));
        return;
    }
    if (PlayerDamageNow() > 0 && other->CompareTag(NewString(Names::kPlayerTag)))
    {
        if (Object::op_Implicit(other->GetComponentInParent<PlayerCharacter>()))
            HitPlayer();
        else if (auto* dropper = other->GetComponent<LootDropper>(); Object::op_Implicit(dropper))
            dropper->DropLoot();
        return;
    }
    if (destroyTagged && other->CompareTag(NewString(kDestroyableTag)))
    {
        auto* target = other->GetComponent<WorldObject>();
        // The search goes up one parent and no further.
        if (!Object::op_Implicit(target) && Object::op_Implicit(other->get_transform()->get_parent()))
            target = other->get_transform()->get_parent()->GetComponent<WorldObject>();
        if (Object::op_Implicit(target))
            Object::Destroy(target->get_gameObject());
    }
}

// There is no test of active here, so a player who leaves after the zone has closed still loses
// the hazard mark.
void WorldDamageZone::OnTriggerExit(Collider* other)
{
    if (!Object::op_Implicit(other))
        return;
    if (applyEffect && other->get_isTrigger() && enemyDamage > 0 && other->CompareTag(NewString(Names::kEnemyTag)))
    {
        if (auto* enemy = other->GetComponentInParent<EnemyCharacter>(); Obj<EnemyCharacter>(enemy))
        {
            // The effect outlasts the visit: leaving restarts it rather than ending it.
            enemy->RestartTimedEffect(EffectName());
            return;
        }
    }
    if (PlayerDamageNow() > 0 && other->CompareTag(NewString(Names::kPlayerTag)))
    {
        playerInside = false;
        if (Obj<PlayerCharacter>(player))
            player->set_InHazard(false);
    }
}

void WorldDamageZone::HitEnemy(EnemyCharacter* enemy)
{
    if (!Obj<EnemyCharacter>(enemy) || enemy->get_IsDead())
        return;
    // With applyEffect the damage comes through a timed effect instead of a direct hit, and the
    // enemy is remembered for Deactivate.
    if (applyEffect)
    {
        enemy->RegisterHitEffect(PeriodicHitEffect::New(EffectName(), BuildHit(false), 0.0f, effectDuration), false,
                                 false);
        // An enemy that enters again is registered again but listed once, so Deactivate restarts
        // its effect a single time.
        bool tracked = false;
        for (int32_t index = 0; index < trackedEnemies->GetCount() && !tracked; ++index)
            tracked = (*trackedEnemies)[index] == enemy;
        if (!tracked)
            trackedEnemies->Add(enemy);
        return;
    }
    enemy->TakeHit(BuildHit(false));
}

void WorldDamageZone::HitPlayer()
{
    // The player may not have existed when Start ran, or may have been replaced, so the lookup is
    // repeated before giving up.
    if (!Obj<PlayerCharacter>(player))
        Start();
    if (!Obj<PlayerCharacter>(player))
        return;
    const int32_t damage = PlayerDamageNow();
    if (damage <= 0)
        return;
    // A refused hit shows no effect and plays no sound, but the player is still marked as inside
    // below, so Update keeps trying.
    if (player->TakeHit(damage, NewString(kPlayerHitSource), nullptr))
    {
        EffectSpawner* pool = EffectSpawner::get_Instance();
        if (Object::op_Implicit(playerHitEffect) && pool != nullptr)
            pool->Spawn(playerHitEffect, nullptr,
                        player->get_transform()->get_position() + NuvraEngine::Vector3(0.0f, effectHeight, 0.0f),
                        NuvraEngine::Quaternion::get_identity(), 1.0f);
        if (playerHitSound != nullptr)
            SoundFacade::Play(playerHitSound, false);
    }
    playerInside = true;
    player->set_InHazard(true);
}
} // namespace Game

// The active flag is not serialized, so the constructor's true is the starting state.
VORPEX_BEGIN_CLASS(Game::WorldDamageZone, "Game", "WorldDamageZone", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(playerDamage, kFieldPublic)
    VORPEX_FIELD(hitSource, kFieldPublic)
    VORPEX_FIELD(enemyDamage, kFieldPublic)
    VORPEX_FIELD(objectDamage, kFieldPublic)
    VORPEX_FIELD(destroyTagged, kFieldPublic)
    VORPEX_FIELD(hitFlagA, kFieldPublic)
    VORPEX_FIELD(hitFlagB, kFieldPublic)
    VORPEX_FIELD(hitFlagC, kFieldPublic)
    VORPEX_FIELD(hitFlagD, kFieldPublic)
    VORPEX_FIELD(singlePulse, kFieldPublic)
    VORPEX_FIELD(applyEffect, kFieldPublic)
    VORPEX_FIELD(effectDuration, kFieldPublic)
    VORPEX_FIELD(playerInside, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(runningTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitObject, kFieldPublic)
    VORPEX_FIELD(trackedEnemies, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(playerHitEffect, kFieldPublic)
    VORPEX_FIELD(effectHeight, kFieldPublic)
    VORPEX_FIELD(playerHitSound, kFieldPublic)
    VORPEX_FIELD(active, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Activate)
    VORPEX_METHOD(Deactivate)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(HitEnemy)
    VORPEX_METHOD(HitPlayer)
    VORPEX_METHOD(PlayerDamageNow)
VORPEX_END_CLASS()
