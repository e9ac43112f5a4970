#pragma once
// PauseController: the one place the running game is paused and resumed.
// Its state is class-wide: whether the game is paused, whether a pause may
// be asked for at all, and whether time had already stopped when the pause
// began. The scene component only receives the engine's messages (focus,
// enable) and the pause button's entry point; everything else is reached
// through the class.
//
//   PauseController::set_AllowPause(false);   // a sequence a pause would break
//   ...
//   PauseController::set_AllowPause(true);
//   if (PauseController::get_IsPaused()) ...
//
// A pause opens the pause panel, hides the HUD, locks the player, plays the
// pause sound, hides the target indicators, fades the menu backdrop in and
// pauses the tracked sounds; time stops at the end of the frame (after the
// pause panel has been laid out). A resume undoes each step and gives time
// back the console's normal time scale, unless something else had stopped
// time before the pause.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class FocusEvent;

class PauseController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PauseController, NuvraEngine::ScriptBehaviour)
public:
    // A time scale at or below this counts as stopped.
    static constexpr float kStoppedTimeScale = 0.0001f;

    static bool get_IsPaused() { return IsPaused; }
    // Stores the flag only (the level start and the results screen clear it).
    static void set_Paused(bool paused) { IsPaused = paused; }
    static bool get_AllowPause() { return AllowPause; }
    static void set_AllowPause(bool allow);
    static bool get_TimeAlreadyStopped() { return TimeAlreadyStopped; }
    // The start values of the three flags (the fixture's reset between
    // cases; the process itself keeps them across scene loads).
    static void ResetClassState();

    void OnEnable();
    void OnDisable();
    // Escape or the input kit's pause action in play act as the pause button.
    void Update();
    void OnFlowPauseEvent(bool value) { IsPaused = value; }
    void OnApplicationFocus(bool hasFocus);
    void OnPauseButton() { RequestTogglePause(); }
    // The button's road: the permission, the transition guard, the player's
    // busy states, the UI manager and the run map, then TogglePause.
    void RequestTogglePause();
    // Pauses when running, resumes when paused; also the UI manager's
    // deferred request once it is idle.
    void TogglePause();

    // Both wait for the end of the frame, then act; started on the flow
    // controller, so they outlive the panels of the pause.
    static Nuvra::Vorpex::ManagedEnumerator ApplyTimeScaleAtEndOfFrame(bool stop);
    static Nuvra::Vorpex::ManagedEnumerator CreatePausePanelAtEndOfFrame();

    static inline bool TimeAlreadyStopped = false;
    static inline bool AllowPause = true;
    static inline bool IsPaused = false;

private:
    static bool PauseKeyDown();
    void Pause();
    void Resume();
    // The handler subscribed to the flow's pause event, made once per
    // component so that unsubscribing finds the same members.
    FocusEvent* flowPauseHandler;
};
} // namespace Game
