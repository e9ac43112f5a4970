/*
 * Runs a cut-scene from request to finished event. A request passes through the presentation
 * services to the live director, whose Play starts PlaybackRoutine: cover up, clip loaded, game
 * silenced, then cover fade, clip and sound together. Finish, reached directly or through Skip,
 * records the viewing and starts EndRoutine, which covers the screen again, stops the clip,
 * restores the game and raises the event. The flags isPlaying, ending and wasSkipped tie these
 * steps together: each cut-scene gets one end, and a skip during loading keeps the clip from
 * starting. Listeners added while no director is live wait in a static list.
 */
#include "Game/Presentation/CutsceneDirector.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Manager/UiServices.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Presentation/Cutscenes/CutsceneVideoPlayer.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Screens/CaptionPlayer.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/MetadataFlags.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Platform/Vorpex/ManagedList.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;

CutsceneDirector* CutsceneDirector::instance = nullptr;

namespace
{
// Static storage, where the collector sees the subscribers: the shared
// do-nothing seed, and the listeners added while no director is live
// (the next director to wake takes them over).
FlowEvent* s_DoNothing = nullptr;
FlowEvent* s_Pending = nullptr;

constexpr float kEndFadeRate = 4.0f;
constexpr int32_t kEscapeKey = 27;
constexpr int32_t kSystemSleepTimeout = -2;

// OnDestroy does not clear the instance pointer, so code here asks through this check and gets
// null once the director's object is gone.
CutsceneDirector* LiveDirector()
{
    CutsceneDirector* director = CutsceneDirector::get_Instance();
    return NuvraEngine::Obj<CutsceneDirector>(director) ? director : nullptr;
}

GameAudioManager* LiveAudio()
{
    GameAudioManager* manager = GameAudioManager::get_Instance();
    return NuvraEngine::Obj<GameAudioManager>(manager) ? manager : nullptr;
}

// Does nothing when the registry, the camera or its cursor controller is absent, so callers need
// no checks of their own. The callers skip it in standalone mode.
void SetCursorMode(int32_t mode)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Obj<EntityRegistry>(registry))
        return;
    GameCamera* rig = registry->get_GameCamera();
    if (NuvraEngine::Obj<GameCamera>(rig) && NuvraEngine::Obj<CursorController>(rig->cursorController))
        rig->cursorController->SetCursorMode(mode);
}

// Null for an unassigned or destroyed component, which lets the prompt and button be left out of a
// scene.
NuvraEngine::GameObject* ObjectOf(NuvraEngine::Component* component)
{
    return NuvraEngine::Obj<NuvraEngine::Component>(component) ? component->get_gameObject() : nullptr;
}

// Passed to PlayInterfaceSound as a plain int32_t. That method tests for the first two values and
// treats any other as the confirm sound, so a new value needs its own case there.
enum PromptSound : int32_t
{
    kPromptOpenSound,
    kPromptCloseSound,
    kSkipConfirmSound,
};

// Built on first use and then shared, so that Awake can remove exactly this seed from another
// director's list. The method is looked up by name, which is why DoNothing has to stay in the
// class registration at the end.
FlowEvent* DoNothingCallback()
{
    if (s_DoNothing == nullptr)
        s_DoNothing = static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
            FlowEvent::VorpexClass(), nullptr, CutsceneDirector::VorpexClass()->FindMethod("DoNothing", 0, 0)));
    return s_DoNothing;
}

// Null when there is no registry or no live scratch object, and also when the object is of another
// type than GameObject.
NuvraEngine::GameObject* RunScratchObject()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Obj<EntityRegistry>(registry))
        return nullptr;
    NuvraEngine::Object* scratch = registry->get_RunScratchObject();
    return NuvraEngine::Obj<NuvraEngine::Object>(scratch) ? dynamic_cast<NuvraEngine::GameObject*>(scratch) : nullptr;
}

// The run's ending: it has no sound of its own.
constexpr int32_t kEndingCutscene = 1;

void LogError(const char* text, int32_t number)
{
    NuvraEngine::Debug::LogError(NewString((std::string(text) + std::to_string(number)).c_str()));
}

// The caption panel's player: made when subtitles start, only looked up
// when they stop (a stop never opens the panel).
CaptionPlayer* LiveCaptions(bool create)
{
    System::String* name = NewString(CaptionPlayer::kPanelName);
    NuvraEngine::GameObject* panel =
        create ? GetUiServices().GetOrCreatePanelObject(name) : GetUiServices().FindPanelObject(name);
    CaptionPlayer* captions =
        NuvraEngine::Obj<NuvraEngine::GameObject>(panel) ? panel->GetComponentInChildren<CaptionPlayer>(true) : nullptr;
    return NuvraEngine::Obj<CaptionPlayer>(captions) ? captions : nullptr;
}

// The presentation services' cut-scene request reaches the live director.
class DirectorServices final : public PresentationServices
{
public:
    // The services that were installed before these. Tweens go straight to them, and subtitle
    // requests do when no live caption player is found. While there are none, m_Neutral takes the
    // calls, so Others() can be used without a null check.
    PresentationServices* m_Others = nullptr;
    PresentationServices m_Neutral;
    PresentationServices& Others() { return m_Others != nullptr ? *m_Others : m_Neutral; }

    void TweenMoveTo(NuvraEngine::GameObject* target, TweenArgs* args) override { Others().TweenMoveTo(target, args); }
    void TweenStopAll(NuvraEngine::GameObject* target) override { Others().TweenStopAll(target); }
    // A cut-scene's subtitles are the caption track of its number on the
    // caption panel.
    void PlayCutsceneSubtitles(int32_t number) override
    {
        if (CaptionPlayer* captions = LiveCaptions(true))
            captions->PlayTrack(number);
        else
            Others().PlayCutsceneSubtitles(number);
    }
    void StopCutsceneSubtitles() override
    {
        if (CaptionPlayer* captions = LiveCaptions(false))
            captions->Stop();
        else
            Others().StopCutsceneSubtitles();
    }
    void PlayCutscene(bool skippable, int32_t number) override
    {
        if (CutsceneDirector* director = LiveDirector())
        {
            director->Play(skippable, number);
            return;
        }
        LogError("Cut-scene director: none is live to play cut-scene ", number);
        CutsceneDirector::RaiseFinished();
    }
};
DirectorServices s_DirectorServices;
} // namespace

// A second call gets these same services back as the previous ones. Storing them in m_Others would
// make Others() return this object and each forwarded call recurse without end, hence the
// comparison.
void CutsceneDirector::InstallServices()
{
    PresentationServices* previous = SetPresentationServices(&s_DirectorServices);
    if (previous != &s_DirectorServices)
        s_DirectorServices.m_Others = previous;
}

// Goes by way of the installed services, so a request reaches the director only once
// InstallServices has put DirectorServices in place.
void CutsceneDirector::PlayCutscene(bool skippable, int32_t number)
{
    GetPresentationServices().PlayCutscene(skippable, number);
}

// Indexed by seenChapter - 1. These texts form both save keys and statistic names, so changing one
// cuts the link to records already stored under it.
const char* const CutsceneDirector::kSeenPrefixes[4] = {"CutsceneChapter1", "CutsceneChapter2", "CutsceneChapter3",
                                                         "CutsceneChapter4"};
// Indexed by seenMember, 0 to 5. Prefix and suffix are joined without a separator: chapter 2,
// member 3 gives CutsceneChapter2Scene3.
const char* const CutsceneDirector::kSeenSuffixes[6] = {"Opening", "Scene1", "Scene2", "Scene3", "Scene4", "Scene5"};
const char* const CutsceneDirector::kOpeningsStatistic = "cutsceneOpeningsSeen";
const char* const CutsceneDirector::kTotalStatistic = "cutscenesSeen";
const char* const CutsceneDirector::kMemberStatisticText = "seen";
const char* const CutsceneDirector::kSkipAction = "Cancel";

// Derives everything from the number alone. Number 13 lies in the block 11-16, so it gives chapter
// 2, sound slot 2 and seen member 2. Numbers in no block, such as 1, 9 and 10, keep the defaults
// and so have neither sound nor seen record, though 9 and 10 still show subtitles. Number 0 gets
// sound chapter 0 with the slot left at -1.
CutsceneNumberRecord CutsceneDirector::DescribeNumber(int32_t number)
{
    CutsceneNumberRecord record;
    // Every number from 2 up (negative ones count as large) shows subtitles.
    record.subtitles = static_cast<uint32_t>(number) >= 2u;
    if (number == 0)
    {
        record.soundChapter = 0;
        return record;
    }
    // First number of each chapter's block: chapter 1 starts at 2 with
    // 3 left out (its slot 1 is never used), the others have six numbers.
    struct Block
    {
        int32_t first, last, chapter;
    };
    constexpr Block blocks[] = {{2, 8, 1}, {11, 16, 2}, {17, 22, 3}, {23, 28, 4}};
    for (const Block& block : blocks)
    {
        if (number < block.first || number > block.last || number == 3)
            continue;
        record.soundChapter = block.chapter;
        // The slot counts from the block's start, with the left-out 3 still taking up slot 1. In
        // chapter 1 slot and member therefore differ: number 4 has sound slot 2 but seen member 1,
        // and number 8 has slot 6 but member 5.
        record.soundSlot = number - block.first;
        record.seenChapter = block.chapter;
        // Chapter 1's members 1-5 are numbers 4-8.
        record.seenMember = block.chapter == 1 ? (number == 2 ? 0 : number - 3) : number - block.first;
    }
    return record;
}

void CutsceneDirector::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    finished = DoNothingCallback();
}

// Combine keeps duplicates: a handler added twice is called twice and has to be removed twice.
void CutsceneDirector::add_Finished(FlowEvent* handler)
{
    if (CutsceneDirector* director = LiveDirector())
        director->finished = static_cast<FlowEvent*>(System::Delegate::Combine(director->finished, handler));
    else
        s_Pending = static_cast<FlowEvent*>(System::Delegate::Combine(s_Pending, handler));
}

// Takes at most one matching entry out of each list. A handler that is in neither leaves both as
// they were.
void CutsceneDirector::remove_Finished(FlowEvent* handler)
{
    if (CutsceneDirector* director = LiveDirector())
        director->finished = static_cast<FlowEvent*>(System::Delegate::Remove(director->finished, handler));
    s_Pending = static_cast<FlowEvent*>(System::Delegate::Remove(s_Pending, handler));
}

// With no live director the pending listeners are raised but stay in their list. Unless they
// remove themselves, the next director takes them over and they hear its cut-scenes too.
void CutsceneDirector::RaiseFinished()
{
    // A handler may unsubscribe itself while it runs: delegates do not
    // change in place, so the list raised is the one taken here.
    CutsceneDirector* director = LiveDirector();
    FlowEvent* subscribers = director != nullptr ? director->finished : s_Pending;
    Raise(subscribers);
}

// A live director without listeners gives 1, for the seed. With no director and nothing pending
// the answer is 0.
int32_t CutsceneDirector::CountFinishedListeners()
{
    CutsceneDirector* director = LiveDirector();
    FlowEvent* subscribers = director != nullptr ? director->finished : s_Pending;
    return subscribers != nullptr ? subscribers->GetInvocationList()->GetLength() : 0;
}

bool CutsceneDirector::get_IsPlaying()
{
    CutsceneDirector* director = LiveDirector();
    return director != nullptr && director->isPlaying;
}

// Changes the flag only, starting or ending nothing. Without a live director the value is dropped
// and get_IsPlaying keeps answering false.
void CutsceneDirector::set_IsPlaying(bool playing)
{
    if (CutsceneDirector* director = LiveDirector())
        director->isPlaying = playing;
}

void CutsceneDirector::Awake()
{
    // The newer director wins: the one it replaces goes with its object.
    // Its listeners carry over, as do those added while none was live.
    if (finished == nullptr)
        finished = DoNothingCallback();
    // Runs before instance is assigned below, as the lookup must still find the director being
    // replaced.
    if (CutsceneDirector* previous = LiveDirector(); previous != nullptr && previous != this)
    {
        // The old list carries the shared seed too. It is taken out here and put back once in the
        // next line, so the merged list does not gain a seed with each replacement.
        finished = static_cast<FlowEvent*>(System::Delegate::Remove(previous->finished, DoNothingCallback()));
        finished = static_cast<FlowEvent*>(System::Delegate::Combine(DoNothingCallback(), finished));
        NuvraEngine::Object::Destroy(previous->get_gameObject());
    }
    // Combine accepts null on either side, so an empty pending list needs no test. Clearing it
    // afterwards keeps a later director from adding the same listeners again.
    finished = static_cast<FlowEvent*>(System::Delegate::Combine(finished, s_Pending));
    s_Pending = nullptr;
    instance = this;
    // Below a root the director lives as long as that root does.
    if (!standaloneMode && get_transform()->get_parent() == nullptr)
        NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void CutsceneDirector::Start()
{
    // The standalone director waits to be asked (the intro loader asks).
    if (standaloneMode)
        return;
    // The extra object is shown while the game is paused.
    if (GameFlowController* flow = GameFlowController::get_Instance(); NuvraEngine::Obj<GameFlowController>(flow))
        flow->add_PauseStateChanged(static_cast<FocusEvent*>(Nuvra::Vorpex::NewDelegate(
            FocusEvent::VorpexClass(), this, VorpexClass()->FindMethod("OnPauseStateChanged", 1, 0))));
    // The game's director rests inactive after this. Its object has to be active again before Play
    // is called, or Play refuses the request and only raises the event.
    get_gameObject()->SetActive(false);
}

// The delegate made here is a new object, yet it matches the one Start added because delegates
// compare by target and method. That is why the original need not be kept.
void CutsceneDirector::OnDestroy()
{
    if (GameFlowController* flow = GameFlowController::get_Instance(); NuvraEngine::Obj<GameFlowController>(flow))
        flow->remove_PauseStateChanged(static_cast<FocusEvent*>(Nuvra::Vorpex::NewDelegate(
            FocusEvent::VorpexClass(), this, VorpexClass()->FindMethod("OnPauseStateChanged", 1, 0))));
}

void CutsceneDirector::Play(bool skippable, int32_t number)
{
    // Set ahead of both early exits, since EndRoutine names this number in its log line even for a
    // request that was refused.
    currentNumber = number;
    if (!get_gameObject()->get_activeInHierarchy())
    {
        // Its routines cannot run on an inactive object: the requester is
        // told at once rather than left waiting.
        LogError("Cut-scene director: its object is inactive, so it cannot play cut-scene ", number);
        Raise(finished);
        return;
    }
    // A missing clip list counts as empty, so every number is then out of range and takes the
    // error path below instead of reaching a null list.
    const int32_t count = clipNames != nullptr ? clipNames->GetCount() : 0;
    if (number < 0 || number >= count)
    {
        // Nothing has changed yet: end at once so the game is not left
        // behind an opaque cover and the requester is told.
        LogError("Cut-scene number beyond the clip list: ", number);
        // Reported as skipped because no clip was shown. With ending already set, Skip and Finish
        // ignore this run, so nothing is recorded as seen and EndRoutine is not started a second
        // time.
        wasSkipped = true;
        isPlaying = true;
        ending = true;
        StartCoroutine(EndRoutine());
        return;
    }
    StartCoroutine(PlaybackRoutine(skippable, number));
}

// Relies on Play having checked the number against clipNames, as the list is indexed from here on
// without another test.
Nuvra::Vorpex::ManagedEnumerator CutsceneDirector::PlaybackRoutine(bool skippable, int32_t number)
{
    BeginPlayback(skippable, number);
    NuvraEngine::Debug::Log(NewString(("Cut-scene " + std::to_string(number) + " loading").c_str()));
    co_yield nullptr;
    // There is no time limit: while the video player reports loading, the clip is held back, with
    // one check per frame.
    while (videoPlayer->get_IsLoading())
        co_yield nullptr;
    // Skipped while the clip loaded: the end routine has the cover, and
    // neither clip nor sound may start behind it.
    if (wasSkipped)
        co_return;
    // StartFade does not wait, so the cover is still clearing while the clip and its sound begin.
    StartFade(false, coverFadeRate);
    StartClip(number);
}

// Prepares the screen and the game, and notes what EndRoutine has to put back. The cover goes
// opaque before the load and before the scratch object is hidden, so neither change shows.
void CutsceneDirector::BeginPlayback(bool skippable, int32_t number)
{
    UiServices& ui = GetUiServices();
    if (!standaloneMode)
    {
        if (ui.IsDrawerClosed())
        {
            ui.ShowDrawer(true);
            // Set only if the drawer was closed on entry. EndRoutine then hides a drawer opened
            // here but leaves one that was already open.
            panelOpenedForCutscene = true;
        }
        SetCursorMode(CursorController::kSuspended);
    }
    SetOverlayOpaque(true);
    videoPlayer->Load((*clipNames)[number]);
    SilenceGame();
    // Cleared first, so that EndRoutine does not activate an object this cut-scene never hid: in
    // standalone mode, without a scratch object, or when it was already inactive.
    runObjectWasActive = false;
    if (!standaloneMode)
    {
        if (NuvraEngine::GameObject* scratch = RunScratchObject())
        {
            runObjectWasActive = scratch->get_activeInHierarchy();
            if (runObjectWasActive)
                scratch->SetActive(false);
        }
    }
    SetSkipAllowed(skippable);
    isPlaying = true;
    // Reset at the start and not at the end, so finished listeners can still ask get_WasSkipped
    // how the last cut-scene ended.
    wasSkipped = false;
    ending = false;
}

void CutsceneDirector::SilenceGame()
{
    if (standaloneMode)
        return;
    if (GameAudioManager* audio = LiveAudio())
        audio->PauseCurrentMusic();
    SoundFacade::PauseAll(true);
    GetUiServices().HideHud(false);
}

// Clip and sound are started in the same call to keep them in step. The clip must have finished
// loading, which PlaybackRoutine waits for.
void CutsceneDirector::StartClip(int32_t number)
{
    NuvraEngine::Debug::Log(NewString(("Cut-scene " + std::to_string(number) + " starts").c_str()));
    videoPlayer->Play((*clipNames)[number]);
    PlayCutsceneSound(number);
}

void CutsceneDirector::PlayCutsceneSound(int32_t number)
{
    if (standaloneMode)
    {
        // Started on its own event instance: the intro scene has no audio
        // manager, whose effects level gates the game's sounds.
        if (!SoundEvent::HoldsEvent(ownSound))
            return;
        // An instance that is still usable is started again, and a new one is made only when there
        // is none. If that fails as well, the clip runs without sound.
        EventAudio::EventInstance* instance = SoundPlayback::UsableInstance(ownSound);
        if (instance == nullptr)
        {
            ownSound->EnsureInstance();
            instance = SoundPlayback::UsableInstance(ownSound);
        }
        if (instance != nullptr)
            SoundPlayback::CheckResult(instance->start());
        return;
    }
    const CutsceneNumberRecord record = DescribeNumber(number);
    GameAudioManager* audio = LiveAudio();
    // Chapter 0, the intro sound, passes this test with slot -1. Only chapter -1 skips the table
    // lookup.
    SoundEvent* sound = audio != nullptr && record.soundChapter >= 0
                            ? audio->cutsceneSoundTable->GetSound(record.soundChapter, record.soundSlot)
                            : nullptr;
    // The ending (1) has no sound by design and every finished run plays
    // it: its line is a warning, not a failure. Any other number without a
    // sound is an error.
    if (sound != nullptr)
        audio->PlayCutsceneSound(sound);
    else if (number == kEndingCutscene)
        NuvraEngine::Debug::LogWarning(NewString(("No sound for cut-scene " + std::to_string(number)).c_str()));
    else
        LogError("No sound for cut-scene ", number);
    // Independent of the sound: number 9 has none in its record and still asks for its subtitles.
    // Standalone mode has returned before this point.
    if (record.subtitles)
        GetPresentationServices().PlayCutsceneSubtitles(number);
}

// Stays silent without an audio manager or a sound table, so the prompt also works in a scene that
// has neither.
void CutsceneDirector::PlayInterfaceSound(int32_t which)
{
    GameAudioManager* audio = LiveAudio();
    if (audio == nullptr || audio->interfaceSoundTable == nullptr)
        return;
    InterfaceSoundTable* table = audio->interfaceSoundTable;
    SoundEvent* sound = which == kPromptOpenSound    ? table->CutscenePromptOpen
                        : which == kPromptCloseSound ? table->CutscenePromptClose
                                                     : table->CutsceneSkipConfirm;
    if (sound != nullptr)
        SoundPlayback::Play(sound, false);
}

void CutsceneDirector::Update()
{
    if (debugTrace)
    {
        // Unscaled time keeps the trace running at the same pace when the game's time is slowed or
        // stopped.
        debugTraceTimer += NuvraEngine::Time::get_unscaledDeltaTime();
        if (debugTraceTimer > debugTraceInterval)
        {
            const int32_t listeners = finished != nullptr ? finished->GetInvocationList()->GetLength() : 0;
            NuvraEngine::Debug::Log(NewString(("Cut-scene listeners: " + std::to_string(listeners) + " registered").c_str()));
            debugTraceTimer = 0.0f;
        }
    }
    // Both flags are needed: a cut-scene may forbid skipping, and outside a cut-scene the cancel
    // input belongs to the rest of the game.
    if (!skipAllowed || !isPlaying)
        return;
    bool pressed = NuvraEngine::Input::GetKeyDownInt(kEscapeKey);
    // The input kit is asked only when Escape was not pressed and the kit is ready. Either input
    // then toggles the prompt: it opens a hidden one and closes a visible one.
    if (!pressed && Joyline::JoylineKit::get_isReady())
    {
        Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(0);
        pressed = player != nullptr && player->GetButtonDown(NewString(kSkipAction));
    }
    if (!pressed)
        return;
    NuvraEngine::GameObject* prompt = ObjectOf(skipPrompt);
    if (prompt != nullptr && prompt->get_activeInHierarchy())
        CloseSkipPrompt();
    else
        OpenSkipPrompt();
}

void CutsceneDirector::OpenSkipPrompt()
{
    NuvraEngine::GameObject* prompt = ObjectOf(skipPrompt);
    // Read before anything changes, because the sound, the prompt, the button and the log line all
    // depend on the state at entry. From a hidden prompt the button gives way to the prompt, so
    // the two are not shown together.
    const bool shown = prompt != nullptr && Kite::KiteTools::GetActive(prompt);
    if (!shown)
        PlayInterfaceSound(kPromptOpenSound);
    if (prompt != nullptr)
        Kite::KiteTools::SetActive(prompt, !shown);
    if (NuvraEngine::GameObject* button = ObjectOf(skipButton))
        Kite::KiteTools::SetActive(button, shown);
    if (!standaloneMode)
        SetCursorMode(CursorController::kResume);
    SetPaused(true);
    LogLine(shown ? "prompt hidden, clip and sound paused" : "prompt open, clip and sound paused");
}

// Undoes OpenSkipPrompt step by step: the button replaces the prompt, the cursor returns to the
// suspended mode set by BeginPlayback, and clip and sound go on.
void CutsceneDirector::CloseSkipPrompt()
{
    PlayInterfaceSound(kPromptCloseSound);
    if (NuvraEngine::GameObject* prompt = ObjectOf(skipPrompt))
        Kite::KiteTools::SetActive(prompt, false);
    if (NuvraEngine::GameObject* button = ObjectOf(skipButton))
        Kite::KiteTools::SetActive(button, true);
    if (!standaloneMode)
        SetCursorMode(CursorController::kSuspended);
    SetPaused(false);
    LogLine("prompt closed, clip and sound resumed");
}

void CutsceneDirector::Skip()
{
    // Before a cut-scene or during its end fade there is nothing to skip, so not even the confirm
    // sound plays.
    if (!isPlaying || ending)
        return;
    PlayInterfaceSound(kSkipConfirmSound);
    if (NuvraEngine::GameObject* prompt = ObjectOf(skipPrompt))
        Kite::KiteTools::SetActive(prompt, false);
    if (currentNumber == 9)
        GetAnalyticsServices().ReportFunnelFlag(true);
    // Has to be set before Finish, which would otherwise record the cut-scene as seen.
    // PlaybackRoutine reads it too and leaves a clip that was still loading unstarted.
    wasSkipped = true;
    LogLine("skipped");
    Finish();
}

// Subtitles stop at once, while the clip and its sound carry on under the closing cover until
// EndRoutine stops them. The ending flag is raised before any other step, so a repeated call finds
// it set.
void CutsceneDirector::Finish()
{
    // One end per cut-scene: a skip during the end fade, or an end report
    // after a skip, changes nothing.
    if (ending)
        return;
    ending = true;
    if (!wasSkipped)
        RecordSeen();
    if (!standaloneMode)
        GetPresentationServices().StopCutsceneSubtitles();
    StartCoroutine(EndRoutine());
}

void CutsceneDirector::RecordSeen()
{
    const CutsceneNumberRecord record = DescribeNumber(currentNumber);
    // Numbers outside the chapter blocks have member -1 and leave no record. The test also
    // protects the lookup below, where their chapter 0 would give index -1.
    if (record.seenMember < 0)
        return;
    MarkSeen(kSeenPrefixes[record.seenChapter - 1], kSeenSuffixes[record.seenMember], record.seenMember == 0);
}

// Only the first viewing sets the key and adds to a statistic. A first viewing of number 13 sets
// CutsceneChapter2Scene2 and adds 1 to seenCutsceneChapter2, while an opening such as 11 adds to
// cutsceneOpeningsSeen instead.
void CutsceneDirector::MarkSeen(const char* prefix, const char* suffix, bool isOpening)
{
    System::String* key = NewString((std::string(prefix) + suffix).c_str());
    if (!SaveStore::GetBool(key, false, false))
    {
        SaveStore::SetIntChecked(key, 1, false);
        const std::string statistic = isOpening ? std::string(kOpeningsStatistic) : kMemberStatisticText + std::string(prefix);
        ProgressTracker::AddToStat(NewString(statistic.c_str()), 1);
    }
    // The total is summed afresh from the four chapter statistics, so a repeated viewing cannot
    // raise it. Openings have their own statistic and are not part of it.
    int32_t total = 0;
    for (const char* chapter : kSeenPrefixes)
        total += ProgressTracker::GetStatValue(NewString((kMemberStatisticText + std::string(chapter)).c_str()), 0, -1);
    ProgressTracker::SetStat(NewString(kTotalStatistic), total, 0);
}

// The order matters: the scratch object returns and the cover closes first, and only behind the
// opaque cover is the clip stopped. The playing flags are cleared next, then the listeners are
// told, and the cover is lifted last.
Nuvra::Vorpex::ManagedEnumerator CutsceneDirector::EndRoutine()
{
    if (!standaloneMode && runObjectWasActive)
    {
        if (NuvraEngine::GameObject* scratch = RunScratchObject())
            scratch->SetActive(true);
    }
    StartFade(true, kEndFadeRate);
    // Waits for the fade to finish, unless no fade routine could be started.
    if (fadeRoutine != nullptr)
        co_yield fadeRoutine;
    videoPlayer->Stop();
    if (!standaloneMode)
    {
        if (GameAudioManager* audio = LiveAudio())
            audio->StopCutsceneSound();
    }
    else if (SoundEvent::HoldsEvent(ownSound))
        SoundPlayback::Stop(ownSound);
    NuvraEngine::Screen::set_sleepTimeout(kSystemSleepTimeout);
    SetSkipAllowed(false);
    // Cleared before the event is raised, so a listener that asks get_IsPlaying is told false.
    isPlaying = false;
    ending = false;
    NuvraEngine::Debug::Log(NewString(("Cut-scene " + std::to_string(currentNumber) + " finished").c_str()));
    Raise(finished);
    if (panelOpenedForCutscene)
    {
        panelOpenedForCutscene = false;
        if (!standaloneMode)
            GetUiServices().HideDrawer(true);
    }
    // Leaves the cover opaque for one more frame after the listeners have run, which hides what
    // they change. It is then removed in one step, without a fade.
    co_yield nullptr;
    SetOverlayOpaque(false);
    if (!standaloneMode)
        SetCursorMode(CursorController::kResume);
}

// Only one fade may run at a time. Two would both write the cover's alpha each frame and pull it
// in opposite directions.
void CutsceneDirector::StartFade(bool toOpaque, float rate)
{
    if (fadeRoutine != nullptr)
        StopCoroutine(fadeRoutine);
    fadeRoutine = StartCoroutine(FadeRoutine(toOpaque, rate));
}

Nuvra::Vorpex::ManagedEnumerator CutsceneDirector::FadeRoutine(bool toOpaque, float rate)
{
    // Progress starts from the cover's present alpha, not from an end point, so a fade that
    // replaces another has less way to go. Alpha 0.25 gives progress 0.5, and at rate 4 closing
    // the cover then takes about 0.5 / 4 = 0.125 seconds.
    float progress = std::sqrt(std::clamp(GetCoverAlpha(), 0.0f, 1.0f));
    while (toOpaque ? progress < 1.0f : progress > 0.0f)
    {
        // Unscaled time lets the cover move even when the game's time is stopped. Otherwise
        // EndRoutine would wait on the fade and the finished event would not come.
        const float step = NuvraEngine::Time::get_unscaledDeltaTime() * rate;
        progress += toOpaque ? step : -step;
        if (NuvraEngine::Obj<Kite::ToolkitWidget>(screenCover))
            screenCover->set_Alpha(GameUtil::Ease(1, progress));
        co_yield nullptr;
    }
}

// A missing cover counts as clear. A fade to clear then ends at once, while a fade to opaque still
// runs its full time without drawing anything.
float CutsceneDirector::GetCoverAlpha()
{
    return NuvraEngine::Obj<Kite::ToolkitWidget>(screenCover) ? screenCover->get_Alpha() : 0.0f;
}

// Sets the alpha in one step but does not stop a running fade, whose next step would write over
// it.
void CutsceneDirector::SetOverlayOpaque(bool opaque)
{
    if (NuvraEngine::Obj<Kite::ToolkitWidget>(screenCover))
        screenCover->set_Alpha(opaque ? 1.0f : 0.0f);
}

void CutsceneDirector::SetExtraObjectActive(bool active)
{
    if (NuvraEngine::Obj<NuvraEngine::GameObject>(extraObject))
        extraObject->SetActive(active);
}

// Clip and cut-scene sound are halted and resumed in the same call, so that they stay in step.
void CutsceneDirector::SetPaused(bool paused)
{
    videoPlayer->SetPaused(paused);
    if (!standaloneMode)
    {
        if (GameAudioManager* audio = LiveAudio())
            audio->SetCutsceneSoundPaused(paused);
    }
}

void CutsceneDirector::OnApplicationFocus(bool hasFocus)
{
    if (isPlaying && !standaloneMode)
        SetPaused(!hasFocus);
}

void CutsceneDirector::LogLine(const char* what)
{
    NuvraEngine::Debug::Log(NewString(("Cut-scene " + std::to_string(currentNumber) + ": " + what).c_str()));
}

// Changes flag and button together, so the button is not offered when Update would ignore the skip
// input.
void CutsceneDirector::SetSkipAllowed(bool allowed)
{
    skipAllowed = allowed;
    if (NuvraEngine::GameObject* button = ObjectOf(skipButton))
        Kite::KiteTools::SetActive(button, allowed);
}
} // namespace Game

// DoNothing and OnPauseStateChanged are looked up by name in this file, so their entries must stay
// and match. The fields marked as not serialized hold the state of the running cut-scene and are
// not part of the stored data.
VORPEX_BEGIN_CLASS(Game::CutsceneDirector, "Game", "CutsceneDirector", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(clipNames, kFieldPublic)
    VORPEX_FIELD(videoPlayer, kFieldPublic)
    VORPEX_FIELD(standaloneMode, kFieldPublic)
    VORPEX_FIELD(ownSound, kFieldPublic)
    VORPEX_FIELD(runObjectWasActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(wasSkipped, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(extraObject, kFieldPublic)
    VORPEX_FIELD(skipButton, kFieldPublic)
    VORPEX_FIELD(skipPrompt, kFieldPublic)
    VORPEX_FIELD(screenCover, kFieldPublic)
    VORPEX_FIELD(coverFadeRate, kFieldPublic)
    VORPEX_FIELD(skipAllowed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentNumber, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(debugTrace, kFieldPublic)
    VORPEX_FIELD(debugTraceInterval, kFieldPublic)
    VORPEX_FIELD(debugTraceTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(panelOpenedForCutscene, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fadeRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(finished, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isPlaying, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ending, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnPauseStateChanged)
    VORPEX_METHOD(DoNothing)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnApplicationFocus)
    VORPEX_METHOD(Skip)
    VORPEX_METHOD(OpenSkipPrompt)
    VORPEX_METHOD(CloseSkipPrompt)
VORPEX_END_CLASS()
