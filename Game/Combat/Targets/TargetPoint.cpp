#include "Game/Combat/TargetPoint.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::TargetPoint, "Game", "TargetPoint", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
