/*
 * Registers the two health upgrades with the scripting runtime; their behaviour is not defined
 * here.
 */
#include "Game/Progression/Upgrades/HealthUpgrades.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

// The bonus and the threshold are serialized settings, while armed is marked as not serialized
// because it is state of play.
VORPEX_BEGIN_CLASS(Game::HealthBoosterUpgrade, "Game", "HealthBoosterUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(bonus, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LowHealthGuardUpgrade, "Game", "LowHealthGuardUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(healthThreshold, kFieldPublic)
    VORPEX_FIELD(armed, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
