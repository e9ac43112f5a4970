/*
 * Registers HealthDropAlt under its own name; it adds no fields, since HealthDrop supplies
 * everything.
 */
#include "Game/Progression/Pickups/HealthDropAlt.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::HealthDropAlt, "Game", "HealthDropAlt", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
