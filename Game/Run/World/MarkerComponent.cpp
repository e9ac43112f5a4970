/*
 * Registers a script class that has neither fields nor methods of its own.
 */
#include "Game/Run/World/MarkerComponent.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::MarkerComponent, "Game", "MarkerComponent", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
