#pragma once
// CutsceneDirector: plays one cut-scene at a time. It covers the screen,
// loads the clip through its CutsceneVideoPlayer, fades the cover away,
// starts clip and sound together, lets the player pause and skip, and at
// the end fades the cover in, restores what it changed and tells its
// finished listeners. The intro scene's director works alone (standalone
// mode: none of the game's managers are touched).
//
//   CutsceneDirector::add_Finished(handler);
//   CutsceneDirector::PlayCutscene(true, 1);
//
// Without a live director a request logs an error and raises the finished
// event at once, so nobody waits for a cut-scene that cannot play.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class Delegate;
class String;
namespace Collections::Generic
{
template <class T>
class List;
}
} // namespace System

namespace NuvraEngine
{
class Coroutine;
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class ToolkitWidget;
}

namespace Game
{
class FlowEvent;
class SoundEvent;
class CutsceneVideoPlayer;

class CutsceneDirector : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CutsceneDirector, NuvraEngine::ScriptBehaviour)
public:
    // The director answers the presentation services' cut-scene request
    // (RegisterGameClasses).
    static void InstallServices();
    static CutsceneDirector* get_Instance() { return instance; }

    // A non-zero mode makes the cut-scene skippable.
    static void PlayCutscene(bool skippable, int32_t number);
    static void add_Finished(FlowEvent* handler);
    static void remove_Finished(FlowEvent* handler);
    static void AddFinishedListener(FlowEvent* handler) { add_Finished(handler); }
    static void RemoveFinishedListener(FlowEvent* handler) { remove_Finished(handler); }
    // A cut-scene is in progress on the live director.
    static bool get_IsPlaying();
    // Raises the finished event once (the list as it was when raised).
    static void RaiseFinished();

    void Awake();
    void Update();
    void OnApplicationFocus(bool hasFocus);

    // Starts the playback routine on this director.
    void Play(bool skippable, int32_t number);
    bool get_WasSkipped() const { return wasSkipped; }
    void Skip();
    void OpenSkipPrompt();
    void CloseSkipPrompt();
    void SetOverlayOpaque(bool opaque);
    void CoverScreen() { SetOverlayOpaque(true); }
    void SetExtraObjectActive(bool active);
    void SetPaused(bool paused);
    // The clip ended (or was skipped): ends the cut-scene.
    void Finish();
    float GetCoverAlpha();

    Nuvra::Vorpex::ManagedEnumerator PlaybackRoutine(bool skippable, int32_t number);
    Nuvra::Vorpex::ManagedEnumerator EndRoutine();
    Nuvra::Vorpex::ManagedEnumerator FadeRoutine(bool toOpaque, float rate);

    // --- Serialized data, in stored order ---------------------------------------------
    System::Collections::Generic::List<System::String*>* clipNames;
    CutsceneVideoPlayer* videoPlayer;
    bool standaloneMode;
    SoundEvent* ownSound;
    bool runObjectWasActive;
    bool wasSkipped;
    NuvraEngine::GameObject* extraObject;
    NuvraEngine::Component* skipButton;
    NuvraEngine::Component* skipPrompt;
    Kite::ToolkitWidget* screenCover;
    float coverFadeRate;
    bool skipAllowed;
    int32_t currentNumber;
    bool debugTrace;
    float debugTraceInterval;
    float debugTraceTimer;
    bool panelOpenedForCutscene;
    NuvraEngine::Coroutine* fadeRoutine;
    bool isPlaying;

private:
    void StartFade(bool toOpaque, float rate);
    void SetSkipAllowed(bool allowed);
    void StartClip(int32_t number);
    void PlayCutsceneSound(int32_t number);
    static CutsceneDirector* instance;
};
} // namespace Game
