#pragma once
// TimedBonusUpgrade: a bonus window the player character opens; for
// `window` seconds of the player's time the drop code reads the bonus, and
// the HUD shows its indicator while the window is open.
//
//   upgrade->Open();
//   float extra = upgrade->GetBonus();   // bonus while open, else 0

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class TimedBonusUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(TimedBonusUpgrade, UpgradeEffect)
public:
    void ManagedConstructor() override;
    void OnUpdate(PlayerCharacter* owner) override;
    // Closes the window without the default steps.
    void OnRemoved(PlayerCharacter* owner) override;
    void Open();
    float GetBonus();

    bool open;
    float window;
    float bonus;
    float elapsed;
};
} // namespace Game
