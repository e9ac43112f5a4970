/*
 * Has the orbiter upgrade refresh its formation when this upgrade comes or goes, and keeps no
 * state of its own.
 */
#include "Game/Progression/Upgrades/Shot/ExtraOrbitersUpgrade.h"

#include "Game/Progression/Upgrades/DroneUpgrade.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"

namespace Game
{
namespace
{
void RefreshDrones(PlayerCharacter* player)
{
    // Without a collection or an orbiter upgrade there is no formation to refresh, so the call
    // does nothing.
    Kind4UpgradeCollection* set = ShotUpgrades();
    if (set != nullptr && set->Orbiters != nullptr)
        set->Orbiters->RefreshFormation(player, -1);
}
} // namespace

void ExtraOrbitersUpgrade::OnAcquired(PlayerCharacter* player)
{
    RefreshDrones(player);
}

void ExtraOrbitersUpgrade::OnRemoved(PlayerCharacter* player)
{
    // The base removal comes first, so the formation is refreshed after it and not while this
    // upgrade still stands.
    PassiveUpgradeEffect::OnRemoved(player);
    RefreshDrones(player);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ExtraOrbitersUpgrade, "Game", "ExtraOrbitersUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()
