// The score keeper in the running engine: scaled awards by level, rooms
// and their pending mark, the no-damage bonuses of a run and a floor, the
// best score's moments, rounding, a resumed run, missing list entries and
// the named score table.

#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Score/ScoreEntry.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using NuvraEngine::PlayerPrefs;

class ScoreKeeperTests : public CoreArenaTest
{
};

// Kinds 10/20/30/40, kill factor 0.5, grades 100/200/300, kind-5 entry 7,
// no-damage room 50 and floor 500, levels x1.5 and x2, floors 1000 and 2000.
ScoreKeeper* MakeKeeper()
{
    ScoreKeeper* keeper = NuvraEngine::GameObject::New(S("Score"))->AddComponent<ScoreKeeper>();
    keeper->kindPoints0 = 10;
    keeper->kindPoints1 = 20;
    keeper->kindPoints2 = 30;
    keeper->kindPoints3 = 40;
    keeper->killFactor = 0.5f;
    keeper->gradePoints0 = 100;
    keeper->gradePoints1 = 200;
    keeper->gradePoints2 = 300;
    keeper->kind5RoomPoints = 7;
    keeper->noDamageRoomBonus = 50;
    keeper->noDamageFloorBonus = 500;
    keeper->levelMultipliers->Add(1.5f);
    keeper->levelMultipliers->Add(2.0f);
    keeper->floorPoints->Add(1000);
    keeper->floorPoints->Add(2000);
    return keeper;
}

EnemyCharacter* Enemy(int32_t kind)
{
    EnemyCharacter* enemy = NuvraEngine::GameObject::New(S("Enemy"))->AddComponent<EnemyCharacter>();
        enemy->settings->kind = kind;
    return enemy;
}

RoomData* Room(int32_t kind, int32_t grade)
{
    RoomData* room = New<RoomData>();
    room->Category = kind;
    room->Tier = grade;
    return room;
}

void Awards(GameArena&)
{
    ProgressWorld world;
    ScoreKeeper* keeper = MakeKeeper();
    keeper->ResetForRun();
    const auto show = [&](const char* step) { Trace("%s: score %d best %d", step, keeper->GetScore(), keeper->GetBest()); };

    // Level 0 scales by 1.0; kinds above 3 give nothing.
    GameFlowController::set_CurrentLevel(0);
    keeper->OnEnemyKilled(Enemy(1), false);
    keeper->OnEnemyKilled(Enemy(4), false);
    show("kind 1 and kind 4 on level 0");
    // Level 2 doubles; the kill factor halves a flagged kill.
    GameFlowController::set_CurrentLevel(2);
    keeper->OnEnemyKilled(Enemy(3), true);
    show("flagged boss on level 2 (kills leave the best)");
    // A kind-0 room completed without entering it gives nothing.
    keeper->OnRoomCompleted(Room(0, 2));
    show("room completed without a pending mark");
    // Entered and completed undamaged: bonus and grade, then the best.
    keeper->OnRoomEntered(Room(0, 1));
    keeper->OnRoomCompleted(Room(0, 1));
    show("grade-1 room, undamaged");
    // Kind 5 pays on entry; another kind's completion clears the mark only.
    keeper->OnRoomEntered(Room(5, 0));
    show("kind-5 room entered");
    // Damaged once: no room of this run pays the bonus again.
    keeper->OnPlayerDamaged();
    keeper->OnRoomEntered(Room(0, 0));
    keeper->OnRoomCompleted(Room(0, 0));
    show("grade-0 room after a hit");
    keeper->AddFloorBonus(2);
    show("floor 2, damaged on it");
    // The next floor: its bonus is possible again, rooms still not.
    keeper->ClearFloorDamage();
    keeper->OnRoomEntered(Room(0, 3));
    keeper->OnRoomCompleted(Room(0, 3));
    show("grade-3 room on the next floor");
    keeper->AddFloorBonus(1);
    show("floor 1 undamaged");
    // Numbers the lists do not hold: logged, multiplier 1 and no points.
    GameFlowController::set_CurrentLevel(7);
    keeper->OnEnemyKilled(Enemy(0), false);
    keeper->AddFloorBonus(3);
    show("level 7 kill and floor 3");
    // A kill then death: the death checks the best.
    keeper->OnEnemyKilled(Enemy(2), false);
    show("kill before death");
    keeper->OnPlayerDied();
    show("death");
    Trace("stored best %g, new best %d", SaveStore::GetFloat(S("bestScore"), -1, false), keeper->newBest);

    // Rounding halves to even.
    keeper->SetScore(2.5f);
    const int32_t low = keeper->GetScore();
    keeper->SetScore(3.5f);
    Trace("2.5 reads %d, 3.5 reads %d", low, keeper->GetScore());
}

TEST_F(ScoreKeeperTests, AwardsScaleByLevelAndTheBonusesFollowTheDamageOfTheRunAndTheFloor)
{
    const ArenaRun run = Run(&Awards);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 kind 1 and kind 4 on level 0: score 20 best 0",
        "0 flagged boss on level 2 (kills leave the best): score 60 best 0",
        "0 room completed without a pending mark: score 60 best 0",
        "0 grade-1 room, undamaged: score 560 best 560",
        "0 kind-5 room entered: score 574 best 560",
        "0 grade-0 room after a hit: score 774 best 774",
        "0 floor 2, damaged on it: score 2774 best 2774",
        "0 grade-3 room on the next floor: score 2774 best 2774",
        "0 floor 1 undamaged: score 4774 best 4774",
        "0 level 7 kill and floor 3: score 5284 best 5284",
        "0 kill before death: score 5314 best 5284",
        "0 death: score 5314 best 5314",
        "0 stored best 5314, new best 1",
        "0 2.5 reads 2, 3.5 reads 4",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = {
        "0 error Score keeper: no level multiplier entry for number 7; counting none",
        "0 error Score keeper: no floor points entry for number 3; counting none",
        "0 error Score keeper: no level multiplier entry for number 7; counting none",
        "0 error Score keeper: no level multiplier entry for number 7; counting none",
    };
    EXPECT_EQ(ScenarioLog(run), errors);
}

void ResumedRunAndTable(GameArena&)
{
    ProgressWorld world;
    // Two stored names, the second without its score.
    PlayerPrefs::SetString(S("scoreName0"), S("ada"));
    PlayerPrefs::SetInt(S("scoreValue0"), 50);
    PlayerPrefs::SetString(S("scoreName1"), S("bo"));
    SaveStore::SetFloat(S("bestScore"), 90, false);
    ScoreKeeper* keeper = MakeKeeper();
    const auto table = [&] {
        std::string line;
        for (int32_t index = 0; index < keeper->scoreTable->GetCount(); ++index)
            line += " " + Utf8((*keeper->scoreTable)[index]->name) + "=" +
                    std::to_string((*keeper->scoreTable)[index]->score);
        return line;
    };
    Trace("start-up: best %d, table%s", keeper->GetBest(), table().c_str());

    // A resumed run keeps the snapshot's score and damaged-this-floor flag.
    RunSnapshot* snapshot = New<RunSnapshot>();
    snapshot->score = 120;
    snapshot->damagedThisFloor = true;
    SaveStore::set_RunSnapshot(snapshot);
    GameFlowController::set_CurrentLevel(1);
    keeper->ResetForRun();
    keeper->AddFloorBonus(1);
    Trace("resumed floor 1: score %d (no floor bonus)", keeper->GetScore());
    RunSnapshot* captured = New<RunSnapshot>();
    keeper->CaptureToSnapshot(captured);
    Trace("captured %g %d", captured->score, captured->damagedThisFloor);

    // Named scores: two equal ones both kept, the table sorted from the
    // first new entry on, the stored lists in entry order.
    keeper->SetScore(50.4f);
    keeper->AddNamedScore(S("cy"));
    keeper->AddNamedScore(S("di"));
    Trace("table%s; stored '%s' %d, '%s' %d", table().c_str(), Utf8(PlayerPrefs::GetString(S("scoreName2"), S(""))).c_str(),
          PlayerPrefs::GetInt(S("scoreValue2"), -1), Utf8(PlayerPrefs::GetString(S("scoreName1"), S(""))).c_str(),
          PlayerPrefs::GetInt(S("scoreValue1"), -1));
    std::string submitted;
    for (const std::string& entry : world.m_Fakes.m_Combat.m_Submitted)
        submitted += " " + entry;
    Trace("submitted%s", submitted.c_str());
}

TEST_F(ScoreKeeperTests, AResumedRunKeepsItsSnapshotAndTheNamedTableKeepsStoredOrderUntilANewEntry)
{
    const ArenaRun run = Run(&ResumedRunAndTable);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 start-up: best 90, table ada=50 bo=0",
        "0 resumed floor 1: score 1120 (no floor bonus)",
        "0 captured 1120 1",
        "0 table ada=50 cy=50 di=50 bo=0; stored 'cy' 50, 'bo' 0",
        "0 submitted cy 50 di 50",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
