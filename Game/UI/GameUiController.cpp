#include "Game/UI/GameUiController.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::GameUiController, "Game", "GameUiController", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(unlockedSlotCount, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(get_UnlockedSlotCount)
    VORPEX_METHOD_EX("UpdateSlotVisibility", &Self::UpdateSlotVisibility, kMethodPublic)
VORPEX_END_CLASS()
