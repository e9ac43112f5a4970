/*
 * Sets the player's charges to zero once, after starting the HUD effect. There is no end step: the
 * earlier count is neither kept nor given back, and charges gained later are not touched here.
 */
#include "Game/Progression/Modifiers/NoChargesModifier.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* NoChargesModifier::GetName() { return Nuvra::Vorpex::NewString("NoCharges"); }

void NoChargesModifier::OnActivate()
{
    RequireHud()->SpawnModifierEffect();
    RequirePlayer()->SetChargeCount(0);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::NoChargesModifier, "Game", "NoChargesModifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()
