/*
 * Registers DropSettings and its tuning fields with the class system under their own names. It
 * holds no logic; a field added to the class needs a matching entry here to be registered as well.
 */
#include "Game/Progression/Pickups/DropSettings.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::DropSettings, "Game", "DropSettings", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(ScatterMin, kFieldPublic)
    VORPEX_FIELD(ScatterMax, kFieldPublic)
    VORPEX_FIELD(LiftMin, kFieldPublic)
    VORPEX_FIELD(LiftMax, kFieldPublic)
    VORPEX_FIELD(GravityScale, kFieldPublic)
    VORPEX_FIELD(AttractEnabled, kFieldPublic)
    VORPEX_FIELD(MinCollectAge, kFieldPublic)
    VORPEX_FIELD(SettleTime, kFieldPublic)
    VORPEX_FIELD(FlySpeed, kFieldPublic)
    VORPEX_FIELD(AttractRadius, kFieldPublic)
    VORPEX_FIELD(EasedGravity, kFieldPublic)
VORPEX_END_CLASS()
