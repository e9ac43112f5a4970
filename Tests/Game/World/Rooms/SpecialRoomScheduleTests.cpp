// The special room schedule in the running arena, on the level data's
// weight tables: the per-run roll of the levels, the switch that difficulty
// 0 turns off, the special kind draw and the markings, and the enemy group
// of the current level.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/Rooms/RoomFixture.h"

#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rooms/EnemyGroupEntry.h"
#include "Game/World/Rooms/SpecialRoomSchedule.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Math/Random.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using IntList = LevelDatabase::IntList;

// An empty vector gives an empty list, not null. The "count 6" case relies on this for its level
// weights.
IntList* List(const std::vector<int32_t>& values)
{
    IntList* list = Nuvra::Vorpex::New<IntList>();
    for (int32_t value : values)
        list->Add(value);
    return list;
}

SpecialRoomSchedule* MakeSchedule()
{
    return GameObject::New(NewString("Special Rooms"))->AddComponent<SpecialRoomSchedule>();
}

// Character i answers for level i + 1, so "011000" means levels 2 and 3. It goes through
// HasSpecialRoom, so the result also reflects scheduleEnabled and everyLevel, not just the last
// roll.
std::string Levels(SpecialRoomSchedule* schedule)
{
    std::string levels;
    for (int32_t level = 1; level <= 6; ++level)
        levels += schedule->HasSpecialRoom(level) ? '1' : '0';
    return levels;
}

// Puts the schedule's own log lines into the trace, in order with the scenario's lines. Other
// messages are dropped by the prefix test. The text is cut at the first line break, and a message
// without one is kept whole because find then returns npos.
void TraceScheduleLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    if (text.rfind("Special rooms", 0) == 0)
        Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

// The index into m_CountWeights is the number of special levels, so {0, 0, 1} can only draw 2. The
// index into m_LevelWeights is the level minus one, so {0, 3, 3, 0, 3, 3} leaves levels 1 and 4
// without weight.
struct RollCase
{
    const char* m_Name;
    std::vector<int32_t> m_CountWeights;
    std::vector<int32_t> m_LevelWeights;
};

const RollCase kRollCases[] = {
    {"count 0", {1}, {1, 1, 1, 1, 1, 1}},
    // Six levels without a level draw.
    {"count 6", {0, 0, 0, 0, 0, 0, 1}, {}},
    // Two of the four levels with weight.
    {"count 2", {0, 0, 1}, {0, 3, 3, 0, 3, 3}},
};

void RollsSchedules(GameArena& arena)
{
    FakeServices fakes;
    GameFlowController* flow = MakeCore({.m_FlowController = true})->GetComponent<GameFlowController>();
    LevelDatabase* data = MakeLevelData();
    SpecialRoomSchedule* schedule = MakeSchedule();
    Trace("instance set %d", SpecialRoomSchedule::get_Instance() == schedule);
    for (const RollCase& roll : kRollCases)
        for (const int seed : {4, 9})
        {
            // Both lists are built anew for each seed, so nothing a roll might do to them can
            // reach the next one.
            data->CountWeightsB = List(roll.m_CountWeights);
            data->EntryWeightsB = List(roll.m_LevelWeights);
            // Seeding directly before the roll makes each result depend on the seed alone, not on
            // the draws of earlier cases.
            NuvraEngine::Random::set_seed(seed);
            schedule->Reroll();
            Trace("%s seed %d: count %d, levels %s", roll.m_Name, seed, schedule->specialLevelCount,
                  Levels(schedule).c_str());
        }

    // everyLevel answers for every level, while the schedule is on.
    schedule->everyLevel = true;
    Trace("every level: %s", Levels(schedule).c_str());
    // Difficulty 0 (an alternative game mode) switches the schedule off at
    // the roll; a normal run's roll does not switch it on again.
    flow->set_GameMode(1);
    schedule->Reroll();
    flow->set_GameMode(0);
    // These weights can only draw 6. The last case left a count of 2, so a trace that still says 2
    // shows that the normal roll drew nothing while the schedule was off.
    data->CountWeightsB = List({0, 0, 0, 0, 0, 0, 1});
    schedule->Reroll();
    // everyLevel is still true here, so levels 000000 also shows that scheduleEnabled takes
    // precedence over it.
    Trace("after difficulty 0: enabled %d, levels %s, count %d", schedule->scheduleEnabled, Levels(schedule).c_str(),
          schedule->specialLevelCount);
    // No roll follows. All six levels answer again because everyLevel was never cleared, not
    // because of a new draw.
    schedule->scheduleEnabled = true;
    Trace("switched on: %s", Levels(schedule).c_str());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, SpecialRoomScheduleRollsDistinctLevelsAndDifficultyZeroSwitchesItOff)
{
    const ArenaRun run = Run(&RollsSchedules);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // One instance line, three cases with two seeds each, and three switch lines make ten. The
    // assert also guards the fixed indexes below.
    ASSERT_EQ(run.m_Trace.size(), 10u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "0 instance set 1");
    EXPECT_EQ(run.m_Trace[1], "0 count 0 seed 4: count 0, levels 000000");
    EXPECT_EQ(run.m_Trace[2], "0 count 0 seed 9: count 0, levels 000000");
    EXPECT_EQ(run.m_Trace[3], "0 count 6 seed 4: count 6, levels 111111");
    EXPECT_EQ(run.m_Trace[4], "0 count 6 seed 9: count 6, levels 111111");
    // Two distinct levels among 2, 3, 5 and 6, and not the same two for both seeds.
    std::vector<std::string> picked;
    // Entries 5 and 6 are the "count 2" case: the instance line and two cases with two seeds each
    // come before it.
    for (int i : {5, 6})
    {
        const std::string& line = run.m_Trace[i];
        // This works only while the levels are the last six characters of the traced line.
        const std::string levels = line.substr(line.size() - 6);
        // A level drawn twice would leave a single '1', so two of them prove that the levels are
        // distinct.
        EXPECT_EQ(std::count(levels.begin(), levels.end(), '1'), 2) << line;
        EXPECT_EQ(levels[0], '0') << line;
        EXPECT_EQ(levels[3], '0') << line;
        picked.push_back(levels);
    }
    // Four weighted levels allow six pairs, so two seeds can also agree by chance. If the seeds
    // change, pick ones whose pairs differ.
    EXPECT_NE(picked[0], picked[1]) << "both seeds drew the same levels";
    EXPECT_EQ(run.m_Trace[7], "0 every level: 111111");
    EXPECT_EQ(run.m_Trace[8], "0 after difficulty 0: enabled 0, levels 000000, count 2");
    EXPECT_EQ(run.m_Trace[9], "0 switched on: 111111");
}

void PicksAndMarks(GameArena& arena)
{
    FakeServices fakes;
    // Registered before the schedule exists, so whatever it logs from its creation on would show
    // up in the trace.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceScheduleLine);
    MakeCore({.m_FlowController = true});
    LevelDatabase* data = MakeLevelData();
    SpecialRoomSchedule* schedule = MakeSchedule();
    NuvraEngine::Random::set_seed(5);
    struct KindCase
    {
        const char* m_Name;
        std::vector<int32_t> m_Weights;
        bool m_Restricted;
        std::vector<int32_t> m_Excluded;
    };
    // The first two cases share their weights and differ only in the flag: kind 5 is expected with
    // it and kind 6 without it. In the third, kinds 1 to 3 have equal weight, and excluding 1 and
    // 2 leaves only 3.
    for (const KindCase& pick : {KindCase{"restricted", {0, 0, 0, 0, 0, 4, 4}, true, {}},
                                 KindCase{"unrestricted", {0, 0, 0, 0, 0, 4, 4}, false, {}},
                                 KindCase{"1 and 2 excluded", {0, 3, 3, 3, 0, 0, 0}, true, {1, 2}}})
    {
        data->ExtraWeightsB = List(pick.m_Weights);
        // A case without exclusions passes an array of length 0, not null.
        System::ArrayOf<int32_t>* excluded = Nuvra::Vorpex::NewArray<int32_t>(int32_t(pick.m_Excluded.size()));
        for (size_t i = 0; i < pick.m_Excluded.size(); ++i)
            (*excluded)[int32_t(i)] = pick.m_Excluded[i];
        std::string kinds;
        // Eight draws per case make it unlikely that a wrong kind stays hidden behind one lucky
        // draw. Each kind is a single digit, so the string needs no separators.
        for (int i = 0; i < 8; ++i)
            kinds += std::to_string(schedule->PickSpecialKind(pick.m_Restricted, excluded));
        Trace("%s: %s", pick.m_Name, kinds.c_str());
    }

    // The three markings, on and off.
    schedule->logChanges = true;
    // The pass with the schedule off must come last: the group lookups below then run with it off
    // and show that they don't depend on the switch.
    for (const bool enabled : {true, false})
    {
        schedule->scheduleEnabled = enabled;
        RoomData* rooms[3];
        for (RoomData*& room : rooms)
        {
            room = Nuvra::Vorpex::New<RoomData>();
            // Every room starts as kind 3, so a change is visible. With the schedule on, the
            // enemy-group marking gives 14, the prefab marking gives 7 and the special marking
            // leaves 3, while all three set CardStateD. With it off, both fields stay as they
            // were.
            room->Kind = 3;
        }
        schedule->MarkEnemyGroupRoom(rooms[0]);
        schedule->MarkSpecialRoom(rooms[1]);
        schedule->MarkPrefabRoom(rooms[2]);
        Trace("enabled %d: kinds %d %d %d, special %d %d %d", enabled, rooms[0]->Kind, rooms[1]->Kind, rooms[2]->Kind,
              rooms[0]->CardStateD, rooms[1]->CardStateD, rooms[2]->CardStateD);
    }

    // The current level's enemy group; past the list, or outside a run, the first.
    schedule->enemyGroups->Add(EnemyGroupEntry::New(NewString("GroupA")));
    schedule->enemyGroups->Add(EnemyGroupEntry::New(NewString("GroupB")));
    std::string names;
    // Level 1 reads the first entry and level 2 the second. Level 6 tells the fallback from a
    // wrap-around: index 5 modulo 2 would give GroupB, but GroupA is expected. Level 3 alone could
    // not show this, as both rules give GroupA.
    for (const int32_t level : {1, 2, 3, 6, 0})
    {
        GameFlowController::set_CurrentLevel(level);
        names += " " + Utf8(schedule->GetEnemyGroupName());
    }
    Trace("groups:%s", names.c_str());
    schedule->enemyGroups->Clear();
    // The lookup runs before Trace is entered, so the schedule's log line about the empty list
    // precedes this one.
    Trace("no groups: %s", schedule->GetEnemyGroupName() == nullptr ? "null" : "a name");
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, SpecialRoomSchedulePicksKindsAndMarksRoomsOnlyWhileSwitchedOn)
{
    const ArenaRun run = Run(&PicksAndMarks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 restricted: 55555555",
        "0 unrestricted: 66666666",
        "0 1 and 2 excluded: 33333333",
        "0 log: Special rooms: enemy-group room marked",
        "0 log: Special rooms: special room marked",
        "0 log: Special rooms: prefab room marked",
        "0 enabled 1: kinds 14 3 7, special 1 1 1",
        "0 enabled 0: kinds 3 3 3, special 0 0 0",
        "0 groups: GroupA GroupB GroupA GroupA GroupA",
        "0 log: Special rooms: no enemy group is listed",
        "0 no groups: null",
    };
    // The whole trace is compared, so a marking that logged while the schedule was off would fail
    // here as an extra line.
    EXPECT_EQ(run.m_Trace, expected);
}
// The game's main scene holds the schedule with its enemy groups, and the
// level data the tables it rolls on.
class SpecialRoomScheduleContentTest : public GameContentArenaTest<SpecialRoomScheduleContentTest>
{
public:
    static constexpr const char* kBundleName = "schedule-main";
};

void RollsWithTheScenesSchedule(GameArena& arena)
{
    arena.StepFrames(1);
    SpecialRoomSchedule* schedule = SpecialRoomSchedule::get_Instance();
    // Returning early leaves "no schedule" as the only trace line, so the test fails with a
    // readable difference and not on a null pointer.
    if (schedule == nullptr)
    {
        Trace("no schedule");
        return;
    }
    std::string loaded;
    for (const int32_t level : {1, 2, 3, 4})
    {
        GameFlowController::set_CurrentLevel(level);
        // The group name is the key for the prefab lookup. A name without a loadable prefab is
        // traced as "none", which the expected list does not contain.
        GameObject* group = LevelDatabase::get_Instance()->GetPrefab(schedule->GetEnemyGroupName());
        loaded += " " + (NuvraEngine::Object::op_Implicit(group) ? Utf8(group->get_name()) : std::string("none"));
    }
    Trace("enabled %d, groups %d:%s", schedule->scheduleEnabled, schedule->enemyGroups->GetCount(), loaded.c_str());
    // A normal run's roll on the game's own tables: as many distinct
    // levels as the drawn count.
    GameFlowController::get_Instance()->set_GameMode(0);
    bool matches = true;
    for (const int seed : {1, 2, 3, 4, 5, 6, 7, 8})
    {
        NuvraEngine::Random::set_seed(seed);
        schedule->Reroll();
        const std::string levels = Levels(schedule);
        // Once one seed fails, matches stays false for the rest. The upper limit of 2 belongs to
        // the game's own tables, so a change to their count weights can break this line without
        // any change to the code.
        matches = matches && std::count(levels.begin(), levels.end(), '1') == schedule->specialLevelCount &&
                  schedule->specialLevelCount <= 2;
    }
    Trace("rolls match their counts %d", matches);
}

TEST_F(SpecialRoomScheduleContentTest, TheMainScenesScheduleNamesLoadableEnemyGroups)
{
    const ArenaRun run = Run(&RollsWithTheScenesSchedule);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 enabled 1, groups 4: Melee Chaser Evasive Group Melee Chaser Hazard Group",
        "1 rolls match their counts 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
