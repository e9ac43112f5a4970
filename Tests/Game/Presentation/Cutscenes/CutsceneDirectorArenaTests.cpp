// The cut-scene director in the running arena: a standalone director whose
// clip cannot load still fades, ends and tells its listeners on known
// frames; a number beyond the clip list ends at once; the main scene's
// director in the game proper records what was seen, reports the skip the
// funnel counts, pauses with its prompt and on focus loss; a newer
// director replaces the older one; the fades' first steps.

#include "Tests/Game/Presentation/Cutscenes/CutsceneArena.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/CursorController.h"
#include "Classes/Headless/ReplayFile.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/Cutscenes/CutsceneVideoPlayer.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Video/VideoPlayer.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "Platform/Vorpex/ManagedList.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using Nuvra::Vorpex::NewString;

class CutsceneDirectorTest : public CutsceneArenaTest<CutsceneDirectorTest>
{
public:
    static constexpr const char* kBundleName = "cutscene-main";
};

class CutsceneRecorder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CutsceneRecorder, NuvraEngine::ScriptBehaviour)
public:
    static void Finished() { Trace("finished"); }
    static void Second() { Trace("second"); }
    static void SelfRemoving();
};

void RegisterRecorder() { CutsceneRecorder::VorpexClass(); }

FlowEvent* RecorderHandler(const char* method)
{
    return static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
        FlowEvent::VorpexClass(), nullptr, CutsceneRecorder::VorpexClass()->FindMethod(method, 0, 0)));
}

FlowEvent* FinishedHandler() { return RecorderHandler("Finished"); }

void CutsceneRecorder::SelfRemoving()
{
    Trace("self-removing");
    CutsceneDirector::remove_Finished(RecorderHandler("SelfRemoving"));
}

CutsceneDirector* MakeDirector(bool withPlugin, float fadeRate, const char* clip = "missing-clip")
{
    return MakeTestDirector(withPlugin, fadeRate, clip, std::string(clip) == "missing-clip" ? "" : "Cutscenes");
}

void TraceFrames(GameArena& arena, CutsceneDirector* director, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        Trace("cover %.3f playing %d", director->GetCoverAlpha(), CutsceneDirector::get_IsPlaying());
        arena.StepFrames(1);
    }
}

void MissingClip(GameArena& arena)
{
    arena.StepFrames(2);
    CutsceneDirector* director = MakeDirector(true, 15.0f);
    CutsceneDirector::add_Finished(FinishedHandler());
    CutsceneDirector::PlayCutscene(false, 0);
    TraceFrames(arena, director, 5);
    Trace("skipped %d", director->get_WasSkipped());
    // Beyond the clip list: nothing changes, the end comes at once.
    CutsceneDirector::add_Finished(FinishedHandler());
    CutsceneDirector::PlayCutscene(false, 1);
    arena.StepFrames(14);
    TraceFrames(arena, director, 4);
}

TEST_F(CutsceneDirectorTest, AClipThatCannotLoadStillFadesEndsAndTellsItsListenersOnKnownFrames)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &MissingClip, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Covered while loading; the clip's failed load ends it at the
        // first update after Play, the cover's first step to clear from 1
        // (rate 15 per second: p = 0.75, 1 - 0.25^2).
        "2 cover 1.000 playing 1",
        "3 cover 0.938 playing 1",
        // The fade to opaque at 4 per second closes in one step, then stop
        // and the listener; one frame later the cover is cleared.
        "4 cover 1.000 playing 1",
        "4 finished",
        "5 cover 1.000 playing 0",
        "6 cover 0.000 playing 0",
        "7 skipped 0",
        // Number 1 of a one-clip list: no clip is loaded; the end routine
        // runs at once (fade in from clear at 4 per second, 15 frames), the
        // two listeners added so far hear it, and the cover clears after.
        "21 cover 1.000 playing 1",
        "21 finished",
        "21 finished",
        "22 cover 1.000 playing 0",
        "23 cover 0.000 playing 0",
        "24 cover 0.000 playing 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                           [](const std::string& line) {
                               return line.find("Cut-scene number beyond the clip list: 1") != std::string::npos;
                           }),
              errors.end());
}

// --- The number table -------------------------------------------------------------------

TEST(CutsceneNumberTableTest, EachNumberSelectsItsSoundSubtitlesAndSeenRecord)
{
    struct Row
    {
        int32_t number, chapter, slot;
        bool subtitles;
        int32_t seenChapter, seenMember;
    };
    // chapter -1: no sound (an error line); 0: the intro sound.
    const Row rows[] = {
        {-1, -1, -1, true, 0, -1}, {0, 0, -1, false, 0, -1}, {1, -1, -1, false, 0, -1},
        {2, 1, 0, true, 1, 0},     {3, -1, -1, true, 0, -1}, {4, 1, 2, true, 1, 1},
        {5, 1, 3, true, 1, 2},     {6, 1, 4, true, 1, 3},    {7, 1, 5, true, 1, 4},
        {8, 1, 6, true, 1, 5},     {9, -1, -1, true, 0, -1}, {10, -1, -1, true, 0, -1},
        {11, 2, 0, true, 2, 0},    {12, 2, 1, true, 2, 1},   {13, 2, 2, true, 2, 2},
        {14, 2, 3, true, 2, 3},    {15, 2, 4, true, 2, 4},   {16, 2, 5, true, 2, 5},
        {17, 3, 0, true, 3, 0},    {18, 3, 1, true, 3, 1},   {19, 3, 2, true, 3, 2},
        {20, 3, 3, true, 3, 3},    {21, 3, 4, true, 3, 4},   {22, 3, 5, true, 3, 5},
        {23, 4, 0, true, 4, 0},    {24, 4, 1, true, 4, 1},   {25, 4, 2, true, 4, 2},
        {26, 4, 3, true, 4, 3},    {27, 4, 4, true, 4, 4},   {28, 4, 5, true, 4, 5},
        {29, -1, -1, true, 0, -1},
    };
    for (const Row& row : rows)
    {
        const CutsceneNumberRecord record = CutsceneDirector::DescribeNumber(row.number);
        EXPECT_EQ(record.soundChapter, row.chapter) << row.number;
        if (row.chapter > 0)
        {
            EXPECT_EQ(record.soundSlot, row.slot) << row.number;
        }
        EXPECT_EQ(record.subtitles, row.subtitles) << row.number;
        EXPECT_EQ(record.seenMember, row.seenMember) << row.number;
        if (row.seenMember >= 0)
        {
            EXPECT_EQ(record.seenChapter, row.seenChapter) << row.number;
        }
    }
}

// --- The game proper: the main scene's director ------------------------------------------

class RecordingAnalytics final : public AnalyticsServices
{
public:
    void ReportFunnelFlag(bool flag) override { Trace("funnel flag %d", flag); }
};
RecordingAnalytics s_Analytics;

// Passes the cut-scene request on and records the subtitles' calls.
class RecordingPresentation final : public PresentationServices
{
public:
    PresentationServices* m_Previous = nullptr;
    void PlayCutscene(bool skippable, int32_t number) override { m_Previous->PlayCutscene(skippable, number); }
    int m_SubtitleStarts = 0;
    void PlayCutsceneSubtitles(int32_t number) override
    {
        ++m_SubtitleStarts;
        Trace("subtitles %d", number);
    }
    void StopCutsceneSubtitles() override { Trace("subtitles stop"); }
};
RecordingPresentation s_Presentation;

int32_t Stat(const char* name) { return ProgressTracker::GetStatValue(NewString(name), 0, -1); }
bool Seen(const char* key) { return SaveStore::GetBool(NewString(key), false, false); }

// Plays one cut-scene the way requesters do; skipped `skipAfter` frames in
// when that is not negative. Returns once the director is idle again.
void PlayThrough(GameArena& arena, int32_t number, int skipAfter)
{
    GetUiServices().SetAuxObjectActive(true);
    CutsceneDirector::add_Finished(FinishedHandler());
    const int subtitleStarts = s_Presentation.m_SubtitleStarts;
    CutsceneDirector::PlayCutscene(true, number);
    if (skipAfter >= 0)
    {
        // The clip loads in real time, the frames step as fast as they can:
        // the skip is counted from the clip's start (its subtitles), so a
        // loaded machine skips the same moment of the cut-scene.
        for (int frame = 0; frame < 400 && s_Presentation.m_SubtitleStarts == subtitleStarts; ++frame)
            arena.StepFrames(1);
        arena.StepFrames(skipAfter);
        CutsceneDirector::get_Instance()->Skip();
    }
    for (int frame = 0; frame < 400 && CutsceneDirector::get_IsPlaying(); ++frame)
        arena.StepFrames(1);
    CutsceneDirector::remove_Finished(FinishedHandler());
    arena.StepFrames(2);
    GetUiServices().SetAuxObjectActive(false);
    Trace("after %d: opening %d member %d openings %d chapter1 %d total %d", number, Seen("CutsceneChapter1Opening"),
          Seen("CutsceneChapter1Scene1"), Stat("cutsceneOpeningsSeen"), Stat("seenCutsceneChapter1"),
          Stat("cutscenesSeen"));
}

void SeenRecords(GameArena& arena)
{
    arena.StepFrames(5);
    CutsceneDirector* director = CutsceneDirector::get_Instance();
    arena.Expect(Obj<CutsceneDirector>(director) && !director->get_gameObject()->get_activeSelf(),
                 "the main scene's director woke and put its object away");
    if (!Obj<CutsceneDirector>(director))
        return;
    AnalyticsServices* analytics = SetAnalyticsServices(&s_Analytics);
    s_Presentation.m_Previous = SetPresentationServices(&s_Presentation);
    PlayThrough(arena, 2, 20);  // skipped: nothing recorded
    PlayThrough(arena, 2, -1);  // watched: the opening's key and statistic
    PlayThrough(arena, 2, -1);  // again: the statistic does not grow
    PlayThrough(arena, 4, -1);  // chapter 1's first member
    ProgressTracker::SetStat(NewString("cutscenesSeen"), 99, 0);
    PlayThrough(arena, 4, -1);  // the total is rewritten from the sum
    PlayThrough(arena, 9, 20);  // the skip the funnel counts
    PlayThrough(arena, 5, 20);  // any other skip is not reported
    PlayThrough(arena, 3, -1);  // no sound, but subtitles
    PlayThrough(arena, 1, -1);  // neither
    // A clip that cannot load still ends the cut-scene, watched: it is seen.
    (*director->clipNames)[11] = NewString("missing-clip");
    PlayThrough(arena, 11, -1);
    Trace("missing clip 11: chapter 2 opening seen %d", Seen("CutsceneChapter2Opening"));
    SetPresentationServices(s_Presentation.m_Previous);
    SetAnalyticsServices(analytics);
}

// The trace without its frame numbers.
std::vector<std::string> Lines(const std::vector<std::string>& trace)
{
    std::vector<std::string> lines;
    for (const std::string& line : trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

TEST_F(CutsceneDirectorTest, SeenRecordsStatisticsTheFunnelFlagAndSubtitlesFollowTheNumberAndTheSkip)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &SeenRecords, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "subtitles 2", "subtitles stop", "finished",
        "after 2: opening 0 member 0 openings 0 chapter1 0 total 0",
        "subtitles 2", "subtitles stop", "finished",
        "after 2: opening 1 member 0 openings 1 chapter1 0 total 0",
        "subtitles 2", "subtitles stop", "finished",
        "after 2: opening 1 member 0 openings 1 chapter1 0 total 0",
        "subtitles 4", "subtitles stop", "finished",
        "after 4: opening 1 member 1 openings 1 chapter1 1 total 1",
        "subtitles 4", "subtitles stop", "finished",
        "after 4: opening 1 member 1 openings 1 chapter1 1 total 1",
        "subtitles 9", "funnel flag 1", "subtitles stop", "finished",
        "after 9: opening 1 member 1 openings 1 chapter1 1 total 1",
        "subtitles 5", "subtitles stop", "finished",
        "after 5: opening 1 member 1 openings 1 chapter1 1 total 1",
        "subtitles 3", "subtitles stop", "finished",
        "after 3: opening 1 member 1 openings 1 chapter1 1 total 1",
        "subtitles stop", "finished",
        "after 1: opening 1 member 1 openings 1 chapter1 1 total 1",
        "subtitles 11", "subtitles stop", "finished",
        "after 11: opening 1 member 1 openings 2 chapter1 1 total 1",
        "missing clip 11: chapter 2 opening seen 1",
    };
    EXPECT_EQ(Lines(run.m_Trace), expected);
    std::vector<std::string> soundErrors;
    for (const std::string& line : ErrorsAfterStartUp(run))
        if (line.find("No sound for cut-scene") != std::string::npos)
            soundErrors.push_back(line.substr(line.find("No sound")));
    // The ending (1) has no sound by design: its line is a warning, so the
    // errors name only the numbers that should have had one.
    EXPECT_EQ(soundErrors, (std::vector<std::string>{"No sound for cut-scene 9", "No sound for cut-scene 3"}));
}

// What a cut-scene of the game proper changes, and what its end gives back.
void TraceGame(const char* when, CutsceneDirector* director, GameObject* scratch)
{
    GameCamera* rig = EntityRegistry::get_Instance()->get_GameCamera();
    Trace("%s: playing %d music paused %d drawer open %d run object active %d cursor %d cover %.2f", when,
          CutsceneDirector::get_IsPlaying(), GameAudioManager::get_Instance()->IsMusicPaused(),
          !GetUiServices().IsDrawerClosed(), scratch->get_activeSelf(), rig->cursorController->get_CursorMode(),
          static_cast<double>(director->GetCoverAlpha()));
}

void SilenceAndRestore(GameArena& arena)
{
    arena.StepFrames(5);
    CutsceneDirector* director = CutsceneDirector::get_Instance();
    GameObject* scratch = GameObject::New(NewString("Run Scratch"));
    EntityRegistry::get_Instance()->set_RunScratchObject(scratch);
    // The title leaves the drawer open: closed, it is the director's to open.
    GetUiServices().HideDrawer(true);
    arena.StepFrames(1);
    TraceGame("before", director, scratch);
    GetUiServices().SetAuxObjectActive(true);
    CutsceneDirector::PlayCutscene(true, 2);
    TraceGame("requested", director, scratch);
    for (int frame = 0; frame < 400 && director->GetCoverAlpha() > 0.0f; ++frame)
        arena.StepFrames(1);
    TraceGame("clear", director, scratch);
    // Through the scene's own buttons: the skip button opens the prompt,
    // whose Skip (its second child) ends the cut-scene.
    GameObject* prompt = director->skipPrompt->get_gameObject();
    director->skipButton->get_gameObject()->GetComponent<Kite::KiteButton>()->OnClick();
    arena.StepFrames(1);
    Trace("skip button: prompt %d clip %d", prompt->get_activeSelf(), director->videoPlayer->player->get_IsPlaying());
    prompt->get_transform()->GetChild(1)->get_gameObject()->GetComponent<Kite::KiteButton>()->OnClick();
    Trace("prompt's skip: prompt %d skipped %d", prompt->get_activeSelf(), director->get_WasSkipped());
    for (int frame = 0; frame < 400 && CutsceneDirector::get_IsPlaying(); ++frame)
        arena.StepFrames(1);
    TraceGame("ended", director, scratch);
    arena.StepFrames(1);
    TraceGame("a frame on", director, scratch);
}

TEST_F(CutsceneDirectorTest, TheGameIsSilencedAndCoveredWhileACutscenePlaysAndItsEndGivesBackWhatItTook)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &SilenceAndRestore, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // The cover as the scene stores it, under the director's inactive object.
        "before: playing 0 music paused 0 drawer open 0 run object active 1 cursor 0 cover 1.00",
        // Covered, the drawer opened, the run's object put away and the
        // cursor hidden before the clip has loaded.
        "requested: playing 1 music paused 1 drawer open 1 run object active 0 cursor 4 cover 1.00",
        "clear: playing 1 music paused 1 drawer open 1 run object active 0 cursor 4 cover 0.00",
        // The prompt brought the cursor back (mode 5) and the skip leaves it.
        "skip button: prompt 1 clip 0",
        "prompt's skip: prompt 0 skipped 1",
        // Covered again when the listeners hear the end; the drawer it
        // opened is closed and the run's object back.
        "ended: playing 0 music paused 1 drawer open 0 run object active 1 cursor 0 cover 1.00",
        "a frame on: playing 0 music paused 1 drawer open 0 run object active 1 cursor 0 cover 0.00",
    };
    EXPECT_EQ(Lines(run.m_Trace), expected);
}

// --- The prompt, focus, a newer director and the fades -----------------------------------

void Key(GameArena& arena, int32_t code)
{
    Nuvra::ReplayEvent key;
    key.m_Kind = Nuvra::ReplayEventKind::kKey;
    key.m_Input.m_Index = code;
    key.m_Input.m_Wired = true;
    arena.Feed(key);
    arena.StepFrames(1);
    key.m_Input.m_Wired = false;
    arena.Feed(key);
    arena.StepFrames(1);
}

void TraceState(const char* when, CutsceneDirector* director)
{
    GameCamera* rig = EntityRegistry::get_Instance()->get_GameCamera();
    Video::VideoPlayer* plugin = director->videoPlayer->player;
    GameAudioManager* audio = GameAudioManager::get_Instance();
    Trace("%s: prompt %d button %d clip %d sound paused %d cursor %d", when,
          director->skipPrompt->get_gameObject()->get_activeSelf(),
          director->skipButton->get_gameObject()->get_activeSelf(), plugin != nullptr && plugin->get_IsPlaying(),
          audio->IsCutsceneSoundPaused(), rig->cursorController->get_CursorMode());
}

// The clip loads on the video kit's own threads: on a busy machine that
// can take longer than the frames a test steps, so wait (within a bound)
// until it plays.
void StepUntilTheClipPlays(GameArena& arena, CutsceneDirector* director)
{
    for (int frame = 0; frame < 600; ++frame)
    {
        Video::VideoPlayer* plugin = director->videoPlayer->player;
        if (plugin != nullptr && plugin->get_IsPlaying())
            return;
        arena.StepFrames(1);
    }
}

void PromptFocusAndFades(GameArena& arena)
{
    arena.StepFrames(5);
    CutsceneDirector* main = CutsceneDirector::get_Instance();
    GetUiServices().SetAuxObjectActive(true);
    CutsceneDirector::PlayCutscene(true, 11);
    arena.StepFrames(20);
    StepUntilTheClipPlays(arena, main);
    TraceState("playing", main);
    Key(arena, 27);
    TraceState("first escape", main);
    Key(arena, 27);
    TraceState("second escape", main);
    main->OnApplicationFocus(false);
    TraceState("focus lost", main);
    main->OnApplicationFocus(true);
    TraceState("focus back", main);

    // A standalone director wakes: the main one goes with its object, and
    // its listeners come along. One that removes itself while it is called
    // leaves the others of that notification alone.
    CutsceneDirector::add_Finished(RecorderHandler("SelfRemoving"));
    CutsceneDirector::add_Finished(RecorderHandler("Second"));
    GameObject* mainObject = main->get_gameObject();
    CutsceneDirector* intro = MakeDirector(true, 2.0f, "cutscene00");
    arena.StepFrames(1);
    Trace("main object %d, instance is the new one %d, listeners %d", static_cast<bool>(Obj<GameObject>(mainObject)),
          CutsceneDirector::get_Instance() == intro, CutsceneDirector::CountFinishedListeners());
    CutsceneDirector::RaiseFinished();
    CutsceneDirector::RaiseFinished();

    CutsceneDirector::PlayCutscene(false, 0);
    arena.StepFrames(20);
    StepUntilTheClipPlays(arena, intro);
    intro->OnApplicationFocus(false);
    Trace("standalone, focus lost: clip %d", intro->videoPlayer->player->get_IsPlaying());
    intro->OnApplicationFocus(true);

    // The fades' first steps (at 4 per second, 1/60 s a frame).
    const auto trace = [&](const char* what) { Trace("%s %.4f", what, static_cast<double>(intro->GetCoverAlpha())); };
    intro->screenCover->set_Alpha(0.25f);
    intro->StartFade(true, 4.0f);
    trace("from 0.25");
    intro->screenCover->set_Alpha(0.0f);
    intro->StartFade(true, 4.0f);
    trace("from 0");
    intro->screenCover->set_Alpha(1.0f);
    intro->StartFade(false, 4.0f);
    trace("from 1");
    arena.StepFrames(10);
    trace("from 1, ten frames on");
    // A fade to opaque takes over from the fade to clear.
    intro->StartFade(true, 4.0f);
    trace("turned");
    arena.StepFrames(1);
    trace("turned, next");
    arena.StepFrames(1);
    trace("turned, after");
}

TEST_F(CutsceneDirectorTest, ThePromptAndFocusPauseClipAndSoundTogetherANewerDirectorWinsAndFadesStepAsEased)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &PromptFocusAndFades, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> lines = Lines(run.m_Trace);
    ASSERT_EQ(lines.size(), 17u) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        // Cursor 4 hides it while the cut-scene plays, 5 brings it back
        // with the prompt; clip and sound pause and resume together.
        "playing: prompt 0 button 1 clip 1 sound paused 0 cursor 4",
        // Mode 5 restores the mode from before the cut-scene.
        "first escape: prompt 1 button 0 clip 0 sound paused 1 cursor 0",
        "second escape: prompt 0 button 1 clip 1 sound paused 0 cursor 4",
        "focus lost: prompt 0 button 1 clip 0 sound paused 1 cursor 4",
        "focus back: prompt 0 button 1 clip 1 sound paused 0 cursor 4",
        // The seed, the two added here.
        "main object 0, instance is the new one 1, listeners 3",
        "self-removing",
        "second",
        "second",
        "standalone, focus lost: clip 1",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), expected);
    // p = sqrt(alpha) moves one step of 4/60, alpha = 1 - (1 - p)^2.
    const auto eased = [](double p) { p = std::clamp(p, 0.0, 1.0); return 1.0 - (1.0 - p) * (1.0 - p); };
    const double step = 4.0 / 60.0;
    const auto value = [&](size_t index) { return std::stod(lines[index].substr(lines[index].rfind(' ') + 1)); };
    EXPECT_NEAR(value(10), eased(0.5 + step), 1e-3) << "from 0.25 the first step jumps past 0.75";
    EXPECT_GT(value(10), 0.75);
    EXPECT_NEAR(value(11), eased(step), 1e-3) << "from 0 it is continuous";
    EXPECT_NEAR(value(12), eased(1.0 - step), 1e-3) << "from 1 it is continuous";
    EXPECT_NEAR(value(13), eased(1.0 - 11 * step), 1e-3);
    const double turned = eased(std::sqrt(value(13)) + step);
    EXPECT_NEAR(value(14), turned, 1e-3) << "the new fade starts from where the old one left the cover";
    EXPECT_GT(value(15), value(14)) << "and the old one no longer pulls it back";
    EXPECT_GT(value(16), value(15));
}
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::CutsceneRecorder, "Game", "ArenaCutsceneRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Finished)
    VORPEX_METHOD(Second)
    VORPEX_METHOD(SelfRemoving)
VORPEX_END_CLASS()
