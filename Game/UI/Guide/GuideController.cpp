#include "Game/UI/Guide/GuideController.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::GuideController, "Game", "GuideController", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(ShowStep)
VORPEX_END_CLASS()
