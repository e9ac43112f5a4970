/*
 * Hands the relic's trigger, with the relic itself and the player, to the progression services.
 */
#include "Game/Progression/Upgrades/ShieldRelicUpgrade.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// Ownership is not checked here, so a caller has to test IsActive first.
void ShieldRelicUpgrade::Trigger(PlayerCharacter* player)
{
    GetProgressionServices().TriggerShieldRelic(this, player);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ShieldRelicUpgrade, "Game", "ShieldRelicUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_METHOD(Trigger)
VORPEX_END_CLASS()
