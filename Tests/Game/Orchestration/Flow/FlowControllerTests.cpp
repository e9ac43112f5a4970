// The flow controller: the switching protocol (exit before enter, nested
// switches), the difficulty and unlock rules, lookup failures that the
// engine logs while the frames go on, the focus check from frame to frame,
// and the debug options kept through the save store.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Orchestration/Flow/LaunchConfig.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <limits>

namespace Game::Testing
{
// A state that records its hooks and, when it has one, switches to its
// follower from inside its own OnEnter.
class TracedState : public GameState
{
    VORPEX_CLASS(TracedState, GameState)
public:
    void OnEnter() override
    {
        // The base hook runs before the follower switch, so this state's own entry is finished and
        // traced by the time the nested SetState exits it.
        GameState::OnEnter();
        Trace("enter %s", Utf8(stateName).c_str());
        if (follower != nullptr)
            GameFlowController::get_Instance()->SetState(follower);
    }
    void OnExit() override { Trace("exit %s", Utf8(stateName).c_str()); }

    // Null for a state that stays current. Set it before passing the state to SetState, since
    // OnEnter reads it during that very call.
    GameState* follower;
};

// Each frame: asks for a missing unlock entry (mode 0) or the player of a
// character that has none (mode 1), and records what follows.
class LookupProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LookupProbe, NuvraEngine::ScriptBehaviour)
public:
    // The second trace is reached only if the lookup returns. An exception leaves Update at the
    // lookup, so a missing "probe survived" line is the sign that it was raised.
    void Update()
    {
        Trace("probe update");
        if (mode == 0)
            GameFlowController::get_Instance()->IsDifficultyUnlocked(9);
        else
            EntityRegistry::get_Instance()->GetPlayer();
        Trace("probe survived");
    }
    // Chosen right after AddComponent and before the first frame is stepped, so both probes
    // already differ in their first Update.
    int32_t mode;
};

// Records the focus events it is subscribed to.
class FocusListener : public System::Object
{
    VORPEX_CLASS(FocusListener, System::Object)
public:
    void OnFocus(bool focus) { Trace("focus %d", focus); }
    void OnAudioFocus(bool focus) { Trace("audio focus %d", focus); }
    void OnScreen();
};
} // namespace Game::Testing

void Game::Testing::FocusListener::OnScreen()
{
    // The event carries no size, so the listener asks the engine for it while being called. The
    // trace therefore shows the size in force when the event was raised.
    Trace("screen %dx%d", NuvraEngine::Screen::get_width(), NuvraEngine::Screen::get_height());
}

// Members are listed here under their names. The scenarios fetch the listener's methods with
// FindMethod by such a name, so a renamed or new listener method has to be changed here and in the
// string passed to FindMethod.
VORPEX_BEGIN_CLASS(Game::Testing::TracedState, "Game", "TracedState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(follower, kFieldPublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Game::Testing::LookupProbe, "Game", "LookupProbe", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(mode, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Game::Testing::FocusListener, "Game", "FocusListener", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnFocus)
    VORPEX_METHOD(OnAudioFocus)
    VORPEX_METHOD(OnScreen)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Handed to Run for each scenario of this fixture, so that the arena's own scripts and the three
// classes above are registered together.
void RegisterFlowScripts()
{
    RegisterArenaScripts();
    TracedState::VorpexClass();
    LookupProbe::VorpexClass();
    FocusListener::VorpexClass();
}

class FlowControllerTests : public CoreArenaTest
{
protected:
    // Each expected trace line begins with the number of completed frames. An Update in the first
    // stepped frame is traced under 0, while scenario code that follows StepFrames(1) is traced
    // under 1. Adding or removing a step therefore shifts the prefixes of all later lines.
    static ArenaRun RunFlow(GameArena::Scenario scenario) { return Run(scenario, &RegisterFlowScripts); }
};

// The state gets tag 0 and kind 4, which is how the launch mode scenario reads "Before" back. The
// follower is stored before the state is returned, so a caller can pass the result straight to
// SetState.
TracedState* NewTraced(const char* name, const char* panel, GameState* follower = nullptr)
{
    TracedState* state = New<TracedState>();
    state->Describe(name, panel, 0, 4);
    state->follower = follower;
    return state;
}

// Entering B calls SetState again before the outer call has returned. "exit B" in the trace shows
// that B was already current during its own OnEnter, and "current C" shows that the outer call
// does not put B back afterwards. A and C have empty panel names and leave no panel entry.
void SwitchStates(GameArena&)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->SetState(NewTraced("A", ""));
    // B switches to C while it is being entered: the inner switch exits B.
    flow->SetState(NewTraced("B", "B panel", NewTraced("C", "")));
    Trace("current %s", Utf8(flow->get_CurrentState()->stateName).c_str());
    for (const std::string& panel : fakes.m_Ui.m_Panels)
        Trace("panel %s", panel.c_str());
}

TEST_F(FlowControllerTests, SwitchingExitsTheOldStateBeforeEnteringTheNewAndASwitchInsideEnterNests)
{
    const ArenaRun run = RunFlow(&SwitchStates);
    // A run that ended badly has an incomplete trace, so the test stops here and prints the log in
    // place of a misleading trace difference.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 enter A", "0 exit A", "0 enter B", "0 exit B", "0 enter C", "0 current C", "0 panel B panel",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void StartOpensTheTitle(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    // The start-up waits for two ends of frame before it switches.
    arena.StepFrames(1);
    // Only the presence of a state is traced, because none exists yet after one frame and reading
    // its name would go through a null pointer.
    Trace("after one frame: state %d", GameFlowController::get_Instance()->get_CurrentState() != nullptr);
    arena.StepFrames(1);
    GameState* state = GameFlowController::get_Instance()->get_CurrentState();
    Trace("%s kind %d tag %d panel '%s'", Utf8(state->stateName).c_str(), state->kind, state->runTag,
          Utf8(state->panelName).c_str());
    // This state is built directly and never made current, so the line checks only what NewBoot
    // fills in. The word "boot" comes from the format text; the name itself is "Menu".
    RunState* boot = RunState::NewBoot();
    Trace("boot %s kind %d", Utf8(boot->stateName).c_str(), boot->kind);
}

TEST_F(FlowControllerTests, StartHandsOverToTheStartUpWhichOpensTheTitle)
{
    const ArenaRun run = RunFlow(&StartOpensTheTitle);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"1 after one frame: state 0", "2 Title kind 4 tag 0 panel 'Title Panel'",
                                               "2 boot Menu kind 4"};
    EXPECT_EQ(run.m_Trace, expected);
}

void DifficultyRules(GameArena&)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    GameFlowController* flow = GameFlowController::get_Instance();
    const auto state = [&](const char* step) {
        // The getter runs in its own statement because reading can change the stored difficulty
        // and the order in which call arguments are evaluated is unspecified. The stored value
        // traced is thus the one after the read.
        const int32_t read = flow->get_Difficulty();
        Trace("%s: difficulty %d stored %d reloads %d suppressed %d", step, read, flow->difficulty,
              fakes.m_Run.m_Reloads, fakes.m_Analytics.m_Suppressions);
    };
    // Game modes 1 and 2 read 0 and leave the stored 0.
    for (int32_t mode : {1, 2})
    {
        // The tier is 1 in both modes although the difficulty reads 0, so the tier cannot be taken
        // as a copy of the difficulty.
        flow->set_GameMode(mode);
        const int32_t read = flow->get_Difficulty();
        const int32_t tier = flow->GetDifficultyTier();
        Trace("mode %d: difficulty %d stored %d tier %d", mode, read, flow->difficulty, tier);
    }
    // With a stored 0, mode 0 gives difficulty 1, and the stored value becomes 1 as well. The
    // later steps start from that 1.
    flow->set_GameMode(0);
    state("mode 0 from 0");
    // Difficulty 2 needs the character's unlock unless all are unlocked.
    flow->SetDifficultyUnlocked(2, 1, 0);
    // The arguments are the difficulty and the character. Character 1 has just been given 0 for
    // difficulty 2, so the request changes nothing: the difficulty stays 1 and no reload is
    // counted.
    flow->SetDifficulty(2, 1);
    state("locked 2");
    flow->unlockAllDifficulties = true;
    flow->SetDifficulty(2, 1);
    state("unlock all 2");
    // Asking for the current difficulty does not reload, so reloads stay at 1, yet the suppression
    // count still goes from 1 to 2. The two counters must not be treated as one.
    flow->SetDifficulty(2, 1);
    state("current again");
    flow->unlockAllDifficulties = false;
    flow->SetDifficultyUnlocked(2, 0, 1);
    // Going down to 1 is a real change and brings reloads to 2, while suppressions stay at 2: only
    // the requests for difficulty 2 that got through the unlock rule added to them.
    flow->SetDifficulty(1, 0);
    state("down to 1");
}

TEST_F(FlowControllerTests, DifficultyReadsByGameModeAndChangesOnlyWhenUnlockedAndDifferent)
{
    const ArenaRun run = RunFlow(&DifficultyRules);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 mode 1: difficulty 0 stored 0 tier 1",
        "0 mode 2: difficulty 0 stored 0 tier 1",
        "0 mode 0 from 0: difficulty 1 stored 1 reloads 0 suppressed 0",
        "0 locked 2: difficulty 1 stored 1 reloads 0 suppressed 0",
        "0 unlock all 2: difficulty 2 stored 2 reloads 1 suppressed 1",
        "0 current again: difficulty 2 stored 2 reloads 1 suppressed 2",
        "0 down to 1: difficulty 1 stored 1 reloads 2 suppressed 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void UnlockTables(GameArena&)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    GameFlowController* flow = GameFlowController::get_Instance();
    // Lists the table as character=value pairs in position order, then asks with -1, which means
    // whether at least one character has the unlock. An empty table gives no pairs and 0.
    const auto table = [&](const char* step) {
        std::string entries;
        for (int32_t position = 0; position < flow->difficultyUnlocks->get_Count(); ++position)
        {
            const auto entry = flow->difficultyUnlocks->GetEntryAt(position);
            entries += " " + std::to_string(entry.key) + "=" + std::to_string(entry.value);
        }
        Trace("%s:%s any %d", step, entries.c_str(), flow->IsDifficultyUnlocked(-1));
    };
    table("fresh");
    // The first argument decides whether the table is touched: 1 writes no entry, while 2 with
    // character -1 writes a 1 for each of the characters 0 to 3.
    flow->SetCharacterFlags(1, -1);
    table("flags 1 -1");
    flow->SetCharacterFlags(2, -1);
    table("flags 2 -1");
    // The arguments are difficulty, character and value. The write for difficulty 2 turns
    // character 0 off; the one for difficulty 1 is ignored, so character 1 keeps its 1. Characters
    // 1 to 3 still hold the unlock, so the answer for any stays 1.
    flow->SetDifficultyUnlocked(2, 0, 0);
    flow->SetDifficultyUnlocked(1, 1, 0);
    table("written");
    // An unknown character simply reads as locked here, unlike the difficulty unlock lookup, which
    // raises KeyNotFoundException for a key it does not have.
    Trace("character 7 %d", flow->IsCharacterUnlocked(7));
    // Character -1 unlocks them all, so it has to come before the single write that locks 2 again.
    // In this order the result is 1 1 0 1; the other way round the lock would be overwritten.
    flow->SetCharacterUnlocked(-1, 1);
    flow->SetCharacterUnlocked(2, 0);
    Trace("characters %d %d %d %d", flow->IsCharacterUnlocked(0), flow->IsCharacterUnlocked(1),
          flow->IsCharacterUnlocked(2), flow->IsCharacterUnlocked(3));
}

TEST_F(FlowControllerTests, UnlockTablesFollowTheDifficultyAndCharacterRules)
{
    const ArenaRun run = RunFlow(&UnlockTables);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 fresh: any 0",
        "0 flags 1 -1: any 0",
        "0 flags 2 -1: 0=1 1=1 2=1 3=1 any 1",
        "0 written: 0=0 1=1 2=1 3=1 any 1",
        "0 character 7 0",
        "0 characters 1 1 0 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void MissingLookups(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 2;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    // Only two characters are spawned and the selection is 3, so GetPlayer looks for a player that
    // was never made. Raising the spawn count or lowering the selection could make the second
    // probe succeed.
    EntityRegistry::get_Instance()->set_SelectedCharacter(3);
    GameObject* probes = GameObject::New(NewString("Probes"));
    probes->AddComponent<LookupProbe>()->mode = 0;
    probes->AddComponent<LookupProbe>()->mode = 1;
    arena.StepFrames(2);
}

TEST_F(FlowControllerTests, AMissingUnlockEntryOrPlayerRaisesKeyNotFoundAndTheFramesGoOn)
{
    const ArenaRun run = RunFlow(&MissingLookups);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Both probes update every frame and never get past their lookup.
    const std::vector<std::string> expected = {"0 probe update", "0 probe update", "1 probe update",
                                               "1 probe update"};
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    // Two probes failing in each of two frames give four entries. One entry fewer would mean that
    // a failure had stopped the other probe or the next frame.
    ASSERT_EQ(log.size(), 4u) << ::testing::PrintToString(log);
    for (const std::string& line : log)
        EXPECT_NE(line.find("exception KeyNotFoundException"), std::string::npos) << line;
}

// Null until FocusFromFrameToFrame sets it at its start; that scenario is its only user.
GameFlowController* s_Flow = nullptr;

void FocusFromFrameToFrame(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    s_Flow = GameFlowController::get_Instance();
    FocusListener* listener = New<FocusListener>();
    // Builds a delegate on the one listener from a method name. The 1 passed to FindMethod is the
    // parameter count: both focus handlers take a single bool, whereas OnScreen is looked up with
    // 0.
    const auto bind = [&](const char* method) {
        return static_cast<FocusEvent*>(Nuvra::Vorpex::NewDelegate(
            FocusEvent::VorpexClass(), listener, FocusListener::VorpexClass()->FindMethod(method, 1, 0)));
    };
    // Audio first: the order of raising, not of subscribing, must show.
    s_Flow->add_AudioFocusChanged(bind("OnAudioFocus"));
    s_Flow->add_FocusChanged(bind("OnFocus"));
    // Two quiet frames first: having focus from the start does not count as a change, so nothing
    // is traced under 0 or 1.
    arena.StepFrames(2);
    // Lost and regained before the next frame: nothing.
    s_Flow->OnApplicationFocus(false);
    s_Flow->OnApplicationFocus(true);
    arena.StepFrames(2);
    // Lost for good: one pair, once.
    s_Flow->OnApplicationFocus(false);
    // Four frames are complete when focus is lost, so the first of these three frames traces the
    // pair under 4 and the other two stay silent. The return of focus is then traced under 7.
    arena.StepFrames(3);
    s_Flow->OnApplicationFocus(true);
    arena.StepFrames(1);
}

TEST_F(FlowControllerTests, OnlyAFocusChangeThatLastsToTheNextFrameRaisesFocusThenAudioFocusOnce)
{
    const ArenaRun run = RunFlow(&FocusFromFrameToFrame);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"4 focus 0", "4 audio focus 0", "7 focus 1", "7 audio focus 1"};
    EXPECT_EQ(run.m_Trace, expected);
}

void LaunchGates(GameArena&)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    GameFlowController* flow = GameFlowController::get_Instance();
    DevConsole* console = DevConsole::get_Instance();
    // The stored difficulty is read after both questions, since it can move without the scenario
    // setting it: it is 0 in the first line and 1 in the second.
    const auto gates = [&](const char* step) {
        const bool gate = flow->CheckFirstRunGate();
        const bool intro = flow->IsIntroRun();
        Trace("%s: gate %d intro %d stored difficulty %d", step, gate, intro, flow->difficulty);
    };
    // A normal launch: the first-run statistic decides, then the character.
    gates("no runs yet");
    fakes.m_Progression.m_StatValue = 2;
    gates("runs done");
    // A configured launch takes its record.
    LaunchConfig* config = New<LaunchConfig>();
    config->difficulty = 2;
    // The two flags are given opposite values so that the trace would show it if one were read in
    // place of the other.
    config->firstRunGate = true;
    config->introRun = false;
    // Four elements make 3 the last valid index. GetLaunchConfigValue answers 44 for it and 0 for
    // both 4 and -1, so an index outside the array is not an error for callers.
    config->configValues = Nuvra::Vorpex::NewArray<int32_t>(4);
    (*config->configValues)[3] = 44;
    flow->launchConfig = config;
    flow->launchMode = 2;
    // The record and the launch mode have to be in place before this call. The scenario never sets
    // the console's switches itself, so the values traced below show the state a configured launch
    // leaves: saving off, achievements and unlock checks disabled.
    flow->ApplyLaunchConfig();
    gates("configured");
    Trace("console: saving %d achievements off %d unlock checks off %d; values %d %d %d", console->SaveProgress,
          console->DisableAchievements, console->DisableUnlockChecks, flow->GetLaunchConfigValue(3),
          flow->GetLaunchConfigValue(4), flow->GetLaunchConfigValue(-1));
}

TEST_F(FlowControllerTests, TheGatesFollowTheFirstRunStatisticOrTheConfiguredLaunchRecord)
{
    const ArenaRun run = RunFlow(&LaunchGates);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Exit code 0 alone does not rule out a script exception, because the engine logs it and goes
    // on. The empty log closes that gap.
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 no runs yet: gate 1 intro 1 stored difficulty 0",
        "0 runs done: gate 0 intro 0 stored difficulty 1",
        "0 configured: gate 1 intro 0 stored difficulty 2",
        "0 console: saving 0 achievements off 1 unlock checks off 1; values 44 0 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The screen the scenario turns: the engine's screen size answers these.
int32_t s_Width = 1024, s_Height = 768;
// Both scenarios that install these functions expect to begin at 1024 by 768 and switch to the
// turned size without switching back, so each run has to start with the initial values.
int32_t ScreenWidth() { return s_Width; }
int32_t ScreenHeight() { return s_Height; }

void ScreenTurns(GameArena& arena)
{
    FakeServices fakes;
    // Installed before the core exists, so the first size the controller can see is already 1024
    // by 768.
    Nuvra::RegisterInternalCall("NuvraEngine.Screen::get_width", &ScreenWidth);
    Nuvra::RegisterInternalCall("NuvraEngine.Screen::get_height", &ScreenHeight);
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    GameFlowController* flow = GameFlowController::get_Instance();
    FocusListener* listener = New<FocusListener>();
    flow->add_ScreenSizeChanged(static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
        FlowEvent::VorpexClass(), listener, FocusListener::VorpexClass()->FindMethod("OnScreen", 0, 0))));
    // Three frames but one event, traced under 0: a size that stays the same is not raised again.
    arena.StepFrames(3);
    // Turned: width and height swap.
    s_Width = 768;
    // Both values change between frames, so the controller never meets a half-turned 768 by 768
    // screen. The event comes in the next frame, under 3, and not in the two after it.
    s_Height = 1024;
    arena.StepFrames(3);
}

TEST_F(FlowControllerTests, StartRaisesTheScreenSizeOnceAndATurnThatSwapsWidthAndHeightRaisesItAgain)
{
    const ArenaRun run = RunFlow(&ScreenTurns);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"0 screen 1024x768", "3 screen 768x1024"};
    EXPECT_EQ(run.m_Trace, expected);
}

void DebugOptionsRoundTrip(GameArena&)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    DevConsole* console = DevConsole::get_Instance();
    Trace("fresh: %d %d", GameFlowController::IsDebugToggleA(), GameFlowController::IsDebugToggleB());
    // What a debug menu stores, read back through the store.
    fakes.m_Progression.SetIntChecked(NewString("debugToggleA"), 1, false);
    // Only toggle A is stored, so 1 0 shows that the two options are read under separate names.
    Trace("stored A: %d %d", GameFlowController::IsDebugToggleA(), GameFlowController::IsDebugToggleB());
    // The intro still plays with toggle A on; it is toggle B, stored next, that turns the answer
    // from 1 to 0.
    Trace("intro: %d", GameFlowController::get_Instance()->ShouldPlayIntro());
    fakes.m_Progression.SetIntChecked(NewString("debugToggleB"), 1, false);
    Trace("stored B, intro: %d", GameFlowController::get_Instance()->ShouldPlayIntro());
    // Without progress saving the stored options are not read.
    console->SaveProgress = false;
    // Both options are still 1 in the store, so the two zeros come from the switch alone and not
    // from missing values.
    Trace("not saving: %d %d", GameFlowController::IsDebugToggleA(), GameFlowController::IsDebugToggleB());
}

TEST_F(FlowControllerTests, TheDebugOptionsRoundTripThroughTheSaveStoreOnlyWhileProgressIsSaved)
{
    const ArenaRun run = RunFlow(&DebugOptionsRoundTrip);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"0 fresh: 0 0", "0 stored A: 1 0", "0 intro: 1",
                                               "0 stored B, intro: 0", "0 not saving: 0 0"};
    EXPECT_EQ(run.m_Trace, expected);
}
void MenuByLaunchMode(GameArena&)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->SetState(NewTraced("Before", ""));
    // Mode 3 goes first, while "Before" is still current, so that leaving the state alone can be
    // told apart from entering a menu. "exit Before" then appears once, at mode 0; the states that
    // follow are not traced ones and record no exits.
    for (int32_t mode : {3, 0, 1, 2})
    {
        flow->launchMode = mode;
        flow->GoToMenu(0);
        const GameState* state = flow->get_CurrentState();
        Trace("mode %d: %s kind %d tag %d panel '%s'", mode, Utf8(state->stateName).c_str(), state->kind,
              state->runTag, Utf8(state->panelName).c_str());
    }
    std::string calls;
    // The recorded calls are traced in one line after the loop, so this line shows their number
    // and order for the whole scenario, not the mode each belongs to.
    for (const std::string& call : fakes.m_Progression.m_Calls)
        calls += " " + call;
    Trace("calls:%s", calls.c_str());
}

TEST_F(FlowControllerTests, GoToMenuEntersTheTitleInLaunchModeZeroTheMenuInOneAndTwoAndNothingElseOtherwise)
{
    const ArenaRun run = RunFlow(&MenuByLaunchMode);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 enter Before",
        "0 mode 3: Before kind 4 tag 0 panel ''",
        "0 exit Before",
        "0 mode 0: Title kind 4 tag 0 panel 'Title Panel'",
        "0 mode 1: Menu kind 4 tag 0 panel 'MainMenu'",
        "0 mode 2: Menu kind 4 tag 0 panel 'MainMenu'",
        "0 calls: player state off player state off player state off player state off",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void StoredSettings(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(1);
    GameFlowController* flow = GameFlowController::get_Instance();
    // The selection has to precede GetPlayer, which looks for the player of the selected character
    // and raises an exception when there is none.
    EntityRegistry::get_Instance()->set_SelectedCharacter(2);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // Applies the settings first and then reads the results. Brightness is kept as a list of
    // values, so the last element is the one to compare. The debug option is held twice, in the
    // upgrade slots and in the character tuning, and both copies are traced.
    const auto applied = [&](const char* step) {
        flow->ApplyStoredSettings();
        Trace("%s: music %.2f effects %.2f brightness %.2f muted %d %d; debug option %d %d", step,
              fakes.m_Presentation.m_MusicVolume, fakes.m_Presentation.m_EffectsVolume, fakes.m_Run.m_Brightness.back(),
              fakes.m_Presentation.m_MusicMuted, fakes.m_Presentation.m_EffectsMuted,
              player->get_UpgradeSlots()->debugOption, player->GetCharacterTuning()->debugOption);
    };
    // Nothing stored: the audio manager keeps its volumes, brightness 0.5.
    applied("nothing stored");
    // The effects volume is left out of the store on purpose of comparison: it stays at 0.60 while
    // music moves from 0.80 to 0.25.
    fakes.m_Progression.m_Floats["musicVolume"] = 0.25f;
    fakes.m_Progression.m_Floats["brightness"] = 0.9f;
    // Muted only by a stored 1.
    fakes.m_Progression.m_Ints["musicMuted"] = 1;
    // A stored 2 leaves the effects audible, so the setting is compared with 1 and not merely
    // tested for being nonzero.
    fakes.m_Progression.m_Ints["effectsMuted"] = 2;
    fakes.m_Progression.m_Ints["debugOption"] = 1;
    applied("stored");
    // Values from a damaged file are held within 0..1; no number at all is
    // the default.
    fakes.m_Progression.m_Floats["musicVolume"] = -0.5f;
    // Not-a-number fails every ordered comparison, so limits alone would not catch it. Here the
    // effects volume reads 0.60, while -0.5 for music becomes 0.00 and 3.0 for brightness becomes
    // 1.00.
    fakes.m_Progression.m_Floats["effectsVolume"] = std::numeric_limits<float>::quiet_NaN();
    fakes.m_Progression.m_Floats["brightness"] = 3.0f;
    applied("out of range");
    // The same checks with the roles exchanged: music is held at the upper end, 1.00, and
    // brightness takes its default of 0.50, so each kind of bad value meets more than one setting.
    fakes.m_Progression.m_Floats["musicVolume"] = 1.5f;
    fakes.m_Progression.m_Floats["effectsVolume"] = 0.5f;
    fakes.m_Progression.m_Floats["brightness"] = std::numeric_limits<float>::quiet_NaN();
    applied("above and no number");
    fakes.m_Progression.m_Floats["musicVolume"] = 0.25f;
    fakes.m_Progression.m_Floats["brightness"] = 0.9f;
    // Without progress saving the player's copies stay as they are.
    fakes.m_Progression.m_Ints["debugOption"] = 0;
    // The switch holds back only the debug option, whose copies stay 1 although 0 is stored. Music
    // and brightness still follow the store and return to 0.25 and 0.90.
    DevConsole::get_Instance()->SaveProgress = false;
    applied("not saving");
}

TEST_F(FlowControllerTests, StoredSettingsReachTheAudioManagerAndTheLightWithTheirDefaults)
{
    const ArenaRun run = RunFlow(&StoredSettings);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 nothing stored: music 0.80 effects 0.60 brightness 0.50 muted 0 0; debug option 0 0",
        "1 stored: music 0.25 effects 0.60 brightness 0.90 muted 1 0; debug option 1 1",
        "1 out of range: music 0.00 effects 0.60 brightness 1.00 muted 1 0; debug option 1 1",
        "1 above and no number: music 1.00 effects 0.50 brightness 0.50 muted 1 0; debug option 1 1",
        "1 not saving: music 0.25 effects 0.50 brightness 0.90 muted 1 0; debug option 1 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void ProgressRefresh(GameArena&)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    GameFlowController* flow = GameFlowController::get_Instance();
    // Mode 0 comes last because the fakes add up their calls. Modes 1 and 2 must show empty lists
    // first; a refresh made in either would also remain visible in the lines after it.
    for (int32_t mode : {1, 2, 0})
    {
        flow->set_GameMode(mode);
        flow->RefreshProgressManagers();
        std::string calls;
        for (const std::string& call : fakes.m_Progression.m_Calls)
            calls += ", " + call;
        Trace("mode %d: tracks %d%s", mode, fakes.m_World.m_TrackRefreshes, calls.c_str());
    }
}

TEST_F(FlowControllerTests, ProgressManagersRefreshOnlyInGameModeZero)
{
    const ArenaRun run = RunFlow(&ProgressRefresh);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 mode 1: tracks 0",
        "0 mode 2: tracks 0",
        "0 mode 0: tracks 1, tracker refresh, achievements refresh",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void WakeAndStartOnAHandheld(GameArena& arena)
{
    FakeServices fakes;
    // Set before the controller wakes. With 2, the sign-in request appears after the first frame,
    // nothing is added in the second, and the subscription and banners follow in the third, once.
    fakes.m_GameCenter.m_AuthenticatedAfter = 2;
    Nuvra::RegisterInternalCall("NuvraEngine.Screen::get_width", &ScreenWidth);
    Nuvra::RegisterInternalCall("NuvraEngine.Screen::get_height", &ScreenHeight);
    GameObject* core = MakeCore({.m_PersistentRoot = true});
    // Its settings are in place before it wakes, as a scene gives them.
    core->SetActive(false);
    // Added while the object is inactive, which holds the wake-up back until SetActive(true).
    // Otherwise the attribution service could be configured before the two ids below are assigned.
    GameFlowController* flow = core->AddComponent<GameFlowController>();
    flow->attributionDeveloperKey = NewString("key-1");
    flow->attributionAppId = NewString("app-7");
    core->SetActive(true);
    // The mask 61440 is 4096 + 8192 + 16384 + 32768, that is bits 12 to 15; the layer traced as
    // menu is 12, the lowest of them.
    Trace("handheld %d; layers floor %d walls %d players %d menu %d; base mask %d",
          NuvraEngine::Application::get_isMobilePlatform(), GameUtil::get_Layer7(), GameUtil::get_Layer9(),
          GameUtil::get_Layer16(), GameUtil::get_Layer0(), GameUtil::get_BaseMask());
    // Prints both call lists in full each time, attribution before the semicolon and game center
    // after it. Earlier calls are repeated in each line, so what a step did is whatever is new at
    // the end of a list.
    const auto calls = [&](const char* step) {
        std::string line;
        for (const std::string& call : fakes.m_Attribution.m_Calls)
            line += " " + call;
        line += ";";
        for (const std::string& call : fakes.m_GameCenter.m_Calls)
            line += " " + call;
        Trace("%s:%s", step, line.c_str());
    };
    calls("awake");
    for (int frame = 0; frame < 5; ++frame)
    {
        arena.StepFrames(1);
        calls("frame");
    }
    // A reported achievement turns the banners on again.
    fakes.m_GameCenter.m_Reported->DynamicInvoke(nullptr);
    calls("reported");
    // The reference width follows the screen's shape: 1536 * 1024 / 768 is 2048 here, and 1536 *
    // 768 / 1024 is 1152 after the turn.
    Trace("indicator refreshes %d, reference width %.0f", fakes.m_Ui.m_IndicatorRefreshes,
          ScreenTimeUtil::get_ReferenceResolution().x);
    s_Width = 768;
    s_Height = 1024;
    arena.StepFrames(1);
    Trace("turned: indicator refreshes %d, reference width %.0f", fakes.m_Ui.m_IndicatorRefreshes,
          ScreenTimeUtil::get_ReferenceResolution().x);
    // The loss is passed on by the next frame's check, not by this call, so a frame has to be
    // stepped before the audio manager's list is read.
    flow->OnApplicationFocus(false);
    arena.StepFrames(1);
    // The dash stands for an empty list, so a handler that was never subscribed shows up as a
    // trace difference and not as a read past the end.
    Trace("audio manager: %s", fakes.m_Presentation.m_Calls.empty() ? "-" : fakes.m_Presentation.m_Calls[0].c_str());
}

TEST_F(FlowControllerTests, OnAHandheldTheWakeUpReportsTheLaunchAndSignsInAndStartSubscribesTheHandlers)
{
    const ArenaRun run = RunFlow(&WakeAndStartOnAHandheld);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The test content's layer table: Players 8, Floor 10, Walls 11; the
    // four base layers are not in it (-1: bit 31 each, added four times
    // the mask wraps to 0).
    const std::vector<std::string> expected = {
        "0 handheld 1; layers floor 10 walls 11 players 8 menu 12; base mask 61440",
        "0 awake: configure key-1 app-7 launch;",
        "1 frame: configure key-1 app-7 launch; authenticate",
        "2 frame: configure key-1 app-7 launch; authenticate",
        "3 frame: configure key-1 app-7 launch; authenticate subscribed banners on",
        "4 frame: configure key-1 app-7 launch; authenticate subscribed banners on",
        "5 frame: configure key-1 app-7 launch; authenticate subscribed banners on",
        "5 reported: configure key-1 app-7 launch; authenticate subscribed banners on banners on",
        "5 indicator refreshes 1, reference width 2048",
        "6 turned: indicator refreshes 2, reference width 1152",
        "7 audio manager: focus 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
