// The rig's scripted pans to one or two world points with the game slowed
// down, the glide back to the player as time speeds up again, and the
// short timer that restores the time scale.

#include "Game/Player/GameCamera.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/MaterialFade.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/PauseController.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::AnimationCurve;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// The fader's ease for the pan's dimming and its undoing.
constexpr int32_t kPanFadeEase = 6;
// Cursor mode for the length of a pan, set in StartPan and replaced by the next constant once
// ReturnToPlayer ends.
constexpr int32_t kPanCursorMode = 4;
constexpr int32_t kReturnedCursorMode = 5;

// Factor for the pan's time scale writes and for its unscaled clock, so a console setting speeds
// up both alike. Without a console it is 1 and changes nothing.
float ConsoleScale()
{
    DevConsole* console = DevConsole::get_Instance();
    return console != nullptr ? console->TimeScale : 1.0f;
}

// Exact test for the "no second point" mark of a pan. The world origin therefore cannot serve as a
// second target.
bool IsZero(Vector3 v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Holding t to 0..1 means a curve that evaluates to 1.2 still gives exactly the end point, never a
// place beyond it.
Vector3 Lerp(Vector3 from, Vector3 to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * t;
}
} // namespace

// Pausing stays blocked from here until the last steps of ReturnToPlayer, which PanSequence
// starts, so the chain has to run to its end.
void GameCamera::StartPan(Vector3 first, Vector3 second)
{
    PauseController::set_AllowPause(false);
    InputController* input = InputController::get_Instance();
    if (input != nullptr && input->get_GamepadActive())
        Obj<CursorController>(cursorController)->SetCursorMode(kPanCursorMode);
    StartCoroutine(PanSequence(first, second));
}

Nuvra::Vorpex::ManagedEnumerator GameCamera::PanSequence(Vector3 first, Vector3 second)
{
    NuvraEngine::Time::set_timeScale(panTimeScale * ConsoleScale());
    // From here UpdatePlacement no longer writes the player's position into followTarget, and the
    // lag offset is zeroed. Otherwise the player would overwrite the legs' movement each frame.
    followPlayer = false;
    const bool twoLegs = !IsZero(second);
    // A lone leg has its own length. With two points both legs take panDuration, and
    // singlePanDuration is not used.
    const float legDuration = twoLegs ? panDuration : singlePanDuration;
    GetUiServices().FadeScreen(panFadeAlpha, panFadeDuration, kPanFadeEase);
    MaterialFade* marker = Obj<MaterialFade>(panMarker).operator->();
    marker->get_gameObject()->SetActive(true);
    marker->fadingOut = false;
    marker->fadeProgress = 0.0f;
    co_yield StartCoroutine(MoveFollowTarget(panCurve, first, legDuration));
    if (twoLegs)
        co_yield StartCoroutine(MoveFollowTarget(panCurve, second, panDuration));
    // Started without being waited for: this sequence ends while the return runs on by itself.
    StartCoroutine(ReturnToPlayer());
}

Nuvra::Vorpex::ManagedEnumerator GameCamera::MoveFollowTarget(AnimationCurve* curve, Vector3 target, float duration)
{
    float elapsed = 0.0f;
    // The start is taken once, so a second leg sets out from where the first one ended.
    const Vector3 start = followTarget;
    co_yield nullptr;
    while (true)
    {
        NuvraEngine::Time::set_timeScale(panTimeScale * ConsoleScale());
        // Unscaled time keeps the leg's length independent of the slowed game. With a duration of
        // 2 and a console scale of 2 it lasts one real second.
        elapsed += NuvraEngine::Time::get_unscaledDeltaTime() * ConsoleScale();
        // A leg of no length ends on its first counting frame.
        const float progress = duration > 0.0f ? elapsed / duration : 2.0f;
        if (curve == nullptr)
            NuvraEngine::RaiseNullObjReference();
        followTarget = Lerp(start, target, curve->Evaluate(progress));
        // Tested after the target is written, so the frame that passes 1 still places the camera
        // at the curve's end.
        if (progress > 1.0f)
            break;
        co_yield nullptr;
    }
}

Nuvra::Vorpex::ManagedEnumerator GameCamera::ReturnToPlayer()
{
    float elapsed = 0.0f;
    const Vector3 start = followTarget;
    GetUiServices().FadeScreen(1.0f, returnDuration, kPanFadeEase);
    Obj<MaterialFade>(panMarker)->fadingOut = true;
    co_yield nullptr;
    while (true)
    {
        elapsed += NuvraEngine::Time::get_unscaledDeltaTime() * ConsoleScale();
        const float progress = returnDuration > 0.0f ? elapsed / returnDuration : 2.0f;
        if (returnCurve == nullptr || returnTimeScaleCurve == nullptr)
            NuvraEngine::RaiseNullObjReference();
        PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
        // The end point is read afresh each frame, so the glide lands on the player even if the
        // player moves meanwhile.
        followTarget = Lerp(start, player->get_BodyTransform()->get_position(), returnCurve->Evaluate(progress));
        // The curve may overshoot 1: the return never speeds the game up.
        const float scale = std::min(returnTimeScaleCurve->Evaluate(progress), 1.0f);
        NuvraEngine::Time::set_timeScale(scale * ConsoleScale() * GetProgressionServices().GetSlowTimeFactor());
        if (progress > 1.0f)
            break;
        co_yield nullptr;
    }
    PauseController::set_AllowPause(true);
    // Handed back only after the loop, since UpdatePlacement would otherwise take over
    // followTarget in the middle of the glide.
    followPlayer = true;
    Obj<CursorController>(cursorController)->SetCursorMode(kReturnedCursorMode);
    InputController* input = InputController::get_Instance();
    if (input != nullptr && input->get_GamepadActive())
        input->CenterCursorForGamepad();
    // The loop above writes a running time scale without looking at the pause state, so a pause in
    // force now needs its zero put back.
    if (PauseController::get_IsPaused())
        NuvraEngine::Time::set_timeScale(0.0f);
}

Nuvra::Vorpex::ManagedEnumerator GameCamera::RestoreTimeAfterDelayRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(0.25f);
    NuvraEngine::Time::set_timeScale(1.0f);
    ShowStateOverlays(false, false);
}

// Hiding passes both guards, so the overlays can be switched off in any state. Force overrides the
// debug overlay condition but not disableStateOverlay.
void GameCamera::ShowStateOverlays(bool show, bool force)
{
    // Shown only with force or while the debug overlay is visible.
    if (show && !force && !DebugOverlay::IsVisible())
        return;
    if (show && disableStateOverlay)
        return;
    Obj<NuvraEngine::GameObject>(stateOverlayA)->SetActive(show);
    Obj<NuvraEngine::GameObject>(stateOverlayB)->SetActive(show);
}
} // namespace Game
