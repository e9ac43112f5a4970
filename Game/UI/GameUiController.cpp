#include "Game/UI/GameUiController.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

void Game::GameUiController::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    trackedObjects = Nuvra::Vorpex::New<ObjectList>();
}

VORPEX_BEGIN_CLASS(Game::GameUiController, "Game", "GameUiController", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(unlockedSlotCount, kFieldPublic)
    VORPEX_FIELD(killCounter, kFieldPublic)
    VORPEX_FIELD(trackedObjects, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(get_UnlockedSlotCount)
    VORPEX_METHOD_EX("UpdateSlotVisibility", &Self::UpdateSlotVisibility, kMethodPublic)
VORPEX_END_CLASS()
