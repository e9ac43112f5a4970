// The title state's run start and menu reload, and the loading state's
// arrival, on the game's own content: the main scene is both run scenes,
// and its arrival object holds the marker a new run places the player at.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Orchestration/Sequences/LevelExitArena.h"

#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

class FlowTitleLoadingTests : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Bundle = new ArenaBundle(NUVRA_GAME_CONTENT, "flow-title"); }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Bundle->IsBuilt()) << "the data writer could not build the game content"; }
    static ArenaRun Run(GameArena::Scenario scenario) { return GameArena::Run(s_Bundle->GetPath(), scenario); }

    inline static ArenaBundle* s_Bundle = nullptr;
};

void TraceFlow(const char* step)
{
    GameState* state = GameFlowController::get_Instance()->get_CurrentState();
    Trace("%s: %s kind %d loading %d, level %d act %d, launch %d", step, Utf8(state->stateName).c_str(), state->kind,
          state->IsLoading(), GameFlowController::get_CurrentLevel(), GameFlowController::get_SceneVariant(),
          GameFlowController::get_Instance()->launchMode);
}

void TracePlayer(const char* step)
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (!Obj<PlayerCharacter>(player))
    {
        Trace("%s: no player", step);
        return;
    }
    const NuvraEngine::Vector3 at = player->get_BodyTransform()->get_position();
    Trace("%s: player at %.2f %.2f %.2f", step, at.x, at.y, at.z);
}

int32_t s_RunType = 1;
// What of the arrival object the scenario removes first: 0 nothing, 1 the
// marker, 2 the whole object.
int s_Remove = 0;

void StartRun(GameArena& arena)
{
    arena.StepFrames(3);
    TraceFlow("title");
    // A leftover of the title's scene: a run scene load removes it.
    GameObject* leftover = GameObject::New(NewString("Leftover"));
    GameFlowController::set_CurrentLevel(3);
    GameFlowController::set_SceneVariant(2);
    if (s_Remove == 1)
        GameObject::DestroyImmediate(GameObject::Find(NewString("Arrival Marker")));
    else if (s_Remove == 2)
        GameObject::DestroyImmediate(GameObject::Find(NewString(FlowNames::kArrivalObject)));
    TitleState::StartRun(s_RunType);
    TraceFlow("started");
    // The arrival waits half a second of scaled time.
    arena.StepFrames(29);
    TracePlayer("before the arrival");
    arena.StepFrames(2);
    TracePlayer("arrived");
    // The scene load runs on the loading thread: on a busy machine it can
    // finish some frames after the arrival.
    for (int frame = 0; frame < 240 && Obj<GameObject>(leftover); ++frame)
        arena.StepFrames(1);
    Trace("leftover kept %d", static_cast<bool>(Obj<GameObject>(leftover)));
}

TEST_F(FlowTitleLoadingTests, StartingARunClearsTheStaticsLoadsItsSceneAndPlacesThePlayerOnTheMarkersGround)
{
    struct Row
    {
        int32_t m_RunType;
        int m_Remove;
        const char* m_Arrived;
        bool m_Loads;
    };
    // The marker stands at (-3, 1.25, 2): the player arrives at its ground point.
    const Row rows[] = {
        {1, 0, "-3.00 0.00 2.00", true},
        {2, 0, "-3.00 0.00 2.00", true},
        // No load: the title's own scene stays.
        {3, 0, "-3.00 0.00 2.00", false},
        {3, 1, "0.00 0.00 0.00", false},
        {3, 2, "0.00 0.00 0.00", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.m_RunType) + " remove " + std::to_string(row.m_Remove));
        s_RunType = row.m_RunType;
        s_Remove = row.m_Remove;
        const ArenaRun run = Run(&StartRun);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        ASSERT_EQ(run.m_Trace.size(), 5u) << ::testing::PrintToString(run.m_Trace);
        EXPECT_EQ(run.m_Trace[0], "3 title: Title kind 4 loading 0, level 0 act 0, launch 0");
        EXPECT_EQ(run.m_Trace[1], "3 started: Loading kind 3 loading 1, level 0 act 1, launch 0");
        EXPECT_EQ(run.m_Trace[3], std::string("34 arrived: player at ") + row.m_Arrived);
        const std::string kept = std::string(" leftover kept ") + (row.m_Loads ? "0" : "1");
        EXPECT_EQ(run.m_Trace[4].substr(run.m_Trace[4].find(' ')), kept) << run.m_Trace[4];
        // Before the half second the player is not yet at the arrival point.
        EXPECT_NE(run.m_Trace[2], std::string("32 before the arrival: player at ") + row.m_Arrived);
        EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{}) << ::testing::PrintToString(run.m_Trace);
    }
}

void ReloadMenu(GameArena& arena)
{
    arena.StepFrames(3);
    TitleState::ReloadMenu();
    TraceFlow("reloaded");
    arena.StepFrames(3);
    // Later returns to the menu use the menu state.
    GameFlowController::get_Instance()->GoToMenu(0);
    TraceFlow("menu again");
}

TEST_F(FlowTitleLoadingTests, ReloadingTheMenuLeavesLaunchModeOneSoLaterReturnsUseTheMenuState)
{
    const ArenaRun run = Run(&ReloadMenu);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 reloaded: Menu kind 4 loading 0, level 0 act 0, launch 1",
        "6 menu again: Menu kind 4 loading 0, level 0 act 0, launch 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The reloaded main scene brings its effect pool again; the spawner
    // removes the second one.
    // It goes with a warning, not an error; this log holds errors only.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
GameState* s_SeenState = nullptr;

// Steps frame by frame, recording each flow state switch with its frame.
void StepWatching(GameArena& arena, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        GameState* state = GameFlowController::get_Instance()->get_CurrentState();
        if (state != s_SeenState)
        {
            s_SeenState = state;
            Trace("state %s kind %d", Utf8(state->stateName).c_str(), state->kind);
        }
    }
}

// The floor a run drops into after a floor exit: the arrival's own kind.
GameState* NextFloorState()
{
    GameState* state = Nuvra::Vorpex::New<GameState>();
    state->Describe("Floor", "", 1, 2);
    return state;
}

// The states of the kind-3 upgrades the volley character's start switches
// off (the second and fourth slot) and of one it leaves as it was.
void TraceLoadout()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    std::string states;
    for (const char* id : {"relic04", "relic10", "relic11", "relic22"})
    {
        UpgradeEffect* upgrade = manager->FindInCollection(NewString(id), 3);
        states += std::string(" ") + id + "=" + (upgrade != nullptr ? std::to_string(upgrade->state) : "none");
    }
    Trace("loadout:%s", states.c_str());
}

constexpr int kReturnKey = 13;

void WholeRun(GameArena& arena)
{
    StepWatching(arena, 3);
    // The title's new run with the volley character.
    EntityRegistry::get_Instance()->set_SelectedCharacter(0);
    GameFlowController* flow = GameFlowController::get_Instance();
    // Return on the title: its start button gives the volley character its
    // loadout on the game's own upgrade collections, whose ids must all
    // differ, and starts the run. The run start shuffles the upgrades onto
    // the pool's grids, so the draw is fixed: which upgrades the grids open
    // is the same every run.
    NuvraEngine::Random::set_seed(7);
    // The character screen's Start (Return on the title opens the menus):
    // the loadout, then the title state's run start.
    flow->StartNewRunLoadout(0, nullptr);
    TitleState::StartRun(1);
    StepWatching(arena, 1);
    TraceLoadout();
    StepWatching(arena, 39);
    TracePlayer("arrived");
    // The hub's own flow takes the run on: the run state, level 1.
    GameFlowController::EnterRunState();
    GameFlowController::set_CurrentLevel(1);
    // Return in the run starts nothing: the start button answers only on the title.
    FeedKey(arena, kReturnKey, true);
    StepWatching(arena, 2);
    FeedKey(arena, kReturnKey, false);
    PlayerCharacter* player = CurrentPlayerOrNone();
    flow->StartCoroutine(player->PlayFloorExit());
    // The exit waits 1.33 s, then for the UI manager's curtain to close (0.5 s).
    StepWatching(arena, 121);
    Trace("stage %d", GameFlowController::get_StageIndex());
    // The next floor: the player drops onto it from above.
    GameFlowController::set_CurrentLevel(2);
    flow->SetState(NextFloorState());
    player->StartFloorArrival();
    StepWatching(arena, 150);
    TracePlayer("landed");
    // The run ends: the player's exit hands over to the game over, which in
    // the first act goes on to the second.
    player->EndRunExit(1);
    StepWatching(arena, 150);
    Trace("act %d", GameFlowController::get_SceneVariant());
    flow->set_InterludeDone(true);
    StepWatching(arena, 2);
    flow->ReturnToMainMenu();
    StepWatching(arena, 2);
    TracePlayer("back in the menu");
}

TEST_F(FlowTitleLoadingTests, AWholeRunFromTheTitleToTheMenuSwitchesTheFlowStatesInOrderWithoutErrors)
{
    const ArenaRun run = Run(&WholeRun);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each switch shows at the frame after the call that made it.
    const std::vector<std::string> expected = {
        "1 state Title kind 4",
        "4 state Loading kind 3",
        "4 loadout: relic04=-1 relic10=-1 relic11=1 relic22=-1",
        // The arrival enters the run's first floor.
        "34 state Floor kind 1",
        "43 arrived: player at -3.00 0.10 2.00",
        "44 state Run kind 0",
        // The in-run state enters again: the level scene between floors.
        "156 state Run kind 0",
        // The floor exit moved the run on a stage.
        "166 stage 1",
        "167 state Floor kind 2",
        // The level scene's stage path places the player at the spawn of
        // its first done stage.
        "316 landed: player at -6.00 0.10 3.40",
        // The game over of the first act leads into the second act's run.
        "466 act 2",
        "469 state Run kind 0",
        "470 back in the menu: player at 0.00 0.00 0.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
void LevelArrivals(GameArena& arena)
{
    arena.StepFrames(3);
    for (const char* scene : {Names::kLevelScene1, Names::kLevelScene2})
    {
        NuvraEngine::SceneManagement::SceneManager::LoadScene(NewString(scene));
        arena.StepFrames(2);
        const NuvraEngine::Vector3 at = SceneLoadState::FindArrivalPosition();
        Trace("%s arrival %.2f %.2f %.2f", scene, at.x, at.y, at.z);
    }
}

TEST_F(FlowTitleLoadingTests, EachActsLevelSceneHoldsAnArrivalObjectWithItsMarker)
{
    const ArenaRun run = Run(&LevelArrivals);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"5 Level1 arrival 2.00 0.00 -2.00", "7 Level2 arrival 4.00 0.00 -2.00"};
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}
} // namespace
} // namespace Game::Testing
