// The room challenges on a live progress tracker, one scenario over the
// five kinds: the results each rule gives at its edges (a goal of 0, the
// marked enemy killed first or last, the countdown at 0 with and without a
// wave bonus in the same frame, a boss kill, several or no groups), what a
// challenge never begun or already finished ignores, and the statistics a
// success writes. Then the run tuning's tier counts, prices and the reward
// index over the three pools.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Game/World/Rooms/RoomFixture.h"

#include "Game/Combat/HitData.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Character/PlayerStatistics.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomNeighbours.h"
#include "Game/World/Challenges/RoomChallenge.h"
#include "Game/World/Rooms/PlacementEntry.h"
#include "Game/World/Rooms/SpawnGroup.h"
#include "Game/World/Tuning/RunTuning.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

std::string Keyed(const char* prefix, int32_t kind) { return std::string(prefix) + Names::kChallengeKeys[kind]; }

int32_t Stat(const std::string& id)
{
    return ProgressTracker::GetStatValue(NewString(id.c_str()), Names::kChallengeStatCategory,
                                         Names::kChallengeStatCharacter);
}

// The floor statistics the rules read and the ones they write.
void ChallengeTracker(ProgressWorld& world)
{
    ProgressTracker* tracker = GameObject::New(S("Progress"))->AddComponent<ProgressTracker>();
    std::vector<std::string> ids = {PlayerStatistics::kDamageTaken, PlayerStatistics::kTokensSpent, Names::kStatKills,
                                    Names::kChallengesStarted,      Names::kChallengesWon,          Names::kChallengeTimeLeft};
    for (int32_t kind = 0; kind < RoomChallenge::kKinds; ++kind)
        for (const char* prefix : {Names::kChallengeStartedPrefix, Names::kChallengeWonPrefix, Names::kChallengeTimePrefix})
            ids.push_back(Keyed(prefix, kind));
    for (const std::string& id : ids)
        tracker->definitions->Add(Definition(id.c_str(), kRun | kFloor));
    tracker->Load();
    tracker->ResetCategory(1);
    tracker->ResetCategory(Names::kChallengeStatCategory);
}

RunTuning* Tuning()
{
    GameObject* object = GameObject::New(S("Run Tuning"));
    RunTuning* tuning = object->AddComponent<RunTuning>();
    RunTuning::Instance = tuning;
    return tuning;
}

// A room with `groups` spawn groups, each with `entries` pending entries.
Room* ChallengeRoom(const char* name, int32_t groups, int32_t entries)
{
    Room* room = MakeRoomObject({.m_Name = name, .m_Barrier = false});
    room->spawnGroups = Nuvra::Vorpex::New<Room::SpawnGroupList>();
    for (int32_t g = 0; g < groups; ++g)
    {
        GameObject* object = GameObject::New(S("Group"));
        SpawnGroup* group = object->AddComponent<SpawnGroup>();
        object->SetActive(false);
        for (int32_t e = 0; e < entries; ++e)
        {
            PlacementEntry* entry = Nuvra::Vorpex::New<PlacementEntry>();
            entry->id = S("Grunt");
            group->pendingEntries->Add(entry);
        }
        room->GetSpawnGroups()->Add(group);
    }
    return room;
}

const char* State(RoomChallenge* challenge)
{
    if (!challenge->get_Started())
        return "not begun";
    if (!challenge->get_Finished())
        return "running";
    return challenge->get_Succeeded() ? "won" : "lost";
}

RoomChallenge* Begun(int32_t kind, Room* room)
{
    RoomChallenge* challenge = RoomChallenge::Create(kind);
    GetRoomNeighbours().BeginChallenge(challenge, room);
    return challenge;
}

void Kill(EnemyCharacter* enemy)
{
    enemy->Die(false, HitData{});
    // The kill statistic the enemy's death counts.
    if (Stat(Names::kStatKills) == 0)
        Trace("the death counted no kill");
}

void PlaysEachKind(GameArena& arena)
{
    ProgressWorld world;
    ChallengeTracker(world);
    RunTuning* tuning = Tuning();
    tuning->timedSpreadSeconds = 0.0f;
    tuning->timedBaseSeconds = 0.05f;
    for (int32_t kind : {-1, 5})
        Trace("kind %d creates %s", kind, RoomChallenge::Create(kind) == nullptr ? "none" : "one");

    // Never begun: a tick does nothing; the seam answers not ended.
    RoomChallenge* idle = RoomChallenge::Create(0);
    const bool idleEnded = GetRoomNeighbours().TickChallenge(idle);
    Trace("idle tick ended %d, %s", idleEnded ? 1 : 0, State(idle));

    // Currency: no entries, a goal of 0, won on the first tick.
    arena.StepFrames(3);
    RoomChallenge* currency = Begun(4, ChallengeRoom("Currency Room", 0, 0));
    arena.StepFrames(1);
    const bool currencyEnded = GetRoomNeighbours().TickChallenge(currency);
    Trace("currency: first tick ended %d, %s", currencyEnded ? 1 : 0, State(currency));
    Trace("currency: started %d, won %d, all started %d, all won %d, time %d", Stat(Keyed(Names::kChallengeStartedPrefix, 4)),
          Stat(Keyed(Names::kChallengeWonPrefix, 4)), Stat(Names::kChallengesStarted), Stat(Names::kChallengesWon),
          Stat(Keyed(Names::kChallengeTimePrefix, 4)));

    // No damage and no charge use: the statistic rising fails them; a finished
    // challenge ignores Begin, Tick and Conclude.
    for (auto [kind, statistic] : {std::pair{0, PlayerStatistics::kDamageTaken}, std::pair{1, PlayerStatistics::kTokensSpent}})
    {
        RoomChallenge* challenge = Begun(kind, ChallengeRoom("Rule Room", 0, 0));
        challenge->Tick();
        Trace("kind %d untouched: %s", kind, State(challenge));
        ProgressTracker::AddToStat(NewString(statistic), 2);
        challenge->Tick();
        Trace("kind %d after the statistic rose: %s", kind, State(challenge));
        Room* other = ChallengeRoom("Other Room", 0, 0);
        challenge->Begin(other);
        challenge->Conclude();
        Trace("kind %d after Begin and Conclude: %s, same room %d", kind, State(challenge), challenge->room != other ? 1 : 0);
    }
    // A rule that never broke succeeds on Conclude.
    RoomChallenge* kept = Begun(1, ChallengeRoom("Kept Room", 0, 0));
    kept->Tick();
    GetRoomNeighbours().EndChallenge(kept);
    Trace("kept rule concluded: %s", State(kept));

    // Last marked: a kill before any mark fails while enemies remain.
    {
        Room* room = ChallengeRoom("Marked Early", 1, 2);
        RoomChallenge* challenge = Begun(2, room);
        Kill(Spawn("Unmarked"));
        challenge->Tick();
        Trace("marked: kill before the mark: %s", State(challenge));
    }
    // The marked enemy killed last: no failure, Conclude wins.
    {
        Room* room = ChallengeRoom("Marked Last", 1, 2);
        auto* challenge = static_cast<LastMarkedChallenge*>(Begun(2, room));
        SpawnGroup* group = (*room->GetSpawnGroups())[0];
        EnemyCharacter* first = Spawn("First");
        EnemyCharacter* second = Spawn("Second");
        group->ChosenSpawned->Invoke(first);
        Trace("marked: first marked %d flag %d, handler left %d", challenge->marked == first ? 1 : 0,
              first->challengeMarked ? 1 : 0, group->ChosenSpawned == nullptr ? 1 : 0);
        Kill(second);
        challenge->Tick();
        Trace("marked: the other killed first: %s", State(challenge));
        Kill(first);
        challenge->Tick();
        Trace("marked: the marked killed last: %s", State(challenge));
        challenge->Conclude();
        Trace("marked: concluded %s, won %d", State(challenge), Stat(Keyed(Names::kChallengeWonPrefix, 2)));
    }
    // The marked enemy killed first, the other still there: lost.
    {
        Room* room = ChallengeRoom("Marked First", 1, 2);
        RoomChallenge* challenge = Begun(2, room);
        EnemyCharacter* marked = Spawn("Marked");
        Spawn("Survivor");
        (*room->GetSpawnGroups())[0]->ChosenSpawned->Invoke(marked);
        Kill(marked);
        challenge->Tick();
        Trace("marked: the marked killed first: %s", State(challenge));
    }
    // Two groups log and use the first; none logs and counts no enemy.
    Trace("two groups: enemies %d", static_cast<LastMarkedChallenge*>(Begun(2, ChallengeRoom("Two", 2, 3)))->enemyCount);
    Trace("no group: enemies %d", static_cast<LastMarkedChallenge*>(Begun(2, ChallengeRoom("None", 0, 0)))->enemyCount);

    // Timed: each wave adds its bonus, a kill of kind 0 half a second, a
    // boss kill nothing; the first tick at 0 fails, unless a wave started
    // in that frame before it.
    {
        Room* room = ChallengeRoom("Timed Room", 1, 1);
        auto* timed = static_cast<TimedClearChallenge*>(Begun(3, room));
        SpawnGroup* group = (*room->GetSpawnGroups())[0];
        Trace("timed: starts with %.2f", timed->timeLeft);
        timed->timeLeft = 0.0f;
        group->WaveStarted->Invoke();
        timed->Tick();
        Trace("timed: wave before the tick at 0: %s, left above 14 %d", State(timed), timed->timeLeft > 14.0f ? 1 : 0);
        EnemyCharacter* grunt = Spawn("Timed Grunt");
        EnemyCharacter* boss = Spawn("Timed Boss");
        boss->settings->kind = 3;
        group->RaiseSpawned(grunt);
        group->RaiseSpawned(boss);
        timed->timeLeft = 1.0f;
        Kill(grunt);
        Trace("timed: after a grunt %.2f", timed->timeLeft);
        Kill(boss);
        Trace("timed: after the boss %.2f", timed->timeLeft);
        timed->timeLeft = 0.0f;
        timed->Tick();
        Trace("timed: tick at 0: %s", State(timed));
    }
    // A success keeps the whole seconds left and the time rounded.
    {
        auto* timed = static_cast<TimedClearChallenge*>(Begun(3, ChallengeRoom("Timed Won", 0, 0)));
        timed->timeLeft = 7.9f;
        timed->Conclude();
        Trace("timed won: %s, left stat %d, won %d", State(timed), Stat(Names::kChallengeTimeLeft),
              Stat(Keyed(Names::kChallengeWonPrefix, 3)));
    }
}

TEST_F(CoreArenaTest, RoomChallengesDecideAtTheirEdgesAndRecordTheirWins)
{
    const ArenaRun run = Run(&PlaysEachKind);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log) << ::testing::PrintToString(run.m_Trace);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "kind -1 creates none",
        "kind 5 creates none",
        "idle tick ended 0, not begun",
        "currency: first tick ended 1, won",
        "currency: started 1, won 1, all started 1, all won 1, time 0",
        "kind 0 untouched: running",
        "kind 0 after the statistic rose: lost",
        "kind 0 after Begin and Conclude: lost, same room 1",
        "kind 1 untouched: running",
        "kind 1 after the statistic rose: lost",
        "kind 1 after Begin and Conclude: lost, same room 1",
        "kept rule concluded: won",
        "marked: kill before the mark: lost",
        "marked: first marked 1 flag 1, handler left 1",
        "marked: the other killed first: running",
        "marked: the marked killed last: running",
        "marked: concluded won, won 1",
        "marked: the marked killed first: lost",
        "two groups: enemies 3",
        "no group: enemies 0",
        "timed: starts with 0.05",
        "timed: wave before the tick at 0: running, left above 14 1",
        "timed: after a grunt 1.50",
        "timed: after the boss 1.50",
        "timed: tick at 0: lost",
        "timed won: won, left stat 7, won 1",
    };
    EXPECT_EQ(lines, expected) << ::testing::PrintToString(run.m_Trace);
    std::vector<std::string> errors = ErrorsAfterStartUp(run);
    auto count = [&errors](const char* text) {
        int found = 0;
        for (const std::string& error : errors)
            found += error.find(text) != std::string::npos ? 1 : 0;
        return found;
    };
    EXPECT_EQ(count(Names::kChallengeGroupsError), 1) << ::testing::PrintToString(errors);
    EXPECT_EQ(count(Names::kChallengeNoGroupError), 1) << ::testing::PrintToString(errors);
    EXPECT_EQ(count("a kill of enemy kind 3 adds no time"), 1) << ::testing::PrintToString(errors);
}

void AsksTheTuning(GameArena&)
{
    MakeCore({});
    RunTuning* tuning = Tuning();
    // Tiers by default: kind 0 has 0, kind 1 has 1, kind 4 has 2, kind 11 has 3.
    for (int32_t kind : {0, 1, 4, 11, -1, 12})
        Trace("kind %d: tier %d count %d price %d reward %s", kind, tuning->GetModifierTier(kind), tuning->GetTierCount(kind),
              tuning->GetTierPrice(kind), tuning->PickTierReward(kind) == nullptr ? "none" : "one");
    for (int32_t index : {0, 1, 7})
        Trace("empty pools, index %d: %s", index, tuning->GetRewardByIndex(index) == nullptr ? "none" : "one");
    // Pools of 1, 2 and 1: a sequence of 5 with the empty slot first.
    std::vector<System::Object*> rewards;
    for (int32_t i = 0; i < 4; ++i)
        rewards.push_back(GameObject::New(S(("Reward " + std::to_string(i)).c_str())));
    tuning->tierRewards1->Add(rewards[0]);
    tuning->tierRewards2->Add(rewards[1]);
    tuning->tierRewards2->Add(rewards[2]);
    tuning->tierRewards3->Add(rewards[3]);
    for (int32_t index : {0, 1, 2, 3, 4, 5, 6, 10, -1})
    {
        System::Object* reward = tuning->GetRewardByIndex(index);
        Trace("index %d: %s", index, reward == nullptr ? "none" : Utf8(static_cast<GameObject*>(reward)->get_name()).c_str());
    }
}

TEST_F(CoreArenaTest, RunTuningGivesTierCountsPricesAndRewardsByIndex)
{
    const ArenaRun run = Run(&AsksTheTuning);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "kind 0: tier 0 count 2 price 0 reward none",
        "kind 1: tier 1 count 1 price 15 reward none",
        "kind 4: tier 2 count 1 price 35 reward none",
        "kind 11: tier 3 count 2 price 50 reward none",
        "kind -1: tier 0 count 2 price 0 reward none",
        "kind 12: tier 0 count 2 price 0 reward none",
        "empty pools, index 0: none",
        "empty pools, index 1: none",
        "empty pools, index 7: none",
        "index 0: none",
        "index 1: Reward 0",
        "index 2: Reward 1",
        "index 3: Reward 2",
        "index 4: Reward 3",
        "index 5: none",
        "index 6: Reward 0",
        "index 10: none",
        "index -1: none",
    };
    EXPECT_EQ(lines, expected) << ::testing::PrintToString(run.m_Trace);
    int negative = 0;
    for (const std::string& error : ErrorsAfterStartUp(run))
        negative += error.find(RunTuning::kNegativeIndexError) != std::string::npos ? 1 : 0;
    EXPECT_EQ(negative, 1);
}
} // namespace
} // namespace Game::Testing
