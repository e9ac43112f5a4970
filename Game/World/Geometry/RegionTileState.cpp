/*
 * Registers the tile state class with the scripting runtime and publishes its `state` field under
 * that name.
 */
#include "Game/World/Geometry/RegionTileState.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::RegionTileState, "Game", "RegionTileState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(state, kFieldPublic)
VORPEX_END_CLASS()
