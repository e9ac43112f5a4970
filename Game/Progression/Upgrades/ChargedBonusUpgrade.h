#pragma once
// ChargedBonusUpgrade: the one-shot bonus the primary collection keeps in
// its chargedBonusUpgrade field. A health pickup charges it; the next
// pickup burst spends the charge for `bonus` extra pickups plus the floor
// bonus. The HUD's upgrade panel shows the charged or empty look, and the
// upgrade re-synchronises a HUD that was rebuilt since it last showed it.
//
//   bonus->Charge();
//   int32_t extra = bonus->ConsumeBonus();   // 0 unless charged

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace Game
{
class HudPanel;

class ChargedBonusUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ChargedBonusUpgrade, UpgradeEffect)
public:
    void ManagedConstructor() override;
    void OnAcquired(PlayerCharacter* owner) override;
    void OnUpdate(PlayerCharacter* owner) override;
    // Uncharges without the default steps.
    void OnRemoved(PlayerCharacter* owner) override;

    bool get_Charged() { return charged; }
    void SetCharged(bool value);
    void Charge();
    int32_t ConsumeBonus();

    int32_t bonus;
    bool hudShown;
    bool charged;
    // The HUD panel the look was last shown on.
    HudPanel* hudPanel;
};
} // namespace Game
