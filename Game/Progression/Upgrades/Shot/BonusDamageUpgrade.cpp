/*
 * Lights the HUD's bonus indicator and puts it out again. ShowIndicator does nothing until a HUD
 * exists, so OnUpdate calls it until IndicatorShown is set; removal goes through
 * HideIndicatorIfUnowned, which looks at both upgrades that share the indicator.
 */
#include "Game/Progression/Upgrades/Shot/BonusDamageUpgrade.h"

#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/LinkedBonusDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/Progression/Upgrades/Shot/ShotHudIndicators.h"

namespace Game
{
void BonusDamageUpgrade::OnUpdate(PlayerCharacter*)
{
    if (!IndicatorShown)
        ShowIndicator();
}

void BonusDamageUpgrade::OnRemoved(PlayerCharacter* player)
{
    PassiveUpgradeEffect::OnRemoved(player);
    HideIndicatorIfUnowned();
}

void BonusDamageUpgrade::ShowIndicator()
{
    ShotHudIndicators& hud = GetShotHudIndicators();
    if (IndicatorShown || !hud.HasHud())
        return;
    const int32_t index = SelectedCharacterIndex();
    // A character index outside 0..3 lights slot 0, so the bonus is still shown.
    hud.SetBonusIndicator(index >= 0 && index <= 3 ? index : 0, true);
    IndicatorShown = true;
}

void BonusDamageUpgrade::HideIndicatorIfUnowned()
{
    Kind4UpgradeCollection* set = ShotUpgrades();
    if (IsActive() || (set != nullptr && IsOwnedEffect(set->BonusDamageB)))
        return;
    ShotHudIndicators& hud = GetShotHudIndicators();
    if (!hud.HasHud())
        return;
    // The slot that was lit is not remembered and the selected character may differ by now, so all
    // four are cleared.
    for (int32_t index = 0; index < 4; ++index)
        hud.SetBonusIndicator(index, false);
    IndicatorShown = false;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::BonusDamageUpgrade, "Game", "BonusDamageUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Value, kFieldPublic)
    VORPEX_FIELD(IndicatorShown, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
