/*
 * Runs a dash decoy from its appearance to its end. The Configure methods copy the values of the
 * upgrades into the component; Start then makes the decoy the registry's target, and Update ages
 * it and lets its drop counts decay. Blows arrive through DropLoot, which the guard's event can
 * also call, and the counts decide how much is released. When the lifetime is over, Expire bursts
 * or fades the decoy, withdraws it as target and destroys it. The unregistered flag ties Expire
 * and OnDestroy together, so that the target is cleared once.
 */
#include "Game/Player/Dash/LootDropper.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Localization.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Character/DashNames.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Player/Dash/DecoyGuard.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

namespace
{
constexpr int32_t kDropKind = 3;
constexpr int32_t kBonusDropKind = 24;
// The one character whose decoy gives chance drops instead.
constexpr int32_t kBonusDropCharacter = 3;

bool Exists(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// Gives null when the registry or its player list is missing, so callers must handle having no
// player.
PlayerCharacter* RegistryPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return registry != nullptr && registry->get_Players() != nullptr ? registry->GetPlayer() : nullptr;
}
} // namespace

void LootDropper::Configure(DashDecoyUpgrade* upgrade)
{
    // Kept until OnDestroy, which sends it.
    useRecord = AnalyticsEventRecord::ForUpgrade(upgrade);
    lifetime = upgrade->lifetime;
    blocksProjectiles = upgrade->blocksProjectiles;
}

void LootDropper::ConfigureBurst(DecoyBurstUpgrade* upgrade)
{
    // Read by Start to pick the appear effect and by Expire to pick the ending, so this has to run
    // before Start for the burst look to show from the beginning.
    explodes = true;
    burstEffect = upgrade->effectPrefab;
    PlayerCharacter* player = RegistryPlayer();
    // Scaled once, here: the burst at the end uses the player's damage scaling as it stood when
    // the decoy was configured.
    burstDamage = player != nullptr ? player->ScaleOutgoingDamage(upgrade->damage) : upgrade->damage;
    burstRadius = upgrade->radius;
    burstFlagA = upgrade->flagA;
    burstFlagB = upgrade->flagB;
    burstFlagC = upgrade->flagC;
    burstRef = upgrade->storedRef;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    NuvraEngine::Material* look = upgrade->GetMaterial(registry != nullptr ? registry->get_SelectedCharacter() : 0);
    if (!Exists(look))
        return;
    auto* renderers = GetComponentsInChildren<NuvraEngine::Renderer>();
    for (int32_t index = 0; renderers != nullptr && index < renderers->GetLength(); ++index)
        (*renderers)[index]->set_material(look);
}

void LootDropper::ConfigureAura(DecoyAuraUpgrade* upgrade)
{
    // The drop values are taken before the prefab test, so an aura without an attached object
    // still changes the loot.
    dropsPerHit = upgrade->perHit;
    bonusDropChance = upgrade->bonusChance;
    bonusDropCap = upgrade->bonusCap;
    if (!Exists(upgrade->attachedPrefab))
        return;
    NuvraEngine::Transform* own = get_transform();
    auto* attached = static_cast<NuvraEngine::GameObject*>(
        NuvraEngine::Object::Instantiate(upgrade->attachedPrefab, own->get_position(), own->get_rotation()));
    // Parented to the decoy so that it moves with it and goes when it is destroyed.
    attached->get_transform()->set_parent(own);
}

// Shows the guard even without the aura; only the link from its blows to the loot needs the aura
// to be active at this moment.
void LootDropper::ConfigureGuard()
{
    if (!Exists(guardObject))
        return;
    guardObject->SetActive(true);
    UpgradeManager* manager = UpgradeManager::get_Instance();
    Kind2UpgradeCollection* dash = manager != nullptr ? manager->kind2Upgrades : nullptr;
    if (dash == nullptr || dash->decoyAura == nullptr || !dash->decoyAura->IsActive())
        return;
    // With the aura, a blow on the guard drops loot as one on the decoy.
    DecoyGuard* guard = guardObject->GetComponent<DecoyGuard>();
    if (!Exists(guard))
        return;
    // Binds this decoy's DropLoot by name with no arguments, so the method must keep that name and
    // signature.
    auto* handler = Nuvra::Vorpex::NewDelegate(DecoyGuardEvent::VorpexClass(), this,
                                               Nuvra::ScriptingClassFindMethod(VorpexClass(), "DropLoot", 0));
    Nuvra::Vorpex::CombineHandler(guard->onStruck, handler);
}

void LootDropper::Start()
{
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        registry->set_DecoyTarget(get_gameObject());
    SpawnEffect(explodes ? burstAppearEffect : appearEffect, 1.0f);
}

void LootDropper::Update()
{
    age += NuvraEngine::Time::get_deltaTime();
    // At exactly the lifetime the decoy still lives; it ends in the first frame past it. The
    // return skips the decay for a decoy that is already going.
    if (age > lifetime)
    {
        Expire();
        return;
    }
    LootDropCounters counters = ReadCounters();
    counters.Decay(NuvraEngine::Time::get_deltaTime());
    WriteCounters(counters);
}

// Answers one blow. The bonus character rolls for a single chance drop and never gets the per-hit
// drops; everyone else, and a missing player, gets the counted ones.
void LootDropper::DropLoot()
{
    PlayerCharacter* player = RegistryPlayer();
    const Vector3 at = get_transform()->get_position();
    LootDropCounters counters = ReadCounters();
    if (player != nullptr && player->characterIndex == kBonusDropCharacter)
    {
        if (counters.BonusHit(NuvraEngine::Random::get_value()))
        {
            GameAudioManager::PlaySound(NewString(ActionSounds::kDrop));
            // The thrown pickup is tried first, and the combat services place a plain drop only
            // when it reports failure.
            if (!PickupSpawner::SpawnThrownDrop(kBonusDropKind, at))
                GetCombatServices().SpawnDrop(kBonusDropKind, at.x, at.y, at.z);
        }
        WriteCounters(counters);
        return;
    }
    const int32_t drops = counters.Hit();
    // Stored before anything is spawned, so the count already includes this blow.
    WriteCounters(counters);
    // With a threshold of 2, three drops are heard and two are silent. The first test keeps a
    // refused blow silent even under a negative threshold.
    if (drops >= 1 && drops > dropSoundThreshold)
        GameAudioManager::PlaySound(NewString(ActionSounds::kDrop));
    for (int32_t index = 0; index < drops; ++index)
        if (!PickupSpawner::SpawnThrownDrop(kDropKind, at))
            GetCombatServices().SpawnDrop(kDropKind, at.x, at.y, at.z);
}

void LootDropper::Expire()
{
    // A second call does nothing, so the burst cannot strike twice.
    if (unregistered)
        return;
    if (explodes)
        Burst();
    else
        SpawnEffect(appearEffect, 1.0f);
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        registry->ClearDecoyTarget(get_gameObject());
    // Set before the destruction so that OnDestroy does not clear the target again.
    unregistered = true;
    NuvraEngine::Object::Destroy(get_gameObject());
}

// Strikes each enemy in the radius with the same hit, then records how many died of it.
void LootDropper::Burst()
{
    SpawnEffect(burstEffect, 3.0f);
    const Vector3 at = get_transform()->get_position();
    burstKills = 0;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    auto* enemies = registry != nullptr ? registry->GetEnemiesInRadius(nullptr, at.x, at.y, at.z, burstRadius) : nullptr;
    const HitData hit = HitData::Make(burstFlagA, burstFlagB, burstFlagC, false, burstRef, nullptr, true, burstDamage, at);
    for (int32_t index = 0; enemies != nullptr && index < enemies->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*enemies)[index];
        // A kill counts only when the hit was accepted and left no health, so an enemy that
        // refuses the hit is not counted even at zero health.
        if (Exists(enemy) && enemy->TakeHit(hit) && enemy->health->current <= 0.0f)
            ++burstKills;
    }
    // Written even when it is 0 or no enemy was found.
    ProgressTracker::SetStat(NewString(ActionStatistics::kDecoyBurstKills), burstKills, 0);
}

void LootDropper::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (blocksProjectiles && IsEnemyProjectile(other))
        NuvraEngine::Object::Destroy(other->get_gameObject());
}

// Also reached when the decoy is removed without Expire, for example with its scene; the target is
// then still set and is cleared here. The record and the sound come before the test because they
// belong to both endings.
void LootDropper::OnDestroy()
{
    if (useRecord != nullptr)
        useRecord->Send();
    GameAudioManager::PlaySound(NewString(ActionSounds::kDecoyGone));
    if (unregistered)
        return;
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        registry->ClearDecoyTarget(get_gameObject());
}

// Does nothing without a prefab or a spawner, so callers may pass an effect that was never set.
void LootDropper::SpawnEffect(NuvraEngine::GameObject* prefab, float seconds)
{
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (!Exists(prefab) || spawner == nullptr)
        return;
    NuvraEngine::Transform* own = get_transform();
    spawner->Spawn(prefab, nullptr, own->get_position(), own->get_rotation(), seconds);
}

LootDropCounters LootDropper::ReadCounters()
{
    // Filled by position: the order must follow the members of LootDropCounters, or values of the
    // same type would swap silently.
    return {dropsPerHit, dropCap, dropCounter, bonusDropChance, bonusDropCap, bonusDropCount};
}

// Only the two running counts go back; the caps, the chance and the drops per hit are settings
// that the counters do not change.
void LootDropper::WriteCounters(const LootDropCounters& counters)
{
    dropCounter = counters.m_DropCounter;
    bonusDropCount = counters.m_BonusDropCount;
}
} // namespace Game
