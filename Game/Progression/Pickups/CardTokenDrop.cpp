/*
 * Gives the player one token on collection and ends the drop; the indicator shown by the late pool
 * hook is hidden on the return.
 */
#include "Game/Progression/Pickups/CardTokenDrop.h"

#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void CardTokenDrop::OnReturnedToPool()
{
    Drop::OnReturnedToPool();
    HideIndicator(kIndicatorKind);
}

void CardTokenDrop::OnCollect()
{
    // Without a live player no token is granted, yet the drop is used up.
    if (PlayerCharacter* player = Player(); NuvraEngine::Obj<PlayerCharacter>(player))
        player->AddToken();
    PlayPickupSound(kSound);
    Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CardTokenDrop, "Game", "CardTokenDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
