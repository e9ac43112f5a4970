/*
 * Registers the class under its managed name; all its behaviour comes from Attractor.
 */
#include "Game/World/Room/PassiveAttractor.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::PassiveAttractor, "Game", "PassiveAttractor", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
