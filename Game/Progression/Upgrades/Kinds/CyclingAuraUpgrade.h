#pragma once
// CyclingAuraUpgrade: an aura around the player that comes for its on time
// and goes for its off time, over and over, in player time. Its companion
// (AuraCompanionUpgrade) is spawned and removed with the aura's rhythm, and
// drives that rhythm itself while the aura is not owned.
//
//   CyclingAuraUpgrade::SpawnObjects(player);   // aura and companion, as owned
//   aura->Boost(1.5f);                          // wider for half a second

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include "Platform/Vorpex/ManagedEnumerator.h"

namespace NuvraEngine
{
class Coroutine;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class AuraCompanionUpgrade;

class CyclingAuraUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(CyclingAuraUpgrade, UpgradeEffect)
public:
    static constexpr const char* kAuraOffSound = "auraOff";
    static constexpr const char* kAuraEndSound = "auraEnd";
    static constexpr float kBoostSeconds = 0.5f;
    static constexpr float kBoostAnimatorSpeed = 8.0f;

    void OnAcquired(PlayerCharacter* owner) override;
    void Refresh(PlayerCharacter* owner) override;
    void OnUpdate(PlayerCharacter* owner) override;
    void OnRemoved(PlayerCharacter* owner) override;

    // The aura widened to (scale, 1, scale) with its animators fast, back to
    // normal half a second after the last boost.
    void Boost(float scale);
    Nuvra::Vorpex::ManagedEnumerator BoostRoutine();

    // The owned ones of the aura and its companion, placed at the player or
    // removed. The two upgrades are the kind-3 collection's.
    static void SpawnObjects(PlayerCharacter* player);
    static void DespawnObjects(PlayerCharacter* player);
    static CyclingAuraUpgrade* FindAura();
    static AuraCompanionUpgrade* FindCompanion();

    float onTime;
    float offTime;
    NuvraEngine::GameObject* auraPrefab0;
    NuvraEngine::GameObject* auraPrefab1;
    NuvraEngine::GameObject* auraPrefab2;
    NuvraEngine::GameObject* auraPrefab3;
    NuvraEngine::GameObject* auraInstance;
    float elapsed;
    bool on;
    bool boosting;
    // Not stored: the running boost's routine on the player.
    NuvraEngine::Coroutine* boostRoutine;
};

class AuraCompanionUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(AuraCompanionUpgrade, UpgradeEffect)
public:
    void OnAcquired(PlayerCharacter* owner) override;
    void OnUpdate(PlayerCharacter* owner) override;
    void Refresh(PlayerCharacter* owner) override;

    NuvraEngine::GameObject* companionPrefab;
    NuvraEngine::GameObject* companionInstance;
};
} // namespace Game
