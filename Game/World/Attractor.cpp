/*
 * Registers Attractor's three lifecycle hooks by name, so the engine can send them as messages.
 */
#include "Game/World/Attractor.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::Attractor, "Game", "Attractor", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
