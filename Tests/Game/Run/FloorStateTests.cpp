// The floor's game-flow state in the game's main scene: the console's level
// rules, the play hours of every hundredth frame, the exit's clean-up in
// its order, the bounded generation, the restore of a suspended floor and
// the set-up routine from the loading panel to the opened map.

#include "Tests/Game/Run/FloorGeneratorFixture.h"

#include "Game/Run/Floor/FloorNames.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/Floor/FloorServices.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Tests/Game/Run/CardMap/RoomCardFixture.h"
#include "Tests/Game/Run/CardMapFixture.h"
#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/Rooms/RoomData.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing
{
// A floor whose every generation attempt fails until `successAt` (0: never).
class StubbornFloor : public RunGenerator
{
    VORPEX_CLASS(StubbornFloor, RunGenerator)
public:
    // The count is raised before the comparison, so the first call compares 1. A successAt of 0 is
    // already behind by then and can't be matched, while 3 fails twice and succeeds on the third
    // call.
    bool Generate() override { return ++attempts == successAt; }
    // Not set by the scenario: it counts from the zero a newly allocated object starts with, and
    // is read afterwards as the number of tries GenerateFloor made.
    int32_t attempts;
    int32_t successAt;
};
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::StubbornFloor, "Game", "ArenaStubbornFloor", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Each test hands a scenario function to an arena run and then judges what the run brings back:
// the exit code, the traced lines and the log. A traced line opens with the frame it was written
// in, so work done after a single StepFrames(1) shows as "1 ...".
class FloorStateTest : public GameContentArenaTest<FloorStateTest>
{
public:
    static constexpr const char* kBundleName = "floor-state-main";

protected:
    static ArenaRun RunWithFloors(GameArena::Scenario scenario)
    {
        // Goes through GameArena::Run directly, so that the callback can touch StubbornFloor's
        // class for the scenario that allocates one. The other scenarios use the fixture's plain
        // Run.
        return GameArena::Run(s_Bundle->GetPath(), scenario, [] { StubbornFloor::VorpexClass(); });
    }
};

// The floor's not-yet-built neighbours, each call in the flow's one call list.
struct RecordedFloorServices : FloorServices
{
    // Installs itself for as long as it is in scope and keeps what was there before, which the
    // destructor puts back. It therefore has to outlive every floor call that may reach a service.
    RecordedFloorServices() { m_Previous = SetFloorServices(this); }
    ~RecordedFloorServices() { SetFloorServices(m_Previous); }
    void ResetRegistryFloorLists() override { RecordFlowCall("registry floor lists reset"); }
    // The argument goes into the recorded text, so a comparison of the list checks the value as
    // well as the call and its place.
    void ReportHoursPlayed(int32_t hours) override { RecordFlowCall("hours reported " + std::to_string(hours)); }
    void CameraExitStep() override { RecordFlowCall("camera exit step"); }
    void ClearPlayerFloorState() override { RecordFlowCall("player floor clear"); }
    void ShowContinuePrompt() override { RecordFlowCall("continue prompt"); }
    void CloseLoadingScreen() override { RecordFlowCall("loading screen closed"); }
    void PlayLevelMusic(int32_t parameter) override { RecordFlowCall("level music " + std::to_string(parameter)); }
    void NotifyHudLeaving() override { RecordFlowCall("hud told of the leave"); }
    void StartLeaveRun() override { RecordFlowCall("leave run started"); }
    // Borrowed, not owned: held just to be handed back on destruction.
    FloorServices* m_Previous;
};

// Reading also empties the list, so the next read holds just what was recorded since. The copy is
// taken first because FlowCalls() gives the shared list itself.
std::vector<std::string> TakeFlowCalls()
{
    std::vector<std::string> calls = FlowCalls();
    FlowCalls().clear();
    return calls;
}

// --- The console's level ------------------------------------------------------------

void ConsoleLevels(GameArena& arena)
{
    FakeServices fakes;
    // The console is looked up after one frame, once the main scene has come up.
    arena.StepFrames(1);
    DevConsole* console = DevConsole::get_Instance();
    arena.Expect(console != nullptr, "the main scene has its console");
    struct Case
    {
        bool forced;
        int32_t value;
    };
    // The negative values sample the scripted range at -11, -13 and -16 and step just past it with
    // -17: -16 gives scripted level 6, while -17 gives level 17 with the test floors and no
    // script. Zero and 9 show the values that leave the test floors off.
    const Case cases[] = {{false, -13}, {true, -13}, {true, -42}, {true, -5}, {true, 0}, {true, 9},
                          {true, -11},  {true, -16}, {true, -17}};
    for (const Case& c : cases)
    {
        // Both fields are set again for each case because making a floor can rewrite the forced
        // level: -13 is left behind as 3 and -42 as 1, whereas -5 and -17 stay as they were.
        console->ForceLevel = c.forced;
        console->ForcedLevel = c.value;
        // Forced -42 switches the test layout on in the console itself. Without this reset the
        // cases after it would still trace a 1 that they did not cause.
        console->set_AlternateGeneration(false);
        // Making the floor is enough to apply the console's rules and to move the flow's levels;
        // no state change is needed. The 2 asked for survives only in the unforced case.
        RunGenerator* floor = RunGenerator::New(2);
        Trace("%s %d: level %d, test floors %d, scripted %d, test layout %d, console now %d, flow %d/%d",
              c.forced ? "forced" : "unforced", c.value, floor->Level, floor->TestFloors, floor->ScriptedFloor,
              console->get_AlternateGeneration(), console->ForcedLevel, GameFlowController::get_CurrentLevel(),
              GameFlowController::get_DisplayLevel());
    }
    // Left on, the last case's -17 would turn both floors below into level 17.
    console->ForceLevel = false;
    // Past the first floor the toggle flips with every floor.
    const bool before = RunGenerator::AlternateToggle;
    // Levels 2 and 3 are used because a first floor draws its toggle from the random sequence
    // instead. Two flips must lead back to the starting value, so the check holds whichever value
    // that was.
    RunGenerator::New(2);
    const bool once = RunGenerator::AlternateToggle;
    RunGenerator::New(3);
    Trace("toggle flips: %d %d", once != before, RunGenerator::AlternateToggle == before);
}

TEST_F(FloorStateTest, TheConsolesLevelPicksTheScriptedFloorTheTestLayoutOrTheTestFloorsAndKeepsAnyPositiveLevel)
{
    const ArenaRun run = Run(&ConsoleLevels);
    // An assertion that stops the test: after a failed run the trace says little, so the log is
    // printed as the reason instead of a long list of differences.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 unforced -13: level 2, test floors 0, scripted 0, test layout 0, console now -13, flow 2/2",
        "1 forced -13: level 3, test floors 1, scripted 1, test layout 0, console now 3, flow 3/3",
        "1 forced -42: level 1, test floors 1, scripted 0, test layout 1, console now 1, flow 1/1",
        "1 forced -5: level 5, test floors 1, scripted 0, test layout 0, console now -5, flow 5/5",
        "1 forced 0: level 1, test floors 0, scripted 0, test layout 0, console now 0, flow 1/1",
        "1 forced 9: level 9, test floors 0, scripted 0, test layout 0, console now 9, flow 9/9",
        "1 forced -11: level 1, test floors 1, scripted 1, test layout 0, console now 1, flow 1/1",
        "1 forced -16: level 6, test floors 1, scripted 1, test layout 0, console now 6, flow 6/6",
        "1 forced -17: level 17, test floors 1, scripted 0, test layout 0, console now -17, flow 17/17",
        "1 toggle flips: 1 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- The first floor's toggle on a seeded run ---------------------------------------------------

// The first floor's state is made after the scene load, which draws from
// the shared sequence as often as the saved progress makes it (the
// objectives' deal): 0 to 6 such draws before each state. Unseeded, the
// toggle follows them; seeded, it is the seed's alone.
void SeededToggle(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    // Gives one character for each number of extra draws, from 0 at the left to 6 at the right. A
    // toggle that ignores the draws gives seven equal characters.
    const auto toggles = [] {
        std::string bits;
        for (int draws = 0; draws <= 6; ++draws)
        {
            // The shared sequence is put back to one fixed point for each floor, so the draws
            // below are the one thing that differs between them. That also makes the unseeded row
            // repeatable: 1100111 means on after 0 or 1 draws and off after 2 or 3.
            NuvraEngine::Random::set_seed(1234);
            // Comes after the reset and before the draws, so the run's seed is in force while the
            // sequence is being moved on, as it would be during a scene load.
            ApplyRunSeed();
            for (int i = 0; i < draws; ++i)
                NuvraEngine::Random::get_value();
            // Level 1 is the one that draws its toggle; a later floor would flip the previous one
            // and make the characters depend on each other.
            RunGenerator::New(1);
            bits += RunGenerator::AlternateToggle ? '1' : '0';
        }
        return bits;
    };
    // Has to come before the loop, since a seed text once set stays set for the rest of the
    // scenario.
    Trace("unseeded: %s", toggles().c_str());
    // The two seeds land on opposite sides, all ones and all zeros, so a toggle stuck at one value
    // could not pass for a seeded one.
    for (const char* seed : {"1234", "5"})
    {
        SetRunSeedText(seed);
        Trace("seed %s: %s", seed, toggles().c_str());
    }
}

TEST_F(FloorStateTest, ASeededRunsFirstFloorDrawsItsToggleFromTheSeedWhateverTheSceneLoadDrew)
{
    const ArenaRun run = Run(&SeededToggle);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 unseeded: 1100111",
        "1 seed 1234: 1111111",
        "1 seed 5: 0000000",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Play hours ------------------------------------------------------------------------------

void PlayHours(GameArena& arena)
{
    FakeServices fakes;
    RecordedFloorServices floorServices;
    arena.StepFrames(1);
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    arena.Expect(tracker != nullptr, "the main scene has its progress tracker");
    // The frame before a hundredth one.
    while (NuvraEngine::Time::get_frameCount() % 100 != 99)
        arena.StepFrames(1);
    struct Case
    {
        const char* label;
        float stored;
        int32_t recorded;
        float hoursAgo;
    };
    // Sets up one case, calls OnUpdate by hand and traces the outcome. No frame passes inside it,
    // so all the cases played after one step share that step's frame number.
    const auto play = [&](const Case& c) {
        RunGenerator* floor = RunGenerator::New(1);
        // The clock stands still within a frame, which is what lets the trace below compare the
        // restarted timer with this value by plain equality.
        const float now = NuvraEngine::Time::get_unscaledTime();
        tracker->totalPlayTime = c.stored;
        floor->HoursPlayed = c.recorded;
        // Back-dates the timer instead of waiting: 0.6 hours ago is a start 2160 seconds before
        // now.
        floor->TimerStart = now - c.hoursAgo * 3600.0f;
        // Removed rather than zeroed, so that a missing entry, traced as -1, tells an update that
        // saved nothing from one that saved a 0.
        fakes.m_Progression.m_Ints.erase("hoursPlayed");
        FlowCalls().clear();
        floor->OnUpdate();
        const auto saved = fakes.m_Progression.m_Ints.find("hoursPlayed");
        const std::vector<std::string> calls = TakeFlowCalls();
        // The reported figure is the number of all recorded service calls, not just those about
        // hours, so an update that reached some other service would show up here too.
        Trace("%s: tracker %.3f, hours %d, saved %d, reported %d, timer restarted %d", c.label, tracker->totalPlayTime,
              floor->HoursPlayed, saved != fakes.m_Progression.m_Ints.end() ? saved->second : -1,
              static_cast<int>(calls.size()), floor->TimerStart == now);
    };
    // The same numbers as the first case below, one frame early: they would make a new hour, but
    // off the hundredth frame nothing is counted or saved.
    play({"off the hundredth frame", 0.5f, 0, 0.6f});
    arena.StepFrames(1);
    // The stored total plus the time since the timer's start is cut to whole hours and compared
    // with the recorded ones. 0.5 + 0.6 = 1.1 gives 1, above 0, so it is recorded. 1.2 + 0.3 = 1.5
    // also gives 1, equal to the recorded hour, so the total stays at 1.200 and the timer keeps
    // running with the 0.3 still to be counted.
    const Case onTheFrame[] = {
        {"a new whole hour", 0.5f, 0, 0.6f},
        {"the same whole hour", 1.2f, 1, 0.3f},
        // Five hours away count 1.1: the total reaches 1, not 5.
        {"a long pause", 0.0f, 0, 5.0f},
        {"a long pause, the hour already recorded", 0.0f, 1, 5.0f},
    };
    for (const Case& c : onTheFrame)
        play(c);
}

TEST_F(FloorStateTest, PlayHoursAreRecordedOnHundredthFramesOnlyWhenTheWholeHourGrowsAndAPauseCountsAtMostOnePointOne)
{
    const ArenaRun run = Run(&PlayHours);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number of lines is settled first, so a case that traced nothing is reported as such and
    // not as a shifted list.
    ASSERT_EQ(run.m_Trace.size(), 5u) << ::testing::PrintToString(run.m_Trace);
    // Frame numbers vary with the start-up; the lines after them do not.
    std::vector<std::string> lines;
    // Cuts the frame number and the space after it from each line.
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    // A recorded hour adds its hours (and the tracker's 0.001 step).
    const std::vector<std::string> expected = {
        "off the hundredth frame: tracker 0.500, hours 0, saved -1, reported 0, timer restarted 0",
        "a new whole hour: tracker 1.101, hours 1, saved 1, reported 1, timer restarted 1",
        "the same whole hour: tracker 1.200, hours 1, saved -1, reported 0, timer restarted 0",
        "a long pause: tracker 1.101, hours 1, saved 1, reported 1, timer restarted 1",
        "a long pause, the hour already recorded: tracker 0.000, hours 1, saved -1, reported 0, timer restarted 0",
    };
    EXPECT_EQ(lines, expected);
}

// --- The exit -----------------------------------------------------------------------------------

void Exit(GameArena& arena)
{
    FakeServices fakes;
    RecordedFloorServices floorServices;
    arena.StepFrames(1);
    RunGenerator* floor = RunGenerator::New(1);
    // Made the current floor by hand, because the floor is not run through the flow here; without
    // it the cleared check would hold before the exit did anything.
    LevelDatabase::get_Instance()->set_CurrentFloor(floor);
    ProgressTracker::get_Instance()->totalPlayTime = 0.0f;
    // Half an hour of play, below a whole hour, which the update would leave pending. The exit
    // counts it all the same: 0.5 and the tracker's own 0.001 give the 0.501 expected.
    floor->TimerStart = NuvraEngine::Time::get_unscaledTime() - 0.5f * 3600.0f;
    // Raised first, so that the 0 traced at the end is the exit's doing.
    fakes.m_Progression.m_Ints["floorInProgress"] = 1;
    // Anything recorded while the floor was made is dropped, leaving the exit's own calls.
    FlowCalls().clear();
    floor->OnExit();
    // Recorded calls start with a word of their own, which is cut before Trace puts its frame in
    // front. The list is shared with other fakes: the companion teardown is not one of
    // RecordedFloorServices' lines, and so its place between the others can be checked.
    for (const std::string& call : TakeFlowCalls())
        Trace("%s", call.substr(call.find(' ') + 1).c_str());
    Trace("current floor cleared %d, floor in progress %d, tracker %.3f",
          LevelDatabase::get_Instance()->get_CurrentFloor() == nullptr, fakes.m_Progression.m_Ints["floorInProgress"],
          ProgressTracker::get_Instance()->totalPlayTime);
}

TEST_F(FloorStateTest, TheExitHookClearsTheFloorInItsOrderAndCountsThePlayTime)
{
    const ArenaRun run = Run(&Exit);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 camera exit step",
        "1 player floor clear",
        "1 special companion teardown",
        "1 registry floor lists reset",
        "1 current floor cleared 1, floor in progress 0, tracker 0.501",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Bounded generation -------------------------------------------------------------------------

void Bounded(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    // Set to a value other than the level, so the message check below can tell which number was
    // named for which.
    UseDifficulty(2);
    for (const int32_t successAt : {3, 0})
    {
        // Allocated directly and not through New(level), so the level rules do not run and Level
        // has to be filled in by hand. The exception's message must name it.
        auto* floor = Nuvra::Vorpex::New<StubbornFloor>();
        floor->Level = 4;
        floor->successAt = successAt;
        try
        {
            // Calls the overridden Generate until it returns true. With successAt 3 it returns
            // after three calls; with 0 it gives up after 200 and raises.
            floor->GenerateFloor();
            Trace("success at %d: a floor after %d attempts", successAt, floor->attempts);
        }
        catch (const Nuvra::Vorpex::ManagedException& raised)
        {
            const std::string message = Utf8(raised.GetException()->GetMessage());
            // The catch takes any managed exception, so its kind is checked apart: a null
            // reference raised in the generator, say, would be traced as another exception.
            const bool invalidOperation = dynamic_cast<System::InvalidOperationException*>(raised.GetException()) != nullptr;
            // The message is searched for two phrases and not compared whole, so its other wording
            // may change freely.
            Trace("success at %d: %s after %d attempts, names level 4 %d, names difficulty 2 %d", successAt,
                  invalidOperation ? "invalid operation" : "another exception", floor->attempts,
                  message.find("level 4") != std::string::npos, message.find("difficulty 2") != std::string::npos);
        }
    }
}

TEST_F(FloorStateTest, GenerationIsRetriedUntilAFloorComesButABoundedNumberOfTimes)
{
    const ArenaRun run = RunWithFloors(&Bounded);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 success at 3: a floor after 3 attempts",
        "1 success at 0: invalid operation after 200 attempts, names level 4 1, names difficulty 2 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- A suspended floor --------------------------------------------------------------------------

RoomData* Record(int32_t index, bool cleared = false, bool drops = false)
{
    RoomData* room = RoomData::New(index);
    room->IsCleared = cleared;
    // A single drop record is enough to make a cleared room count as having a stash once it is
    // restored.
    if (drops)
        room->DropRecords->Add(Nuvra::Vorpex::New<RoomDropRecord>());
    return room;
}

// Keeps the records in the order given, which the traced room lists rely on. The list may become
// the floor's own Rooms when it is restored, so each case needs a snapshot of its own.
RunSnapshot* Snapshot(std::initializer_list<RoomData*> records, bool discard = false)
{
    auto* snapshot = Nuvra::Vorpex::New<RunSnapshot>();
    snapshot->rooms = Nuvra::Vorpex::New<RunGenerator::List<RoomData*>>();
    for (RoomData* record : records)
        snapshot->rooms->Add(record);
    snapshot->discard = discard;
    return snapshot;
}

// Joins the indices with single spaces, in list order. A floor without a room list gives an empty
// text.
std::string Indices(RunGenerator* floor)
{
    std::string text;
    for (int32_t at = 0; floor->Rooms != nullptr && at < floor->Rooms->GetCount(); ++at)
        text += (at == 0 ? "" : " ") + std::to_string((*floor->Rooms)[at]->Index);
    return text;
}

// The warnings of the scenario, traced as they come.
void TraceWarning(const char* message, const char*, Nuvra::LogType type, bool)
{
    // Takes warnings whose text begins with "Run snapshot" and cuts them at the first line break,
    // so that a stack trace or an unrelated warning cannot upset the comparison. A message without
    // a break is kept whole.
    if (type == Nuvra::kLogTypeWarning && message != nullptr && std::string(message).rfind("Run snapshot", 0) == 0)
        Trace("warning: %s", std::string(message).substr(0, std::string(message).find('\n')).c_str());
}

// On the scene's own services: generating needs the planners' real tables.
void Suspended(GameArena& arena)
{
    arena.StepFrames(1);
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceWarning);
    UseDifficulty(1);

    // A floor down to index 9, an extra card and the bonus card.
    RoomData* stashed = Record(4, true, true);
    // Set false on purpose: the 1 traced after the restore then has to come from the restore
    // itself.
    stashed->IsHiddenCard = false;
    RoomData* bare = Record(5, true, false);
    // The rows follow from the deepest board index: 9 gives 4 rows. 1000 and -1 are kept as rooms
    // but do not add any, or the count would be far from 4.
    SaveStore::set_RunSnapshot(Snapshot({Record(0), Record(9), stashed, bare, Record(1000), Record(-1)}));
    RunGenerator* floor = RunGenerator::New(1);
    // Called on its own here, so the result can be read without the fallback to a new floor that
    // PrepareRooms adds.
    const bool restored = floor->RestoreFromSnapshot();
    Trace("down to 9: restored %d, rows %d, rooms %s, stash %d/%d, hidden %d card B %d", restored, floor->RowCount,
          Indices(floor).c_str(), stashed->HasStash, bare->HasStash, stashed->IsHiddenCard, stashed->CardStateB);

    // Stored records are outside input: an index no card can hold goes.
    SaveStore::set_RunSnapshot(Snapshot({Record(0), Record(-7), Record(3), Record(-1000)}));
    // A fresh floor, so that no room or row count from the previous restore is left in what is
    // traced.
    floor = RunGenerator::New(1);
    const bool partly = floor->RestoreFromSnapshot();
    Trace("bad indices: restored %d, rows %d, rooms %s", partly, floor->RowCount, Indices(floor).c_str());

    // Unrestorable or discarded: dropped, and a new floor is generated.
    struct Case
    {
        const char* label;
        RunSnapshot* snapshot;
    };
    // Each of the first three differs from the last in one respect. The discarded one has two good
    // records, so its flag alone must be what drops it; the kept one shows that PrepareRooms does
    // use a snapshot it can restore.
    const Case cases[] = {
        {"no records", Snapshot({})},
        {"only bad records", Snapshot({Record(-3)})},
        {"discarded", Snapshot({Record(0), Record(1)}, true)},
        {"kept", Snapshot({Record(0), Record(1), Record(2)})},
    };
    for (const Case& c : cases)
    {
        SaveStore::set_RunSnapshot(c.snapshot);
        floor = RunGenerator::New(1);
        try
        {
            // Restores the snapshot if it can and generates a floor if not, so either way there
            // must be rooms and a start room at index 0.
            floor->PrepareRooms();
        }
        catch (const Nuvra::Vorpex::ManagedException& raised)
        {
            // Traced instead of ending the run, so the comparison shows which case raised and with
            // what message, and the cases after it still run.
            Trace("%s: raised %s", c.label, Utf8(raised.GetException()->GetMessage()).c_str());
            continue;
        }
        // The last figure compares the list objects and not their contents: a generated floor that
        // happened to have equal rooms would still count as new.
        Trace("%s: snapshot left %d, rooms %d, start room at 0 %d, from the snapshot %d", c.label,
              SaveStore::get_RunSnapshot() != nullptr, floor->Rooms->GetCount() > 0, floor->FindRoomAt(0) != nullptr,
              floor->Rooms == c.snapshot->rooms);
    }
    // The callback list is global and would go on calling the function after the scenario.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Unregister(&TraceWarning);
}

TEST_F(FloorStateTest, ASuspendedFloorIsRestoredWithItsRowsAndAnUnrestorableOneIsDroppedForANewFloor)
{
    const ArenaRun run = Run(&Suspended);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 down to 9: restored 1, rows 4, rooms 0 9 4 5 1000 -1, stash 1/0, hidden 1 card B 1",
        // Each dropped record is named in a warning (the list is walked from its end).
        "1 warning: Run snapshot: a room record with index -1000 is no board position; dropped",
        "1 warning: Run snapshot: a room record with index -7 is no board position; dropped",
        "1 bad indices: restored 1, rows 3, rooms 0 3",
        "1 no records: snapshot left 0, rooms 1, start room at 0 1, from the snapshot 0",
        "1 warning: Run snapshot: a room record with index -3 is no board position; dropped",
        "1 only bad records: snapshot left 0, rooms 1, start room at 0 1, from the snapshot 0",
        "1 discarded: snapshot left 0, rooms 1, start room at 0 1, from the snapshot 0",
        "1 kept: snapshot left 1, rooms 1, start room at 0 1, from the snapshot 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- The set-up routine ---------------------------------------------------------------------------

RoomCardMap* s_Map;
// Shared by the two set-up scenarios, each of which assigns both before use. Being static, it can
// be read in a waiting condition without a capture.
RunGenerator* s_Floor;

// The UI and the sounds recorded; everything else (the planners' tables
// the generator draws from) as the scene has it.
struct UiAndSoundFakes
{
    // The fakes are declared before the previous pointers and are therefore built before their
    // addresses are installed. On the way out the destructor's body puts the old services back
    // before the fakes are destroyed.
    UiAndSoundFakes() : m_PreviousUi(SetUiServices(&m_Ui)), m_PreviousSounds(SetPresentationServices(&m_Presentation)) {}
    ~UiAndSoundFakes()
    {
        SetUiServices(m_PreviousUi);
        SetPresentationServices(m_PreviousSounds);
    }
    FakeUi m_Ui;
    FakePresentation m_Presentation;
    UiServices* m_PreviousUi;
    PresentationServices* m_PreviousSounds;
};

// Leaves the whole set-up to the flow: the floor becomes its state, frames pass, and the scenario
// looks twice, once while the panel waits and once after it is let go. No set-up step is called on
// the floor directly.
void SetUpFloor(GameArena& arena)
{
    UiAndSoundFakes fakes;
    RecordedFloorServices floorServices;
    arena.StepFrames(1);
    UseDifficulty(1);
    // The map deals the card tests' card once it opens (the card wakes on
    // a floor of its own); only the opening is read.
    MakeCardFloor();
    RoomCard* prefab = MakeCard();
    prefab->get_transform()->set_position(NuvraEngine::Vector3(0.0f, -10000.0f, 0.0f));
    s_Map = MakeMapObject("Room Card Map");
    s_Map->CardPrefab = prefab->get_gameObject();
    // The floor is not given the map. The fake UI holds the map's object, and the first trace
    // checks that the floor ended up with this very map.
    fakes.m_Ui.m_Companion = s_Map->get_gameObject();
    // Must be off before the floor starts, or the loading panel would not wait and the first trace
    // would find the map already open.
    DevConsole::get_Instance()->InstantUi = false;
    DevConsole::get_Instance()->SkipTransitions = false;
    FlowCalls().clear();
    s_Floor = RunGenerator::New(1);
    GameFlowController::get_Instance()->SetState(s_Floor);
    // The loading panel waits for the player's tap.
    arena.StepFrames(40);
    // An opened map has its board scaled for the rows.
    Trace("waiting: card map found %d, opened %d, location %d, current floor %d", s_Floor->CardMap == s_Map,
          s_Map->BoardScale != 0.0f, s_Floor->locationMode,
          LevelDatabase::get_Instance()->get_CurrentFloor() == s_Floor);
    // Plays the part of the player's tap: the waiting panel lets go and the routine carries on to
    // the map within the next frames.
    DevConsole::get_Instance()->InstantUi = true;
    arena.StepFrames(15);
    // Read before the next line overwrites it with the scale to compare with.
    const float opened = s_Map->BoardScale;
    // Lets the map work out the scale for the floor's own row count. Equal scales show that it was
    // opened with those rows, without the test having to know the figure.
    s_Map->SetBoardScale(s_Floor->RowCount);
    Trace("tapped: opened %d with scale %g of %g, rooms %d", opened != 0.0f, double(opened),
          double(s_Map->BoardScale), s_Floor->Rooms->GetCount());
    // The set-up reaches other services too; just these two are traced, in the order they were
    // recorded, so the prompt has to come before the loading screen closes.
    for (const std::string& call : TakeFlowCalls())
        if (call.find("continue prompt") != std::string::npos || call.find("loading screen") != std::string::npos)
            Trace("%s", call.substr(call.find(' ') + 1).c_str());
    const auto& sounds = fakes.m_Presentation.m_Calls;
    const auto& ui = fakes.m_Ui.m_Calls;
    Trace("continue sound %d, loading panel closed %d",
          static_cast<int>(std::count(sounds.begin(), sounds.end(), "sound FloorContinue")),
          static_cast<int>(std::count(ui.begin(), ui.end(), std::string("close ") + Game::FloorNames::kLoadingPanel + " 0")));
    DevConsole::get_Instance()->InstantUi = false;
}

TEST_F(FloorStateTest, TheSetUpGeneratesTheFloorWaitsForTheTapAndOpensTheMapWithItsRows)
{
    const ArenaRun run = Run(&SetUpFloor);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The lines are read by index below, so a short trace has to end the test here.
    ASSERT_EQ(run.m_Trace.size(), 5u) << ::testing::PrintToString(run.m_Trace);
    // Frame 41 is the first step plus the 40 of waiting; the 15 after the tap make the 56 of the
    // later lines.
    EXPECT_EQ(run.m_Trace[0], "41 waiting: card map found 1, opened 0, location 1, current floor 1");
    // The rows the card map was opened with are the floor's own: its
    // board has the scale of the floor's rows.
    EXPECT_EQ(run.m_Trace[1].rfind("56 tapped: opened 1 with scale ", 0), 0u) << run.m_Trace[1];
    // What follows the prefix reads like "0.8 of 0.8, rooms 7". The first number is cut out and
    // the start is rebuilt with it twice, which matches only if both scales print alike. The
    // number of rooms is left open, as it is up to the generator.
    const std::string tail = run.m_Trace[1].substr(std::string("56 tapped: opened 1 with scale ").size());
    const std::string rows = tail.substr(0, tail.find(' '));
    EXPECT_EQ(tail.rfind(rows + " of " + rows + ", rooms ", 0), 0u) << tail;
    EXPECT_EQ(run.m_Trace[2].substr(run.m_Trace[2].find(' ') + 1), "continue prompt");
    EXPECT_EQ(run.m_Trace[3].substr(run.m_Trace[3].find(' ') + 1), "loading screen closed");
    EXPECT_EQ(run.m_Trace[4], "56 continue sound 1, loading panel closed 1");
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// The console's skip-floors switch ends each dealt floor but the last
// level's, which has no floor after it.
void SkipsFloors(GameArena& arena)
{
    UiAndSoundFakes fakes;
    RecordedFloorServices floorServices;
    arena.StepFrames(1);
    UseDifficulty(1);
    MakeCardFloor();
    RoomCard* prefab = MakeCard();
    prefab->get_transform()->set_position(NuvraEngine::Vector3(0.0f, -10000.0f, 0.0f));
    s_Map = MakeMapObject("Room Card Map");
    s_Map->CardPrefab = prefab->get_gameObject();
    fakes.m_Ui.m_Companion = s_Map->get_gameObject();
    DevConsole* console = DevConsole::get_Instance();
    console->SkipTransitions = false;
    // Stays on for both levels, so the difference between them comes from the level alone.
    console->SkipFloors = true;
    // The last level first: an ended floor hands over to the level scene.
    // Each floor starts in the first act with the UI left busy, as a level
    // exit's pick leaves it.
    for (const int32_t level : {6, 5})
    {
        // Put back for each level, so the 2 traced after level 5 is a move made by that floor.
        GameFlowController::set_SceneVariant(1);
        fakes.m_Ui.m_Busy = true;
        // The pass before this one leaves the switch on, which would let the new floor run through
        // its waiting panel.
        console->InstantUi = false;
        // Both levels use one map. Without the reset the scale left by level 6 would make the map
        // count as opened for level 5 as well.
        s_Map->BoardScale = 0.0f;
        s_Floor = RunGenerator::New(level);
        GameFlowController::get_Instance()->SetState(s_Floor);
        arena.StepFrames(40);
        console->InstantUi = true;
        // Stopped at the hand-over: the arena has no level scene to load.
        const bool ended = StepUntil(arena, 30, [] { return GameFlowController::get_Instance()->get_CurrentState() != s_Floor; });
        Trace("level %d: floor ended %d, map opened %d, act %d, ui busy %d", level, ended, s_Map->BoardScale != 0.0f,
              GameFlowController::get_SceneVariant(), fakes.m_Ui.m_Busy);
    }
    console->SkipFloors = false;
    console->InstantUi = false;
}

TEST_F(FloorStateTest, SkippingFloorsEndsEachDealtFloorButTheLastLevelsAndMovesTheActOnAfterTheFirstActsLast)
{
    const ArenaRun run = Run(&SkipsFloors);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        // A skipped second-act level stands in the second act.
        "level 6: floor ended 0, map opened 1, act 1, ui busy 0",
        // The skipped floor hands over before the player's drop onto it lands.
        "level 5: floor ended 1, map opened 1, act 2, ui busy 1",
    };
    EXPECT_EQ(lines, expected);
    // Before the frame of the hand-over (the one before the trace): from it
    // on the arena's map, which the level scene would take away, still
    // deals its cards without a floor.
    ASSERT_EQ(run.m_Trace.size(), 2u);
    // The second line is level 5's, as level 6 is played first, and its leading number is the
    // frame. If it were 90, errors up to frame 88 would count and those of 89 and 90 would not.
    const int handOver = std::stoi(run.m_Trace[1]) - 1;
    std::vector<std::string> errors;
    // The error lines open with their frame as well, which is what stoi reads; it stops at the
    // first character that is no digit.
    for (const std::string& line : ErrorsAfterStartUp(run))
        if (std::stoi(line) < handOver)
            errors.push_back(line);
    EXPECT_EQ(errors, std::vector<std::string>{});
}

// --- Leaving the run ----------------------------------------------------------------------------

int32_t s_Ticks;

// Counts once each time it is resumed and has no end of its own, so a count that stands still
// means that whoever ran it has stopped it.
Nuvra::Vorpex::ManagedEnumerator CountFrames()
{
    for (;;)
    {
        ++s_Ticks;
        co_yield nullptr;
    }
}

// Starts the leaving on a dealt board and checks it from three sides: the counter of a card's
// routine, the UI's calls and the list of flow calls.
void Leave(GameArena& arena)
{
    FakeServices fakes;
    RecordedFloorServices floorServices;
    arena.StepFrames(1);
    // A dealt board whose first card runs a routine of its own.
    RoomCardMap* map = MakeBoard(Records({0, 1, 2}));
    map->Open(2);
    // The cards are taken from the map below, so the deal has to be over first; 600 frames is the
    // limit for it.
    arena.Expect(StepUntil(arena, 600, [map] { return !map->get_IsOpening(); }), "the board is dealt");
    s_Ticks = 0;
    RoomCard* card = (*map->get_Cards())[0];
    card->StartCoroutine(CountFrames());
    arena.StepFrames(1);
    // Taken after the routine has had a frame to run. Any tick after the leave starts would make
    // the later comparison fail.
    const int32_t before = s_Ticks;
    RunGenerator* floor = RunGenerator::New(1);
    // Linked by hand, because this floor has not been through the set-up that would find its map.
    floor->CardMap = map;
    fakes.m_Ui.m_Calls.clear();
    FlowCalls().clear();
    // Run by the flow controller and not by a card, so that releasing the cards cannot stop the
    // leaving itself.
    GameFlowController::get_Instance()->StartCoroutine(floor->LeaveRunRoutine());
    // Read before any frame passes, so it is the last UI call of the routine's first stretch. A
    // dash stands for no call at all, which keeps back() from being used on an empty list.
    const std::string cursor = fakes.m_Ui.m_Calls.empty() ? "-" : fakes.m_Ui.m_Calls.back();
    arena.StepFrames(2);
    // Released cards run no routines: the count stands still.
    Trace("leaving %d, cards released %d, cursor %s", floor->IsLeaving, s_Ticks == before, cursor.c_str());
    for (const std::string& call : TakeFlowCalls())
        Trace("%s", call.substr(call.find(' ') + 1).c_str());
    const auto& ui = fakes.m_Ui.m_Calls;
    // The UI's calls are kept in a list apart from the flow's, so this is a count and says nothing
    // about its place among the lines above.
    Trace("pause allowed %d", static_cast<int>(std::count(ui.begin(), ui.end(), "pause allowed")));
}

TEST_F(FloorStateTest, LeavingTheRunLetsTheCardsGoThenHandsOverToTheFlowsLeaveRun)
{
    const ArenaRun run = Run(&Leave);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "leaving 1, cards released 1, cursor cursor mode 4",
        "level music 0",
        "hud told of the leave",
        "leave run started",
        "pause allowed 1",
    };
    // The lines all come in one frame, after the board's deal.
    std::vector<std::string> lines;
    // The deal's length decides the frame numbers, so they are cut before the comparison.
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
