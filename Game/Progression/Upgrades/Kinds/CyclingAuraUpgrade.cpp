/*
 * Runs an on/off clock that spawns an aura and its companion at the player and takes them down
 * again. The clock lives in the aura upgrade alone, in its on and elapsed fields, even when only
 * the companion is owned. In that case the companion forwards its updates and refreshes to the
 * aura, so a single upgrade advances the clock at a time. Spawning and despawning look both
 * upgrades up in the kind-3 collection and handle each one only if it is active. A boost is
 * separate from the clock and runs as a coroutine on the player.
 */
#include "Game/Progression/Upgrades/Kinds/CyclingAuraUpgrade.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/World/AuraCompanion.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/SpawnedObjects.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

// The level states keep the aura silent as it goes.
constexpr int32_t kSilentStateTag = 1;

void SetAnimatorSpeeds(NuvraEngine::GameObject* root, float speed)
{
    // Passing true includes inactive children, so an animator that is switched off now still has
    // the right speed when it is enabled later.
    auto* animators = root->GetComponentsInChildren<NuvraEngine::Animator>(true);
    for (int32_t at = 0; animators != nullptr && at < static_cast<int32_t>(animators->GetLength()); ++at)
        (*animators)[at]->set_speed(speed);
}

// Starts the cycle over in its off phase. Only the clock changes: spawned objects and a running
// boost are left as they are.
void ResetCycle(CyclingAuraUpgrade* aura)
{
    aura->on = false;
    aura->elapsed = 0.0f;
}
} // namespace

// Gives null when the manager or its kind-3 collection is absent. A result that isn't null may
// still be an upgrade the player doesn't own, so callers check IsActive() as well.
CyclingAuraUpgrade* CyclingAuraUpgrade::FindAura()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return NuvraEngine::Object::op_Implicit(manager) && manager->kind3Upgrades != nullptr ? manager->kind3Upgrades->upgrade06
                                                                              : nullptr;
}

AuraCompanionUpgrade* CyclingAuraUpgrade::FindCompanion()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return NuvraEngine::Object::op_Implicit(manager) && manager->kind3Upgrades != nullptr ? manager->kind3Upgrades->upgrade07
                                                                              : nullptr;
}

void CyclingAuraUpgrade::OnAcquired(PlayerCharacter*) { ResetCycle(this); }

// A refresh during the on phase leaves the aura object standing; the next spawn, after a full
// offTime, replaces it.
void CyclingAuraUpgrade::Refresh(PlayerCharacter*) { ResetCycle(this); }

void CyclingAuraUpgrade::OnUpdate(PlayerCharacter* owner)
{
    if (!NuvraEngine::Object::op_Implicit(owner))
        return;
    // The clock follows the owner's time factor: at 0.5, an offTime of 4 takes 8 seconds of engine
    // time.
    elapsed += NuvraEngine::Time::get_deltaTime() * owner->get_TimeFactor();
    if (!on)
    {
        if (elapsed > offTime)
        {
            on = true;
            // The clock restarts from zero instead of keeping the overshoot, so each phase lasts
            // slightly longer than its setting, by up to about a frame.
            elapsed = 0.0f;
            SpawnObjects(owner);
        }
        return;
    }
    // The on phase starts counting in the update after the spawn, because the off branch returns
    // early.
    if (elapsed > onTime)
    {
        on = false;
        elapsed = 0.0f;
        if (SpawnedObjects::CurrentStateTag() != kSilentStateTag)
            GameAudioManager::PlaySound(NewString(kAuraOffSound));
        DespawnObjects(owner);
    }
}

void CyclingAuraUpgrade::OnRemoved(PlayerCharacter* owner)
{
    // The collection marks the upgrade as no longer owned before this hook,
    // so the aura's own object is taken down here whatever the state says.
    SpawnedObjects::DestroyIfPresent(auraInstance);
    // With the aura already marked as not owned, this call reaches only the companion, and only if
    // that is still owned.
    DespawnObjects(owner);
    // The end sound depends on the phase, so on must be read before ResetCycle clears it. An aura
    // removed during its off phase goes silently.
    if (on && SpawnedObjects::CurrentStateTag() != kSilentStateTag)
        GameAudioManager::PlaySound(NewString(kAuraEndSound));
    ResetCycle(this);
}

// Being static, it works on the collection's two upgrades, not on a caller's instance, which lets
// the clock bring up the companion while the aura is not owned. Without a player, the aura prefab
// for kind 0 is used.
void CyclingAuraUpgrade::SpawnObjects(PlayerCharacter* player)
{
    CyclingAuraUpgrade* aura = FindAura();
    AuraCompanionUpgrade* companion = FindCompanion();
    if (aura != nullptr && aura->IsActive())
    {
        const int32_t kind = NuvraEngine::Object::op_Implicit(player) ? player->characterIndex : 0;
        // A cycle restarted by a refresh must not leave a second aura behind.
        SpawnedObjects::DestroyIfPresent(aura->auraInstance);
        aura->auraInstance = SpawnedObjects::SpawnAtBody(
            SpawnedObjects::ForKind(aura->auraPrefab0, aura->auraPrefab1, aura->auraPrefab2, aura->auraPrefab3, kind),
            player);
    }
    if (companion != nullptr && companion->IsActive())
    {
        SpawnedObjects::DestroyIfPresent(companion->companionInstance);
        companion->companionInstance = SpawnedObjects::SpawnAtBody(companion->companionPrefab, player);
        // The companion's script is handed its upgrade right after the spawn; a prefab without
        // that script still appears, just without the link.
        if (SpawnedObjects::Exists(companion->companionInstance))
            if (AuraCompanion* script = companion->companionInstance->GetComponent<AuraCompanion>())
                script->set_Upgrade(companion);
    }
}

void CyclingAuraUpgrade::DespawnObjects(PlayerCharacter*)
{
    CyclingAuraUpgrade* aura = FindAura();
    AuraCompanionUpgrade* companion = FindCompanion();
    if (aura != nullptr && aura->IsActive())
        SpawnedObjects::DestroyIfPresent(aura->auraInstance);
    if (companion != nullptr && companion->IsActive())
        SpawnedObjects::DestroyIfPresent(companion->companionInstance);
}

// Only the width changes: Boost(1.5f) gives (1.5, 1, 1.5), leaving the height alone. The scale is
// set, not multiplied, so repeated boosts don't grow the aura further.
void CyclingAuraUpgrade::Boost(float scale)
{
    boosting = true;
    if (SpawnedObjects::Exists(auraInstance))
    {
        auraInstance->get_transform()->set_localScale(Vector3(scale, 1.0f, scale));
        SetAnimatorSpeeds(auraInstance, kBoostAnimatorSpeed);
    }
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = NuvraEngine::Object::op_Implicit(registry) ? registry->GetPlayer() : nullptr;
    if (!NuvraEngine::Object::op_Implicit(player))
        return;
    // The earlier routine is stopped so that its end can't cut the new boost short: boosts at 0 s
    // and 0.3 s end together at 0.8 s, not at 0.5 s.
    if (boostRoutine != nullptr)
        player->StopCoroutine(boostRoutine);
    boostRoutine = player->StartCoroutine(BoostRoutine());
}

Nuvra::Vorpex::ManagedEnumerator CyclingAuraUpgrade::BoostRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(kBoostSeconds);
    boosting = false;
    // Cleared so that a later Boost doesn't try to stop a routine that has already finished.
    boostRoutine = nullptr;
    // The aura may have gone during the wait, so its existence is checked again before it is
    // touched.
    if (SpawnedObjects::Exists(auraInstance))
    {
        auraInstance->get_transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
        SetAnimatorSpeeds(auraInstance, 1.0f);
    }
}

void AuraCompanionUpgrade::OnAcquired(PlayerCharacter*)
{
    CyclingAuraUpgrade* aura = CyclingAuraUpgrade::FindAura();
    // Only an unowned aura's clock is restarted here. An owned one is already running, and the new
    // companion joins at its next spawn.
    if (aura != nullptr && !aura->IsActive())
        ResetCycle(aura);
}

void AuraCompanionUpgrade::OnUpdate(PlayerCharacter* owner)
{
    CyclingAuraUpgrade* aura = CyclingAuraUpgrade::FindAura();
    // An owned aura gets its own updates; forwarding to it as well would advance elapsed twice per
    // frame and halve both phases.
    if (aura != nullptr && !aura->IsActive())
        aura->OnUpdate(owner);
}

void AuraCompanionUpgrade::Refresh(PlayerCharacter* owner)
{
    // Also the end of a removal: a companion no longer owned goes with it.
    if (!IsActive())
        SpawnedObjects::DestroyIfPresent(companionInstance);
    CyclingAuraUpgrade* aura = CyclingAuraUpgrade::FindAura();
    // Restarting the borrowed clock means a companion that is still owned is respawned only after
    // a full offTime.
    if (aura != nullptr && !aura->IsActive())
        aura->Refresh(owner);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CyclingAuraUpgrade, "Game", "CyclingAuraUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(onTime, kFieldPublic)
    VORPEX_FIELD(offTime, kFieldPublic)
    VORPEX_FIELD(auraPrefab0, kFieldPublic)
    VORPEX_FIELD(auraPrefab1, kFieldPublic)
    VORPEX_FIELD(auraPrefab2, kFieldPublic)
    VORPEX_FIELD(auraPrefab3, kFieldPublic)
    VORPEX_FIELD(auraInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(on, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(boosting, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(boostRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Boost)
    VORPEX_METHOD(SpawnObjects)
    VORPEX_METHOD(DespawnObjects)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AuraCompanionUpgrade, "Game", "AuraCompanionUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(companionPrefab, kFieldPublic)
    VORPEX_FIELD(companionInstance, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
