/*
 * Registers the upgrade class and its Flag field; it adds no behaviour here.
 */
#include "Game/Progression/Upgrades/Shot/ShotFlagUpgrade.h"

VORPEX_BEGIN_CLASS(Game::ShotFlagUpgrade, "Game", "ShotFlagUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Flag, kFieldPublic)
VORPEX_END_CLASS()
