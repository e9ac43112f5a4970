// The run's entry and exit points and the guided first play on the game's
// own content: the run start's one sequence (counted or quiet), the menu
// reload state, the run exit's two paths, the portal's walk-out and the
// guided controller's input record and start.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Save/SaveKeys.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/World/Flow/GuidedGameUiController.h"
#include "Game/World/Flow/LevelPortal.h"
#include "Game/World/Flow/RunLauncher.h"
#include "Game/World/Flow/TutorialLevelState.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/ReloadState.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Scenario functions play inside a started game and write what they see with Trace, and the tests
// compare those lines with a fixed list. Each test hands its scenario to Run and checks the exit
// code before it looks at the trace. Run takes a plain function, so a test with several cases puts
// the current one in an s_ variable just before the call and the scenario reads it there. A trace
// line opens with the frame it was written in, so an exact comparison also pins the timing; where
// a scene load makes the frame vary, the test cuts that number off. Launcher steps reach the same
// trace through RunLauncher::Observer, which the scenarios set before the action and clear after
// it.
class RunFlowTest : public GameContentArenaTest<RunFlowTest>
{
public:
    // The base template takes this class as its argument, so it can reach the name without a
    // virtual call.
    static constexpr const char* kBundleName = "run-flow";
};

// A missing current state gives "none", so a scenario that ends without a state shows up as a
// trace mismatch instead of a null access.
std::string StateName()
{
    GameState* state = GameFlowController::get_Instance()->get_CurrentState();
    return state != nullptr ? Utf8(state->stateName) : std::string("none");
}

// Matches the launcher's observer signature. Because the steps land in the same trace as the
// scenario's own lines, their order relative to each other and to the state line is checked too.
void TraceStep(const char* step) { Trace("step %s", step); }

bool s_Quiet = false;

void StartRuns(GameArena& arena)
{
    arena.StepFrames(3);
    RunLauncher::Observer = &TraceStep;
    System::String* stat = NewString(RunLauncher::kStartedRunsStat);
    System::String* key = NewString(RunLauncher::kRunStartedKey);
    // The key starts at 7 because a counted start writes 0: from a start value of 0, a write and
    // no write would look the same.
    SaveStore::SetInt(key, 7, false);
    // Only the difference from this reading is traced, so the test holds whatever count the
    // statistic starts with.
    const int32_t before = ProgressTracker::GetStatValue(stat, 0, -1);
    // Reads the key back with a default of -1, so "key 7" shows that the value was stored before
    // the run starts.
    Trace("before: key %d", SaveStore::GetInt(key, -1, false));
    // No frame is stepped between this call and the next trace, so the whole sequence has to
    // finish inside the call: its lines all carry frame 3.
    RunLauncher::StartRun(s_Quiet, 1);
    Trace("state %s, started runs +%d, key %d", StateName().c_str(), ProgressTracker::GetStatValue(stat, 0, -1) - before,
          SaveStore::GetInt(key, -1, false));
    RunLauncher::Observer = nullptr;
}

TEST_F(RunFlowTest, StartingARunTakesOneSequenceAndOnlyACountedStartTouchesTheStatisticAndTheKey)
{
    const std::vector<std::string> steps = {"3 step panels",        "3 step flow reset",    "3 step modifiers",
                                            "3 step special rooms", "3 step per-run reset", "3 step run state"};
    // Both kinds of start must give the same six steps in the same order; only the closing line
    // differs, with +1 and key 0 for the counted start and +0 and key 7 for the quiet one.
    for (const bool quiet : {false, true})
    {
        SCOPED_TRACE(quiet ? "quiet" : "counted");
        s_Quiet = quiet;
        const ArenaRun run = Run(&StartRuns);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        std::vector<std::string> expected = {"3 before: key 7"};
        expected.insert(expected.end(), steps.begin(), steps.end());
        expected.push_back(quiet ? "3 state Loading, started runs +0, key 7" : "3 state Loading, started runs +1, key 0");
        EXPECT_EQ(run.m_Trace, expected);
        EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    }
}

void ReloadStates(GameArena& arena)
{
    arena.StepFrames(3);
    // A bare object in the current scene serves as the marker: it survives as long as the scene
    // does and goes when the scene is replaced, even if the new scene has the same name.
    GameObject* leftover = GameObject::New(NewString("Leftover"));
    GameFlowController::get_Instance()->SetState(ReloadState::New(false));
    // Three frames plus these ten give the 13 in the expected line. By then the state without
    // reload has already moved on to Menu.
    arena.StepFrames(10);
    Trace("without reload: %s, leftover kept %d", StateName().c_str(), static_cast<bool>(Obj<GameObject>(leftover)));
    GameFlowController::get_Instance()->SetState(ReloadState::New(true));
    // The wait ends as soon as the marker is destroyed, and after 240 frames at the latest. The
    // Obj wrapper asks whether the engine object is still alive; the raw pointer stays non-null
    // after destruction.
    for (int frame = 0; frame < 240 && Obj<GameObject>(leftover); ++frame)
        arena.StepFrames(1);
    // When the wait runs out the marker is still there, so this line reads "leftover kept 1" and
    // the test fails on it, with no separate timeout check.
    Trace("with reload: leftover kept %d, main scene %d", static_cast<bool>(Obj<GameObject>(leftover)),
          Utf8(NuvraEngine::SceneManagement::SceneManager::GetActiveScene().get_name()) == Names::kMainScene);
}

TEST_F(RunFlowTest, TheReloadStateLoadsNothingWithoutReloadAndReplacesTheMainSceneWithIt)
{
    const ArenaRun run = Run(&ReloadStates);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "13 without reload: Menu, leftover kept 1");
    // The load takes a varying number of frames, so the text is compared from the first space on,
    // which is why the expected string begins with one.
    EXPECT_EQ(run.m_Trace[1].substr(run.m_Trace[1].find(' ')), " with reload: leftover kept 0, main scene 1");
}

int32_t s_ReplayFlag = 0;

void LeaveRuns(GameArena& arena)
{
    arena.StepFrames(3);
    SaveStore::ResetData(nullptr);
    RunLauncher::Observer = &TraceStep;
    // Stored after the reset, so the reset cannot undo it, and before LeaveRun, which chooses its
    // path by this flag.
    SaveStore::SetInt(NewString(RunLauncher::kReplayFlagKey), s_ReplayFlag, false);
    // A level other than 0 is needed here: the expected "level 0" then shows that leaving the run
    // put it back, on both paths.
    GameFlowController::set_CurrentLevel(3);
    RunLauncher::LeaveRun();
    RunLauncher::Observer = nullptr;
    // The first visit key is read with a default of false, so 1 appears only if the tutorial path
    // has stored it.
    Trace("state %s, level %d, first visit done %d", StateName().c_str(), GameFlowController::get_CurrentLevel(),
          SaveStore::GetBool(NewString(MenuNames::kFirstVisitKey), false, false));
}

TEST_F(RunFlowTest, LeavingARunTakesTheReplayPathOnlyWithTheStoredFlag)
{
    // One case: the stored flag, the single launcher step it must lead to, and the closing line.
    // With flag 0 the run exits to the tutorial level and marks the first visit; with flag 1 it
    // goes to the title and leaves that mark unset.
    struct Row
    {
        int32_t m_Flag;
        const char* m_Path;
        const char* m_State;
    };
    const Row rows[] = {{0, "3 step tutorial level", "3 state TutorialLevel, level 0, first visit done 1"},
                        {1, "3 step replay", "3 state Title, level 0, first visit done 0"}};
    for (const Row& row : rows)
    {
        s_ReplayFlag = row.m_Flag;
        const ArenaRun run = Run(&LeaveRuns);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(run.m_Trace, (std::vector<std::string>{row.m_Path, row.m_State}));
    }
}

// True while the physics manager ignores contacts between the two layers. The setting belongs to
// the manager and not to the portal, so it would outlast a portal that did not give it back.
bool LayersIgnored()
{
    return Nuvra::GetPhysicsManagerPtr()->GetIgnoreLayerCollision(GameUtil::get_Layer16(), GameUtil::get_Layer5());
}

// A portal at the origin facing +z, its destination 4 ahead and one shown object.
LevelPortal* MakePortal(bool withDestination)
{
    GameObject* object = GameObject::New(NewString("Portal"));
    LevelPortal* portal = object->AddComponent<LevelPortal>();
    GameObject* shown = GameObject::New(NewString("Portal Shown"));
    portal->shownObjects->Add(shown);
    // Without a destination the field stays as the component was created, which is the case where
    // the walk-out only turns busy.
    if (withDestination)
    {
        GameObject* destination = GameObject::New(NewString("Portal Destination"));
        destination->get_transform()->set_position(Vector3(0.0f, 0.0f, 4.0f));
        portal->destination = destination->get_transform();
    }
    return portal;
}

// 0 is a portal without destination, 1 a full walk-out, 2 a portal destroyed on the way. The
// number is also the index into the expected lists, so the two orders must match.
int s_PortalCase = 0;

void Portals(GameArena& arena)
{
    arena.StepFrames(3);
    PlayerCharacter* player = CurrentPlayerOrNone();
    arena.Expect(static_cast<bool>(Obj<PlayerCharacter>(player)), "the main scene has a player");
    LevelPortal* portal = MakePortal(s_PortalCase != 0);
    // The portal needs this frame for its start, which hides the shown object: "shown 0" follows,
    // and disabling the portal brings the object back.
    arena.StepFrames(1);
    GameObject* shown = (*portal->shownObjects)[0];
    Trace("start: shown %d", shown->get_activeSelf());
    portal->SetEnabled(false);
    Trace("disabled: shown %d", shown->get_activeSelf());
    // Enabling again does not hide the object by itself: it is still shown at the end of case 0.
    // In case 1 it is hidden by the end of the walk-out.
    portal->SetEnabled(true);
    // The player stands off the portal's axis and 3 above the ground, so the exit (1, 0, 5) tells
    // the parts apart: x is the player's, the height is down at 0, and z lies 1 beyond the
    // destination at 4.
    player->get_BodyTransform()->set_position(Vector3(1.0f, 3.0f, 0.0f));
    // The coroutine runs up to its first wait inside this call, so the busy flag, the ignored
    // layers and the target point can be read in the same frame.
    portal->StartCoroutine(portal->WalkOut());
    const Vector3 exit = portal->get_ExitPoint();
    // A missing list is traced as -1, to keep it apart from the empty list of case 0.
    auto* points = InputController::get_Instance()->get_TargetPoints();
    Trace("walk: busy %d, layers ignored %d, exit %.1f %.1f %.1f, target points %d", portal->get_Busy(),
          LayersIgnored(), exit.x, exit.y, exit.z, points != nullptr ? points->GetCount() : -1);
    if (s_PortalCase == 2)
    {
        // A scene change in mid walk-out.
        GameObject::Destroy(portal->get_gameObject());
        arena.StepFrames(2);
        Trace("destroyed: layers ignored %d", LayersIgnored());
        return;
    }
    // 30 frames are 0.5 s, short of the walk-out's 0.6 s, so the layers must still be ignored. The
    // 8 frames that follow bring it to 38 frames, about 0.63 s, just past the end.
    arena.StepFrames(30);
    Trace("0.5 s: layers ignored %d", LayersIgnored());
    arena.StepFrames(8);
    Trace("after: layers ignored %d, shown %d, moved by script %d", LayersIgnored(), shown->get_activeSelf(),
          player->get_ExternallyMoved());
}

TEST_F(RunFlowTest, APortalWalksThePlayerOutOnceToAGroundPointAndAlwaysGivesTheLayersBack)
{
    const std::vector<std::vector<std::string>> expected = {
        // No destination: busy for good, nothing else.
        {"4 start: shown 0", "4 disabled: shown 1", "4 walk: busy 1, layers ignored 0, exit 0.0 0.0 0.0, target points 0",
         "34 0.5 s: layers ignored 0", "42 after: layers ignored 0, shown 1, moved by script 0"},
        {"4 start: shown 0", "4 disabled: shown 1", "4 walk: busy 1, layers ignored 1, exit 1.0 0.0 5.0, target points 1",
         "34 0.5 s: layers ignored 1", "42 after: layers ignored 0, shown 0, moved by script 0"},
        {"4 start: shown 0", "4 disabled: shown 1", "4 walk: busy 1, layers ignored 1, exit 1.0 0.0 5.0, target points 1",
         "6 destroyed: layers ignored 0"},
    };
    for (int portalCase = 0; portalCase < 3; ++portalCase)
    {
        SCOPED_TRACE(portalCase);
        s_PortalCase = portalCase;
        const ArenaRun run = Run(&Portals);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(run.m_Trace, expected[portalCase]);
    }
}

void GuidedInputs(GameArena& arena)
{
    arena.StepFrames(3);
    GameObject* object = GameObject::New(NewString("Guided"));
    GuidedGameUiController* guided = object->AddComponent<GuidedGameUiController>();
    for (int32_t step = 1; step <= 5; ++step)
        for (int32_t type = 1; type <= 3; ++type)
        {
            // The flags are cleared before each call, so a line shows what this one input recorded
            // and nothing left from the call before.
            guided->stepAInput1 = guided->stepAInput2 = guided->stepBInput1 = guided->stepBInput2 = false;
            // The step is set directly, without playing the guide up to it; no frame passes in the
            // loops, so all lines carry frame 3.
            guided->CurrentStep = step;
            guided->RecordInput(type);
            Trace("step %d type %d: A %d%d B %d%d", step, type, guided->stepAInput1, guided->stepAInput2,
                  guided->stepBInput1, guided->stepBInput2);
        }
}

TEST_F(RunFlowTest, TheGuidedControllerRecordsTypesOneAndTwoInStepsTwoAndFourOnly)
{
    const ArenaRun run = Run(&GuidedInputs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> expected;
    for (int step = 1; step <= 5; ++step)
        for (int type = 1; type <= 3; ++type)
        {
            // Type 1 belongs to the first digit and type 2 to the second. Step 2 with type 1 gives
            // "A 10 B 00", step 4 with type 2 gives "A 00 B 01", and type 3 gives zeros in both.
            // The loops must nest as in the scenario, since the order is compared.
            const bool a = step == 2, b = step == 4;
            expected.push_back("3 step " + std::to_string(step) + " type " + std::to_string(type) + ": A " +
                               std::to_string(a && type == 1) + std::to_string(a && type == 2) + " B " +
                               std::to_string(b && type == 1) + std::to_string(b && type == 2));
        }
    EXPECT_EQ(run.m_Trace, expected);
}

// Returns null both for an object that is missing or destroyed and for one without the component,
// so callers have to check the result before using it.
OnScreenControl* Stick(const char* name)
{
    GameObject* object = EntityRegistry::get_Instance()->FindNamedObject(NewString(name));
    return Obj<GameObject>(object) ? object->GetComponent<OnScreenControl>() : nullptr;
}

int32_t s_RunCounter = 0;

void GuidedStart(GameArena& arena)
{
    arena.StepFrames(3);
    InputController* input = InputController::get_Instance();
    // Starts from mode 0, so that mode 1 in the second line can only come from the guided start.
    GameFlowController::get_Instance()->set_GameMode(0);
    // The controls must be locked before the coroutine starts; otherwise it would have nothing to
    // wait for and the first trace line would already show its changes.
    input->LockControls();
    PlayerCharacter* player = CurrentPlayerOrNone();
    arena.Expect(player != nullptr, "the main scene has its player");
    player->set_RunCounter(s_RunCounter);
    // The flow controller hosts the coroutine, so no guided controller object is needed in the
    // scene.
    GameFlowController::get_Instance()->StartCoroutine(GuidedGameUiController::RunGuidedStart(nullptr));
    // Frame 8: five frames with locked controls must change nothing, neither mode nor sticks nor
    // run counter.
    arena.StepFrames(5);
    OnScreenControl* move = Stick(Names::kMovementControlsObject);
    OnScreenControl* aim = Stick(Names::kAimControlsObject);
    arena.Expect(move != nullptr && aim != nullptr, "the main scene has both sticks");
    Trace("locked: mode %d, hidden by request %d %d, run counter %d", GameFlowController::get_Instance()->get_GameMode(),
          move->get_HiddenByRequest(), aim->get_HiddenByRequest(), player->get_RunCounter());
    input->UnlockControls();
    // Two frames after the unlock, at frame 10, all the changes must be in place. The controls
    // must still read as free at that point.
    arena.StepFrames(2);
    Trace("unlocked: mode %d, hidden by request %d %d, locked %d, run counter %d",
          GameFlowController::get_Instance()->get_GameMode(), move->get_HiddenByRequest(), aim->get_HiddenByRequest(),
          input->get_ControlsLocked(), player->get_RunCounter());
}

TEST_F(RunFlowTest, TheGuidedStartWaitsForTheControlsThenHidesBothSticksSetsGameModeOneAndClearsTheRunCounter)
{
    // A counter above 0 is cleared once the controls are free; one below
    // is left as it is.
    for (const auto& [counter, after] : {std::pair{3, 0}, std::pair{-1, -1}})
    {
        SCOPED_TRACE(counter);
        s_RunCounter = counter;
        const ArenaRun run = Run(&GuidedStart);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        const std::vector<std::string> expected = {
            "8 locked: mode 0, hidden by request 0 0, run counter " + std::to_string(counter),
            "10 unlocked: mode 1, hidden by request 1 1, locked 0, run counter " + std::to_string(after)};
        EXPECT_EQ(run.m_Trace, expected);
        EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    }
}

bool s_OverlayShown = false;

// Asks for the active scene anew on each call, so it can serve as the condition of a wait loop.
std::string ActiveScene() { return Utf8(NuvraEngine::SceneManagement::SceneManager::GetActiveScene().get_name()); }

void TutorialLevels(GameArena& arena)
{
    arena.StepFrames(3);
    // The overlay's own switch: shown, or hidden whatever the device says.
    DevConsole::get_Instance()->HideOverlay = !s_OverlayShown;
    // Both switches are set before the state is entered, because the overlay decides between the
    // state's two paths.
    DevConsole::get_Instance()->ShowOverlay = s_OverlayShown;
    GameFlowController::get_Instance()->SetState(TutorialLevelState::New());
    // With the overlay shown the scene stays Main, so this loop runs its full 300 frames;
    // otherwise it stops once the tutorial scene is active. The frame number therefore differs and
    // is cut off in the test.
    for (int frame = 0; frame < 300 && ActiveScene() != Names::kTutorialScene; ++frame)
        arena.StepFrames(1);
    // The level's start sequences get their frames.
    arena.StepFrames(120);
    // The level's start panel waits for its confirm: its start got past the
    // hand-over of the controls.
    Trace("scene %s, overlay panel %d, start panel %d", ActiveScene().c_str(),
          GetUiServices().FindPanelObject(NewString(TutorialLevelState::kOverlayPanel)) != nullptr,
          GetUiServices().FindPanelObject(NewString(TutorialController::kStartPanel)) != nullptr);
}

TEST_F(RunFlowTest, TheTutorialLevelStateOpensItsPanelWhileTheOverlayShowsAndOtherwiseLoadsTheLevel)
{
    for (const bool shown : {true, false})
    {
        SCOPED_TRACE(shown ? "overlay shown" : "overlay hidden");
        s_OverlayShown = shown;
        const ArenaRun run = Run(&TutorialLevels);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        ASSERT_EQ(run.m_Trace.size(), 1u) << ::testing::PrintToString(run.m_Trace);
        const std::string line = run.m_Trace[0].substr(run.m_Trace[0].find(' ') + 1);
        // Hidden: the level loads and its start goes on (the controls were
        // once left locked, and the start waited for them for good).
        EXPECT_EQ(line, shown ? "scene Main, overlay panel 1, start panel 0" : "scene Tutorial, overlay panel 0, start panel 1");
        EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    }
}

// Looks the stick up afresh, since scene loads replace the objects, and counts a missing one as
// not hidden. A result of true thus also shows that the stick exists.
bool StickHiddenByRequest(const char* name)
{
    GameObject* object = EntityRegistry::get_Instance()->FindNamedObject(NewString(name));
    OnScreenControl* control = Obj<GameObject>(object) ? object->GetComponent<OnScreenControl>() : nullptr;
    return Obj<OnScreenControl>(control) && control->get_HiddenByRequest();
}

void TutorialWalkOut(GameArena& arena)
{
    arena.StepFrames(3);
    // A profile that has seen the opening scene: the hub does not hold the
    // controls for it.
    SaveStore::SetInt(NewString(SaveKeys::kIntroSeenKey), 1, false);
    // With the overlay hidden, the tutorial state loads the level itself instead of opening its
    // panel, so the scenario can reach the portal.
    DevConsole::get_Instance()->HideOverlay = true;
    DevConsole::get_Instance()->ShowOverlay = false;
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->SetState(TutorialLevelState::New());
    for (int frame = 0; frame < 300 && ActiveScene() != Names::kTutorialScene; ++frame)
        arena.StepFrames(1);
    arena.StepFrames(30);
    // This is the level's own portal with its own destination, unlike the one MakePortal builds.
    LevelPortal* portal = NuvraEngine::Object::FindObjectOfType<LevelPortal>();
    arena.Expect(static_cast<bool>(Obj<LevelPortal>(portal)), "the tutorial level holds its portal");
    flow->set_GameMode(0);
    // Attached only now, so the trace starts with the steps the walk-out causes and not with those
    // of getting into the level.
    RunLauncher::Observer = &TraceStep;
    portal->SetEnabled(true);
    portal->StartCoroutine(portal->WalkOut());
    // The walk-out's 0.6 s, the hub's load and the run's first floor.
    for (int frame = 0; frame < 900 && (flow->get_CurrentState() == nullptr || flow->get_CurrentState()->kind != 1);
         ++frame)
        arena.StepFrames(1);
    RunLauncher::Observer = nullptr;
    // Written as soon as a state of kind 1 is current, or when the 900 frames have run out; in
    // that case the scene or state in this line differs and the comparison fails. Mode 1 is
    // already set here, while the guided panel is not open yet.
    Trace("floor: scene %s, state %s, game mode %d, guided panel %d", ActiveScene().c_str(), StateName().c_str(),
          flow->get_GameMode(),
          GetUiServices().FindPanelObject(NewString(GuidedGameUiController::kSecondGuidedPanel)) != nullptr);
    // The panel follows the floor after some frames, so it gets its own wait of up to 600.
    for (int frame = 0; frame < 600 &&
                        GetUiServices().FindPanelObject(NewString(GuidedGameUiController::kSecondGuidedPanel)) == nullptr;
         ++frame)
        arena.StepFrames(1);
    // The prompt waits for its confirm with the controls locked again.
    Trace("guided start: sticks hidden by request %d %d", StickHiddenByRequest(Names::kMovementControlsObject),
          StickHiddenByRequest(Names::kAimControlsObject));
}

TEST_F(RunFlowTest, TheTutorialLevelsPortalLeadsIntoTheGuidedFirstFloor)
{
    const ArenaRun run = Run(&TutorialWalkOut);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Frame numbers aside: the run's one start sequence, the floor, then
    // the guided start on it.
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    // "guided run" comes first and then the same six steps as for a normal start, once: a second
    // start on the way would add lines and fail the comparison.
    EXPECT_EQ(lines, (std::vector<std::string>{"step guided run", "step panels", "step flow reset", "step modifiers",
                                               "step special rooms", "step per-run reset", "step run state",
                                               "floor: scene Hub, state Floor, game mode 1, guided panel 0",
                                               "guided start: sticks hidden by request 1 1"}));
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}

} // namespace
} // namespace Game::Testing
