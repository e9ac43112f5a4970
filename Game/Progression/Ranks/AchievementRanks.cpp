// The achievement manager's ranks: lists, load and save, points, debug
// ranks, the rank rewards and the snapshot's points, and the answers the
// ranks give through the achievement services.

#include "Game/Progression/AchievementManager.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/CounterRecord.h"
#include "Game/Progression/Ranks/RankKeys.h"
#include "Game/Progression/Ranks/RankReward.h"
#include "Game/Progression/Run/PersistentPrefabRoot.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Save/SaveKeys.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

DevConsole* LiveConsole()
{
    DevConsole* console = DevConsole::get_Instance();
    return Obj<DevConsole>(console) ? console : nullptr;
}

// The launch mode whose record presets the ranks.
constexpr int32_t kConfiguredLaunchMode = 2;

// A missing console counts as not saving, so the code below then neither reads nor writes the rank
// record.
bool SavingProgress()
{
    DevConsole* console = LiveConsole();
    return console != nullptr && console->SaveProgress;
}

// The console's forced rank of the character; 0 or less is not forced.
int32_t ForcedRank(int32_t character)
{
    // Only the upper bound is checked here, so callers must pass a character index of 0 or more.
    DevConsole* console = LiveConsole();
    if (console == nullptr || console->AchievementOverrides == nullptr ||
        character >= console->AchievementOverrides->GetCount())
        return 0;
    return (*console->AchievementOverrides)[character];
}

// A stored number as an int: truncated toward zero, saturating (the save
// comes from a file), 0 when the member is absent.
int32_t StoredInt(JsonObjectNode* record, const std::string& key)
{
    System::String* name = NewString(key.c_str());
    if (record == nullptr || !record->ContainsKey(name))
        return 0;
    const double number = record->GetNumber(name);
    // NaN is caught first because each range comparison below would be false for it and it would
    // reach the cast.
    if (std::isnan(number))
        return 0;
    // Converting a double outside the int range is undefined in C++, so both ends are cut off
    // before the cast. A stored 3000000000 becomes 2147483647, and -2.7 becomes -2.
    if (number >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (number <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

// Load and Save build their member names through this, which keeps the names read and written the
// same.
std::string MemberKey(const char* prefix, int32_t character)
{
    return std::string(prefix) + std::to_string(character);
}

// A missing list or an index out of range reads as 0, the same answer as a character with no rank
// or points.
int32_t At(AchievementManager::IntList* list, int32_t index)
{
    return list != nullptr && index >= 0 && index < list->GetCount() ? (*list)[index] : 0;
}

// Writes outside the list are dropped silently; the list never grows here.
void SetAt(AchievementManager::IntList* list, int32_t index, int32_t value)
{
    if (list != nullptr && index >= 0 && index < list->GetCount())
        (*list)[index] = value;
}

// Makes a separate list, so later gains in one do not show up in the other. A null source gives an
// empty list, not null.
AchievementManager::IntList* CopyOf(AchievementManager::IntList* list)
{
    AchievementManager::IntList* copy = New<AchievementManager::IntList>();
    for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
        copy->Add((*list)[i]);
    return copy;
}
} // namespace

// These are the values before serialized data is applied. The threshold list starts empty, and
// while it stays empty HasThresholds keeps ranks at 0.
void AchievementManager::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    rankThresholds = New<IntList>();
    rankThreshold = 10;
    pointsThreshold = 18;
}

AchievementManager* AchievementManager::get_Instance()
{
    return Obj<AchievementManager>(Instance) ? Instance : nullptr;
}

void AchievementManager::Awake()
{
    // A stale Instance makes get_Instance return null, so a new manager can take over. A second
    // manager beside a live one removes its own object and returns before it touches any state.
    if (get_Instance() != nullptr && Instance != this)
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    Instance = this;
    // The ranks and points live in this object, so it has to outlast scene changes.
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    InitLists();
    // Without a catalogue prefab rewardCatalogue is not set here, and RewardsOf then has no lists
    // to give.
    if (!Obj<NuvraEngine::GameObject>(rewardCataloguePrefab))
        return;
    Obj<NuvraEngine::GameObject> catalogue = NuvraEngine::CheckedCastTo<NuvraEngine::GameObject>(
        NuvraEngine::Object::Instantiate(rewardCataloguePrefab, NuvraEngine::Vector3(0.0f, 0.0f, 0.0f),
                                         NuvraEngine::Quaternion::get_identity()));
    // Gives the instance the prefab's own name instead of the one Instantiate chose.
    catalogue->set_name(Obj<NuvraEngine::GameObject>(rewardCataloguePrefab)->get_name());
    rewardCatalogue = catalogue->GetComponent<TrackRewardTable>();
    if (PersistentPrefabRoot* root = PersistentPrefabRoot::get_Instance())
        catalogue->get_transform()->set_parent(Obj<PersistentPrefabRoot>(root)->get_transform());
}

// The rank and point lists start empty and get one entry per character in Load. The skin list is
// filled here, one false for each index below GetLastIndex.
void AchievementManager::InitLists()
{
    rewardRanks = New<IntList>();
    objectivePoints = New<IntList>();
    shownRanks = New<IntList>();
    shownPoints = New<IntList>();
    skinsUnlocked = New<BoolList>();
    for (int32_t i = 0; i < CharacterKindUtil::GetLastIndex(); ++i)
        skinsUnlocked->Add(false);
}

// --- Thresholds ---------------------------------------------------------------------------

bool AchievementManager::HasThresholds()
{
    if (rankThresholds != nullptr && rankThresholds->GetCount() > 0)
        return true;
    // A content fault: without thresholds there are no ranks to reach.
    if (!thresholdErrorLogged)
    {
        // Many queries pass through here, so the flag holds the error to one line per manager.
        thresholdErrorLogged = true;
        NuvraEngine::Debug::LogError(NewString("The achievement manager has no rank thresholds; every rank stays 0."));
    }
    return false;
}

// Serves as the upper limit for points, which relies on the thresholds being in ascending order.
int32_t AchievementManager::LastThreshold()
{
    return HasThresholds() ? (*rankThresholds)[rankThresholds->GetCount() - 1] : 0;
}

// Gives the most points a rank can hold, one short of the next threshold. With thresholds 5, 12
// and 20, rank 1 gives 11, while rank 3, the highest, gives 20. The rank must not be negative,
// since only the upper end is checked.
int32_t AchievementManager::PointsForRank(int32_t rank)
{
    if (!HasThresholds())
        return 0;
    return rank < rankThresholds->GetCount() ? (*rankThresholds)[rank] - 1 : LastThreshold();
}

// Rank n is reached at threshold n - 1, so the highest rank equals the number of thresholds. The
// loop lets one gain cross several ranks: with thresholds 5, 12 and 20, rank 0 and 12 points give
// rank 2. It never lowers a rank.
int32_t AchievementManager::AdvanceRank(int32_t rank, int32_t points)
{
    const int32_t count = rankThresholds != nullptr ? rankThresholds->GetCount() : 0;
    while (rank < count && points >= (*rankThresholds)[rank])
        ++rank;
    return rank;
}

// --- Load and save ------------------------------------------------------------------------

void AchievementManager::Load()
{
    badgeFlag = ReadBadgeFlag();
    rewardRanks = New<IntList>();
    objectivePoints = New<IntList>();
    // Happens when Load runs before Awake has built the lists. InitLists replaces the two lists
    // made just above, so it has to run before anything is added to them. It also creates the skin
    // list, which Load does not fill.
    if (shownRanks == nullptr)
        InitLists();
    const bool ranked = HasThresholds();
    // Doubles as the highest rank allowed; without thresholds it is 0, which clamps stored ranks
    // to 0.
    const int32_t thresholdCount = ranked ? rankThresholds->GetCount() : 0;
    if (SavingProgress())
    {
        // One record holds the members of every character. If it is missing, StoredInt answers 0
        // for each of them.
        JsonObjectNode* record = SaveStore::GetJson(NewString(SaveKeys::kRankRecordKey));
        for (int32_t i = 0; i < kCharacterCount; ++i)
        {
            const int32_t forced = ForcedRank(i);
            int32_t rank = 0;
            int32_t points = 0;
            if (forced <= 0)
            {
                // The save is outside data: ranks and points kept in range.
                rank = std::clamp(StoredInt(record, MemberKey(SaveKeys::kRankPrefix, i)), 0, thresholdCount);
                points = std::clamp(StoredInt(record, MemberKey(SaveKeys::kRankPointsPrefix, i)), 0, LastThreshold());
            }
            else
            {
                rank = ranked ? forced : 0;
                points = PointsForRank(forced);
                AnalyticsReporter::SuppressReporting();
            }
            // Entries are appended in character order, because the list position serves as the
            // character index everywhere else.
            rewardRanks->Add(rank);
            objectivePoints->Add(points);
            ProgressTracker::SetCharacterStat(NewString(SaveKeys::kObjectivePointsStatistic), i, points);
        }
        // The total is summed from objectivePoints, so it has to wait until the loop has filled
        // that list.
        ProgressTracker::SetStat(NewString(SaveKeys::kObjectivePointsStatistic), GetTotalObjectivePoints(), 0);
    }
    else
    {
        // Without saving, neither the stored record nor the statistics are touched. GetRank
        // answers 0 in this state outside a configured launch, but ApplyRankRewards reads the
        // lists directly, so forced ranks still bring their rewards.
        for (int32_t i = 0; i < kCharacterCount; ++i)
        {
            const int32_t forced = std::max(0, ForcedRank(i));
            rewardRanks->Add(ranked ? forced : 0);
            objectivePoints->Add(PointsForRank(forced));
        }
    }
    // From here the shown values equal the earned ones; they part again when AddObjectivePoints or
    // AddShownPoints moves one side.
    CommitShownValues();
    // The meta resource's count comes back with the ranks.
    get_GoalCounter()->Load();
}

// Writes the earned ranks and points. The shown values are not part of the record; Load copies
// them from the earned ones.
void AchievementManager::Save()
{
    if (!SavingProgress() || !ListsReady())
        return;
    System::String* key = NewString(SaveKeys::kRankRecordKey);
    // The new record replaces the whole stored one, so the old one is read first to carry over the
    // values of characters whose rank is forced.
    JsonObjectNode* previous = SaveStore::GetJson(key);
    JsonObjectNode* record = New<JsonObjectNode>();
    for (int32_t i = 0; i < kCharacterCount; ++i)
    {
        System::String* rankKey = NewString(MemberKey(SaveKeys::kRankPrefix, i).c_str());
        System::String* pointsKey = NewString(MemberKey(SaveKeys::kRankPointsPrefix, i).c_str());
        if (ForcedRank(i) <= 0)
        {
            record->Set(rankKey, JsonValueNode::FromNumber((*rewardRanks)[i]));
            record->Set(pointsKey, JsonValueNode::FromNumber((*objectivePoints)[i]));
        }
        else if (previous != nullptr && previous->ContainsKey(rankKey))
        {
            // A forced rank never reaches the save: what was stored stays,
            // and a character with nothing stored keeps nothing.
            record->Set(rankKey, JsonValueNode::FromNumber(StoredInt(previous, Nuvra::Vorpex::StringToUtf8(rankKey).c_str())));
            // StoredInt turns a missing points member into 0, so a stored rank without points is
            // still carried over.
            record->Set(pointsKey,
                        JsonValueNode::FromNumber(StoredInt(previous, Nuvra::Vorpex::StringToUtf8(pointsKey).c_str())));
        }
    }
    SaveStore::SetJson(key, record);
}

void AchievementManager::CommitShownValues()
{
    shownRanks = CopyOf(rewardRanks);
    shownPoints = CopyOf(objectivePoints);
}

// --- Points and ranks -----------------------------------------------------------------------

int32_t AchievementManager::CurrentCharacter()
{
    // Without a registry, points and queries go to character 0. The selected character is returned
    // unchecked, so callers that index with it test the range themselves.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Obj<EntityRegistry>(registry))
        return 0;
    return registry->get_SelectedCharacter();
}

// Moves only the earned values. The shown ones stay behind until AddShownPoints or
// CommitShownValues brings them up.
void AchievementManager::AddObjectivePoints(bool bonus)
{
    // The lists are indexed directly below, and the stored points must be in them before anything
    // is added, or the Save at the end would write over them.
    if (!ListsReady())
        Load();
    const int32_t c = CurrentCharacter();
    if (c < 0 || c >= kCharacterCount)
        return;
    const int32_t rank = (*rewardRanks)[c];
    // The bonus depends on the shown rank, so a rank earned but not yet shown does not end it.
    // With rankThreshold at 10, a bonus goal gives 2 points at shown rank 9 and 1 at shown rank
    // 10.
    const int32_t gain = bonus && At(shownRanks, c) < rankThreshold ? 2 : 1;
    (*objectivePoints)[c] = std::min((*objectivePoints)[c] + gain, LastThreshold());
    // Points capped at the last threshold still reach the highest rank, because AdvanceRank
    // accepts an equal value.
    const int32_t reached = AdvanceRank(rank, (*objectivePoints)[c]);
    if (reached > rank)
        SetRewardRank(c, reached);
    // Saved even without a new rank, since the points have changed.
    Save();
}

// Steps the shown values forward without touching the earned ones, and hands its argument back
// unchanged. Here the caller alone decides on the second point; rankThreshold plays no part.
bool AchievementManager::AddShownPoints(bool extra)
{
    if (!ListsReady())
        Load();
    const int32_t c = CurrentCharacter();
    if (c < 0 || c >= kCharacterCount)
        return extra;
    SetAt(shownPoints, c, At(shownPoints, c) + (extra ? 2 : 1));
    const int32_t rank = At(shownRanks, c);
    // Shown points are not capped, but AdvanceRank stops at the number of thresholds, so the shown
    // rank stays in range.
    const int32_t reached = AdvanceRank(rank, At(shownPoints, c));
    if (reached > rank)
        SetShownRank(c, reached);
    Save();
    return extra;
}

// With reward set the answer is the earned rank, otherwise the shown one, which may lag behind it.
// The preset of a configured launch comes before the saving and range checks, so it applies even
// when progress is not saved.
int32_t AchievementManager::GetRank(int32_t character, bool reward)
{
    // A configured launch plays with the ranks its record presets.
    if (GameFlowController* flow = GameFlowController::get_Instance();
        Obj<GameFlowController>(flow) && flow->launchMode == kConfiguredLaunchMode)
        return flow->GetPresetRank(character);
    if (!SavingProgress() || character < 0 || character >= kCharacterCount)
        return 0;
    if (!ListsReady())
        Load();
    return At(reward ? rewardRanks : shownRanks, character);
}

// With live set this reads the earned points, otherwise the shown ones. It answers 0 while
// progress is not saved, whatever the lists hold.
int32_t AchievementManager::PointsOf(int32_t character, bool live)
{
    if (!SavingProgress() || character < 0 || character >= kCharacterCount)
        return 0;
    if (!ListsReady())
        Load();
    return At(live ? objectivePoints : shownPoints, character);
}

int32_t AchievementManager::GetModeTwoProgress(int32_t character, bool live)
{
    return PointsOf(character, live);
}

// Reads through At, so a missing or short list adds 0 instead of failing. Points given to forced
// ranks are part of the sum.
int32_t AchievementManager::GetTotalObjectivePoints()
{
    int32_t total = 0;
    for (int32_t i = 0; i < kCharacterCount; ++i)
        total += At(objectivePoints, i);
    return total;
}

// Here rank is the position of a threshold, so the answer is the number of points missing for rank
// + 1. With thresholds 5, 12 and 20, rank 1 and 7 points leave 5. A 0 means the threshold is
// reached, and -1 means there is no such threshold.
int32_t AchievementManager::RemainingFor(int32_t character, int32_t rank)
{
    if (objectivePoints == nullptr || character >= objectivePoints->GetCount())
        Load();
    if (rankThresholds == nullptr || rank < 0 || rank >= rankThresholds->GetCount())
        return -1;
    return std::max(0, (*rankThresholds)[rank] - At(objectivePoints, character));
}

// Changes the list entry only; points, rewards and the save are left to the caller.
void AchievementManager::SetRewardRank(int32_t character, int32_t rank)
{
    SetAt(rewardRanks, character, rank);
}

void AchievementManager::SetShownRank(int32_t character, int32_t rank)
{
    SetAt(shownRanks, character, rank);
}

// Sets earned and shown values together, so nothing is left to catch up on, then applies the
// rewards and saves.
void AchievementManager::SetRank(int32_t character, int32_t rank)
{
    AnalyticsReporter::SuppressReporting();
    if (!ListsReady())
        Load();
    const bool ranked = HasThresholds();
    const int32_t count = ranked ? rankThresholds->GetCount() : 0;
    rank = std::min(count, std::max(0, rank));
    SetAt(rewardRanks, character, rank);
    SetAt(shownRanks, character, rank);
    // Below the highest rank the points stop one short of the next threshold: with thresholds 5,
    // 12 and 20, rank 1 gets 11. The highest rank gets kBeyondLastRankPoints, which Load later
    // clamps to the last threshold.
    const int32_t points = !ranked ? 0 : rank < count ? (*rankThresholds)[rank] - 1 : kBeyondLastRankPoints;
    SetAt(objectivePoints, character, points);
    SetAt(shownPoints, character, points);
    ApplyRankRewards();
    Save();
}

namespace
{
System::String* CharacterCounterKey(int32_t character)
{
    return NewString(("CharacterCounter" + std::to_string(character)).c_str());
}
} // namespace

int32_t AchievementManager::IncrementCharacterCounter(int32_t character)
{
    // A negative stored value counts as 0 before the step, so a stored -4 becomes 1.
    const int32_t value = std::max(0, SaveStore::GetInt(CharacterCounterKey(character), 0, false)) + 1;
    SaveStore::SetIntChecked(CharacterCounterKey(character), value, false);
    return value;
}

int32_t AchievementManager::DecrementCharacterCounter(int32_t character)
{
    // The floor is applied after the step, so a counter at 0 stays at 0.
    const int32_t value = std::max(0, SaveStore::GetInt(CharacterCounterKey(character), 0, false) - 1);
    SaveStore::SetIntChecked(CharacterCounterKey(character), value, false);
    return value;
}

// --- Rewards ------------------------------------------------------------------------------------

System::ArrayOf<RankReward*>* AchievementManager::RewardsOf(int32_t character)
{
    // Null stands for no catalogue, and each caller treats it as a character without rewards.
    if (!Obj<TrackRewardTable>(rewardCatalogue))
        return nullptr;
    return rewardCatalogue->GetList(character);
}

// The key joins the prefix, the character's name and the position in the reward list. A changed
// name or a reordered list would make stored keys miss or point at other rewards.
System::String* AchievementManager::RewardReachedKey(int32_t character, int32_t index)
{
    const std::string kind = Nuvra::Vorpex::StringToUtf8(CharacterKindUtil::NameOf(character)).c_str();
    return NewString((std::string(SaveKeys::kRewardReachedPrefix) + kind + std::to_string(index)).c_str());
}

void AchievementManager::ApplyRankRewards()
{
    if (!ListsReady())
        Load();
    // Each reward learns its character and position, whether reached or not, before the second
    // loop applies the first one.
    for (int32_t i = 0; i < kCharacterCount; ++i)
    {
        System::ArrayOf<RankReward*>* list = RewardsOf(i);
        for (int32_t j = 0; list != nullptr && j < list->GetLength(); ++j)
            if (RankReward* reward = (*list)[j])
                reward->SetUp(i, j);
    }
    // A resumed run re-applies what its results had shown.
    const bool resuming = SaveStore::get_RunSnapshot() != nullptr;
    const bool saving = SavingProgress();
    GameFlowController* flow = GameFlowController::get_Instance();
    const bool hard = Obj<GameFlowController>(flow) && flow->get_Difficulty() == 2;
    for (int32_t c = 0; c < kCharacterCount; ++c)
    {
        System::ArrayOf<RankReward*>* list = RewardsOf(c);
        if (list == nullptr)
            continue;
        // The rank is read from the list and not through GetRank, so the saving check there does
        // not hide forced ranks.
        const int32_t rank = At(resuming ? shownRanks : rewardRanks, c);
        // Steps are walked from the highest reached one down, so new rewards come first and the
        // first key already stored ends the lookups. With rank 5 and keys stored for steps 0 to 2,
        // steps 4 and 3 are new, step 2 ends the check, and steps 1 and 0 are applied as old
        // without a lookup.
        bool check = true;
        // A rank may exceed the number of rewards, so the smaller one sets the start. Rank 0
        // starts at -1 and applies nothing.
        for (int32_t g = std::min(list->GetLength(), rank) - 1; g >= 0; --g)
        {
            RankReward* reward = (*list)[g];
            // An empty step of a list is no reward: nothing to apply or report.
            if (reward == nullptr)
                continue;
            // Reached keys live in the save, which is off limits while
            // progress is not saved.
            const bool newly = check && saving && !SaveStore::GetBool(RewardReachedKey(c, g), false, false);
            // Every reached reward is applied on each call; the argument only tells whether it was
            // reached just now.
            reward->Apply(newly);
            // Storing the key makes the next call treat the reward as old, so while the key stays
            // stored it is reported once.
            if (newly)
            {
                AnalyticsReporter::ReportRewardReached(c, g, reward, hard);
                SaveStore::SetBool(RewardReachedKey(c, g), true, false);
            }
            else
                check = false;
        }
    }
}

// Rank n has earned positions 0 to n - 1, so position n holds the next reward. Null means the end
// of the list, an empty step or no list.
RankReward* AchievementManager::GetNextRewardOf(int32_t character)
{
    System::ArrayOf<RankReward*>* list = RewardsOf(character);
    const int32_t rank = GetRank(character, true);
    return list != nullptr && rank < list->GetLength() ? (*list)[rank] : nullptr;
}

RankReward* AchievementManager::GetCurrentReward()
{
    const int32_t c = CurrentCharacter();
    System::ArrayOf<RankReward*>* list = RewardsOf(c);
    // Uses the shown rank, unlike GetNextRewardOf, so the reward matches what the player has been
    // shown. Rank 1 gives position 0, and rank 0 gives -1 and therefore null.
    const int32_t index = GetRank(c, false) - 1;
    return list != nullptr && index >= 0 && index < list->GetLength() ? (*list)[index] : nullptr;
}

// Counts only steps the earned rank has reached, and picks them by their kind text. Empty steps
// are skipped.
int32_t AchievementManager::CountTrackRewardsOf(int32_t character)
{
    System::ArrayOf<RankReward*>* list = RewardsOf(character);
    if (list == nullptr)
        return 0;
    const int32_t reached = std::min(list->GetLength(), GetRank(character, true));
    int32_t count = 0;
    for (int32_t i = 0; i < reached; ++i)
        if (RankReward* reward = (*list)[i];
            reward != nullptr && std::string(Nuvra::Vorpex::StringToUtf8(reward->GetKindText()).c_str()) == RankKeys::kTrackLevelKind)
            ++count;
    return count;
}

// Answers false for an index outside the list and before the list has been made.
bool AchievementManager::AreSkinsUnlocked(int32_t character)
{
    return skinsUnlocked != nullptr && character >= 0 && character < skinsUnlocked->GetCount() &&
           (*skinsUnlocked)[character];
}

// --- Snapshot ---------------------------------------------------------------------------------

void AchievementManager::CaptureToSnapshot(RunSnapshot* snapshot)
{
    // The snapshot gets its own copy, so points earned after the capture do not change it.
    if (snapshot != nullptr)
        snapshot->objectivePoints = CopyOf(objectivePoints);
}

// Restores the earned points only; ranks and shown values stay as they are. A snapshot without
// points changes nothing.
void AchievementManager::CopyPointsFrom(RunSnapshot* snapshot)
{
    if (snapshot == nullptr || snapshot->objectivePoints == nullptr)
        return;
    if (!ListsReady())
        Load();
    // The two lists may differ in length. Characters the snapshot does not cover keep their
    // current points.
    const int32_t count = std::min(snapshot->objectivePoints->GetCount(), objectivePoints->GetCount());
    // Without thresholds this is 0, so each restored value is clamped to 0.
    const int32_t last = LastThreshold();
    for (int32_t i = 0; i < count; ++i)
        (*objectivePoints)[i] = std::clamp((*snapshot->objectivePoints)[i], 0, last);
}

void AchievementManager::RestoreFromSnapshot()
{
    CopyPointsFrom(SaveStore::get_RunSnapshot());
}

// --- Badge --------------------------------------------------------------------------------------

bool AchievementManager::ReadBadgeFlag()
{
    if (!SavingProgress())
        return false;
    JsonObjectNode* badge = SaveStore::GetJson(NewString(SaveKeys::kBadgeKey));
    System::String* member = NewString(SaveKeys::kBadgeMember);
    // A missing record or member reads as false, so the badge is off until SetBadgeFlag has stored
    // it.
    return badge != nullptr && badge->ContainsKey(member) && badge->GetBool(member);
}

void AchievementManager::SetBadgeFlag()
{
    // Set before the saving check, so the flag holds in memory even when nothing may be written.
    badgeFlag = true;
    if (!SavingProgress())
        return;
    JsonObjectNode* badge = New<JsonObjectNode>();
    badge->Set(NewString(SaveKeys::kBadgeMember), JsonValueNode::FromBool(true));
    SaveStore::SetJson(NewString(SaveKeys::kBadgeKey), badge);
}

// --- Services -------------------------------------------------------------------------------------

namespace
{
// Looked up anew on each call, because the service object is static and must not hold on to a
// manager that may be gone.
AchievementManager* LiveManager()
{
    return AchievementManager::get_Instance();
}

// The services pass rewards as plain objects, so the class is tested before the cast; null or
// another class gives null.
RankReward* AsReward(System::Object* object)
{
    return object != nullptr && object->GetScriptingClass()->IsSubclassOf(RankReward::VorpexClass())
               ? static_cast<RankReward*>(object)
               : nullptr;
}

// Passes service calls on to the live manager and holds no state itself. Without a manager each
// query falls back to 0, null, -1 or the base class's answer, so callers need not know whether one
// exists.
class RankAchievementService final : public AchievementServices
{
public:
    // A completed goal earns the selected character's points; the manager
    // answers for the current character, which is the one the goal names.
    void RecordGoalCompletion(int32_t, bool hard) override
    {
        if (AchievementManager* m = LiveManager())
            m->AddObjectivePoints(hard);
    }
    int32_t GetShownPoints(int32_t character) override
    {
        AchievementManager* m = LiveManager();
        return m != nullptr ? m->PointsOf(character, false) : 0;
    }
    int32_t GetShownRank(int32_t character) override
    {
        AchievementManager* m = LiveManager();
        return m != nullptr ? m->GetRank(character, false) : 0;
    }
    // This is the shown rank, while GetObjectivePoints reads the earned points and GetRewardRank
    // the earned rank, so the three can disagree until the shown values catch up.
    int32_t GetObjectiveRank() override { return GetShownRank(AchievementManager::CurrentCharacter()); }
    int32_t GetObjectivePoints() override
    {
        AchievementManager* m = LiveManager();
        return m != nullptr ? m->PointsOf(AchievementManager::CurrentCharacter(), true) : 0;
    }
    int32_t GetRewardRank() override
    {
        AchievementManager* m = LiveManager();
        return m != nullptr ? m->GetRank(AchievementManager::CurrentCharacter(), true) : 0;
    }
    int32_t GetRankThreshold() override
    {
        AchievementManager* m = LiveManager();
        // The manager's serialized value wins; the base class answers only while there is no
        // manager.
        return m != nullptr ? m->rankThreshold : AchievementServices::GetRankThreshold();
    }
    int32_t GetPointsThreshold() override
    {
        AchievementManager* m = LiveManager();
        return m != nullptr ? m->pointsThreshold : AchievementServices::GetPointsThreshold();
    }
    // The reward leaves as a plain object. Callers hand it back to GetRewardKindText or
    // GetRewardIdText to read it.
    System::Object* GetNextReward() override
    {
        AchievementManager* m = LiveManager();
        return m != nullptr ? m->GetNextRewardOf(AchievementManager::CurrentCharacter()) : nullptr;
    }
    System::String* GetRewardKindText(System::Object* reward) override
    {
        RankReward* asset = AsReward(reward);
        return asset != nullptr ? asset->GetKindText() : nullptr;
    }
    System::String* GetRewardIdText(System::Object* reward) override
    {
        RankReward* asset = AsReward(reward);
        return asset != nullptr ? asset->GetTarget() : nullptr;
    }
    int32_t GetRemaining(int32_t character, int32_t rank) override
    {
        AchievementManager* m = LiveManager();
        // The same -1 that RemainingFor gives for a rank without a threshold, so callers handle
        // both cases alike.
        return m != nullptr ? m->RemainingFor(character, rank) : -1;
    }
    int32_t CountTrackRewards(int32_t character) override
    {
        AchievementManager* m = LiveManager();
        return m != nullptr ? m->CountTrackRewardsOf(character) : 0;
    }
    void RestoreObjectivePoints(RunSnapshot* snapshot) override
    {
        if (AchievementManager* m = LiveManager())
            m->CopyPointsFrom(snapshot);
    }
};
// Static, so the address handed over in InstallServices stays valid while managers come and go.
RankAchievementService s_RankService;
} // namespace

void AchievementManager::InstallServices()
{
    SetAchievementServices(&s_RankService);
}
} // namespace Game

// The rank and point lists are not serialized, since Load rebuilds them from the save. The
// thresholds and the catalogue prefab are serialized and have to be filled in on the asset.
VORPEX_BEGIN_CLASS(Game::AchievementManager, "Game", "AchievementManager", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(rankThresholds, kFieldPublic)
    VORPEX_FIELD(rankThreshold, kFieldPublic)
    VORPEX_FIELD(pointsThreshold, kFieldPublic)
    VORPEX_FIELD(rewardCataloguePrefab, kFieldPublic)
    VORPEX_FIELD(rewardCatalogue, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rewardRanks, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(objectivePoints, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shownRanks, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shownPoints, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(skinsUnlocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(runEndRunning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(thresholdErrorLogged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(characterPrefabs, kFieldPublic)
    VORPEX_FIELD(goalCounter, kFieldPublic)
    VORPEX_FIELD(badgeFlag, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(get_Instance)
    VORPEX_METHOD(get_GoalCounter)
    VORPEX_METHOD(get_BadgeFlag)
    VORPEX_METHOD(set_BadgeFlag)
    VORPEX_METHOD(RefreshBadgeFlag)
    VORPEX_METHOD(SetBadgeFlag)
    VORPEX_METHOD(Load)
    VORPEX_METHOD(Save)
    VORPEX_METHOD(AddObjectivePoints)
    VORPEX_METHOD(AddShownPoints)
    VORPEX_METHOD(ApplyRankRewards)
    VORPEX_METHOD(RaiseRank)
    VORPEX_METHOD(LowerRank)
    VORPEX_METHOD(SetRank)
VORPEX_END_CLASS()
