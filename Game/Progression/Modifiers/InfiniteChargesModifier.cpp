/*
 * Plays the HUD effect once and holds a player flag from activation until the end.
 */
#include "Game/Progression/Modifiers/InfiniteChargesModifier.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* InfiniteChargesModifier::GetName() { return Nuvra::Vorpex::NewString("InfiniteCharges"); }

void InfiniteChargesModifier::OnActivate()
{
    // Comes before the flag, so if the HUD call raises, the player is left unchanged.
    RequireHud()->SpawnModifierEffect();
    RequirePlayer()->SetModifierFlag(true);
}

void InfiniteChargesModifier::OnEnd()
{
    // The player is looked up again rather than kept from activation, and skipped when absent.
    if (PlayerCharacter* player = Player())
        player->SetModifierFlag(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::InfiniteChargesModifier, "Game", "InfiniteChargesModifier",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()
