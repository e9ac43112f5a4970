// The class descriptions of the floor's neighbours that the floor state
// declares for later work: the level builder and the room-card map.

#include "Game/Run/LevelBuilder.h"
#include "Game/Run/RoomCardMap.h"
#include "Game/Run/Rooms/RoomData.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::LevelBuilder, "Game", "LevelBuilder", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(BuildFloor)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RoomCardMap, "Game", "RoomCardMap", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Open)
VORPEX_END_CLASS()
