/*
 * Registers a component whose messages are empty; RoomCompletionHelper searches for it to learn
 * where its prefab goes.
 */
#include "Game/Progression/Run/MarkerBehaviour.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::MarkerBehaviour, "Game", "MarkerBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
