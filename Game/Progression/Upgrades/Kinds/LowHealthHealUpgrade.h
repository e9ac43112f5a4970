#pragma once
// LowHealthHealUpgrade: once the player's health falls to the threshold the
// player character arms it; the UI manager's delayed HUD-hide routine then
// calls TryHeal after `delay` game seconds, which heals once and shows the
// HUD's heal object.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace Game
{
class LowHealthHealUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(LowHealthHealUpgrade, UpgradeEffect)
public:
    void ManagedConstructor() override;
    void OnRemoved(PlayerCharacter* owner) override;
    // Arms when active and health is at most the threshold.
    void Arm(int32_t currentHealth);
    void TryHeal();

    int32_t threshold;
    int32_t heal;
    float delay;
    bool armed;
};
} // namespace Game
