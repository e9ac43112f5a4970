/*
 * Switches the player's extra-damage flag on at activation and off at the end, with no state or
 * spawn handler of its own.
 */
#include "Game/Progression/Modifiers/HellOrHellModifier.h"

#include "Game/Player/PlayerCharacter.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* HellOrHellModifier::GetName() { return Nuvra::Vorpex::NewString("HellOrHell"); }

void HellOrHellModifier::OnActivate() { RequirePlayer()->SetExtraDamage(true); }

void HellOrHellModifier::OnEnd()
{
    // Ending without a player does nothing, while activation uses the player untested.
    if (PlayerCharacter* player = Player())
        player->SetExtraDamage(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HellOrHellModifier, "Game", "HellOrHellModifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()
