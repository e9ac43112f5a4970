#pragma once
// HitBurstUpgrade: when the player is hit, a burst at the body freezes the
// enemies around it for a while (bosses for their shortened share). Hits
// from the two shot sources burst only when their flag allows it.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class HitBurstUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(HitBurstUpgrade, UpgradeEffect)
public:
    // The two shot sources whose hits the flags gate.
    static constexpr const char* kFirstSource = "EnemyShot";
    static constexpr const char* kSecondSource = "EnemyBeam";
    // The keys of the freeze and of its mark on an enemy.
    static constexpr const char* kFreezeKey = "HitBurstFreeze";
    static constexpr const char* kMarkKey = "HitBurstMark";
    static constexpr const char* kBurstSound = "UpgradeHitBurst";
    // The burst effect goes back to its pool after this long.
    static constexpr float kBurstLifetime = 1.0f;

    void ManagedConstructor() override;
    void OnPlayerHit(PlayerCharacter* player, System::String* sourceName);

    NuvraEngine::GameObject* burstEffect;
    NuvraEngine::GameObject* freezeMark;
    float radius;
    float freezeTime;
    bool burstOnFirstSource;
    bool burstOnSecondSource;
};
} // namespace Game
