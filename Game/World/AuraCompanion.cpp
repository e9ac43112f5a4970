/*
 * Registers AuraCompanion with the script runtime and exposes its upgrade record as a public
 * field.
 */
#include "Game/World/AuraCompanion.h"

#include "Game/Progression/Upgrades/Kinds/CyclingAuraUpgrade.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::AuraCompanion, "Game", "AuraCompanion", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(upgrade, kFieldPublic)
VORPEX_END_CLASS()
