// The golden trace of progress: a scripted floor of the arena on a fixed
// seed (two rooms of seeded kills, one hit taken, the floor and the run
// completed) with the test content's tracker and score keeper. The
// statistics, goal events and score come out the same on every run.

#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Stats/StatKey.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;

// Plays one scripted floor twice and requires the same trace both times, equal to a recorded one.
// The tracker and score keeper come from the content's own object, not from MakeTracker, so its
// definitions and goals are exercised as they are. Kill and the room loop feed the statistics
// first and the score keeper after them, while watched goals add their events between the score
// lines. Fixed frame steps and a seed set just before the first room make the result repeatable.
class ProgressGoldenTests : public CoreArenaTest
{
};

// Indexed by the enemy's kind and used as the variant of "killsBy", so the order must match the
// kinds' numbers. Kind 1 counts under "killsBy_brute".
constexpr const char* kKinds[] = {"grunt", "brute", "elite", "boss"};

// Joins the ids with their totals over all characters, in the order given, such as "kills=6
// hitsTaken=1".
std::string Stats(std::initializer_list<const char*> ids, int32_t category)
{
    std::string line;
    for (const char* id : ids)
        line += std::string(line.empty() ? "" : " ") + id + "=" +
                std::to_string(ProgressTracker::GetStatValue(S(id), category, -1));
    return line;
}

// The kind must be from 0 to 3, the range of kKinds. One kill adds to three statistics, so goal
// events it causes are traced before the keeper scores it.
void Kill(ScoreKeeper* keeper, int32_t kind)
{
    ProgressTracker::AddToStat(S("kills"), 1);
    ProgressTracker::AddToStat(JoinStatKey(S("killsBy"), kKinds[kind]), 1);
    ProgressTracker::AddToStat(S("roomKills"), 1);
    EnemyCharacter* enemy = NuvraEngine::GameObject::New(S("Enemy"))->AddComponent<EnemyCharacter>();
        enemy->settings->kind = kind;
    keeper->OnEnemyKilled(enemy, false);
}

void ScriptedFloor(GameArena& arena)
{
    ProgressWorld world;
    EntityRegistry::get_Instance()->set_SelectedCharacter(2);
    GameFlowController::set_CurrentLevel(2);
    // Instantiating wakes the tracker and the keeper, so their instances can be asked for only
    // after this line.
    NuvraEngine::Object::Instantiate(NuvraEngine::Resources::Load<NuvraEngine::GameObject>(S("Progress/Tracker")));
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    ScoreKeeper* keeper = ScoreKeeper::get_Instance();
    arena.Expect(tracker != nullptr && keeper != nullptr, "the content's tracker and score keeper woke");
    for (int32_t index = 0; index < tracker->objectives->GetCount(); ++index)
        GoalEventRecorder::Watch((*tracker->objectives)[index]);

    // Boot, then a run: every goal accepted.
    tracker->Load();
    tracker->ResetObjectivesForRun();
    for (int32_t index = 0; index < tracker->objectives->GetCount(); ++index)
        (*tracker->objectives)[index]->Accept(true);
    tracker->ResetCategory(1);
    keeper->ResetForRun();
    tracker->ResetCategory(3);
    keeper->ClearFloorDamage();

    // The floor's records exist before its rooms are played (each takes its
    // seed from the generator when it is made).
    RoomData* rooms[2];
    for (int32_t roomIndex = 0; roomIndex < 2; ++roomIndex)
    {
        rooms[roomIndex] = RoomData::New(roomIndex);
        rooms[roomIndex]->Category = 0;
        rooms[roomIndex]->Tier = roomIndex;
    }
    // Seeded after the rooms are made, since making them draws from the generator. From here the
    // draws choose the enemy kinds; another draw in between would shift them and change both the
    // counts by kind and the score.
    NuvraEngine::Random::set_seed(20261219);
    for (int32_t roomIndex = 0; roomIndex < 2; ++roomIndex)
    {
        RoomData* room = rooms[roomIndex];
        // Made again for each room, so the second room also reports roomKills=3 and not 6.
        tracker->ResetCategory(2);
        keeper->OnRoomEntered(room);
        const int64_t entered = arena.GetFrame();
        for (int32_t kill = 0; kill < 3; ++kill)
        {
            arena.StepFrames(20);
            // The upper bound is exclusive, so the kinds are 0 to 3. With this seed the six kills
            // are two grunts, two brutes and two bosses.
            Kill(keeper, NuvraEngine::Random::Range(0, 4));
            // The floor's only hit falls on frame 60 + 2 x 20 = 100, where goal 102 is expected to
            // fail.
            if (roomIndex == 1 && kill == 1)
            {
                ProgressTracker::AddToStat(S("hitsTaken"), 1);
                ProgressTracker::AddToStat(JoinStatKey(S("hitsBy"), "melee"), 1);
                keeper->OnPlayerDamaged();
            }
        }
        // Mode 2 keeps the smaller time. Both rooms take 3 x 20 = 60 frames, so 60 remains.
        ProgressTracker::SetStat(S("fastestRoom"), static_cast<int32_t>(arena.GetFrame() - entered), 2);
        Trace("room %d: %s; score %d best %d", roomIndex, Stats({"roomKills"}, 2).c_str(), keeper->GetScore(),
              keeper->GetBest());
        // Comes after the trace above, because ending a category empties it.
        tracker->EndCategory(2);
        ProgressTracker::AddToStat(S("roomsCleared"), 1);
        keeper->OnRoomCompleted(room);
        // The best score follows only when a room is completed: it is still 237 while the second
        // room's score stands at 362, then becomes 612.
        Trace("room %d completed: score %d best %d", roomIndex, keeper->GetScore(), keeper->GetBest());
    }
    arena.StepFrames(10);
    Trace("floor: %s", Stats({"kills", "hitsTaken"}, 3).c_str());
    ProgressTracker::AddToStat(S("floorsCleared"), 1);
    tracker->EndCategory(3);
    // Adds 1000 here, from 612 to 1612, and the best score rises with it.
    keeper->AddFloorBonus(1);
    Trace("floor completed: score %d best %d", keeper->GetScore(), keeper->GetBest());
    Trace("run: %s", Stats({"kills", "killsBy_grunt", "killsBy_brute", "killsBy_elite", "killsBy_boss",
                            "hitsBy_melee", "hitsTaken", "fastestRoom", "roomsCleared", "floorsCleared"},
                           1)
                         .c_str());
    // Goal 104 has been at progress 1 since frame 120 but completes only now, when the run ends.
    tracker->EndCategory(1);
    std::string completed;
    for (int32_t index = 0; index < tracker->completedObjectives->GetCount(); ++index)
        completed += " " + std::to_string((*tracker->completedObjectives)[index]->Id);
    // Lifetime statistics outlive the run's end, so they can still be read here.
    Trace("run ended: completed%s; lifetime %s", completed.c_str(),
          Stats({"roomsCleared", "floorsCleared", "wins"}, 0).c_str());
}

TEST_F(ProgressGoldenTests, AScriptedFloorGivesTheSameStatisticsGoalEventsAndScoreOnEveryRun)
{
    const ArenaRun first = Run(&ScriptedFloor);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(ScenarioLog(first).empty()) << ::testing::PrintToString(ScenarioLog(first));
    const std::vector<std::string> expected = {
        "20 goal 101 progress 0.333333",
        "20 goal 103 progress 0.25",
        "40 goal 101 progress 0.666667",
        "40 goal 103 progress 0.5",
        "60 goal 101 completed",
        "60 goal 103 progress 0.75",
        "60 room 0: roomKills=3; score 50 best 0",
        "60 goal 104 progress 0.5",
        "60 room 0 completed: score 237 best 237",
        "100 goal 103 completed",
        "100 goal 102 failed",
        "120 room 1: roomKills=3; score 362 best 237",
        "120 goal 104 progress 1",
        "120 room 1 completed: score 612 best 612",
        "130 floor: kills=6 hitsTaken=1",
        "130 floor completed: score 1612 best 1612",
        "130 run: kills=6 killsBy_grunt=2 killsBy_brute=2 killsBy_elite=0 killsBy_boss=2 hitsBy_melee=1 hitsTaken=1 fastestRoom=60 roomsCleared=2 floorsCleared=1",
        "130 goal 104 completed",
        "130 run ended: completed 101 103 104; lifetime roomsCleared=2 floorsCleared=1 wins=0",
    };
    EXPECT_EQ(first.m_Trace, expected);
    const ArenaRun second = Run(&ScriptedFloor);
    // Compared with the first run, not with the list, so a change in content fails only the check
    // above, while a result that varies between runs fails this one.
    EXPECT_EQ(second.m_Trace, first.m_Trace);
}
} // namespace
} // namespace Game::Testing
