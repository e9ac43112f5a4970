#pragma once
// ExtraHitDamageUpgrade: the first hurt after a reset turns the player's
// boost on: higher attack, damage and shot damage until the next reset.

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Platform/Vorpex/ManagedList.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ExtraHitDamageUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(ExtraHitDamageUpgrade, PassiveUpgradeEffect)
public:
    using PrefabList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    static constexpr const char* kTriggerSound = "extraHitDamage";

    void ManagedConstructor() override;
    // Whether this hurt turned the boost on.
    bool OnPlayerHurt(PlayerCharacter* player);
    void Refresh(PlayerCharacter*) override { Triggered = false; }
    bool IsBoosting() { return IsActive() && Triggered; }
    float GetAttackBonus() { return IsBoosting() ? AttackFactor - 1.0f : 0.0f; }
    float GetDamageBonus() { return IsBoosting() ? DamageFactor - 1.0f : 0.0f; }
    float GetShotBonus() { return IsBoosting() ? HitDamageBonus : 0.0f; }

    float HitDamageBonus;
    // One per character: the boost's overlay and its attached and body
    // prefabs.
    PrefabList* Overlays;
    PrefabList* AttachedPrefabs;
    PrefabList* BodyPrefabs;
    float AttackFactor;
    float DamageFactor;
    bool Triggered;
};
} // namespace Game
