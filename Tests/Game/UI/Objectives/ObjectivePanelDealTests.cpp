// The objectives panel's run flow: the start-up gates, the first deal and
// its weighted draws, the tag clash, the replacement rules between levels,
// the snapshot's restore and the repeatable deal under one seed.

#include "Tests/Game/UI/Objectives/ObjectivePanelFixture.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectivePanel.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"

#include <map>
#include <set>
#include <utility>

namespace Nuvra::KiteTests
{
namespace
{
using Game::ObjectivePanel;
using Game::ProgressGoal;
using GoalList = ObjectivePanel::GoalList;

GoalList* ListOf(std::initializer_list<ProgressGoal*> goals)
{
    GoalList* list = Vorpex::New<GoalList>();
    for (ProgressGoal* goal : goals)
        list->Add(goal);
    return list;
}

int32_t IdAt(GoalList* list, int32_t index)
{
    ProgressGoal* goal = (*list)[index];
    return goal != nullptr ? goal->Id : 0;
}

using ObjectiveDeal = ObjectivePanelTest;

// Each gate closes the panel in its first frame; below them it stays.
TEST_F(ObjectiveDeal, StartGatesClosePanelInFirstFrame)
{
    struct Case
    {
        const char* what;
        int32_t rank, launchMode, gameMode;
        bool objectivesOff;
        bool open;
    };
    const Case cases[] = {
        {"rank 12", 12, 0, 0, false, true},     {"rank 13", 13, 0, 0, false, false},
        {"flow mode 2", 0, 2, 0, false, false}, {"game mode 1", 0, 0, 1, false, false},
        {"game mode 2", 0, 0, 2, false, false}, {"objectives off", 0, 0, 0, true, false},
    };
    Goal(1, 2);
    AllowGroups(0, {2});
    for (const Case& c : cases)
    {
        m_Ranks.m_Rank = c.rank;
        SetFlow(c.launchMode, c.gameMode, 1);
        m_Console->GoalsOff = c.objectivesOff;
        (*m_Tracker->objectives)[0]->Tracking = (*m_Tracker->objectives)[0]->Accepted = false;
        Open();
        Step(1);
        EXPECT_EQ(PanelOpen(), c.open) << c.what;
        if (PanelOpen())
            m_Ui->DestroyPanel(Name(ObjectivePanel::kPanelName), 1);
        Step(2);
    }
}

// A candidate of both slots is refused by the second slot while active, so
// the second slot deals another one.
TEST_F(ObjectiveDeal, SecondSlotDrawsAnotherWhenTheSharedCandidateIsActive)
{
    ProgressGoal* shared = Goal(1, 2);
    Goal(2, 3);
    AllowGroups(0, {2});
    AllowGroups(1, {2, 3});
    Open();
    EXPECT_EQ(DealtId(0), 1);
    EXPECT_EQ(DealtId(1), 2);
    EXPECT_EQ(shared->AcceptCount, 1);
    EXPECT_EQ(m_Panel->inPlay, 2);
    EXPECT_EQ(m_Reports.m_Offered, (std::vector<int32_t>{1, 2}));
}

// Weights all 0: every draw lands on index 0 until the tries are used up.
TEST_F(ObjectiveDeal, AllZeroWeightsDrawIndexZeroUntilTriesAreUsed)
{
    ProgressGoal* dealt = Goal(1, 2);
    AllowGroups(0, {2});
    Open();
    ASSERT_EQ(DealtId(0), 1);
    ProgressGoal* second = Goal(2, 5);
    ProgressGoal* third = Goal(3, 5);
    Game::ObjectiveEntry* entry = (*m_Panel->entries)[0];

    // The active objective at index 0 refuses every try.
    auto* zeros = Nuvra::Vorpex::NewArray<int32_t>(3);
    m_Panel->fallback = Vorpex::New<GoalList>();
    EXPECT_FALSE(m_Panel->TryPickFrom(entry, ListOf({dealt, second, third}), zeros));
    EXPECT_FALSE(second->Tracking);
    EXPECT_FALSE(third->Tracking);
    EXPECT_EQ(m_Panel->fallback->GetCount(), 1);

    // A free objective at index 0 is taken at once.
    EXPECT_TRUE(m_Panel->TryPickFrom(entry, ListOf({second, third}), Nuvra::Vorpex::NewArray<int32_t>(2)));
    EXPECT_TRUE(second->Tracking);
    EXPECT_FALSE(third->Tracking);
}

// Two dealt objectives sharing a tag: the lighter one (completed more
// often) is redrawn; with nothing left for its slot the slot empties.
TEST_F(ObjectiveDeal, TagClashRedrawsTheLighterObjective)
{
    struct Case
    {
        int32_t completed0, completed1;
        int32_t kept0, kept1;
    };
    const Case cases[] = {{0, 5, 1, 0}, {5, 0, 0, 2}};
    for (const Case& c : cases)
    {
        m_Tracker->objectives->Clear();
        ProgressGoal* first = Goal(1, 2, {"speed"});
        ProgressGoal* second = Goal(2, 3, {"speed"});
        first->CompletionCount = c.completed0;
        second->CompletionCount = c.completed1;
        m_Prefab->slotTable->slot0Rows->Clear();
        m_Prefab->slotTable->slot1Rows->Clear();
        AllowGroups(0, {2});
        AllowGroups(1, {3});
        Open();
        EXPECT_EQ(DealtId(0), c.kept0) << c.completed0 << " " << c.completed1;
        EXPECT_EQ(DealtId(1), c.kept1) << c.completed0 << " " << c.completed1;
        EXPECT_EQ(m_Panel->inPlay, 1);
        // The redrawn objective's offer is withdrawn.
        ProgressGoal* redrawn = c.kept0 == 0 ? first : second;
        EXPECT_FALSE(redrawn->Tracking);
        EXPECT_EQ(redrawn->AcceptCount, 0);
        m_Ui->DestroyPanel(Name(ObjectivePanel::kPanelName), 1);
        Step(2);
    }
}

// With every candidate sharing the tag the clash outlasts the 100 redraws:
// each redraw takes one objective out of both candidate lists.
TEST_F(ObjectiveDeal, TagClashStaysAfterOneHundredRedraws)
{
    for (int32_t id = 1; id <= 110; ++id)
        Goal(id, 2, {"speed"});
    AllowGroups(0, {2});
    AllowGroups(1, {2});
    Open();
    ASSERT_NE(DealtId(0), 0);
    ASSERT_NE(DealtId(1), 0);
    EXPECT_NE(DealtId(0), DealtId(1));
    EXPECT_EQ(m_Panel->candidates0->GetCount(), 10);
    EXPECT_EQ(m_Panel->candidates1->GetCount(), 10);
    EXPECT_EQ(m_Panel->inPlay, 2);
}

// Which finished objectives are replaced, and from which group.
TEST_F(ObjectiveDeal, ReplacementFollowsDifficultyLevelAndGroup)
{
    Goal(1, 2);
    AllowGroups(0, {2});
    Open();
    ASSERT_EQ(DealtId(0), 1);
    // Successors of every group asked for below, for character 0 on later levels.
    Goal(20, 2, {}, 6, 0, true);
    Goal(30, 11, {}, 6, 0, false);
    Goal(31, 11, {}, 6, 0, false);
    Goal(40, 12, {}, 6, 0, false);
    Goal(41, 10, {}, 6, 0, false);

    struct Case
    {
        const char* what;
        int32_t difficulty, level;
        std::vector<int32_t> finishedGroups;
        bool running;
        std::vector<int32_t> successorGroups; // 0: none
    };
    const Case cases[] = {
        {"hard, nothing running", 2, 1, {2}, false, {2}},
        {"hard, one running", 2, 1, {2}, true, {0}},
        {"normal level 5, both parities", 1, 5, {10, 9}, false, {11, 11}},
        {"normal level 4, even group", 1, 4, {4}, false, {10}},
    };
    for (const Case& c : cases)
    {
        m_Flow->difficulty = c.difficulty;
        Game::GameFlowController::CurrentLevel = c.level;
        GoalList* finished = Vorpex::New<GoalList>();
        for (size_t i = 0; i < c.finishedGroups.size(); ++i)
            finished->Add(Goal(90 + static_cast<int32_t>(i), c.finishedGroups[i], {}, 0, 0, c.difficulty == 2));
        GoalList* running = c.running ? ListOf({Goal(99, 5, {}, 0, 0, c.difficulty == 2)}) : Vorpex::New<GoalList>();
        m_Panel->PickReplacements(finished, running);
        ASSERT_EQ(finished->GetCount(), static_cast<int32_t>(c.successorGroups.size())) << c.what;
        for (size_t i = 0; i < c.successorGroups.size(); ++i)
        {
            ProgressGoal* successor = (*finished)[static_cast<int32_t>(i)];
            EXPECT_EQ(successor != nullptr ? successor->Tier : 0, c.successorGroups[i]) << c.what << " " << i;
        }
        // The test objectives leave the list again for the next case.
        while (m_Tracker->objectives->GetCount() > 6)
            Game::ListRemoveAt(m_Tracker->objectives, m_Tracker->objectives->GetCount() - 1);
    }
}

// A finished objective of group 100 or above cannot be replaced: it goes
// back to the running ones and its position empties.
TEST_F(ObjectiveDeal, FinalGroupObjectiveMovesBackToRunning)
{
    Goal(1, 2);
    AllowGroups(0, {2});
    Open();
    for (int32_t group : {100, 101})
    {
        ProgressGoal* final = Goal(50 + group, group);
        GoalList* finished = ListOf({final});
        GoalList* running = Vorpex::New<GoalList>();
        m_Panel->PickReplacements(finished, running);
        EXPECT_EQ(IdAt(finished, 0), 0) << group;
        ASSERT_EQ(running->GetCount(), 1) << group;
        EXPECT_EQ(IdAt(running, 0), final->Id) << group;
    }
}

// The snapshot's slot ids are file data: unknown ids leave their slot
// empty (its entry goes), ids 0 deal afresh; seed, offered flags and the
// restored mark apply either way, and a flag for an id the list does not
// hold is ignored.
TEST_F(ObjectiveDeal, SnapshotRestoreByIdAndFreshDeal)
{
    struct Case
    {
        const char* what;
        int32_t id0, id1;
        std::vector<int32_t> dealt;
    };
    const Case cases[] = {
        {"both ids known", 2, 3, {2, 3}},
        {"first id unknown", 77, 3, {3}},
        {"second id unknown", 2, 78, {2}},
        {"both ids 0: a fresh deal that skips the offered one", 0, 0, {2}},
    };
    Add<Game::SaveStore>(MakeObject("Save Store"));
    for (const Case& c : cases)
    {
        m_Tracker->objectives->Clear();
        ProgressGoal* offered = Goal(1, 2);
        Goal(2, 2);
        Goal(3, 3);
        m_Prefab->slotTable->slot0Rows->Clear();
        AllowGroups(0, {2});
        auto* snapshot = Vorpex::New<Game::RunSnapshot>();
        snapshot->objectiveSlot0->objectiveId = c.id0;
        snapshot->objectiveSlot1->objectiveId = c.id1;
        snapshot->objectiveSeed = 4242;
        snapshot->objectiveOffered->Set(1, true);
        snapshot->objectiveOffered->Set(555, true);
        Game::SaveStore::set_RunSnapshot(snapshot);
        Open();
        std::vector<int32_t> dealt;
        for (int32_t i = 0; i < m_Panel->entries->GetCount(); ++i)
            dealt.push_back(DealtId(i));
        EXPECT_EQ(dealt, c.dealt) << c.what;
        EXPECT_EQ(m_Panel->seed, 4242) << c.what;
        EXPECT_TRUE(m_Panel->get_RestoredFromSnapshot()) << c.what;
        EXPECT_TRUE(offered->Accepted) << c.what;
        EXPECT_FALSE(m_Panel->NeedsReplacement()) << c.what;
        m_Ui->DestroyPanel(Name(ObjectivePanel::kPanelName), 1);
        Step(2);
    }
}

// The snapshot's run state is copied into the slot objectives; a
// completion fraction outside 0..1 is brought back into it.
TEST_F(ObjectiveDeal, SnapshotSlotStatesAreCopiedAndClamped)
{
    Goal(1, 2);
    Goal(2, 3);
    AllowGroups(0, {2});
    AllowGroups(1, {3});
    Open();
    ASSERT_EQ(DealtId(1), 2);
    auto* snapshot = Vorpex::New<Game::RunSnapshot>();
    snapshot->objectiveSlot0->objectiveId = 1;
    snapshot->objectiveSlot0->completion = 7.5;
    snapshot->objectiveSlot0->completed = true;
    snapshot->objectiveSlot0->timesCompleted = 4;
    snapshot->objectiveSlot1->objectiveId = 2;
    snapshot->objectiveSlot1->completion = -1.0;
    snapshot->objectiveSlot1->timesOffered = 9;
    m_Panel->RestoreSlotStates(snapshot);
    ProgressGoal* first = (*m_Panel->entries)[0]->get_Objective();
    ProgressGoal* second = (*m_Panel->entries)[1]->get_Objective();
    EXPECT_EQ(first->Progress, 1.0);
    EXPECT_TRUE(first->Completed);
    EXPECT_EQ(first->CompletionCount, 4);
    EXPECT_EQ(second->Progress, 0.0);
    EXPECT_EQ(second->AcceptCount, 9);
    EXPECT_EQ(m_Panel->completedInPlay, 1);
    EXPECT_EQ(m_Ranks.m_Restores, 1);
}

// The capture writes what the restore reads back.
TEST_F(ObjectiveDeal, SnapshotCaptureRecordsSlotsFlagsAndSeed)
{
    Goal(1, 2);
    Goal(2, 3);
    Goal(3, 9);
    AllowGroups(0, {2});
    AllowGroups(1, {3});
    Open();
    m_Panel->seed = 321;
    (*m_Panel->entries)[1]->get_Objective()->Progress = 0.25;
    auto* snapshot = Vorpex::New<Game::RunSnapshot>();
    m_Panel->CaptureSnapshot(snapshot);
    EXPECT_EQ(snapshot->objectiveSlot0->objectiveId, 1);
    EXPECT_EQ(snapshot->objectiveSlot1->objectiveId, 2);
    EXPECT_EQ(snapshot->objectiveSlot1->completion, 0.25);
    EXPECT_EQ(snapshot->objectiveSlot1->timesOffered, 1);
    EXPECT_EQ(snapshot->objectiveSeed, 321);
    bool flag = false;
    ASSERT_TRUE(snapshot->objectiveOffered->TryGetValue(1, flag));
    EXPECT_TRUE(flag);
    ASSERT_TRUE(snapshot->objectiveOffered->TryGetValue(3, flag));
    EXPECT_FALSE(flag);
}

// Same seed, same deal: the first deal and a level's replacements repeat
// under one seed, and the global generator is given back its seed after
// the replacement's draw.
TEST_F(ObjectiveDeal, SameSeedSameDeal)
{
    const int32_t seeds[] = {1, 7, 4242, 99998, 123456};
    std::set<std::pair<int32_t, int32_t>> deals;
    std::map<int32_t, std::pair<int32_t, int32_t>> replacedBySeed;
    for (int32_t seed : seeds)
    {
        std::pair<int32_t, int32_t> first;
        for (int run = 0; run < 2; ++run)
        {
            m_Tracker->objectives->Clear();
            for (int32_t id = 1; id <= 12; ++id)
                Goal(id, id % 2 == 0 ? 2 : 3);
            // Successors for level 1's even and odd groups (4 and 3).
            for (int32_t id = 20; id < 28; ++id)
                Goal(id, id % 2 == 0 ? 4 : 3, {}, 3, 0);
            m_Prefab->slotTable->slot0Rows->Clear();
            m_Prefab->slotTable->slot1Rows->Clear();
            AllowGroups(0, {2});
            AllowGroups(1, {3});
            NuvraEngine::Random::set_seed(seed);
            Open();
            const std::pair<int32_t, int32_t> dealt(DealtId(0), DealtId(1));
            // Both finish; the level exit replaces them under the level seed.
            (*m_Panel->entries)[0]->get_Objective()->Completed = true;
            (*m_Panel->entries)[1]->get_Objective()->Failed = true;
            m_Panel->seed = seed;
            NuvraEngine::Random::set_seed(55);
            m_Panel->ReplaceFinished(true);
            EXPECT_EQ(NuvraEngine::Random::get_seed(), 55) << seed;
            const std::pair<int32_t, int32_t> replaced(DealtId(0), DealtId(1));
            EXPECT_GE(replaced.first, 20) << seed;
            EXPECT_GE(replaced.second, 20) << seed;
            if (run == 0)
            {
                first = dealt;
                deals.insert(dealt);
                replacedBySeed[seed] = replaced;
            }
            else
            {
                EXPECT_EQ(dealt, first) << seed;
                EXPECT_EQ(replaced, replacedBySeed[seed]) << seed;
            }
            m_Ui->DestroyPanel(Name(ObjectivePanel::kPanelName), 1);
            Step(2);
        }
    }
    // The seeds do not all give one deal: the draws follow the generator.
    EXPECT_GT(deals.size(), 1u);
}
} // namespace
} // namespace Nuvra::KiteTests
