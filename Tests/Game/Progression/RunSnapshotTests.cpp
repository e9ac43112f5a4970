// The suspended-run snapshot in the running engine: the capture's order
// and when it captures nothing, the record's round trip through its file
// bytes, the card list and upgrade look-ups on damaged or other input, the
// frame each request's worker starts at (also at time scale 0), requests
// that collapse, that wait frames, that are blocked by a loaded snapshot or
// that delete the file, loading each kind of file, the store's reset, and
// a quit before the worker's frame.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Combat/StartRoomExtra.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Shop/ShopStockEntry.h"
#include "ScriptingAPI/Math/Random.h"
#include "Game/Progression/Save/RecordCodec.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedBase64.h"
#include "Platform/Vorpex/ManagedFile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/Platform/Time.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
namespace fs = std::filesystem;

// Empty fixture on CoreArenaTest. Each scenario is a free function taking a GameArena; a test
// passes it to Run and then compares the returned trace and log. The number that opens each
// expected trace line is the frame count, which is 3 when a scenario begins tracing, because
// StartRun steps three frames first.
class RunSnapshotTests : public CoreArenaTest
{
};

// Joins items with ", ", so {"a", "b"} gives "a, b". The separator depends on the line built so
// far, not on the index, so an empty first item would leave no leading comma.
std::string Join(const std::vector<std::string>& items)
{
    std::string line;
    for (const std::string& item : items)
        line += (line.empty() ? "" : ", ") + item;
    return line;
}

// Lists the numbers with single spaces, for example "3 1 2". An empty list gives an empty string;
// a null list is not handled, so callers pass lists that exist.
std::string Ints(RunSnapshot::IntList* list)
{
    std::string line;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        line += (i == 0 ? "" : " ") + std::to_string((*list)[i]);
    return line;
}

// The snapshot file as "none", "unreadable" or "level <n>".
std::string SnapshotFile()
{
    // Reads the file itself instead of asking the store to load it, so looking at the file never
    // changes which snapshot the store holds as loaded.
    const std::string& path = SaveStore::get_SnapshotPath();
    if (!fs::exists(path))
        return "none";
    std::vector<uint8_t> bytes;
    std::string error;
    bool foreign = false;
    RunSnapshot* read = nullptr;
    if (System::IO::File::ReadAllBytes(path, kMaxRecordFileBytes, bytes, error))
        read = RunSnapshot::Decode(bytes.data(), bytes.size(), foreign, error);
    // A failed read and a failed decode both end as "unreadable", and the error text is dropped.
    // For a good file the level is the useful mark: the scenarios give each capture its own
    // m_Stamp, which comes back as this level.
    return read == nullptr ? "unreadable" : "level " + std::to_string(read->level);
}

// Removes what an earlier scenario may have left behind. Both numbered backups have to go as well,
// since the loading scenario expects the first damaged file to take number 1 and the second to
// take number 2. Removing a file that does not exist is not an error for fs::remove.
void Clean()
{
    NuvraEngine::PlayerPrefs::DeleteAll();
    SaveStore::InitSnapshotPath();
    fs::remove(SaveStore::GetSavePath());
    fs::remove(SaveStore::get_SnapshotPath());
    fs::remove(SaveStore::GetSnapshotBackupPath(1));
    fs::remove(SaveStore::GetSnapshotBackupPath(2));
}

// A store, a flow controller in a run state of that kind, at level 3.
SaveStore* StartRun(GameArena& arena, int32_t kind)
{
    // Cleaning comes before the store is created, so that the store starts with no preferences,
    // save or snapshot on disk.
    Clean();
    MakeCore({.m_FlowController = true});
    SaveStore* store = NuvraEngine::GameObject::New(NewString("Save Store"))->AddComponent<SaveStore>();
    // The controller's start-up (two ends of frame, then the menu) is over
    // before the scenario sets its own run state.
    arena.StepFrames(3);
    GameState* state = New<GameState>();
    state->Describe("Run", "", 0, 0);
    // The kind decides whether a capture is possible: the scenarios start with 1, which allows it,
    // while 4 and 6 make Capture return null.
    state->kind = kind;
    GameFlowController::get_Instance()->SetState(state);
    // A capture needs a level other than 0. The 3 itself is not what ends up in the snapshot's
    // level field: with m_Stamp at 5 the captured level is 5.
    GameFlowController::set_CurrentLevel(3);
    return store;
}

// Puts bytes at the snapshot path at once, without the store or its worker, so a scenario can load
// any content without stepping frames. A write error is not reported here; it would show in the
// trace lines that follow.
void WriteFile(const std::vector<uint8_t>& bytes)
{
    std::string error;
    System::IO::File::WriteAllBytes(SaveStore::get_SnapshotPath(), bytes.data(), bytes.size(), error);
}

// Takes one capture through encoding and decoding and traces the decoded copy, so a field lost on
// either side shows as a changed line. Afterwards it uses the same copy for the look-ups and the
// live flow for the cases without a capture.
void CaptureAndRoundTrip(GameArena& arena)
{
    FakeServices fakes;
    StartRun(arena, 1);
    fakes.m_Snapshot.m_Stamp = 3;
    RunSnapshot* captured = RunSnapshot::Capture();
    // Traced right after the first capture because m_Calls keeps growing: the captures further
    // down would add their names to the same list.
    Trace("order: %s", Join(fakes.m_Snapshot.m_Calls).c_str());
    const std::vector<uint8_t> bytes = captured->Encode();
    bool foreign = true;
    std::string error;
    RunSnapshot* read = RunSnapshot::Decode(bytes.data(), bytes.size(), foreign, error);
    Trace("flow: difficulty %d level %d stage %d between %d elapsed %g", read->difficulty, read->level, read->stage,
          read->betweenFloors, static_cast<double>(read->elapsed));
    Trace("player: character %d saved %d tokens %d; cards %d %d %d; score %g damaged %d", read->characterIndex,
          read->playerSavedValue, read->carriedTokens, read->cardStateFirst, read->cardStateSecond,
          read->cardStateValue, static_cast<double>(read->score), read->damagedThisFloor);
    // Goes through kinds 1 to 5, although only 2, 3 and 4 hold records. Kinds 1 and 5 must still
    // return an empty set and not null, as the loop reads keys without a check. Each record prints
    // as key=sortKey/state/price/basePrice/rarity, for example upgrade2=2/1/102/90/-2.
    for (int32_t kind = 1; kind <= 5; ++kind)
    {
        RunSnapshot::UpgradeRecords* records = read->GetUpgradeRecords(kind);
        std::string line;
        for (int32_t i = 0; i < records->keys->GetCount(); ++i)
        {
            const UpgradeSaveRecord* r = (*records->values)[i];
            line += Utf8((*records->keys)[i]) + "=" + std::to_string(r->sortKey) + "/" + std::to_string(r->state) +
                    "/" + std::to_string(r->price) + "/" + std::to_string(r->basePrice) + "/" +
                    std::to_string(r->rarity);
        }
        Trace("upgrades %d: '%s'", kind, line.c_str());
    }
    Trace("pool %d %d %d; slot %d owned '%s' text '%s'", (*read->poolFlags)[0], (*read->poolFlags)[1],
          (*read->poolFlags)[2], read->slotCode, Ints(read->slotOwnedCodes).c_str(),
          Utf8((*read->slotTexts)[0]).c_str());
    const RunStatEntry* stat = (*read->runStats)[0];
    Trace("progress: stat %d %s %d; completed '%s'; shown %d %d; points '%s'", stat->category,
          Utf8(stat->statistic).c_str(), stat->value, Ints(read->completedObjectives).c_str(), read->shownPoints,
          read->shownRank, Ints(read->objectivePoints).c_str());
    // Completion is printed with 17 significant digits, enough to tell any two doubles apart. The
    // expected 0.10000000000000001 is how the double nearest to 0.1 prints, so a value that had
    // passed through a float would be noticed.
    Trace("run screen: slot0 %d %.17g, slot1 failed %d, offered 8 %d, seed %d; card list '%s'",
          read->objectiveSlot0->objectiveId, read->objectiveSlot0->completion, read->objectiveSlot1->failed,
          read->objectiveOffered->GetValueOrDefault(8, false), read->objectiveSeed, Ints(read->GetCardList()).c_str());
    // A look-up of another kind is new and empty each time: filling it
    // changes nothing stored.
    read->GetUpgradeRecords(1)->Set(NewString("x"), New<UpgradeSaveRecord>());
    // Both results are 0: the record set just above went into a temporary object, and two calls in
    // a row return two different objects. Code that wants to change stored upgrades cannot do it
    // through this look-up.
    Trace("kind 1 again %d, same object %d", read->GetUpgradeRecords(1)->keys->GetCount(),
          read->GetUpgradeRecords(1) == read->GetUpgradeRecords(1));

    // Card text that is absent, not Base64, Base64 of other bytes, or
    // another record's encoding.
    RecordNode other;
    // This record has a valid encoding and even a "cards" list with one entry, but another type. A
    // count of 1 in the trace would mean that the type was not checked.
    other.AddText("type", u"Other");
    other.AddInts("cards", {1});
    const std::vector<uint8_t> otherBytes = EncodeRecord(other);
    System::String* texts[] = {nullptr, NewString(""), NewString("not base64!"), NewString("AAAA"),
                               System::Convert::ToBase64String(otherBytes.data(), otherBytes.size())};
    std::string counts;
    for (System::String* text : texts)
    {
        read->cardListText = text;
        RunSnapshot::IntList* list = read->GetCardList();
        // A null list would show as -1. The expected 0 for all five texts means that GetCardList
        // gives an empty list for bad text, and that it works from the current text on each call,
        // since the same snapshot gave three cards before.
        counts += std::to_string(list != nullptr ? list->GetCount() : -1) + " ";
    }
    Trace("damaged card lists: %s", counts.c_str());

    // Nothing to capture: no level, another game mode, a menu or end state.
    std::string nulls;
    // Each case changes one condition and leaves the others valid. The level goes back to 3 before
    // the modes are tried, and the mode goes back to 0 before the kinds; otherwise an earlier
    // condition would explain a later null.
    GameFlowController* flow = GameFlowController::get_Instance();
    GameFlowController::set_CurrentLevel(0);
    nulls += std::to_string(RunSnapshot::Capture() == nullptr);
    GameFlowController::set_CurrentLevel(3);
    for (int32_t mode : {1, 2})
    {
        flow->set_GameMode(mode);
        nulls += std::to_string(RunSnapshot::Capture() == nullptr);
    }
    flow->set_GameMode(0);
    for (int32_t kind : {4, 6, 0})
    {
        flow->get_CurrentState()->kind = kind;
        nulls += std::to_string(RunSnapshot::Capture() == nullptr);
    }
    // One digit for each case, 1 meaning that Capture returned null. The expected 111110 covers
    // level 0, modes 1 and 2, then kinds 4, 6 and 0; the last digit is 0, so a state of kind 0 is
    // still captured.
    Trace("no capture (level 0, modes 1 2, kinds 4 6 0): %s", nulls.c_str());
}

TEST_F(RunSnapshotTests, TheCaptureCallsItsContributorsInOrderAndTheRecordRoundTrips)
{
    const ArenaRun run = Run(&CaptureAndRoundTrip);
    // Checked first and fatally, with the log as the message: after a failed run the trace may be
    // cut short, and comparing it would hide the real cause.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "3 order: game flow, player, card state, score, upgrades, progress, achievements, run screen, floor cards, "
        "wallet",
        "3 flow: difficulty 2 level 3 stage 1 between 1 elapsed 12.5",
        "3 player: character 3 saved 70 tokens 4; cards 11 12 13; score 30 damaged 1",
        "3 upgrades 1: ''",
        "3 upgrades 2: 'upgrade2=2/1/102/90/-2'",
        "3 upgrades 3: 'upgrade3=3/1/103/90/-3'",
        "3 upgrades 4: 'upgrade4=4/1/104/90/-4'",
        "3 upgrades 5: ''",
        "3 pool 0 1 0; slot 7 owned '5 6' text 'fire \"lance\"'",
        "3 progress: stat 1 kills 42; completed '9'; shown 300 2; points '10 20 30 40'",
        "3 run screen: slot0 8 0.10000000000000001, slot1 failed 1, offered 8 1, seed 1234; card list '3 1 2'",
        "3 kind 1 again 0, same object 0",
        "3 damaged card lists: 0 0 0 0 0 ",
        "3 no capture (level 0, modes 1 2, kinds 4 6 0): 111110",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Steps frame by frame, waiting for the worker after each, and traces the
// frame at which the file changes.
void Watch(GameArena& arena, int frames, std::string& last)
{
    // The caller keeps last between calls, so a phase traces only a real change of the file and a
    // phase without one adds no line. Thirty frames are more than the 16 that the longest delay of
    // a direct request takes.
    for (int i = 0; i < frames; ++i)
    {
        arena.StepFrames(1);
        // The worker runs on its own thread, so without this wait the frame at which a change is
        // seen would depend on thread timing.
        SaveStore::WaitForWorker();
        const std::string now = SnapshotFile();
        if (now != last)
            Trace("file %s", now.c_str());
        last = now;
    }
}

// Runs all phases on one store, because the delay depends on what came before: the first request
// is written after one frame, the later ones after a quarter of a second. Each phase uses a new
// stamp so that its write can be told from the one before.
void RequestTiming(GameArena& arena)
{
    FakeServices fakes;
    StartRun(arena, 1);
    std::string last = "none";
    Trace("first request");
    fakes.m_Snapshot.m_Stamp = 1;
    SaveStore::ScheduleWrite();
    Watch(arena, 30, last);

    Trace("second request");
    fakes.m_Snapshot.m_Stamp = 2;
    SaveStore::ScheduleWrite();
    // Changed after the request but before the worker starts. The file still gets level 2, so the
    // capture is taken inside ScheduleWrite and not when the worker runs.
    fakes.m_Snapshot.m_Stamp = 99;
    Watch(arena, 30, last);

    Trace("paused request");
    // With the time scale at 0, scaled time stands still. The write still comes 16 frames after
    // the request, from frame 63 to 79, so the delay must count unscaled time.
    NuvraEngine::Time::set_timeScale(0.0f);
    fakes.m_Snapshot.m_Stamp = 3;
    SaveStore::ScheduleWrite();
    Watch(arena, 30, last);
    NuvraEngine::Time::set_timeScale(1.0f);

    Trace("two requests");
    fakes.m_Snapshot.m_Calls.clear();
    fakes.m_Snapshot.m_Stamp = 4;
    SaveStore::ScheduleWrite();
    fakes.m_Snapshot.m_Stamp = 5;
    SaveStore::ScheduleWrite();
    Watch(arena, 30, last);
    // One capture makes ten calls, one for each name in the order line, so dividing by ten counts
    // captures. Both requests capture, but only level 5 reaches the file: the later capture
    // replaces the waiting one.
    Trace("captures %zu", fakes.m_Snapshot.m_Calls.size() / 10);

    Trace("after frames");
    // Called at frame 123. The capture is taken five frames later, at 128, when the loop has set
    // the stamp to 104; the usual 16 frames then bring the write to 144. Level 104 in the file
    // shows that this call captures after its wait, unlike ScheduleWrite.
    SaveStore::ScheduleWriteAfterFrames(5);
    for (int i = 0; i < 40; ++i)
    {
        // The stamp is the frame's count since the call.
        fakes.m_Snapshot.m_Stamp = 100 + i;
        arena.StepFrames(1);
        SaveStore::WaitForWorker();
        const std::string now = SnapshotFile();
        if (now != last)
            Trace("file %s", now.c_str());
        last = now;
    }

    Trace("loaded snapshot");
    // Even an empty snapshot counts as loaded and blocks the request, so the file stays at level
    // 104 and no file line is traced.
    SaveStore::set_RunSnapshot(New<RunSnapshot>());
    fakes.m_Snapshot.m_Stamp = 7;
    SaveStore::ScheduleWrite();
    Watch(arena, 30, last);
    // Has to be cleared before the next phase, or the loaded snapshot would block that request
    // too.
    SaveStore::set_RunSnapshot(nullptr);

    Trace("game mode 1");
    // In this mode Capture returns null, and a request without a capture deletes the file. It
    // waits as long as a write does: requested at frame 193, gone at 209.
    GameFlowController::get_Instance()->set_GameMode(1);
    SaveStore::ScheduleWrite();
    Watch(arena, 30, last);
}

TEST_F(RunSnapshotTests, RequestsStartTheirWorkerAFrameLaterThenAfterAQuarterSecondOfUnscaledTime)
{
    const ArenaRun run = Run(&RequestTiming);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 0.25 s is 15 frames of 1/60 s, then one frame more.
    const std::vector<std::string> expected = {
        "3 first request",
        "4 file level 1",
        "33 second request",
        "49 file level 2",
        "63 paused request",
        "79 file level 3",
        "93 two requests",
        "109 file level 5",
        "123 captures 2",
        "123 after frames",
        "144 file level 104",
        "163 loaded snapshot",
        "193 game mode 1",
        "209 file none",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    EXPECT_EQ(log, std::vector<std::string>{}) << ::testing::PrintToString(log);
}

// One sequence on one store, where each step relies on the file and the loaded snapshot left by
// the step before. Stepping 20 frames covers the 16-frame delay before the file is looked at.
void Loading(GameArena& arena)
{
    FakeServices fakes;
    StartRun(arena, 1);
    Trace("no file: %d", SaveStore::LoadRunSnapshot());

    fakes.m_Snapshot.m_Stamp = 5;
    WriteFile(RunSnapshot::Capture()->Encode());
    const bool loaded = SaveStore::LoadRunSnapshot();
    Trace("snapshot: %d, level %d", loaded, SaveStore::get_RunSnapshot()->level);
    // While loaded, a request writes nothing; a delete forgets it and
    // deletes the file on the worker.
    fakes.m_Snapshot.m_Stamp = 6;
    // The stamp is already 6, so a write would show as level 6. The file stays at level 5, because
    // the loaded snapshot blocks the request.
    SaveStore::ScheduleWrite();
    arena.StepFrames(20);
    SaveStore::WaitForWorker();
    Trace("after a request: %s", SnapshotFile().c_str());
    // The two effects come at different times: the loaded snapshot is forgotten within the call,
    // while the file is checked only after the worker has had its frames.
    SaveStore::DeleteRunSnapshot();
    Trace("deleted: loaded %d", RunSnapshot::Exists(SaveStore::get_RunSnapshot()));
    arena.StepFrames(20);
    SaveStore::WaitForWorker();
    Trace("file %s", SnapshotFile().c_str());
    // No file: only the loaded snapshot is forgotten.
    SaveStore::set_RunSnapshot(New<RunSnapshot>());
    SaveStore::DeleteRunSnapshot();
    Trace("no file: loaded %d", RunSnapshot::Exists(SaveStore::get_RunSnapshot()));

    RecordNode other;
    other.AddText("type", u"Other");
    WriteFile(EncodeRecord(other));
    // Loading another type of record returns true although nothing is loaded. A caller that needs
    // a snapshot must therefore test get_RunSnapshot as well as the result.
    const bool otherLoaded = SaveStore::LoadRunSnapshot();
    Trace("another record: %d, loaded %d", otherLoaded, RunSnapshot::Exists(SaveStore::get_RunSnapshot()));

    std::vector<uint8_t> damaged = RunSnapshot::Capture()->Encode();
    // Flips one bit in the middle byte and keeps the length, so the checksum has to find the
    // damage. The unchanged size also lets the scenario check that the backup holds the whole
    // file.
    damaged[damaged.size() / 2] ^= 0x40;
    WriteFile(damaged);
    const bool damagedLoaded = SaveStore::LoadRunSnapshot();
    Trace("damaged: %d, loaded %d, file %s, backup kept %d", damagedLoaded,
          RunSnapshot::Exists(SaveStore::get_RunSnapshot()), SnapshotFile().c_str(),
          fs::file_size(SaveStore::GetSnapshotBackupPath()) == damaged.size());
    // A second damaged file is kept beside the first, which stays as it was.
    WriteFile(std::vector<uint8_t>(7, 0x5a));
    // The seven-byte file differs in size from the first damaged one, so the two sizes show which
    // file went to which backup number.
    SaveStore::LoadRunSnapshot();
    Trace("damaged again: first copy whole %d, second of %d bytes",
          fs::file_size(SaveStore::GetSnapshotBackupPath(1)) == damaged.size(),
          static_cast<int>(fs::file_size(SaveStore::GetSnapshotBackupPath(2))));

    // The store's reset deletes the snapshot first.
    WriteFile(RunSnapshot::Capture()->Encode());
    SaveStore::ResetData(nullptr);
    arena.StepFrames(20);
    SaveStore::WaitForWorker();
    Trace("after reset: %s", SnapshotFile().c_str());

    // A quit before the worker's frame still writes the capture.
    fakes.m_Snapshot.m_Stamp = 8;
    SaveStore::ScheduleWrite();
    // Called with no frame stepped since the request, so the worker's normal start has not come
    // yet. Level 8 is on disk when the call returns, which means that the quit itself finishes the
    // pending write.
    SaveStore::get_Instance()->OnApplicationQuit();
    Trace("quit with a pending request: %s", SnapshotFile().c_str());
}

TEST_F(RunSnapshotTests, LoadingReadsTheRecordIgnoresAnotherAndMovesAnUnreadableFileAside)
{
    const ArenaRun run = Run(&Loading);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 no file: 0",
        "3 snapshot: 1, level 5",
        "23 after a request: level 5",
        "23 deleted: loaded 0",
        "43 file none",
        "43 no file: loaded 0",
        "43 another record: 1, loaded 0",
        "43 damaged: 0, loaded 0, file none, backup kept 1",
        "43 damaged again: first copy whole 1, second of 7 bytes",
        "63 after reset: none",
        "63 quit with a pending request: level 8",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    // Only the two damaged files are logged. The missing file and the record of another type leave
    // no entry, so a third line would mean that a normal case is now reported as a problem.
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("The run snapshot could not be read: checksum mismatch"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("Nothing is lost: a copy is kept as /"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("run-backup-2.snapshot"), std::string::npos) << log[1];
}

// --- The floor's rooms ----------------------------------------------------------------------------

RoomData* LeftRoom()
{
    // Builds a room whose fields differ from those of a new one, so that a field lost in the file
    // shows up. Zero and false can be such changes too: a new room prints c4 and hidden 1, this
    // one c0 and hidden 0.
    RoomData* room = RoomData::New(3);
    room->Category = 0;
    room->Tier = 2;
    room->Variant = 3;
    room->Seed = 424242;
    room->IsCleared = true;
    room->IsEntered = true;
    room->IsHiddenCard = false;
    room->HasModifier = true;
    room->ModifierKind = 11;
    room->lengthValue = 1.5f;
    room->PrefabPath = NewString("Levels/Combat2/");
    room->PrefabName = NewString("Combat2_A");
    room->Tags->Add(NewString("lit"));
    room->NamedCountsA->Set(NewString("crate"), 2);
    room->DropRecords->Add(RoomDropRecord::New(3, 5));
    room->ItemRecords->Add(RoomItemRecord::New(7, true));
    // NextSlot returns an index into SpawnSlots. It is called once, and the entry, the count and
    // the map all go into that same set.
    RoomContentSet* slot = (*room->SpawnSlots)[room->NextSlot()];
    ShopStockEntry* ware = New<ShopStockEntry>();
    ware->Index = 1;
    ware->Kind = ShopStockEntry::kWare;
    ware->Price = 9;
    ware->UpgradeId = 72;
    slot->first->Add(ware);
    slot->count = 2;
    slot->map->Set(NewString("bought"), 1);
    auto* extra = New<StartRoomExtra>();
    extra->value = 5;
    extra->count = 1;
    room->ModifierObject = extra;
    return room;
}

// Puts a room on one line for comparison. Lists add text only for the entries they hold, so a
// plain room stays short. The seed is left out and compared separately by the scenario.
std::string Described(RoomData* room)
{
    std::string text = std::to_string(room->Index) + " c" + std::to_string(room->Category) + " t" +
                       std::to_string(room->Tier) + " v" + std::to_string(room->Variant) + " cleared " + std::to_string(room->IsCleared) + " entered " +
                       std::to_string(room->IsEntered) + " hidden " + std::to_string(room->IsHiddenCard) +
                       " special " + std::to_string(room->SpecialFlag) + " modifier " +
                       std::to_string(room->HasModifier) + "/" + std::to_string(room->ModifierKind) + " length " +
                       std::to_string(room->lengthValue).substr(0, 3) + " '" + (room->PrefabPath ? Utf8(room->PrefabPath) : "") +
                       (room->PrefabName ? Utf8(room->PrefabName) : "") +
                       "'";
    for (int32_t i = 0; i < room->Tags->GetCount(); ++i)
        text += " tag " + Utf8((*room->Tags)[i]);
    for (int32_t i = 0; i < room->NamedCountsA->keys->GetCount(); ++i)
        text += " count " + Utf8((*room->NamedCountsA->keys)[i]) + "=" + std::to_string((*room->NamedCountsA->values)[i]);
    for (int32_t i = 0; i < room->DropRecords->GetCount(); ++i)
        text += " drop " + std::to_string((*room->DropRecords)[i]->id) + "x" + std::to_string((*room->DropRecords)[i]->amount);
    for (int32_t i = 0; i < room->ItemRecords->GetCount(); ++i)
        text += " item " + std::to_string((*room->ItemRecords)[i]->id) + ((*room->ItemRecords)[i]->locked ? " locked" : "");
    for (int32_t i = 0; i < room->SpawnSlots->GetCount(); ++i)
    {
        RoomContentSet* slot = (*room->SpawnSlots)[i];
        text += " slot " + std::to_string(slot->count);
        for (int32_t at = 0; at < slot->first->GetCount(); ++at)
        {
            // The cast is unchecked and relies on slot->first holding nothing but ShopStockEntry
            // objects, which is all that LeftRoom adds. A room with other contents would need a
            // checked cast here.
            auto* ware = static_cast<ShopStockEntry*>((*slot->first)[at]);
            text += " ware " + std::to_string(ware->Index) + "/" + std::to_string(ware->Kind) + "/" +
                    std::to_string(ware->Price) + "/" + std::to_string(ware->UpgradeId);
        }
        for (int32_t at = 0; at < slot->map->keys->GetCount(); ++at)
            text += " " + Utf8((*slot->map->keys)[at]) + "=" + std::to_string((*slot->map->values)[at]);
    }
    // ModifierObject may be null or of another type. The dynamic_cast then gives null and the text
    // has no "extra" part, as for the two plain rooms.
    if (auto* extra = dynamic_cast<StartRoomExtra*>(room->ModifierObject))
        text += " extra " + std::to_string(extra->value) + "/" + std::to_string(extra->count);
    return text;
}

// Encodes and decodes in memory without touching the disk. The result is null when decoding fails,
// and the callers use it unchecked, so a broken codec ends the scenario here.
RunSnapshot* ThroughTheFile(RunSnapshot* captured)
{
    const std::vector<uint8_t> bytes = captured->Encode();
    bool foreign = false;
    std::string error;
    return RunSnapshot::Decode(bytes.data(), bytes.size(), foreign, error);
}

// The floor block takes the records of the floor that is the flow's
// current state (nothing for another state), and a resumed floor reads
// them back.
RunSnapshot* WithFloorBlock()
{
    // Capture and the floor block are two separate steps. The capture must not be null, so callers
    // need a level other than 0 and a state that can be captured.
    RunSnapshot* snapshot = RunSnapshot::Capture();
    RunGenerator::WriteFloorToSnapshot(snapshot);
    return snapshot;
}

void FloorRooms(GameArena& arena)
{
    FakeServices fakes;
    StartRun(arena, 1);
    GameFlowController* flow = GameFlowController::get_Instance();
    // The current state is still the plain GameState from StartRun, so the block must leave rooms
    // null instead of storing an empty list.
    RunSnapshot* plain = ThroughTheFile(WithFloorBlock());
    Trace("no floor: rooms %d, discard %d", plain->rooms != nullptr, plain->discard);

    RunGenerator* floor = RunGenerator::New(3);
    floor->Rooms = New<RunGenerator::List<RoomData*>>();
    floor->Rooms->Add(RoomData::New(0));
    floor->Rooms->Add(LeftRoom());
    // The three rooms have indices 0, 3 and 4 at positions 0, 1 and 2. A reader that mixed up
    // index and position would be noticed.
    RoomData* locked = RoomData::New(4);
    locked->SpecialFlag = true;
    floor->Rooms->Add(locked);
    flow->currentState = floor;
    RunSnapshot* captured = WithFloorBlock();
    captured->discard = true;
    // Set after the capture and before the decoding. Reading the rooms back must not draw from or
    // reseed the shared random generator, so the seed has to be 77 afterwards.
    NuvraEngine::Random::set_seed(77);
    RunSnapshot* read = ThroughTheFile(captured);
    Trace("generator after reading: %d, discard %d", NuvraEngine::Random::get_seed() == 77, read->discard);
    for (int32_t i = 0; i < read->rooms->GetCount(); ++i)
        Trace("read %s, seed kept %d", Described((*read->rooms)[i]).c_str(),
              (*read->rooms)[i]->Seed == (*floor->Rooms)[i]->Seed);

    // RestoreFromSnapshot takes no argument and works from the store's loaded snapshot, so this
    // has to come first. It is cleared again at the end.
    SaveStore::set_RunSnapshot(read);
    RunGenerator* resumed = RunGenerator::New(3);
    // Position 1 is the room from LeftRoom. That function sets neither HasStash nor CardStateB, so
    // the two values traced for it do not come from an assignment there.
    const bool restored = resumed->RestoreFromSnapshot();
    Trace("resumed: %d, rows %d, stash %d, shown room queued %d", restored, resumed->RowCount,
          (*resumed->Rooms)[1]->HasStash, (*resumed->Rooms)[1]->CardStateB);
    SaveStore::set_RunSnapshot(nullptr);
}

TEST_F(RunSnapshotTests, TheFloorsRoomRecordsGoThroughTheFileAndResumeAsTheFloorLeftThem)
{
    const ArenaRun run = Run(&FloorRooms);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 no floor: rooms 0, discard 0",
        "3 generator after reading: 1, discard 1",
        "3 read 0 c4 t0 v0 cleared 0 entered 0 hidden 1 special 0 modifier 0/0 length 0.0 '', seed kept 1",
        "3 read 3 c0 t2 v3 cleared 1 entered 1 hidden 0 special 0 modifier 1/11 length 1.5 "
        "'Levels/Combat2/Combat2_A' tag lit count crate=2 drop 3x5 item 7 locked slot 2 ware 1/2/9/72 bought=1 "
        "extra 5/1, seed kept 1",
        "3 read 4 c4 t0 v0 cleared 0 entered 0 hidden 1 special 1 modifier 0/0 length 0.0 '', seed kept 1",
        "3 resumed: 1, rows 3, stash 1, shown room queued 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
