/*
 * Keeps one live component behind a static pointer: Awake claims it, OnDestroy releases it, and
 * get_Instance makes a persistent object when the pointer is not usable.
 */
#include "Game/Run/CardMap/RunCardState.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void RunCardState::Awake()
{
    // A pointer that is set but that op_Implicit reports as false is replaced too, so a stale
    // instance does not block a new one.
    if (Instance == nullptr || !NuvraEngine::Object::op_Implicit(Instance))
        Instance = this;
}

void RunCardState::OnDestroy()
{
    // A duplicate that goes away must not unregister the live instance.
    if (Instance == this)
        Instance = nullptr;
}

RunCardState* RunCardState::get_Instance()
{
    // Tested before the creation below, so a call during shutdown makes no new object; callers
    // must expect null.
    if (GameFlowController::IsQuitting)
        return nullptr;
    if (Instance == nullptr || !NuvraEngine::Object::op_Implicit(Instance))
    {
        NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Run Card State"));
        NuvraEngine::Object::DontDestroyOnLoad(object);
        Instance = object->AddComponent<RunCardState>();
    }
    return Instance;
}

void RunCardState::Reset(int32_t index, int32_t value)
{
    if (index == 0)
        firstValue = value;
    else if (index == 1)
        secondValue = value;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RunCardState, "Game", "RunCardState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(firstValue, kFieldPublic)
    VORPEX_FIELD(secondValue, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Reset)
VORPEX_END_CLASS()
