/*
 * Describes the state during construction, after the base constructor, so that nothing the base
 * sets up can overwrite the description.
 */
#include "Game/World/Scene/MenuState.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void MenuState::ManagedConstructor()
{
    GameState::ManagedConstructor();
    Describe(kStateName, "", 0, 4);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MenuState, "Game", "MenuState", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
