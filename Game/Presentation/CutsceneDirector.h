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

// What a cut-scene number selects in the game proper: the chapter (1-4)
// and slot of its sound (chapter 0: the intro sound, -1: none), whether
// subtitles run, and its seen record (chapter and member, 0 the opening).
struct CutsceneNumberRecord
{
    int32_t soundChapter = -1;
    int32_t soundSlot = -1;
    bool subtitles = false;
    int32_t seenChapter = 0;
    int32_t seenMember = -1;
};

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
    static void set_IsPlaying(bool playing);
    // Raises the finished event once (the list as it was when raised).
    static void RaiseFinished();
    // The callbacks in the finished event, the do-nothing seed included.
    static int32_t CountFinishedListeners();

    static CutsceneNumberRecord DescribeNumber(int32_t number);
    // The save key and statistic names of the seen records.
    static const char* const kSeenPrefixes[4];
    static const char* const kSeenSuffixes[6];
    static const char* const kOpeningsStatistic;
    static const char* const kTotalStatistic;
    static const char* const kMemberStatisticText;
    static const char* const kSkipAction;

    void ManagedConstructor() override;
    void Awake();
    void Start();
    void OnDestroy();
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
    void OnPauseStateChanged(bool paused) { SetExtraObjectActive(paused); }
    static void DoNothing() {}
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
    FlowEvent* finished;
    bool isPlaying;
    // The end routine runs for the current cut-scene.
    bool ending;

    // Stops the running cover fade and starts this one.
    void StartFade(bool toOpaque, float rate);

private:
    void BeginPlayback(bool skippable, int32_t number);
    void SilenceGame();
    void RecordSeen();
    void MarkSeen(const char* prefix, const char* suffix, bool isOpening);
    static void PlayInterfaceSound(int32_t which);
    void SetSkipAllowed(bool allowed);
    void StartClip(int32_t number);
    void PlayCutsceneSound(int32_t number);
    // One plain line about the current cut-scene.
    void LogLine(const char* what);
    static CutsceneDirector* instance;
};
} // namespace Game
