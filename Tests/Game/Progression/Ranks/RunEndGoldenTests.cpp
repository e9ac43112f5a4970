// A whole run's meta progression on the game's own content: character 0
// stored at rank 2 (with one finished run behind it) starts a run from the
// title, the run start applies its
// first two rewards as newly reached, the player dies in the hub and the
// run-end sequence takes the run to the results panel. The trace is the
// same on every run.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Orchestration/Sequences/LevelExitArena.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Ranks/RankReward.h"
#include "Game/Progression/Run/MarkerBehaviour.h"
#include "Game/Progression/Run/PanelTriggerZone.h"
#include "Game/Progression/Run/RoomCompletionHelper.h"
#include "Game/Progression/Save/SaveKeys.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/LaterPanels.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

class RunEndGoldenTest : public GameContentArenaTest<RunEndGoldenTest>
{
public:
    static constexpr const char* kBundleName = "run-end-main";
};


void TraceRunEnd(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message;
    if (text.rfind("Run end:", 0) == 0)
        Trace("%s", text.c_str());
}

void TraceZoneLines(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message;
    if (text.rfind("Panel zone:", 0) == 0)
        Trace("%s", text.c_str());
}

void TraceRewards(const char* step)
{
    AchievementManager* ranks = AchievementManager::get_Instance();
    RankReward* relic = (*ranks->RewardsOf(0))[0];
    UpgradeEffect* upgrade = UpgradeManager::get_Instance()->FindInCollection(relic->GetTarget(), 3);
    Trace("%s: rank %d points %d; %s state %d; skins %d; reached 0:%d 1:%d 2:%d", step, ranks->GetRank(0, true),
          ranks->PointsOf(0, true), Utf8(relic->GetTarget()).c_str(), upgrade != nullptr ? upgrade->get_State() : -9,
          ranks->AreSkinsUnlocked(0), SaveStore::GetBool(AchievementManager::RewardReachedKey(0, 0), false, false),
          SaveStore::GetBool(AchievementManager::RewardReachedKey(0, 1), false, false),
          SaveStore::GetBool(AchievementManager::RewardReachedKey(0, 2), false, false));
}

// Character 0 stored at rank 2 with 6 points, loaded.
void StoreRankTwo()
{
    JsonObjectNode* record = Nuvra::Vorpex::New<JsonObjectNode>();
    record->Set(NewString("rank0"), JsonValueNode::FromNumber(2));
    record->Set(NewString("points0"), JsonValueNode::FromNumber(6));
    SaveStore::SetJson(NewString(SaveKeys::kRankRecordKey), record);
    AchievementManager::get_Instance()->Load();
}

// Return on the title. The run start shuffles the upgrades onto the pool's
// grids; the draw is fixed, so which upgrades the grids open is the same
// every run.
void StartRun(GameArena& arena)
{
    NuvraEngine::Random::set_seed(3);
    // The character screen's Start (Return on the title opens the menus).
    GameFlowController::get_Instance()->StartNewRunLoadout(EntityRegistry::get_Instance()->get_SelectedCharacter(), nullptr);
    TitleState::StartRun(1);
    arena.StepFrames(1);
}

void DeathAfterRewards(GameArena& arena)
{
    arena.StepFrames(3);
    // The save file is shared with earlier tests of the same process order:
    // no reward starts out reached.
    for (int32_t reward = 0; reward < 3; ++reward)
        SaveStore::SetBool(AchievementManager::RewardReachedKey(0, reward), false, false);
    // A finished run recorded, so the run end opens the results rather than
    // the first run's way on.
    StoreRankTwo();
    ProgressTracker::AddToStat(NewString(FlowNames::kFirstRunStatistic), 1);
    TraceRewards("stored");
    StartRun(arena);
    TraceRewards("run started");
    arena.StepFrames(40);

    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceRunEnd);
    PlayerCharacter* player = CurrentPlayerOrNone();
    Trace("player %d dies", player->characterIndex);
    player->ChangeHealth(-20);
    // A second death while the sequence runs starts nothing.
    arena.StepFrames(30);
    player->DieNow();
    arena.StepFrames(170);
    Nuvra::GetGlobalCallbacks().m_LogMessage.Unregister(&TraceRunEnd);
    GameState* state = GameFlowController::get_Instance()->get_CurrentState();
    Trace("results panel %d, flow state %s, run end running %d",
          NuvraEngine::Obj<UiManager>(UiManager::get_Instance())->FindPanel(NewString(FlowNames::kEndPanel)) != nullptr,
          Utf8(state->stateName).c_str(), AchievementManager::get_Instance()->get_RunEndRunning());
    TraceRewards("after the run");
}

// The run at rank 2 again, from its start: the rewards applied a second
// time, the hub's board zone walked into and out of, and the room helper's
// mark spawned on a room's marker.
void HubZoneMarkAndRewardsAgain(GameArena& arena)
{
    arena.StepFrames(3);
    StoreRankTwo();
    StartRun(arena);
    arena.StepFrames(40);

    // An upgrade reward applied again leaves its upgrade unlocked and still
    // counts the unlock (the skin reward counts nothing).
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    const int32_t counted = tracker->counter;
    AchievementManager::get_Instance()->ApplyRankRewards();
    TraceRewards("applied again");
    Trace("unlock counter +%d", tracker->counter - counted);

    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceZoneLines);
    NuvraEngine::GameObject* zoneObject = NuvraEngine::GameObject::Find(NewString("Board Zone"));
    PanelTriggerZone* zone = zoneObject->GetComponent<PanelTriggerZone>();
    NuvraEngine::Transform* body = CurrentPlayerOrNone()->get_transform();
    const NuvraEngine::Vector3 start = body->get_position();
    body->set_position(zoneObject->get_transform()->get_position());
    arena.StepFrames(3);
    Kite::ToolkitPanel* board = UiManager::get_Instance()->FindPanel(NewString("Board"));
    ZonePanelScript* script = board != nullptr ? board->GetComponent<ZonePanelScript>() : nullptr;
    Trace("in the zone: open %d, board panel %d, its script knows the zone %d", zone->open, board != nullptr,
          script != nullptr && script->get_Zone() == zone);
    body->set_position(start);
    arena.StepFrames(3);
    Trace("back at the start: open %d", zone->open);
    Nuvra::GetGlobalCallbacks().m_LogMessage.Unregister(&TraceZoneLines);

    NuvraEngine::GameObject* roomObject = NuvraEngine::GameObject::New(NewString("Marked Room"));
    Room* room = roomObject->AddComponent<Room>();
    NuvraEngine::GameObject* markerObject = NuvraEngine::GameObject::New(NewString("Marker"));
    markerObject->AddComponent<MarkerBehaviour>();
    markerObject->get_transform()->set_parent(roomObject->get_transform());
    markerObject->get_transform()->set_position(NuvraEngine::Vector3(4.0f, 2.0f, -2.0f));
    RoomCompletionHelper* helper = NuvraEngine::GameObject::New(NewString("Helper"))->AddComponent<RoomCompletionHelper>();
    helper->SpawnRoomPrefab();
    arena.StepFrames(61);
    Trace("no current room: %d children", roomObject->get_transform()->get_childCount());
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    helper->SpawnRoomPrefab();
    arena.StepFrames(61);
    NuvraEngine::Transform* roomTransform = roomObject->get_transform();
    Trace("current room: %d children", roomTransform->get_childCount());
    if (roomTransform->get_childCount() == 2)
    {
        NuvraEngine::Transform* mark = roomTransform->GetChild(1);
        const NuvraEngine::Vector3 at = mark->get_position();
        Trace("%s at (%.1f, %.1f, %.1f)", Utf8(mark->get_gameObject()->get_name()).c_str(), at.x, at.y, at.z);
    }

    // The camera's second overlay: shown in game mode 3, left out in game
    // mode 2 while its guided sequence runs (the tutorial's mode flag). The
    // first stays off in both while the debug overlay is visible.
    GameCamera* camera = EntityRegistry::get_Instance()->get_GameCamera();
    camera->runEndOverlay = NuvraEngine::GameObject::New(NewString("Run End Overlay"));
    camera->secondOverlay = NuvraEngine::GameObject::New(NewString("Second Overlay"));
    camera->runEndOverlay->SetActive(false);
    camera->secondOverlay->SetActive(false);
    ProgressTracker::AddToStat(NewString(FlowNames::kFirstRunStatistic), 1);
    AchievementManager* ranks = AchievementManager::get_Instance();
    for (const bool guided : {false, true})
    {
        GameFlowController::get_Instance()->set_GameMode(guided ? 2 : 3);
        TutorialController::set_ModeFlag(guided);
        ranks->StartRunEnd(CurrentPlayerOrNone(), true);
        arena.StepFrames(90);
        Trace("game mode %d, mode flag %d: debug overlay %d, overlays %d %d", guided ? 2 : 3, guided,
              DebugOverlay::IsVisible(), camera->runEndOverlay->get_activeSelf(),
              camera->secondOverlay->get_activeSelf());
        for (int frame = 0; frame < 200 && !guided && ranks->get_RunEndRunning(); ++frame)
            arena.StepFrames(1);
    }
}

// The end panel's texts overflow the arena's small glyph atlas; that
// error is the arena's (the game's strict runs show none).
std::vector<std::string> LogBesidesTheAtlas(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : ScenarioLog(run))
        if (line.find("dynamic font") == std::string::npos)
            lines.push_back(line);
    return lines;
}

TEST_F(RunEndGoldenTest, RewardsAppliedAgainTheHubsBoardZoneAndTheRoomHelpersMark)
{
    // The run's save goes to a folder of its own: the process's folder is
    // the other run's, which starts from an empty save.
    std::string root = (std::filesystem::temp_directory_path() / "nuvra-run-end-hub-XXXXXX").string();
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    const char* previousRoot = std::getenv("NUVRA_APPLICATION_ROOT");
    const std::string savedRoot = previousRoot != nullptr ? previousRoot : "";
    setenv("NUVRA_APPLICATION_ROOT", root.c_str(), 1);
    const ArenaRun run = Run(&HubZoneMarkAndRewardsAgain);
    if (previousRoot != nullptr)
        setenv("NUVRA_APPLICATION_ROOT", savedRoot.c_str(), 1);
    else
        unsetenv("NUVRA_APPLICATION_ROOT");
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(LogBesidesTheAtlas(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "44 applied again: rank 2 points 6; relic02 state 1; skins 1; reached 0:1 1:1 2:0",
        "44 unlock counter +1",
        "45 Panel zone: the board panel opened",
        "47 in the zone: open 1, board panel 1, its script knows the zone 1",
        "47 Panel zone: the board panel closed",
        "50 back at the start: open 0",
        "111 no current room: 1 children",
        "172 current room: 2 children",
        "172 RoomCompletionMark(Clone) at (4.0, 0.1, -2.0)",
        "262 game mode 3, mode flag 0: debug overlay 1, overlays 0 1",
        "450 game mode 2, mode flag 1: debug overlay 1, overlays 0 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(RunEndGoldenTest, ARunAtRankTwoAppliesItsRewardsAndTheDeathReachesTheResultsPanel)
{
    const ArenaRun run = Run(&DeathAfterRewards);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(LogBesidesTheAtlas(run), std::vector<std::string>{});
    // The run start applies the rank-1 relic and the rank-2 skin as newly
    // reached; the death at frame 44 takes 1 + 2 s to the fade (the frame
    // of the death is the first of the first wait) and 0.1 s to the results.
    const std::vector<std::string> expected = {
        "3 stored: rank 2 points 6; relic02 state 0; skins 0; reached 0:0 1:0 2:0",
        "4 run started: rank 2 points 6; relic02 state 1; skins 1; reached 0:1 1:1 2:0",
        "44 player 0 dies",
        "44 Run end: music and sounds stopped",
        "223 Run end: screen faded in",
        "229 Run end: results panel opened",
        "244 results panel 1, flow state Floor, run end running 0",
        "244 after the run: rank 2 points 6; relic02 state 1; skins 1; reached 0:1 1:1 2:0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
