/*
 * Registers two public integer fields with the scripting runtime; there is no logic here.
 */
#include "Game/Combat/StartRoomExtra.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::StartRoomExtra, "Game", "StartRoomExtra", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(value, kFieldPublic)
    VORPEX_FIELD(count, kFieldPublic)
VORPEX_END_CLASS()
