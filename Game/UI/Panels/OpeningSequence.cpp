/*
 * Runs a timed opening on the hub level and then hands control to the in-run flow. Start decides
 * through ShouldPlay whether this instance runs at all; if it does, it records the start time and
 * launches OpeningRoutine, which brings up the screen and the sliding panel. Update then steps
 * through sound, fade and end, using soundPlayed and fadeStarted as its progress. The static
 * played flag is shared by all instances, while the timing belongs to the one object.
 * OverlayComponentDisabler, also here, is independent of that sequence.
 */
#include "Game/UI/Panels/OpeningSequence.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Flow/InRunState.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// Turns an object that fails the engine's Obj test into a plain null, so callers need just one
// ordinary pointer check.
template <class T> T* Live(T* object) { return Obj<T>(object) ? object : nullptr; }
} // namespace

void OpeningSequence::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    fadeRate = 0.33f;
    overlayColour = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    soundDelay = 1.0f;
    fadeDelay = 4.0f;
    endDelay = 4.5f;
}

bool OpeningSequence::ShouldPlay()
{
    if (SaveStore::get_RunSnapshot() != nullptr)
    {
        played = true;
        return false;
    }
    if (played)
        return false;
    // A console that isn't there cannot veto the opening; the level test still has to pass, so any
    // level other than 0 gives false.
    DevConsole* console = Live(DevConsole::get_Instance());
    return (console == nullptr || !console->AnyHideFlagSet()) && GameFlowController::get_CurrentLevel() == 0;
}

bool OpeningSequence::IsCutsceneReady()
{
    GameFlowController* flow = Live(GameFlowController::get_Instance());
    return flow == nullptr || flow->get_GameMode() == 0 || !CutsceneDirector::get_IsPlaying();
}

void OpeningSequence::Start()
{
    if (!ShouldPlay())
    {
        get_gameObject()->SetActive(false);
        return;
    }
    // Switched off for the length of the opening; the last stage of Update switches it back on.
    if (Obj<NuvraEngine::Behaviour>(controlledBehaviour))
        controlledBehaviour->set_enabled(false);
    if (EntityRegistry* registry = Live(EntityRegistry::get_Instance()))
        if (GameCamera* camera = Live(registry->get_GameCamera()))
            camera->ResetWithLevelPreset();
    // Set before anything is shown, so another instance that starts later gets false from
    // ShouldPlay and deactivates itself.
    played = true;
    startTime = NuvraEngine::Time::get_time();
    // The stages in Update compare game time with startTime, and game time does not advance at
    // scale 0, so a scale left over from before must not carry into the opening.
    NuvraEngine::Time::set_timeScale(1.0f);
    StartCoroutine(OpeningRoutine());
}

Nuvra::Vorpex::ManagedEnumerator OpeningSequence::OpeningRoutine()
{
    // Three frames pass before the UI manager is looked up; if there is none by then, the routine
    // ends without a fade or a panel.
    co_yield nullptr;
    co_yield nullptr;
    co_yield nullptr;
    UiManager* ui = Live(UiManager::get_Instance());
    if (ui == nullptr)
        co_return;
    ui->FadeScreen(false, true);
    if (Obj<SlidingPanel>(ui->slidingPanel))
    {
        ui->slidingPanel->Hide(true);
        ui->slidingPanel->Show(false);
    }
}

// Handles at most one stage per call, in fixed order, since each stage returns after setting its
// flag. With the constructor's values and a start at 10 s, the sound comes after 11 s, the fade
// after 14 s and the end after 14.5 s. The end does not wait for the fade to finish.
void OpeningSequence::Update()
{
    const float now = NuvraEngine::Time::get_time();
    if (!soundPlayed)
    {
        if (now <= startTime + soundDelay)
            return;
        if (Obj<NuvraEngine::Animator>(animator))
            animator->PlayByName(NewString(kAnimatorState));
        GameAudioManager::PlaySound(NewString(kOpeningSound));
        soundPlayed = true;
        return;
    }
    if (!fadeStarted)
    {
        if (now <= startTime + fadeDelay)
            return;
        if (UiManager* ui = Live(UiManager::get_Instance()))
        {
            ui->SetScreenFadeColor(overlayColour.r, overlayColour.g, overlayColour.b, overlayColour.a);
            // At the fade rate: about 3 s.
            ui->FadeScreenTimed(true, fadeRate);
        }
        // Set even when no UI manager was found, so the end stage is still reached.
        fadeStarted = true;
        return;
    }
    if (now <= startTime + endDelay)
        return;
    if (Obj<NuvraEngine::Behaviour>(controlledBehaviour))
        controlledBehaviour->set_enabled(true);
    // Stops further Update calls on this object; the current call still runs on and starts the
    // level.
    get_gameObject()->SetActive(false);
    GameFlowController* flow = Live(GameFlowController::get_Instance());
    GameState* state = flow != nullptr ? flow->get_CurrentState() : nullptr;
    // The class check guards the static_cast: a state of another class, or no state, just skips
    // the level start.
    if (state != nullptr && state->GetScriptingClass()->IsSubclassOf(InRunState::VorpexClass()))
        static_cast<InRunState*>(state)->StartLevelStart();
}

void OverlayComponentDisabler::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    behaviours = Nuvra::Vorpex::NewArray<NuvraEngine::Behaviour*>(kBehaviourCount);
}

void OverlayComponentDisabler::Apply()
{
    // Nothing is switched back on here when the overlay is hidden; empty or destroyed entries in
    // the array are skipped below.
    if (!DebugOverlay::IsVisible() || behaviours == nullptr)
        return;
    for (int32_t at = 0; at < behaviours->GetLength(); ++at)
        if (NuvraEngine::Behaviour* behaviour = (*behaviours)[at]; Obj<NuvraEngine::Behaviour>(behaviour))
            behaviour->set_enabled(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OpeningSequence, "Game", "OpeningSequence", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(controlledBehaviour, kFieldPublic)
    VORPEX_FIELD(animator, kFieldPublic)
    VORPEX_FIELD(fadeRate, kFieldPublic)
    VORPEX_FIELD(overlayColour, kFieldPublic)
    VORPEX_FIELD(soundDelay, kFieldPublic)
    VORPEX_FIELD(fadeDelay, kFieldPublic)
    VORPEX_FIELD(endDelay, kFieldPublic)
    VORPEX_FIELD(played, kFieldPublic | kFieldStatic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SkipButtonState, "Game", "SkipButtonState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(pressed, kFieldPublic | kFieldStatic)
    VORPEX_METHOD(Press)
    VORPEX_METHOD(Release)
    VORPEX_METHOD(Cancel)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::OverlayComponentDisabler, "Game", "OverlayComponentDisabler", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(behaviours, kFieldPublic)
    VORPEX_METHOD(Apply)
VORPEX_END_CLASS()
