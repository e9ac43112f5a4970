// The sliding curtain: one position parameter in -1..1, below 0 on the
// closing path (first anchor to middle), from 0 on the opening path
// (middle anchor to last). The anchors are read on every placement, so a
// curtain follows anchors that move with the layout.

#include "Game/UI/Manager/SlidingPanel.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Core/GameNames.h"
#include "Game/UI/Manager/UiManager.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// The placement between two anchors: a curve may overshoot, so the
// interpolation is not clamped.
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t)
{
    return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

UiManager* Manager()
{
    UiManager* manager = UiManager::get_Instance();
    return Alive(manager) ? manager : nullptr;
}

// The console's UI speed factor; menus move at their own speed without one.
float UiSpeedFactor()
{
    DevConsole* console = DevConsole::get_Instance();
    return Alive(console) ? console->TimeScale : 1.0f;
}
} // namespace

void SlidingPanel::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    openSpeed = 2.0f;
}

void SlidingPanel::LogDebug(const char* message, bool instant)
{
    if (!debugLog)
        return;
    std::string line = message;
    if (instant)
        line += Names::kSlideInstantSuffix;
    NuvraEngine::Debug::Log(NewString(line.c_str()));
}

float SlidingPanel::Shape(float t)
{
    if (useCurve && moveCurve != nullptr)
        return moveCurve->Evaluate(t);
    return GameUtil::Ease(easeKind, t);
}

void SlidingPanel::ApplyPosition()
{
    // A curtain without its object or anchors has nothing to place: one
    // error names it, and the position still moves so waiters finish.
    if (!Alive(movedObject) || !Alive(anchorFrom) || !Alive(anchorRest) || !Alive(anchorOpen))
    {
        if (!reportedMissing)
            NuvraEngine::Debug::LogError(
                NewString("Sliding panel: the moved object or an anchor is missing; nothing is placed"), this);
        reportedMissing = true;
        return;
    }
    const float p = position;
    const Vector3 placed = p < 0.0f
                               ? LerpUnclamped(anchorFrom->get_position(), anchorRest->get_position(), Shape(p + 1.0f))
                               : LerpUnclamped(anchorRest->get_position(), anchorOpen->get_position(), Shape(p));
    movedObject->get_transform()->set_position(placed);
}

void SlidingPanel::SetTarget(float value)
{
    target = value;
    if (debugLog && value == position)
        NuvraEngine::Debug::Log(NewString(Names::kSlideAlreadyThereMessage));
    const float distance = target - position;
    // Closing from the open side (or opening from the closing side) starts
    // the other path one unit back, so position keeps growing.
    if (position != value && (distance < 0.0f || distance > 1.0f))
        position = target - 1.0f;
}

void SlidingPanel::StartOpen(float fadeRate)
{
    SetTarget(1.0f);
    if (position == 1.0f)
        return;
    position = kOpenStart;
    ApplyPosition();
    if (UiManager* manager = Manager())
    {
        manager->FadeScreen(true, true);
        manager->FadeScreenTimed(false, fadeRate);
    }
}

void SlidingPanel::Show(bool instant)
{
    LogDebug(Names::kSlideShowMessage, instant);
    if (instant)
    {
        SetPositionAndTarget(1.0f);
        return;
    }
    StartOpen(kOpenFadeRate);
}

void SlidingPanel::ShowLongFade()
{
    StartOpen(kLongOpenFadeRate);
}

void SlidingPanel::Hide(bool instant)
{
    LogDebug(Names::kSlideHideMessage, instant);
    if (instant)
    {
        SetPositionAndTarget(0.0f);
        return;
    }
    SetTarget(0.0f);
}

NuvraEngine::Coroutine* SlidingPanel::HideAndRunClosing()
{
    Hide(false);
    return StartCoroutine(WaitUntilArrived());
}

void SlidingPanel::SetPosition(float value)
{
    position = value;
    ApplyPosition();
}

void SlidingPanel::SetPositionAndTarget(float value)
{
    position = value;
    target = value;
    ApplyPosition();
}

void SlidingPanel::SnapOpen()
{
    if (Alive(movedObject))
        movedObject->SetActive(true);
    SetPositionAndTarget(1.0f);
}

void SlidingPanel::Update()
{
    if (position != target)
    {
        const float speed = position > 0.0f ? openSpeed : closeSpeed;
        const float step = NuvraEngine::Time::get_unscaledDeltaTime() * speed * UiSpeedFactor();
        position = step > target - position ? target : position + step;
        ApplyPosition();
    }
    DevConsole* console = DevConsole::get_Instance();
    if (!Alive(console) || !console->CheatsEnabled)
        return;
    if (NuvraEngine::Input::GetKeyDownInt(kCloseKey))
        Hide(false);
    if (NuvraEngine::Input::GetKeyDownInt(kOpenKey))
    {
        if (UiManager* manager = Manager())
            manager->FadeScreenTimed(false, kDebugFadeRate);
        Show(false);
    }
}

Nuvra::Vorpex::ManagedEnumerator SlidingPanel::WaitUntilArrived()
{
    while (Alive(this) && position != target)
        co_yield nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SlidingPanel, "Game", "SlidingPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(debugLog, kFieldPublic)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(closeSpeed, kFieldPublic)
    VORPEX_FIELD(openSpeed, kFieldPublic)
    VORPEX_FIELD(movedObject, kFieldPublic)
    VORPEX_FIELD(anchorFrom, kFieldPublic)
    VORPEX_FIELD(anchorRest, kFieldPublic)
    VORPEX_FIELD(anchorOpen, kFieldPublic)
    VORPEX_FIELD(useCurve, kFieldPublic)
    VORPEX_FIELD(easeKind, kFieldPublic)
    VORPEX_FIELD(moveCurve, kFieldPublic)
    VORPEX_FIELD(reportedMissing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Show)
    VORPEX_METHOD(ShowLongFade)
    VORPEX_METHOD(Hide)
    VORPEX_METHOD(HideAndRunClosing)
    VORPEX_METHOD(SetTarget)
    VORPEX_METHOD(SetPosition)
    VORPEX_METHOD(SetPositionAndTarget)
    VORPEX_METHOD(SnapOpen)
    VORPEX_METHOD(IsMoving)
    VORPEX_METHOD(IsClosed)
    VORPEX_METHOD(Shape)
    VORPEX_METHOD(ApplyPosition)
VORPEX_END_CLASS()
