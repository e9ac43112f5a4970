/*
 * Holds three independent behaviours that switch scene objects on or off. TimedActivator's two
 * methods share ShownAt: Trigger stamps it and Update measures from it. The other two act on the
 * object they sit on, one on request and one at Start, according to the flow controller's mode.
 */
#include "Game/Orchestration/Scene/SimpleToggles.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

void TimedActivator::Trigger()
{
    ShownAt = NuvraEngine::Time::get_time();
    Obj<NuvraEngine::GameObject>(Target)->SetActive(true);
}

void TimedActivator::Update()
{
    // The comparison is strict: triggered at 10.0 with a Duration of 2.0, the target is still on
    // at 12.0 and goes off in the next later frame. Another Trigger moves ShownAt forward and so
    // prolongs the display.
    if (NuvraEngine::Time::get_time() - ShownAt > Duration)
        Obj<NuvraEngine::GameObject>(Target)->SetActive(false);
}

void SelfDeactivator::Deactivate()
{
    get_gameObject()->SetActive(false);
}

void NormalModeHider::Start()
{
    // The mode is read once here, so a later change of mode leaves the object as it is.
    if (Obj<GameFlowController>(GameFlowController::get_Instance())->get_GameMode() == 0)
        get_gameObject()->SetActive(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TimedActivator, "Game", "TimedActivator", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Target, kFieldPublic)
    VORPEX_FIELD(Duration, kFieldPublic)
    VORPEX_FIELD(ShownAt, kFieldPublic)
    VORPEX_METHOD(Trigger)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SelfDeactivator, "Game", "SelfDeactivator", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Deactivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::NormalModeHider, "Game", "NormalModeHider", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
