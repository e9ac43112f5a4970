/*
 * Passes the indicator work on to the collection's BonusDamageA upgrade and keeps no display state
 * here. When there is no collection, or its slot is empty, the call is skipped.
 */
#include "Game/Progression/Upgrades/Shot/LinkedBonusDamageUpgrade.h"

#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/BonusDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"

namespace Game
{
namespace
{
BonusDamageUpgrade* FirstBonus()
{
    Kind4UpgradeCollection* set = ShotUpgrades();
    return set != nullptr ? set->BonusDamageA : nullptr;
}
} // namespace

void LinkedBonusDamageUpgrade::ShowSharedIndicator()
{
    if (BonusDamageUpgrade* first = FirstBonus())
        first->ShowIndicator();
}

void LinkedBonusDamageUpgrade::Refresh(PlayerCharacter* player)
{
    if (BonusDamageUpgrade* first = FirstBonus())
        first->Refresh(player);
}

void LinkedBonusDamageUpgrade::OnRemoved(PlayerCharacter* player)
{
    // The base removal comes first. This class makes no ownership test of its own: the call below
    // leaves it to the first bonus whether the shared indicator goes.
    PassiveUpgradeEffect::OnRemoved(player);
    if (BonusDamageUpgrade* first = FirstBonus())
        first->HideIndicatorIfUnowned();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LinkedBonusDamageUpgrade, "Game", "LinkedBonusDamageUpgrade",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Value, kFieldPublic)
VORPEX_END_CLASS()
