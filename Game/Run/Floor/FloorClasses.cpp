// The class description of the floor's neighbour that the floor state
// declares for later work: the level builder.

#include "Game/Run/LevelBuilder.h"
#include "Game/Run/Rooms/RoomData.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::LevelBuilder, "Game", "LevelBuilder", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(BuildFloor)
    VORPEX_METHOD(BuildRoom)
VORPEX_END_CLASS()
