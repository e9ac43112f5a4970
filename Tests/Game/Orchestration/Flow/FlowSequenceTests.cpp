// The flow controller's sequences on the arena's fixed frames: the start-up
// branches over a real save store holding a snapshot file, the snapshot's
// flow block and the act a resumed run starts in, the game-over cases, the
// quit that stops the controller's coroutines, and the new-run loadout.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/PoolFixtures.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressSnapshotBlocks.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/Room.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/CharacterKindUpgrades.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/HealthUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ManagedFile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
namespace fs = std::filesystem;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// Key of the stored health in the fake progression's integer map. The scenarios seed or erase it
// there and read it back, so it has to match the key the game itself writes.
constexpr const char* kStoredHealth = "playerStoredHealth";
// Does two jobs. In a start-up row it means the key is not written at all; when read back from the
// map it is a real stored value, which the traces print as "smallest" and which a discarded run
// leaves behind.
constexpr int32_t kMissing = INT_MIN;

// The separator goes in front of a line once some text has been gathered, so {"a", "b"} gives "a;
// b" and an empty list gives an empty string. Leading empty lines therefore add no separator.
std::string Join(const std::vector<std::string>& lines, const char* separator = "; ")
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : separator) + line;
    return text;
}

// Every call the sequences made so far, one trace line each, then forgotten.
void TraceFlowCalls()
{
    // An entry holds its frame, a space and the call, so "3 note act 1" becomes "call note act 1
    // @3". The frame moves to the end because the trace puts its own frame in front, and that is
    // the frame of this dump, not of the call.
    for (const std::string& call : FlowCalls())
        GetGameTrace().Record("call " + call.substr(call.find(' ') + 1) + " @" + call.substr(0, call.find(' ')));
    // Without this a second dump in the same scenario would repeat the earlier calls.
    FlowCalls().clear();
}

void TraceState(const char* step)
{
    // The controller may have no state yet; that prints as "none", which is what the first
    // start-up frame expects. The controller itself must already exist.
    const GameState* state = GameFlowController::get_Instance()->get_CurrentState();
    Trace("%s: %s", step, state != nullptr ? Utf8(state->stateName).c_str() : "none");
}

// Warnings reach the trace (the arena's log keeps only errors).
void TraceWarning(const char* message, const char*, Nuvra::LogType type, bool)
{
    // Other log types are left out so that they cannot add lines to the exactly compared trace,
    // and a null message is skipped because it cannot be joined to the prefix.
    if (type == Nuvra::kLogTypeWarning && message != nullptr)
        GetGameTrace().Record(std::string("warning ") + message);
}

// A save store on an empty persistent folder.
SaveStore* MakeStore()
{
    // Stored preferences go first, so that nothing kept from an earlier run reaches the new store.
    NuvraEngine::PlayerPrefs::DeleteAll();
    // The path has to be set before get_SnapshotPath is used below. Removing a file that is not
    // there is no error, so a first run on an empty folder passes here too.
    SaveStore::InitSnapshotPath();
    fs::remove(SaveStore::GetSavePath());
    fs::remove(SaveStore::get_SnapshotPath());
    return NuvraEngine::GameObject::New(NewString("Save Store"))->AddComponent<SaveStore>();
}

// Goes after MakeStore, which sets the path and deletes whatever file lies there. Level and saved
// value are the two fields the start-up rows vary; the character index stays at 1.
void WriteSnapshotFile(int32_t level, int32_t savedValue)
{
    RunSnapshot* snapshot = New<RunSnapshot>();
    snapshot->level = level;
    snapshot->playerSavedValue = savedValue;
    snapshot->characterIndex = 1;
    // The file is made with the snapshot's own encoder, so the start-up reads the format the game
    // writes and not a hand-made copy of it.
    const std::vector<uint8_t> bytes = snapshot->Encode();
    std::string error;
    System::IO::File::WriteAllBytes(SaveStore::get_SnapshotPath(), bytes.data(), bytes.size(), error);
}

// --- Start-up ------------------------------------------------------------------------------

struct StartupCase
{
    const char* m_Name;
    // When false no snapshot file is written, and the level and saved value of the row go unused.
    bool m_File;
    int32_t m_Level;
    int32_t m_SavedValue;
    // Health under the stored key before the start-up, or kMissing to leave the key out. This is
    // separate from m_SavedValue, which lies inside the snapshot file; a 0 in either one ends the
    // run.
    int32_t m_StoredHealth;
    // Defaults to false, so a row names it just where the continue panel must fail.
    bool m_PanelFails = false;
};

// A scenario is passed as a plain function that takes the arena alone, so the row reaches it
// through this static. It must be set before Run is called.
StartupCase s_Startup;

void StartupBranch(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Ui.m_PanelsCanBeMade = !s_Startup.m_PanelFails;
    // Registered before the store and the core are made, so that warnings from the whole start-up
    // are caught. The matching Unregister at the end keeps the callback from outliving the
    // scenario.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceWarning);
    if (s_Startup.m_StoredHealth != kMissing)
        fakes.m_Progression.m_Ints[kStoredHealth] = s_Startup.m_StoredHealth;
    // The order matters: the store clears the folder, the snapshot file is then written into it,
    // and the core comes last because its flow controller starts up on what it finds there.
    MakeStore();
    if (s_Startup.m_File)
        WriteSnapshotFile(s_Startup.m_Level, s_Startup.m_SavedValue);
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    // One frame at a time, so the trace shows in which frame the state appears: none after the
    // first, the title or the menu after the second, and no further change after the third.
    for (int frame = 0; frame < 3; ++frame)
    {
        arena.StepFrames(1);
        TraceState("state");
    }
    TraceFlowCalls();
    Trace("panels: %s", Join(fakes.m_Ui.m_Panels).c_str());
    // Looked up with find because indexing the map would insert a 0, and a missing key could then
    // no longer be told from a dead player's value.
    const auto stored = fakes.m_Progression.m_Ints.find(kStoredHealth);
    Trace("snapshot %d, stored health %s", RunSnapshot::Exists(SaveStore::get_RunSnapshot()),
          stored == fakes.m_Progression.m_Ints.end()            ? "none"
          : stored->second == kMissing                          ? "smallest"
                                                                : std::to_string(stored->second).c_str());
    Nuvra::GetGlobalCallbacks().m_LogMessage.Unregister(&TraceWarning);
}

class FlowSequenceTests : public CoreArenaTest
{
};

TEST_F(FlowSequenceTests, StartUpOpensTheTitleAfterTwoEndsOfFrameOrOffersOnlyAResumableRun)
{
    // The boot state comes at the second end of frame (the end of frame 1),
    // the menu or the panel right after it; a run that cannot go on is
    // deleted first, with one warning when its level is not a run level.
    const std::vector<std::string> kTitle = {
        "1 state: none",
        "2 state: Title",
        "3 state: Title",
        "3 call reload statistics @0",
        "3 call reload achievement levels @0",
        "3 call menu root on @1",
        "3 panels: Title Panel",
    };
    // The offered panel shows as a flow call and not in the list of panels, which is why the
    // panels line ends empty here, with its trailing space. The menu root is not switched on
    // either.
    const std::vector<std::string> kOffered = {
        "1 state: none",
        "2 state: Menu",
        "3 state: Menu",
        "3 call reload statistics @0",
        "3 call reload achievement levels @0",
        "3 call create panel ContinueRun 10 @1",
        "3 panels: ",
    };
    // A continue panel that cannot be made leaves the start-up on its way to
    // the title, never stuck in the menu state with nothing shown.
    const std::vector<std::string> kPanelFailed = {
        "1 state: none",
        "2 state: Title",
        "3 state: Title",
        "3 call reload statistics @0",
        "3 call reload achievement levels @0",
        "3 call create panel ContinueRun 10 @1",
        "3 call menu root on @1",
        "3 panels: Title Panel",
    };
    // The leading "warning " is added by TraceWarning; the rest is the game's message word for
    // word.
    const char* kPanelWarning = "warning The continue-run panel cannot be shown; the start-up goes on to the title.";
    const char* kWarning7 = "warning The suspended run's level 7 is not a run level; the run is discarded.";
    const char* kWarning0 = "warning The suspended run's level 0 is not a run level; the run is discarded.";
    struct Row
    {
        StartupCase m_Case;
        const std::vector<std::string>* m_Flow;
        const char* m_Warning;
        const char* m_Result;
    };
    // A missing health key does not count as dead, so that run is still offered, while a 0 in the
    // key or in the file deletes the snapshot and leaves the smallest value in the key. When the
    // panel fails, both the snapshot and the health of 30 are kept.
    const Row rows[] = {
        {{"no run file", false, 0, 0, 25}, &kTitle, nullptr, "snapshot 0, stored health 25"},
        {{"resumable", true, 2, 30, 30}, &kOffered, nullptr, "snapshot 1, stored health 30"},
        {{"player value missing", true, 2, 12, kMissing}, &kOffered, nullptr, "snapshot 1, stored health none"},
        {{"player value 0", true, 2, 30, 0}, &kTitle, nullptr, "snapshot 0, stored health smallest"},
        {{"saved value 0", true, 2, 0, 30}, &kTitle, nullptr, "snapshot 0, stored health smallest"},
        {{"level past the run", true, 7, 30, 30}, &kTitle, kWarning7, "snapshot 0, stored health smallest"},
        {{"level before the run", true, 0, 30, 30}, &kTitle, kWarning0, "snapshot 0, stored health smallest"},
        {{"no continue panel", true, 2, 30, 30, true}, &kPanelFailed, kPanelWarning, "snapshot 1, stored health 30"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Case.m_Name);
        s_Startup = row.m_Case;
        const ArenaRun run = Run(&StartupBranch);
        // Checked first and fatally, with the log as its message: after a failed run the trace
        // would be cut short and its comparison would say little.
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        std::vector<std::string> expected = *row.m_Flow;
        // The warning comes at the end of frame 1, inside the second StepFrames call. The "1
        // state: none" line has been recorded by then and the frame still reads 1, so it belongs
        // at index 1 with the prefix "1 ".
        if (row.m_Warning != nullptr)
            expected.insert(expected.begin() + 1, std::string("1 ") + row.m_Warning);
        expected.push_back(std::string("3 ") + row.m_Result);
        EXPECT_EQ(run.m_Trace, expected);
        // The warnings do not appear here, since this log holds errors alone; even the rows that
        // discard a run must leave it empty.
        EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    }
}

// --- Snapshots and acts --------------------------------------------------------------------

void SnapshotsAndActs(GameArena& arena)
{
    FakeServices fakes;
    MakeStore();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(3);
    GameFlowController* flow = GameFlowController::get_Instance();
    // Kind 0 counts as between floors and kind 1 does not. With the current level at 3, the first
    // records level 4 with the flag set and the second records level 3 without it.
    for (int32_t kind : {0, 1})
    {
        GameState* state = New<GameState>();
        state->Describe("Probe", "", 1, kind);
        flow->SetState(state);
        // These are set after the state switch, so the snapshot reads exactly these values
        // whatever entering the state does to them.
        GameFlowController::set_CurrentLevel(3);
        GameFlowController::set_StageIndex(5);
        GameFlowController::set_RoomRebuilt(true);
        // Written straight to the field, because the getter would replace the 0 with a default and
        // hide whether the snapshot takes the raw value.
        flow->difficulty = 0;
        RunSnapshot* snapshot = New<RunSnapshot>();
        flow->FillRunSnapshot(snapshot);
        Trace("kind %d: level %d between %d stage %d rebuilt %d difficulty %d", kind, snapshot->level,
              snapshot->betweenFloors, snapshot->stage, snapshot->roomRebuilt, snapshot->difficulty);
    }
    // Resuming: the level before the recorded one, in the recorded act.
    for (int32_t level : {4, 3})
    {
        // Levels 4 and 3 lie on either side of the change of act. Resuming steps one level back,
        // to 3 and to 2, but the act follows the recorded level: 4 gives act 2 although the
        // current level becomes 3, and 3 gives act 1.
        RunSnapshot* snapshot = New<RunSnapshot>();
        snapshot->level = level;
        snapshot->stage = 2;
        snapshot->roomRebuilt = true;
        snapshot->difficulty = 1;
        SaveStore::set_RunSnapshot(snapshot);
        flow->ResetRunProgress();
        Trace("resume %d: level %d act %d stage %d rebuilt %d difficulty %d", level,
              GameFlowController::get_CurrentLevel(), GameFlowController::get_SceneVariant(),
              GameFlowController::get_StageIndex(), GameFlowController::get_RoomRebuilt(), flow->get_Difficulty());
    }
    // Without a snapshot the same reset has to wipe what the resumes above left behind, such as
    // stage 2 and the rebuilt flag, down to level 0, act 1 and stage 0.
    SaveStore::set_RunSnapshot(nullptr);
    flow->ResetRunProgress();
    Trace("fresh: level %d act %d stage %d rebuilt %d", GameFlowController::get_CurrentLevel(),
          GameFlowController::get_SceneVariant(), GameFlowController::get_StageIndex(),
          GameFlowController::get_RoomRebuilt());
}

TEST_F(FlowSequenceTests, BetweenFloorsTheSnapshotRecordsTheNextLevelAndResumingStartsBeforeItInItsAct)
{
    const ArenaRun run = Run(&SnapshotsAndActs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // The stored difficulty as it is (0), not the defaulted read.
        "3 kind 0: level 4 between 1 stage 5 rebuilt 1 difficulty 0",
        "3 kind 1: level 3 between 0 stage 5 rebuilt 1 difficulty 0",
        "3 resume 4: level 3 act 2 stage 2 rebuilt 1 difficulty 1",
        "3 resume 3: level 2 act 1 stage 2 rebuilt 1 difficulty 1",
        "3 fresh: level 0 act 1 stage 0 rebuilt 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}

// --- The player's block --------------------------------------------------------------------

// A suspended run, written by the game's own snapshot blocks: once the
// player's block was never filled, every snapshot said the player was dead
// and the next start deleted it.
void SuspendAndResume(GameArena& arena)
{
    FakeServices fakes;
    MakeStore();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(3);
    // Has to come before the first Capture, which otherwise has no block to take the player's
    // health from.
    InstallProgressSnapshotBlocks();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    registry->playersSpawned = true;
    registry->players = New<PlayerMap>();
    PlayerCharacter* player = NuvraEngine::GameObject::New(NewString("Player"))->AddComponent<PlayerCharacter>();
    player->characterIndex = 0;
    // The player is filed under the selected character, so that a lookup by that character finds
    // this one.
    registry->players->Add(registry->get_SelectedCharacter(), player);
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* room = New<GameState>();
    room->Describe("Room", "", 1, 2);
    flow->SetState(room);
    // Level 2 is one the start-up accepts as a run level, so the discards below turn on the
    // player's health and not on the level.
    GameFlowController::set_CurrentLevel(2);
    // A combat room not yet cleared: the player acts there, so its health
    // is stored.
    NuvraEngine::GameObject* roomObject = NuvraEngine::GameObject::New(NewString("Room"));
    // Switched off before the Room is added, so the component never sits on an active object while
    // its data is still unset.
    roomObject->SetActive(false);
    Room* current = roomObject->AddComponent<Room>();
    current->set_Data(New<RoomData>());
    current->get_Data()->Category = 0;
    registry->set_CurrentRoom(current);
    // Looks the key up anew at each call, and tells a missing key from the smallest value in the
    // same way as the start-up scenario.
    const auto stored = [&] {
        const auto found = fakes.m_Progression.m_Ints.find(kStoredHealth);
        return found == fakes.m_Progression.m_Ints.end() ? std::string("none")
               : found->second == kMissing             ? std::string("smallest")
                                                       : std::to_string(found->second);
    };

    // Mid-floor, hurt: the snapshot and the key carry the health.
    player->health = 2;
    RunSnapshot* suspended = RunSnapshot::Capture();
    SaveStore::set_RunSnapshot(suspended);
    // Read into a variable before the trace because DiscardDeadRun can overwrite the key, and C++
    // does not fix the order in which the arguments of one call are evaluated. The same holds for
    // the value read after the death.
    const std::string storedAtSuspend = stored();
    Trace("suspended with health 2: saved value %d, stored %s, discarded %d", suspended->playerSavedValue,
          storedAtSuspend.c_str(), GameFlowController::DiscardDeadRun());

    // Resumed: the loadout gives the fresh player the run's health back.
    player->health = player->maxHealth;
    SaveStore::set_RunSnapshot(suspended);
    // The player was set to full health just before, so a result of 2 of 3 can come from the
    // suspended run alone.
    flow->StartNewRunLoadout(suspended->characterIndex, nullptr);
    Trace("resumed: health %d of %d", player->health, player->maxHealth);

    // Dead after that snapshot was written: the next start deletes it.
    player->DieNow();
    // The snapshot in the store still says 2 here, so the 0 that the death wrote under the key is
    // what gets the run discarded.
    const std::string storedAtDeath = stored();
    Trace("died: stored %s, discarded %d", storedAtDeath.c_str(), GameFlowController::DiscardDeadRun());
    // A snapshot written after the death says so itself.
    fakes.m_Progression.m_Ints.erase(kStoredHealth);
    // With the key erased, the saved value of 0 inside the new snapshot is the one sign of the
    // death left, which shows that either sign is enough.
    RunSnapshot* afterDeath = RunSnapshot::Capture();
    SaveStore::set_RunSnapshot(afterDeath);
    Trace("written dead: saved value %d, discarded %d", afterDeath->playerSavedValue,
          GameFlowController::DiscardDeadRun());
}

TEST_F(FlowSequenceTests, ASuspendedRunKeepsThePlayersHealthAndOnlyADeadPlayersRunIsDiscarded)
{
    const ArenaRun run = Run(&SuspendAndResume);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 suspended with health 2: saved value 2, stored 2, discarded 0",
        "3 resumed: health 2 of 3",
        "3 died: stored 0, discarded 1",
        "3 written dead: saved value 0, discarded 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}

// --- Game over -----------------------------------------------------------------------------

struct GameOverCase
{
    const char* m_Name;
    int32_t m_GameMode;
    int32_t m_Act;
    int32_t m_Level;
    // When false no item pool is made, and the ending finds no entry to draw.
    bool m_EndingEntry;
};

// Carries the row into the scenario, as s_Startup does for the start-up.
GameOverCase s_GameOver;

void GameOver(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Presentation.m_FinishCutscenes = true;
    // The ending draws character 0's item; its cut-scene index 1 is the mode.
    if (s_GameOver.m_EndingEntry)
        MakeItemPool({{0, "ending0", 1}});
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(3);
    // Drops the calls of the three start-up frames, so the trace begins with the game over itself.
    FlowCalls().clear();
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->set_GameMode(s_GameOver.m_GameMode);
    GameFlowController::set_SceneVariant(s_GameOver.m_Act);
    GameFlowController::set_CurrentLevel(s_GameOver.m_Level);
    // The drawer takes three frames to close.
    fakes.m_Ui.m_DrawerClosing = StartFrameWait(3);
    flow->BeginGameOver();
    // Runs to frame 93, well past the latest expected call at frame 78. The calls are dumped after
    // that, hence the prefix 93 on each line and the real frame behind the @.
    arena.StepFrames(90);
    TraceFlowCalls();
    // The kept routine sets the level 0 case apart: it ends early and leaves the field set, while
    // the other rows expect it to be null by now.
    Trace("act %d, state %s, routine kept %d", GameFlowController::get_SceneVariant(),
          Utf8(flow->get_CurrentState()->stateName).c_str(), flow->gameOverRoutine != nullptr);
}

TEST_F(FlowSequenceTests, GameOverGoesOnToTheSecondActOrTheEndingByModeActAndLevel)
{
    // Every case starts alike at frame 3: locked, stat, act, sounds, the
    // drawer closing (three frames).
    const std::vector<std::string> start = {"93 call note act 1 @3", "93 call stop all sounds @3"};
    const std::vector<std::string> startAct2 = {"93 call note act 2 @3", "93 call stop all sounds @3"};
    // The end of a run once the drawer closed: reported and committed, and
    // 0.2 s later the ending.
    const std::vector<std::string> runEnd = {"93 call report run end @5", "93 call commit category 1 @5",
                                             "93 call stop run sounds @5"};
    const std::vector<std::string> ending = {
        "93 call aux on @18",
        "93 call cutscene 1 skippable @18", "93 call screen fade in instant @18",
        "93 call backdrop fade out instant @18"};
    // Comes sixty frames after the cut-scene at frame 18. The mode 1 row shares the first two of
    // these calls and then shows its other end panel.
    const std::vector<std::string> endScreen = {
        "93 call aux off @78", "93 call resume all sounds @78", "93 call end music @78",
        "93 call create panel End 10 @78", "93 call end screen flag cleared @78"};
    struct Row
    {
        GameOverCase m_Case;
        std::vector<std::vector<std::string>> m_Parts;
        const char* m_Error;
        const char* m_Result;
    };
    // Going on to the second act is not the end of a run, so that row has no run-end calls, and
    // neither has level 0. Without an ending entry the cut-scene and its aux calls drop out, and
    // the end screen follows at frame 18, next to the error.
    const Row rows[] = {
        {{"act 1 of mode 0: the second act", 0, 1, 2, true},
         {start,
          // The second act's in-run state clears the run's objects as it loads.
          {"93 call drawer show instant @5", "93 call screen fade in instant @5",
           "93 call special companion teardown @67"}},
         nullptr,
         "93 act 2, state Run, routine kept 0"},
        {{"act 1 of mode 1: the ending", 1, 1, 2, true},
         {start, runEnd, ending,
          {"93 call aux off @78", "93 call resume all sounds @78", "93 call alt end panel @78"}},
         nullptr,
         "93 act 1, state Title, routine kept 0"},
        {{"act 2 of mode 0: the ending and the end screen", 0, 2, 5, true},
         {startAct2, runEnd, ending, endScreen},
         nullptr,
         "93 act 2, state Title, routine kept 0"},
        {{"level 0: ends once the drawer closed", 0, 1, 0, true}, {start}, nullptr,
         "93 act 1, state Title, routine kept 1"},
        {{"no ending entry: the end screen at once", 0, 2, 5, false},
         {startAct2, runEnd,
          {"93 call end music @18", "93 call create panel End 10 @18",
           "93 call end screen flag cleared @18"}},
         "18 error The item pool has no ending entry for the character.",
         "93 act 2, state Title, routine kept 0"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Case.m_Name);
        s_GameOver = row.m_Case;
        const ArenaRun run = Run(&GameOver);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        std::vector<std::string> expected;
        for (const std::vector<std::string>& part : row.m_Parts)
            expected.insert(expected.end(), part.begin(), part.end());
        expected.push_back(row.m_Result);
        EXPECT_EQ(run.m_Trace, expected);
        // Compared as a whole list, so the row without an ending must log its error exactly once
        // and the other rows none.
        const std::vector<std::string> errors =
            row.m_Error != nullptr ? std::vector<std::string>{row.m_Error} : std::vector<std::string>{};
        EXPECT_EQ(ScenarioLog(run), errors);
    }
}

void QuitDuringGameOver(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(3);
    FlowCalls().clear();
    GameFlowController* flow = GameFlowController::get_Instance();
    GameFlowController::set_CurrentLevel(4);
    GameFlowController::set_SceneVariant(2);
    // Two of these five frames pass before the quit, so the game over is still waiting when it is
    // stopped. A three-frame wait lets it go on at frame 5, so this one would at frame 7; had it
    // survived, its run-end calls would show in the trace taken at frame 15.
    fakes.m_Ui.m_DrawerClosing = StartFrameWait(5);
    flow->BeginGameOver();
    arena.StepFrames(2);
    flow->QuitGame();
    // Up to just before the quit's own 0.2 s have passed.
    arena.StepFrames(10);
    TraceFlowCalls();
    Trace("ui: %s", Join(fakes.m_Ui.m_Calls).c_str());
    // Expected to be 0 by now, so the quit turns it off before its own wait is over.
    Trace("saving progress %d", DevConsole::get_Instance()->SaveProgress);
}

TEST_F(FlowSequenceTests, QuittingStopsTheGameOverThatWaitsOnTheDrawer)
{
    const ArenaRun run = Run(&QuitDuringGameOver);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "15 call note act 2 @3",
        "15 call stop all sounds @3",
        "15 ui: drawer closing; fade timed 1 5.00",
        "15 saving progress 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- New-run loadout -----------------------------------------------------------------------

int32_t s_Character = 0;

// Replaces the id the maker gave and hands back the same upgrade, so that it can be named and put
// into the slots array in one expression.
UpgradeEffect* Named(UpgradeEffect* upgrade, const char* id)
{
    upgrade->id = NewString(id);
    return upgrade;
}

void Loadout(GameArena& arena)
{
    FakeServices fakes;
    FakeUpgradeNeighbours neighbours;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(3);
    Kind2UpgradeCollection* kind2 = MakeKind2("a");
    Kind3UpgradeCollection* kind3 = MakeKind3("b");
    Named(kind2->upgrade01, FlowNames::kKind2StartA);
    Named(kind2->upgrade02, FlowNames::kKind2StartB);
    Named(kind2->upgrade03, FlowNames::kKind2StartC);
    // Kept in the order A to D, because the loop below pairs each slot with the label of the same
    // index.
    UpgradeEffect* slots[] = {Named(kind3->upgrade01, FlowNames::kKind3SlotA), Named(kind3->upgrade02, FlowNames::kKind3SlotB),
                              Named(kind3->upgrade03, FlowNames::kKind3SlotC), Named(kind3->upgrade04, FlowNames::kKind3SlotD)};
    MakeManager(kind3, kind2);
    FlowCalls().clear();
    GameFlowController::get_Instance()->StartNewRunLoadout(s_Character, nullptr);
    std::string states;
    const char* labels[] = {"slotA", "slotB", "slotC", "slotD"};
    for (int slot = 0; slot < 4; ++slot)
        states += std::string(" ") + labels[slot] + "=" + std::to_string(slots[slot]->state);
    Trace("kind 3:%s", states.c_str());
    Trace("kind 2 owned: '%s'", Ids(kind2->get_Owned()).c_str());
    Trace("kind 3 owned: '%s'", Ids(kind3->get_Owned()).c_str());
    // No row expects a call line, so this also checks that the loadout makes none of the recorded
    // flow calls.
    TraceFlowCalls();
}

TEST_F(FlowSequenceTests, EachCharacterStartsWithItsOwnUpgradesAndSlotStates)
{
    struct Row
    {
        int32_t m_Character;
        // Starts with a space because the loop puts one in front of each slot, straight after
        // "kind 3:". In this text -1 is a slot switched off and 1 a slot left as it was made, as
        // the rows with an index out of range show.
        const char* m_Slots;
        const char* m_Kind2Owned;
        // The collection's notice of an acquired start upgrade, with its two flags.
        const char* m_Notice;
    };
    // Slot A is off for everyone; an index outside 0 to 3 changes nothing else.
    const Row rows[] = {
        {0, " slotA=-1 slotB=-1 slotC=1 slotD=-1", "", nullptr},
        {1, " slotA=-1 slotB=-1 slotC=1 slotD=-1", "ability02", "ability02 1 0"},
        {2, " slotA=-1 slotB=-1 slotC=1 slotD=-1", "ability03", "ability03 1 0"},
        // Character 3's slot D is active without being acquired.
        {3, " slotA=-1 slotB=1 slotC=-1 slotD=3", "ability04", "ability04 0 1"},
        {4, " slotA=-1 slotB=1 slotC=1 slotD=1", "", nullptr},
        {-1, " slotA=-1 slotB=1 slotC=1 slotD=1", "", nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Character);
        s_Character = row.m_Character;
        const ArenaRun run = Run(&Loadout, &RegisterUpgradeTestClasses);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        std::vector<std::string> expected = {
            std::string("3 kind 3:") + row.m_Slots,
            std::string("3 kind 2 owned: '") + row.m_Kind2Owned + "'",
            "3 kind 3 owned: ''",
        };
        // The notice is recorded while the loadout runs, before the scenario traces any states, so
        // it comes first.
        if (row.m_Notice != nullptr)
            expected.insert(expected.begin(), std::string("3 notice kind 2 ") + row.m_Notice);
        EXPECT_EQ(run.m_Trace, expected);
        EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
    }
}
} // namespace
} // namespace Game::Testing
