// Character ranks in the running engine with the real save store: points
// over the thresholds, the bonus, the cap and the remaining points; debug
// and forced ranks, the saving switch; the rank rewards' two passes; the
// snapshot's points from a file; the run-end sequence's timings by game
// mode; and the panel zone and room-completion components.

#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/LaunchConfig.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Ranks/RankReward.h"
#include "Game/Progression/Run/MarkerBehaviour.h"
#include "Game/Progression/Run/PanelTriggerZone.h"
#include "Game/Progression/Run/RoomCompletionHelper.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Save/SaveKeys.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/Room.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Pools/ItemDefinition.h"
#include "Game/World/Pools/ItemPool.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Tests/Support/Game/PoolFixtures.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// A reward that traces what the rank code asks of it.
class RecordingReward : public RankReward
{
    // Registers the test class with the real RankReward as its base, so the manager holds and
    // applies it through the same RankReward pointers as the game's own rewards.
    VORPEX_CLASS(RecordingReward, Game::RankReward)
public:
    System::String* GetKindText() override { return S(kind); }
    // Counts calls only; the character and index are ignored, because the test tells rewards apart
    // by the label that Reward() gives them.
    void SetUp(int32_t character, int32_t index) override
    {
        (void)character;
        (void)index;
        ++setUps;
    }
    // The trace line carries both the label and the flag, so one expected list checks which
    // rewards ran, in what order, and which of them the manager took as newly reached.
    void Apply(bool newlyReached) override { Trace("apply %s %s", Utf8(label).c_str(), newlyReached ? "new" : "old"); }

    System::String* label;
    // Lets RewardPasses check that a reward is set up once, even after BuildAllRewards and a whole
    // pass over the lists.
    int32_t setUps;
    inline static const char* kind = "recorded";
};
} // namespace Game::Testing

// The registered name differs from the C++ name: the class is known to the runtime as
// Game.ArenaRecordingReward. The two instance fields are listed here; the static kind is not part
// of the registered layout.
VORPEX_BEGIN_CLASS(Game::Testing::RecordingReward, "Game", "ArenaRecordingReward", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(setUps, kFieldPublic)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewArray;

class RankTests : public CoreArenaTest
{
protected:
    static ArenaRun RunRanks(GameArena::Scenario scenario) { return Run(scenario, &RegisterClasses); }
    // Passed to Run by RunRanks, so every scenario in this fixture has the arena's scripts and the
    // recording reward registered. A further test-only script class used by a scenario belongs
    // here too.
    static void RegisterClasses()
    {
        RegisterArenaScripts();
        RecordingReward::VorpexClass();
    }
};

// The manager of the core with the thresholds, loaded; the ranks answer the
// achievement services in place of the fake.
AchievementManager* Ranks(std::initializer_list<int32_t> thresholds)
{
    // Installed before the first use of the instance, so the points that goals earn in
    // GoalsEarnPoints arrive in this manager.
    AchievementManager::InstallServices();
    AchievementManager* ranks = AchievementManager::get_Instance();
    // Cleared first because a scenario may call this more than once: FaultyThresholdsAndSnapshot
    // starts with an empty list and then asks for 2, 5, 9. Without the clear, a second call would
    // append to the first list.
    ranks->rankThresholds->Clear();
    for (int32_t threshold : thresholds)
        ranks->rankThresholds->Add(threshold);
    // Loads only after the thresholds are in place, since forced ranks and their points are worked
    // out against them. With 2, 5, 9 a character has rank 1 from 2 points, rank 2 from 5 and rank
    // 3 from 9.
    ranks->Load();
    return ranks;
}

// AddObjectivePoints and AddShownPoints take no character; they act on the one selected here. A
// scenario must therefore select before it adds points or calls ShowRank.
void Select(int32_t character)
{
    EntityRegistry::get_Instance()->set_SelectedCharacter(character);
}

// Traces two separate pairs for the selected character. The flag true asks for the earned points
// and rank, false for the shown ones, which lag behind until AddShownPoints or a Load. "points 4
// rank 1 shown 0/0" means four points earned and none shown yet.
void ShowRank(AchievementManager* ranks, const char* step)
{
    const int32_t c = AchievementManager::CurrentCharacter();
    Trace("%s: points %d rank %d shown %d/%d", step, ranks->PointsOf(c, true), ranks->GetRank(c, true),
          ranks->PointsOf(c, false), ranks->GetRank(c, false));
}

// Reads the record in the save store instead of asking the manager, so a scenario can tell what
// was written from what is only held in memory. Each character has two keys, such as rank0 and
// points0.
std::string Stored(int32_t character)
{
    JsonObjectNode* record = SaveStore::GetJson(S(SaveKeys::kRankRecordKey));
    if (record == nullptr)
        return "no record";
    const std::string rank = "rank" + std::to_string(character);
    const std::string points = "points" + std::to_string(character);
    // A character that was never written is kept apart from one stored with zeros: "nothing for 1"
    // and "rank1=0 points1=0" are different results, and DebugAndForcedRanks expects both at
    // different steps.
    if (!record->ContainsKey(S(rank.c_str())))
        return "nothing for " + std::to_string(character);
    return rank + "=" + std::to_string(static_cast<int>(record->GetNumber(S(rank.c_str())))) + " " + points + "=" +
           std::to_string(static_cast<int>(record->GetNumber(S(points.c_str()))));
}

// --- Points and ranks ------------------------------------------------------------------------

void PointsAndRanks(GameArena&)
{
    ProgressWorld world;
    AchievementManager* ranks = Ranks({2, 5, 9});
    Select(0);
    // One point each: 4 points pass the threshold 2 but not 5, which gives rank 1. The shown pair
    // stays 0/0, because earning points does not move it.
    for (int i = 0; i < 4; ++i)
        ranks->AddObjectivePoints(false);
    ShowRank(ranks, "four completions");
    // The shown rank (0) is below the rank threshold (10): a bonus is worth 2.
    ranks->AddObjectivePoints(true);
    ShowRank(ranks, "bonus");
    // With the threshold at 0 the shown rank 0 is no longer below it, so the same bonus call is
    // worth 1 and the total goes from 6 to 7, not 8.
    ranks->rankThreshold = 0;
    ranks->AddObjectivePoints(true);
    ShowRank(ranks, "bonus at the rank threshold");
    // Four more would make 11 from 7, but points stop at the last threshold, 9, which is also
    // where rank 3 begins.
    for (int i = 0; i < 4; ++i)
        ranks->AddObjectivePoints(false);
    ShowRank(ranks, "past the last threshold");
    // The rank argument is an index into the thresholds, so rank 3 asks for a fourth entry. There
    // is none after 2, 5, 9, and the answer is -1, meaning no further rank, as opposed to 0 for
    // one already reached.
    Trace("remaining for rank 3: %d", AchievementManager::GetRemaining(0, 3));

    Select(1);
    // Shown points go up on their own here: three of them give shown rank 1 while the earned
    // points and rank of character 1 stay 0.
    for (int i = 0; i < 3; ++i)
        ranks->AddShownPoints(false);
    ShowRank(ranks, "character 1 shown only");
    for (int i = 0; i < 3; ++i)
        ranks->AddObjectivePoints(false);
    // With 3 points, rank 1 looks at threshold 5 and leaves 2. Rank 0 looks at threshold 2, which
    // is already passed, and the answer is held at 0 instead of going to -1, which would read as
    // no further rank.
    Trace("remaining for rank 1 with 3 points: %d, rank 0: %d", AchievementManager::GetRemaining(1, 1),
          AchievementManager::GetRemaining(1, 0));
    Trace("stored %s, %s", Stored(0).c_str(), Stored(1).c_str());

    // A second load reads the stored ranks and points, shown equal to them.
    ranks->Load();
    // Load has read both characters, so selecting character 0 afterwards is enough. Its shown pair
    // jumps from 0/0 to 9/3, because a load sets the shown values to the stored ones.
    Select(0);
    ShowRank(ranks, "reloaded character 0");
}

TEST_F(RankTests, PointsRaiseTheRankOverTheThresholdsWithTheBonusBelowTheRankThresholdAndACapAtTheLast)
{
    const ArenaRun run = RunRanks(&PointsAndRanks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // Each trace line starts with the frame it was written in. This scenario never steps a frame,
    // so all of them carry 0; the same holds for the other scenarios that do not call StepFrames.
    const std::vector<std::string> expected = {
        "0 four completions: points 4 rank 1 shown 0/0",
        "0 bonus: points 6 rank 2 shown 0/0",
        "0 bonus at the rank threshold: points 7 rank 2 shown 0/0",
        "0 past the last threshold: points 9 rank 3 shown 0/0",
        "0 remaining for rank 3: -1",
        "0 character 1 shown only: points 0 rank 0 shown 3/1",
        "0 remaining for rank 1 with 3 points: 2, rank 0: 0",
        "0 stored rank0=3 points0=9, rank1=1 points1=3",
        "0 reloaded character 0: points 9 rank 3 shown 9/3",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Points earned by completed goals ------------------------------------------------------------

// Goals completed through the tracker earn the selected character's points
// in the real manager: one on difficulty 1, two on difficulty 2 while the
// shown rank is below the rank threshold; a finished goal earns nothing more.
void GoalsEarnPoints(GameArena&)
{
    ProgressWorld world;
    ProgressTracker* tracker = world.MakeTracker(true);
    AchievementManager* ranks = Ranks({2, 5, 9});
    GameFlowController* flow = GameFlowController::get_Instance();
    Select(2);
    const struct
    {
        // Difficulty is the only thing that varies between the cases. The third goes back to 1 to
        // show that the bonus follows the difficulty at completion and does not stick: the totals
        // run 1, 3, 4.
        int32_t difficulty;
        const char* step;
    } cases[] = {{1, "difficulty 1"}, {2, "difficulty 2"}, {1, "again on difficulty 1"}};
    int32_t id = 40;
    for (const auto& c : cases)
    {
        flow->set_Difficulty(c.difficulty);
        // Every case gets a new goal with its own id (40, 41, 42), so a goal finished in one case
        // cannot block the next one from earning.
        ProgressGoal* goal = Goal(id++, 1, {Reference("kills", "", 0, 99)});
        tracker->objectives->Add(goal);
        goal->ForceComplete();
        ShowRank(ranks, c.step);
        // Completes the finished goal again after the trace. A point wrongly earned here would
        // show up in the next case's total, and for the last case in the stored points2=4.
        goal->ForceComplete();
    }
    flow->set_Difficulty(1);
    // Passing the current rank gives the distance to the next one, because the index is
    // zero-based: at rank 1 it picks threshold 5, and 5 minus 4 points leaves 1.
    Trace("remaining for the next reward %d, stored %s", AchievementManager::GetRemaining(2, ranks->GetRank(2, true)),
          Stored(2).c_str());
}

TEST_F(RankTests, CompletedGoalsEarnTheSelectedCharactersPointsWithTheHardBonus)
{
    const ArenaRun run = RunRanks(&GoalsEarnPoints);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 difficulty 1: points 1 rank 0 shown 0/0",
        "0 difficulty 2: points 3 rank 1 shown 0/0",
        "0 again on difficulty 1: points 4 rank 1 shown 0/0",
        "0 remaining for the next reward 1, stored rank2=1 points2=4",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Debug ranks, forced ranks, the saving switch -------------------------------------------------

void DebugAndForcedRanks(GameArena&)
{
    ProgressWorld world;
    AchievementManager* ranks = Ranks({2, 5, 9});
    // The override list is indexed by character: the first entry belongs to character 0 and the
    // second to character 1. An entry of 0 forces nothing, which is why character 0 is still
    // written to the save.
    DevConsole* console = DevConsole::get_Instance();
    // Character 1 forced to rank 3 before anything was stored: its rank
    // never reaches the save, character 0's does.
    console->AchievementOverrides->Add(0);
    console->AchievementOverrides->Add(3);
    ranks->Load();
    Select(1);
    ShowRank(ranks, "forced 3");
    // Adding a point makes the manager save while the override is active. The result is a record
    // with zeros for character 0 and no entry for character 1.
    ranks->AddObjectivePoints(false);
    Trace("stored %s, %s", Stored(0).c_str(), Stored(1).c_str());
    // Clearing the list alone does not undo the forced values already held by the manager; the
    // Load that follows reads the ranks again without them.
    console->AchievementOverrides->Clear();

    Select(0);
    ranks->Load();
    // Ranks outside the range are pulled in: 7 comes out as rank 3 and -2 as rank 0. The points
    // follow the rank and the shown pair is set along with them, so the trace reads 30/3 and 1/0.
    ranks->SetRank(0, 7);
    ShowRank(ranks, "debug rank 7");
    ranks->SetRank(0, -2);
    ShowRank(ranks, "debug rank -2");
    // A debug rank gets the most points that still belong to it: rank 2 ends one short of
    // threshold 9, so 8 points are stored. In the same way rank 0 gives 1, one short of 2.
    ranks->SetRank(0, 2);
    Trace("stored %s, %s", Stored(0).c_str(), Stored(1).c_str());

    // Now both forced: the stored values are copied over.
    console->AchievementOverrides->Add(1);
    console->AchievementOverrides->Add(3);
    ranks->Load();
    ShowRank(ranks, "forced 1");
    // Tries to earn a point with both characters forced. The record must read the same before and
    // after, rank0=2 points0=8, although the manager shows rank 1 with 4 points.
    ranks->AddObjectivePoints(false);
    Trace("stored %s, %s", Stored(0).c_str(), Stored(1).c_str());
    console->AchievementOverrides->Clear();
    Trace("reporting suppressed %d times", world.m_Fakes.m_Analytics.m_Suppressions);

    // With progress saving off every getter answers 0 and nothing is saved.
    console->SaveProgress = false;
    ranks->Load();
    // The bonus call would be worth at least one point with saving on. Here it must leave the
    // getters at 0 and the record as it was.
    ranks->AddObjectivePoints(true);
    ShowRank(ranks, "saving off");
    // Asks through the static functions as well as through the instance getters used by ShowRank,
    // since both routes have to honour the switch.
    Trace("services: points %d rank %d shown %d/%d", AchievementManager::GetObjectivePoints(),
          AchievementManager::GetObjectiveRank(), AchievementManager::GetShownPoints(0),
          AchievementManager::GetShownRank(0));
    console->SaveProgress = true;
    // The record still holds rank0=2 points0=8, so neither the Load nor the bonus call made with
    // the switch off wrote zeros over it.
    Trace("stored %s", Stored(0).c_str());
}

TEST_F(RankTests, DebugAndForcedRanksNeverReachTheSaveAndTheSavingSwitchOffAnswersZero)
{
    const ArenaRun run = RunRanks(&DebugAndForcedRanks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 forced 3: points 9 rank 3 shown 9/3",
        "0 stored rank0=0 points0=0, nothing for 1",
        "0 debug rank 7: points 30 rank 3 shown 30/3",
        "0 debug rank -2: points 1 rank 0 shown 1/0",
        "0 stored rank0=2 points0=8, rank1=0 points1=0",
        "0 forced 1: points 4 rank 1 shown 4/1",
        "0 stored rank0=2 points0=8, rank1=0 points1=0",
        "0 reporting suppressed 6 times",
        "0 saving off: points 0 rank 0 shown 0/0",
        "0 services: points 0 rank 0 shown 0/0",
        "0 stored rank0=2 points0=8",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Empty thresholds and a snapshot's points from a file ------------------------------------------

void FaultyThresholdsAndSnapshot(GameArena&)
{
    ProgressWorld world;
    AchievementManager* ranks = Ranks({});
    Select(0);
    // With an empty list there is no last threshold to cap against and no rank to reach: the added
    // point and the debug rank 2 both leave 0 points and rank 0.
    ranks->AddObjectivePoints(false);
    ranks->SetRank(0, 2);
    ShowRank(ranks, "no thresholds");
    // Even index 0 lies outside an empty list, so the answer is -1, as for a rank past the last
    // one.
    Trace("remaining %d", ranks->RemainingFor(0, 0));

    ranks = Ranks({2, 5, 9});
    // Six entries, one negative and one past the last threshold: only the
    // four characters' entries are copied, each clamped.
    RunSnapshot* snapshot = New<RunSnapshot>();
    // Expected result: 3 stays, -4 becomes 0, 50 becomes the last threshold 9, 7 stays, and the
    // entries 8 and 9 have no character to go to. The manager's own list must keep its length of
    // 4.
    for (int32_t points : {3, -4, 50, 7, 8, 9})
        snapshot->objectivePoints->Add(points);
    AchievementManager::RestoreObjectivePoints(snapshot);
    Trace("restored %d %d %d %d of %d", (*ranks->objectivePoints)[0], (*ranks->objectivePoints)[1],
          (*ranks->objectivePoints)[2], (*ranks->objectivePoints)[3], ranks->objectivePoints->GetCount());
    RunSnapshot* shortSnapshot = New<RunSnapshot>();
    // A list shorter than the number of characters must not be read past its end: only character 0
    // changes, from 3 to 1, and character 1 still has the 0 from the restore before.
    shortSnapshot->objectivePoints->Add(1);
    AchievementManager::RestoreObjectivePoints(shortSnapshot);
    Trace("short list: %d %d", (*ranks->objectivePoints)[0], (*ranks->objectivePoints)[1]);
}

TEST_F(RankTests, AnEmptyThresholdListMeansNoRanksAndASnapshotListIsCopiedOnlyAsFarAsBothHoldAndClamped)
{
    const ArenaRun run = RunRanks(&FaultyThresholdsAndSnapshot);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The empty list is reported once, although points are added and a rank is set after the load.
    // The later call with real thresholds adds no further line.
    const std::vector<std::string> errors = {
        "0 error The achievement manager has no rank thresholds; every rank stays 0.",
    };
    EXPECT_EQ(ScenarioLog(run), errors);
    const std::vector<std::string> expected = {
        "0 no thresholds: points 0 rank 0 shown 0/0",
        "0 remaining -1",
        "0 restored 3 0 9 7 of 4",
        "0 short list: 1 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Rank rewards -------------------------------------------------------------------------------

RecordingReward* Reward(const char* label)
{
    RecordingReward* reward = NuvraEngine::ScriptableObject::CreateInstance<RecordingReward>();
    reward->label = S(label);
    return reward;
}

// Copies the rewards into a managed array, the form in which the catalogue holds its lists. Null
// entries are kept in place, because the position in the list is the rank index used for the
// reward's key.
System::ArrayOf<RankReward*>* List(std::initializer_list<RankReward*> rewards)
{
    System::ArrayOf<RankReward*>* list = NewArray<RankReward*>(static_cast<int32_t>(rewards.size()));
    int32_t i = 0;
    for (RankReward* reward : rewards)
        (*list)[i++] = reward;
    return list;
}

void RewardPasses(GameArena&)
{
    ProgressWorld world;
    // Empties the fake's list of reports, so only those made by the passes below are compared.
    world.m_Fakes.m_Analytics.m_Reports.clear();
    AchievementManager* ranks = Ranks({2, 5, 9, 14, 20});
    TrackRewardTable* catalogue =
        NuvraEngine::GameObject::New(S("Catalogue"))->AddComponent<TrackRewardTable>();
    ranks->rewardCatalogue = catalogue;
    RecordingReward* first = Reward("0/0");
    // Five entries for the five thresholds, so the rank set below covers the whole list. The null
    // at the end is the first entry the pass meets, since it goes from the highest reached rank
    // down.
    catalogue->character0Rewards = List({first, Reward("0/1"), Reward("0/2"), Reward("0/3"), nullptr});
    // An empty entry inside the reached part of a list.
    catalogue->character1Rewards = List({Reward("1/0"), nullptr, Reward("1/2")});
    catalogue->BuildAllRewards();

    // Reward rank 5 covers the indices 4 to 0 and reward rank 3 the indices 2 to 0. The rank is a
    // count of reached rewards, not the index of the last one.
    ranks->SetRewardRank(0, 5);
    ranks->SetRewardRank(1, 3);
    // Marks 0/0 and 0/1 as reached earlier. They must still be applied, but as old and without a
    // report, while 0/2 and 0/3 have no key yet and count as new.
    SaveStore::SetBool(AchievementManager::RewardReachedKey(0, 0), true, false);
    SaveStore::SetBool(AchievementManager::RewardReachedKey(0, 1), true, false);
    Trace("first pass");
    ranks->ApplyRankRewards();
    Trace("set up %d times; reports: %s", first->setUps,
          ::testing::PrintToString(world.m_Fakes.m_Analytics.m_Reports).c_str());
    // The pass stores a key for each new reward it applied, so the next pass finds it old. The
    // empty entry 1/1 is skipped and gets no key.
    Trace("keys 0/2 %d 0/3 %d 1/1 %d", SaveStore::GetBool(AchievementManager::RewardReachedKey(0, 2), false, false),
          SaveStore::GetBool(AchievementManager::RewardReachedKey(0, 3), false, false),
          SaveStore::GetBool(AchievementManager::RewardReachedKey(1, 1), false, false));

    // A resumed run applies what its results had shown: rank 1 here.
    world.m_Fakes.m_Analytics.m_Reports.clear();
    ranks->SetShownRank(0, 1);
    ranks->SetShownRank(1, 0);
    // A stored run snapshot is what makes the pass use the shown ranks instead of the reward ranks
    // 5 and 3. Shown rank 1 reaches only 0/0, whose key exists, so it is applied as old and
    // nothing is reported.
    SaveStore::set_RunSnapshot(New<RunSnapshot>());
    Trace("resumed pass");
    ranks->ApplyRankRewards();
    // Takes the snapshot away again, so the store no longer counts as holding a run to resume.
    SaveStore::set_RunSnapshot(nullptr);
    Trace("reports: %s", ::testing::PrintToString(world.m_Fakes.m_Analytics.m_Reports).c_str());
}

TEST_F(RankTests, ReachedRewardsApplyNewestFirstAndOnlyTheNewOnesReportAndStoreTheirKeys)
{
    const ArenaRun run = RunRanks(&RewardPasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 first pass",
        "0 apply 0/3 new",
        "0 apply 0/2 new",
        "0 apply 0/1 old",
        "0 apply 0/0 old",
        "0 apply 1/2 new",
        "0 apply 1/0 new",
        "0 set up 1 times; reports: { \"reward 0 3\", \"reward 0 2\", \"reward 1 2\", \"reward 1 0\" }",
        "0 keys 0/2 1 0/3 1 1/1 0",
        "0 resumed pass",
        "0 apply 0/0 old",
        "0 reports: {}",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void RewardKinds(GameArena&)
{
    ProgressWorld world;
    AchievementManager* ranks = Ranks({2, 5, 9});
    GameFlowController* flow = GameFlowController::get_Instance();
    // Locks both characters first; otherwise the unlocked flags traced below would not prove that
    // the rewards did anything.
    flow->SetCharacterUnlocked(1, 0);
    flow->SetCharacterUnlocked(3, 0);

    CharacterUnlockReward* outside = NuvraEngine::ScriptableObject::CreateInstance<CharacterUnlockReward>();
    // The four character kinds are 0 to 3, so 4 is the first option past them. It is applied as
    // new, yet the key traced below is still -1.
    outside->optionIndex = 4;
    outside->Apply(true);
    CharacterUnlockReward* third = NuvraEngine::ScriptableObject::CreateInstance<CharacterUnlockReward>();
    third->optionIndex = 3;
    // Applied as old: the character is unlocked again, but the last-unlocked key is left alone.
    // Only a newly reached reward, like the one for character 1 below, writes it.
    third->Apply(false);
    Trace("character 3 unlocked %d, last unlocked key %d", flow->IsCharacterUnlocked(3),
          SaveStore::GetInt(S("lastUnlockedCharacter"), -1, false));
    CharacterUnlockReward* second = NuvraEngine::ScriptableObject::CreateInstance<CharacterUnlockReward>();
    second->optionIndex = 1;
    second->Apply(true);
    Trace("character 1 unlocked %d, last unlocked key %d", flow->IsCharacterUnlocked(1),
          SaveStore::GetInt(S("lastUnlockedCharacter"), -1, false));

    SkinReward* skin = NuvraEngine::ScriptableObject::CreateInstance<SkinReward>();
    skin->optionIndex = 2;
    skin->Apply(false);
    Trace("skins of 2 after apply: %d", ranks->AreSkinsUnlocked(2));
    // Setting up a skin reward locks its skins again, so set-up has to come before Apply. In the
    // opposite order the unlock is lost, as the trace shows: 1 after apply, 0 after set-up. The
    // arguments do not choose the character; optionIndex does.
    skin->SetUp(0, 1);
    Trace("skins of 2 after set-up: %d", ranks->AreSkinsUnlocked(2));
    SkinReward* pastKinds = NuvraEngine::ScriptableObject::CreateInstance<SkinReward>();
    // Far past the four kinds, so neither SetUp nor Apply may touch a flag, and GetTarget answers
    // null instead of reading outside its names.
    pastKinds->optionIndex = 9;
    pastKinds->SetUp(0, 1);
    pastKinds->Apply(true);
    Trace("skins %d %d %d %d", ranks->AreSkinsUnlocked(0), ranks->AreSkinsUnlocked(1), ranks->AreSkinsUnlocked(2),
          ranks->AreSkinsUnlocked(3));
    Trace("target of option 9: %s", Utf8(pastKinds->GetTarget()).c_str());
}

TEST_F(RankTests, CharacterAndSkinRewardsPastTheCharacterKindsDoNothing)
{
    const ArenaRun run = RunRanks(&RewardKinds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 character 3 unlocked 1, last unlocked key -1",
        "0 character 1 unlocked 1, last unlocked key 1",
        "0 skins of 2 after apply: 1",
        "0 skins of 2 after set-up: 0",
        "0 skins 0 0 0 0",
        "0 target of option 9: <null>",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Item rewards and preset ranks ------------------------------------------------------------------

std::string Drawable(ItemPool* pool)
{
    std::string text;
    for (int32_t i = 0; i < pool->allItems->GetCount(); ++i)
        text += std::string(text.empty() ? "" : " ") + Utf8((*pool->allItems)[i]->id) + "=" +
                std::to_string(pool->IsAvailable((*pool->allItems)[i]));
    return text + " (category 0 holds " + std::to_string((*pool->availableByCategory)[0]->GetCount()) + ")";
}

void ItemRewardsAndPresetRanks(GameArena&)
{
    ProgressWorld world;
    AchievementManager* ranks = Ranks({2, 5, 9});
    ItemReward* item = NuvraEngine::ScriptableObject::CreateInstance<ItemReward>();
    // The option is an index into the pool's items, so 1 means item b in the pool made below. The
    // same reward object works once the pool exists, because it looks the pool up at each call.
    item->optionIndex = 1;
    // Before the pool exists: no options and nothing to unlock (no error).
    item->Apply(true);
    Trace("no pool: %d options, target %s", item->GetOptionNames()->GetLength(), Utf8(item->GetTarget()).c_str());

    ItemPool* pool = MakeItemPool({{0, "a", 1}, {0, "b", 2}, {1, "c", 3}});
    Trace("options %d, target %s, kind %s", item->GetOptionNames()->GetLength(), Utf8(item->GetTarget()).c_str(),
          Utf8(item->GetKindText()).c_str());
    // Takes every item out of the draw first, so any 1 in the later lines comes from a reward.
    for (const char* id : {"a", "b", "c"})
        pool->MarkUsedById(S(id), nullptr);
    Trace("all used: %s", Drawable(pool).c_str());
    // Applied once as old and once as new: both put b back, since the flag makes no difference for
    // items, and category 0 holds 1 entry, not 2.
    item->Apply(false);
    item->Apply(true);
    Trace("item b unlocked twice: %s", Drawable(pool).c_str());
    ItemReward* outside = NuvraEngine::ScriptableObject::CreateInstance<ItemReward>();
    // With three items the valid options are 0 to 2, so 3 is the first one outside and the pool
    // must stay as it was.
    outside->optionIndex = 3;
    outside->Apply(true);
    Trace("option 3 of 3: %s", Drawable(pool).c_str());
    AllItemsReward* every = NuvraEngine::ScriptableObject::CreateInstance<AllItemsReward>();
    // Item b is already back in the draw at this point. Category 0 ends with a and b, a count of
    // 2, so the item that was available is not added again.
    every->Apply(false);
    Trace("all items (kind %s): %s", Utf8(every->GetKindText()).c_str(), Drawable(pool).c_str());

    // A configured launch plays with its record's preset ranks, whatever
    // was stored (and even with progress saving off).
    ranks->SetRank(1, 2);
    GameFlowController* flow = GameFlowController::get_Instance();
    LaunchConfig* config = New<LaunchConfig>();
    // The four values belong to the characters 0 to 3 in order, which gives 3 0 1 2. They answer
    // for the shown rank as well, and a kind past them, 4, answers 0.
    config->valueA = 3;
    config->valueB = 0;
    config->valueC = 1;
    config->valueD = 2;
    flow->launchConfig = config;
    flow->launchMode = 2;
    DevConsole::get_Instance()->SaveProgress = false;
    Trace("preset: %d %d %d %d, shown %d, kind 4: %d", ranks->GetRank(0, true), ranks->GetRank(1, true),
          ranks->GetRank(2, true), ranks->GetRank(3, true), ranks->GetRank(0, false), ranks->GetRank(4, true));
    // The launch mode stays 2 without a record behind it. The getter has to cope with the null and
    // answer 0.
    flow->launchConfig = nullptr;
    Trace("no record: %d", ranks->GetRank(0, true));
    flow->launchMode = 0;
    DevConsole::get_Instance()->SaveProgress = true;
    Trace("launch mode 0: %d %d", ranks->GetRank(0, true), ranks->GetRank(1, true));
}

TEST_F(RankTests, ItemRewardsPutTheirItemsBackIntoTheDrawAndAConfiguredLaunchPresetsTheRanks)
{
    const ArenaRun run = RunRanks(&ItemRewardsAndPresetRanks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 no pool: 0 options, target <null>",
        "0 options 3, target b, kind item",
        "0 all used: a=0 b=0 c=0 (category 0 holds 0)",
        "0 item b unlocked twice: a=0 b=1 c=0 (category 0 holds 1)",
        "0 option 3 of 3: a=0 b=1 c=0 (category 0 holds 1)",
        "0 all items (kind allItems): a=1 b=1 c=1 (category 0 holds 2)",
        "0 preset: 3 0 1 2, shown 3, kind 4: 0",
        "0 no record: 0",
        "0 launch mode 0: 0 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- The run-end sequence ------------------------------------------------------------------------

void TraceRunEndLines(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message;
    if (text.rfind("Run end:", 0) == 0)
        Trace("%s", text.c_str());
}

void RunEndByMode(GameArena& arena)
{
    ProgressWorld world;
    ProgressTracker* tracker = world.MakeTracker(false);
    // The statistic is defined before the tracker loads, so that the count below and the one made
    // by the sequence have an entry to go to.
    tracker->definitions->Add(Definition(FlowNames::kFirstRunStatistic, kLifetime));
    tracker->Load();
    AchievementManager* ranks = Ranks({2, 5, 9});
    // A finished run recorded: not the first-run path, so the results panel
    // is asked for.
    ProgressTracker::AddToStat(S(FlowNames::kFirstRunStatistic), 1);
    NuvraEngine::GameObject* hostObject = NuvraEngine::GameObject::New(S("Host"));
    NuvraEngine::ScriptBehaviour* host = hostObject->AddComponent<MarkerBehaviour>();
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceRunEndLines);
    // Mode 1 comes last so that its unchanged count is visible: the finished runs go from the
    // initial 1 to 2 and 3, and then stay at 3.
    for (int32_t mode : {0, 3, 1})
    {
        GameFlowController::get_Instance()->set_GameMode(mode);
        Trace("mode %d", mode);
        ranks->StartRunEnd(host, true);
        // A second death while the sequence runs starts nothing (no second
        // "stopped" line follows).
        arena.StepFrames(30);
        Trace("second start");
        // In modes 0 and 3 the sequence is still running after 30 frames and this call is ignored.
        // Mode 1 starts no sequence, so nothing blocks the second call and its report line appears
        // twice.
        ranks->StartRunEnd(host, true);
        // Starts at 30 for the frames already stepped, so the total is measured from the first
        // start. The limit of 600 ends the loop if the sequence never finishes, and the trace then
        // shows the wrong count instead of the test hanging.
        int frames = 30;
        while (ranks->get_RunEndRunning() && frames < 600)
        {
            arena.StepFrames(1);
            ++frames;
        }
        Trace("ended after %d frames; finished runs %d", frames,
              ProgressTracker::GetStatValue(S(FlowNames::kFirstRunStatistic), 0, -1));
    }
    // Takes the callback off, so messages logged after the loop no longer enter the trace.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Unregister(&TraceRunEndLines);
}

TEST_F(RankTests, TheRunEndSequenceTakesItsTimeByGameModeAndCountsTheRunOnce)
{
    const ArenaRun run = RunRanks(&RunEndByMode);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Mode 0: 1 + 2 s to the fade and 0.1 s to the results (the scenario's
    // frame 0 is the first frame of the first wait), then one frame to the
    // statistic and one to the end. Other modes: 1 + 0.8 + 1.2 s and 0.1 s.
    // Game mode 1 only reports.
    const std::vector<std::string> expected = {
        "0 mode 0",
        "0 Run end: music and sounds stopped",
        "30 second start",
        "179 Run end: screen faded in",
        "185 Run end: the results panel could not be opened",
        "188 ended after 188 frames; finished runs 2",
        "188 mode 3",
        "188 Run end: music and sounds stopped",
        "218 second start",
        "367 Run end: screen faded in",
        "373 Run end: the results panel could not be opened",
        "376 ended after 188 frames; finished runs 3",
        "376 mode 1",
        "376 Run end: reported (game mode 1)",
        "406 second start",
        "406 Run end: reported (game mode 1)",
        "406 ended after 30 frames; finished runs 3",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Without a UI manager the results panel cannot open: said, not hidden.
    const std::vector<std::string> errors = {
        "185 error Run end: the results panel could not be opened",
        "373 error Run end: the results panel could not be opened",
    };
    EXPECT_EQ(ScenarioLog(run), errors);
}

// --- Small room components --------------------------------------------------------------------------

void TracePanelZoneLines(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message;
    if (text.rfind("Panel zone:", 0) == 0)
        Trace("%s", text.c_str());
}

void RoomComponents(GameArena& arena)
{
    ProgressWorld world;
    PanelTriggerZone* zone = NuvraEngine::GameObject::New(S("Zone"))->AddComponent<PanelTriggerZone>();
    NuvraEngine::GameObject* stranger = NuvraEngine::GameObject::New(S("Stranger"));
    NuvraEngine::GameObject* player = NuvraEngine::GameObject::New(S("Player body"));
    // The tag is the only difference between the two objects, so it decides which collider the
    // zone reacts to.
    player->set_tag(S("Player"));
    NuvraEngine::Collider* strangerCollider = stranger->AddComponent<NuvraEngine::BoxCollider>();
    NuvraEngine::Collider* playerCollider = player->AddComponent<NuvraEngine::BoxCollider>();
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TracePanelZoneLines);
    // The trigger methods are called directly, so the result does not depend on where the
    // colliders are or on a physics step.
    zone->OnTriggerEnter(strangerCollider);
    Trace("stranger: open %d", zone->open);
    zone->OnTriggerEnter(playerCollider);
    // Enters a second time while the zone is open: the trace must hold a single opened line. The
    // stranger leaving afterwards must not close the panel either.
    zone->OnTriggerEnter(playerCollider);
    zone->OnTriggerExit(strangerCollider);
    Trace("after a stranger left: open %d", zone->open);
    zone->OnTriggerExit(playerCollider);
    // Disabled after the player has left, when the zone is already closed, so the next entry tests
    // only that a disabled zone does not open.
    zone->Disable();
    zone->OnTriggerEnter(playerCollider);
    Trace("disabled: open %d", zone->open);
    Nuvra::GetGlobalCallbacks().m_LogMessage.Unregister(&TracePanelZoneLines);

    Room* room = NuvraEngine::GameObject::New(S("Room"))->AddComponent<Room>();
    RoomCompletionHelper* helper = NuvraEngine::GameObject::New(S("Helper"))->AddComponent<RoomCompletionHelper>();
    helper->Complete(room);
    // Stops one frame short of the delay. At 60 frames a second two seconds are 120 frames, so the
    // list of calls must still be empty here and hold the room after the single step below.
    arena.StepFrames(119);
    Trace("after 119 frames: %s", ::testing::PrintToString(world.m_Fakes.m_Run.m_Calls).c_str());
    arena.StepFrames(1);
    Trace("after 120 frames: %s", ::testing::PrintToString(world.m_Fakes.m_Run.m_Calls).c_str());
}

TEST_F(RankTests, ThePanelZoneOpensOnceForThePlayerAndTheRoomHelperCompletesTwoSecondsLater)
{
    const ArenaRun run = RunRanks(&RoomComponents);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 stranger: open 0",
        "0 Panel zone: the board panel opened",
        "0 after a stranger left: open 1",
        "0 Panel zone: the board panel closed",
        "0 disabled: open 0",
        "119 after 119 frames: {}",
        "120 after 120 frames: { \"complete Room\" }",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
