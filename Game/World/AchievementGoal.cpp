/*
 * Carries an achievement from its watched statistics to a stored and reported unlock. Check
 * measures the references one by one or as a sum, and moves the progress fraction until the
 * condition holds and Unlock runs. Unlock informs the log, analytics, the tracker's list and the
 * achievement service, then shows the reward and saves. Save and Load exchange progress, completed
 * and claimed with the save store as one JSON record per id, so Load has to run before Check if an
 * earlier unlock is to count.
 */
#include "Game/World/AchievementGoal.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Core/EngineSeams/GameCenterPort.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

constexpr const char* kDefaultName = "Achievement";
// Save key and service identifier: prefix + id.
constexpr const char* kSaveKeyPrefix = "achievement";
// Both prefixes are joined to the bare id: id 7 gives "achievement7" and "nuvra.achievement.7".
// Changing either one loses the link to records or service entries made under the old text.
constexpr const char* kIdentifierPrefix = "nuvra.achievement.";
// The stored record's members.
constexpr const char* kUnlockedMember = "unlocked";
constexpr const char* kClaimedMember = "claimed";
constexpr const char* kProgressMember = "progress";

bool AreAchievementsOff()
{
    DevConsole* console = DevConsole::get_Instance();
    return NuvraEngine::Obj<DevConsole>(console) && console->DisableAchievements;
}

// Reads 0 without a live flow controller, so a goal that requires difficulty 0 still passes in
// that case.
int32_t CurrentDifficulty()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return NuvraEngine::Obj<GameFlowController>(flow) ? flow->get_Difficulty() : 0;
}

// The larger of the two, not a number when either is.
double RaisedProgress(double current, double reached)
{
    if (std::isnan(current) || std::isnan(reached))
        return std::numeric_limits<double>::quiet_NaN();
    return current > reached ? current : reached;
}

// A stored progress is outside data: anything but a finite fraction is
// taken into 0..1 (not a number reads 0).
double StoredProgress(double stored)
{
    if (std::isnan(stored))
        return 0.0;
    return stored < 0.0 ? 0.0 : (stored > 1.0 ? 1.0 : stored);
}

// A member that is absent or of another kind reads false, so a malformed record leaves the goal
// locked or unclaimed.
bool FlagMember(JsonObjectNode* record, const char* member)
{
    JsonValueNode* value = record->GetValue(NewString(member));
    return value != nullptr && value->get_Kind() == JsonNodeKind::Bool && value->get_Flag();
}

// Halves to even, saturated into the int range.
int32_t RoundToInt(double value)
{
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(value);
    if (std::isnan(rounded))
        return 0;
    // The bounds are tested before the cast, since converting a double outside the int range is
    // undefined in C++.
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

// |value|, the most negative int read as the largest.
int32_t Magnitude(int32_t value)
{
    // The most negative int has no positive counterpart, so std::abs would overflow on it.
    return value == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(value);
}

// The references' values added up, wrapping as the statistics' ints do.
int32_t SumOfValues(AchievementGoal::ReferenceList* references, int32_t category)
{
    // Added as unsigned because signed overflow is undefined in C++; a null list sums to 0.
    uint32_t sum = 0;
    for (int32_t index = 0; references != nullptr && index < references->GetCount(); ++index)
        sum += static_cast<uint32_t>((*references)[index]->GetValue(category));
    return static_cast<int32_t>(sum);
}

// Orders by UTF-16 code unit, not by language rules: "Zoo" comes before "apple" because Z is 90
// and a is 97. A null name counts as empty.
int32_t CompareNames(System::String* a, System::String* b)
{
    const std::u16string_view left = a != nullptr ? std::u16string_view(a->GetChars(), a->GetLength()) : u"";
    const std::u16string_view right = b != nullptr ? std::u16string_view(b->GetChars(), b->GetLength()) : u"";
    const int result = left.compare(right);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

std::string NameText(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}
} // namespace

void AchievementGoal::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    name = NewString(kDefaultName);
    conditions = New<ReferenceList>();
}

AchievementGoal* AchievementGoal::Create(int32_t achievementId)
{
    AchievementGoal* achievement = New<AchievementGoal>();
    achievement->id = achievementId;
    achievement->conditions->Add(New<StatReference>());
    return achievement;
}

System::String* AchievementGoal::GetSaveKey() { return NewString((kSaveKeyPrefix + std::to_string(id)).c_str()); }

System::String* AchievementGoal::GetServiceIdentifier()
{
    return NewString((kIdentifierPrefix + std::to_string(id)).c_str());
}

// Works in memory: progress raised here reaches the store when Save is called, which the unlock
// path does itself. The gates come first, so play on the wrong level or difficulty does not move
// progress either.
void AchievementGoal::Check(bool allowUnlock)
{
    if (AreAchievementsOff() || completed)
        return;
    if (needsDifficulty && CurrentDifficulty() != requiredDifficulty)
        return;
    if (requiredLevel != 0 && requiredLevel != GameFlowController::get_CurrentLevel())
        return;
    const int32_t count = conditions != nullptr ? conditions->GetCount() : 0;
    // False only for an on-request goal checked without allowUnlock. Such a goal still records its
    // progress below, so it can be met and stay locked until a check that allows it.
    const bool allow = allowUnlock || !onlyOnRequest;
    // Tested before sumMode: with one reference, that reference alone decides, and the goal's own
    // comparison and target are not consulted.
    if (count == 1)
    {
        double reachedProgress = 0.0;
        const bool reached = (*conditions)[0]->IsMetWithProgress(category, reachedProgress);
        if (allow && reached)
        {
            Unlock();
            return;
        }
        progress = RaisedProgress(progress, reachedProgress);
        return;
    }
    if (!sumMode)
    {
        if (count == 0)
            return;
        // The first reference writes straight into progress, so the fraction may fall as well as
        // rise; the rest are asked for a yes or no, and only until one fails.
        bool reached = (*conditions)[0]->IsMetWithProgress(category, progress);
        for (int32_t index = 1; index < count && reached; ++index)
            reached = (*conditions)[index]->IsMet(category);
        if (allow && reached)
            Unlock();
        return;
    }
    // Sum mode compares one total with the goal's target: values 3 and 4 count as 7. An empty list
    // is compared as 0, not skipped.
    double reachedProgress = 0.0;
    const bool reached =
        GameUtil::CompareProgress(comparison, SumOfValues(conditions, category), target, reachedProgress);
    if (allow && reached)
    {
        Unlock();
        return;
    }
    progress = RaisedProgress(progress, reachedProgress);
}

void AchievementGoal::Unlock()
{
    if (completed)
        return;
    // Set before anything is reported, so a Check or Unlock reached again from the calls below
    // returns at once.
    completed = true;
    progress = 1.0;
    NuvraEngine::Debug::Log(
        NewString(("Achievement " + std::to_string(id) + " unlocked: " + NameText(name)).c_str()));
    GetAnalyticsServices().ReportAchievementUnlocked(name, kind);
    if (ProgressTracker* tracker = ProgressTracker::get_Instance();
        NuvraEngine::Obj<ProgressTracker>(tracker) && tracker->completedGoals != nullptr)
        tracker->completedGoals->Add(this);
    GameCenterPort& service = GetGameCenterPort();
    // The service is given a percentage, hence 100 here and progress times 100 in Load, which
    // reports the state again when it runs while authenticated.
    if (service.IsAuthenticated())
        service.ReportAchievement(GetServiceIdentifier(), 100.0);
    ShowReward();
    // ShowReward saves only when it claims; this call stores the unlock when claimed was already
    // set.
    Save();
}

void AchievementGoal::ShowReward()
{
    if (AreAchievementsOff())
        return;
    if (reward != nullptr)
        reward->ShowState(!claimed);
    if (claimed)
        return;
    claimed = true;
    Save();
}

void AchievementGoal::GrantReward()
{
    if (!AreAchievementsOff() && reward != nullptr)
        reward->Grant(this);
}

void AchievementGoal::Save()
{
    if (!IsProgressSavingOn())
        return;
    JsonObjectNode* record = New<JsonObjectNode>();
    record->Set(NewString(kUnlockedMember), JsonValueNode::FromBool(completed));
    record->Set(NewString(kClaimedMember), JsonValueNode::FromBool(claimed));
    record->Set(NewString(kProgressMember), JsonValueNode::FromNumber(progress));
    SaveStore::SetJson(GetSaveKey(), record);
}

void AchievementGoal::Load()
{
    if (AreAchievementsOff() || !IsProgressSavingOn())
        return;
    JsonObjectNode* record = SaveStore::GetJson(GetSaveKey());
    if (record == nullptr)
    {
        completed = false;
        claimed = false;
    }
    else
    {
        completed = FlagMember(record, kUnlockedMember);
        claimed = FlagMember(record, kClaimedMember);
        JsonValueNode* stored = record->GetValue(NewString(kProgressMember));
        // The completed flag outranks the stored number, so an unlocked goal reads 1 even if its
        // record holds 0.4.
        if (completed)
            progress = 1.0;
        else if (stored != nullptr && stored->get_Kind() == JsonNodeKind::Number)
            progress = StoredProgress(stored->get_Number());
        else
            progress = 0.0;
    }
    GameCenterPort& service = GetGameCenterPort();
    if (service.IsAuthenticated())
        service.ReportAchievement(GetServiceIdentifier(), progress * 100.0);
}

float AchievementGoal::GetProgress() { return completed ? 1.0f : static_cast<float>(progress); }

// Category 0 is read live; other categories are worked back from the fraction: target 10 at
// progress 0.25 gives 2.5, which rounds to 2.
int32_t AchievementGoal::GetCurrentValue()
{
    const int32_t count = conditions != nullptr ? conditions->GetCount() : 0;
    if (category == 0)
    {
        if (sumMode)
            return SumOfValues(conditions, category);
        return count > 0 ? (*conditions)[0]->GetValue(category) : 0;
    }
    const int32_t whole = sumMode ? target : (count > 0 ? (*conditions)[0]->target : 0);
    return RoundToInt(static_cast<double>(whole) * progress);
}

int32_t AchievementGoal::GetCurrentMagnitude() { return Magnitude(GetCurrentValue()); }

int32_t AchievementGoal::GetTarget()
{
    if (sumMode)
        return Magnitude(target);
    if (conditions != nullptr && conditions->GetCount() > 0)
        return Magnitude((*conditions)[0]->target);
    NuvraEngine::Debug::LogError(NewString(("Achievement " + std::to_string(id) + " (" + NameText(name) +
                                            ") watches no statistic; its target reads 0")
                                               .c_str()));
    return 0;
}

int32_t AchievementGoal::GetStatGroup() { return GetCharacter(); }

int32_t AchievementGoal::CompareTo(AchievementGoal* other)
{
    if (other == nullptr)
        return 1;
    if (completed != other->completed)
        return completed ? 1 : -1;
    const int32_t group = GetStatGroup();
    const int32_t otherGroup = other->GetStatGroup();
    // Goals whose references name no common character have group -1 and so come before character
    // 0.
    if (group != otherGroup)
        return group < otherGroup ? -1 : 1;
    return CompareNames(name, other->name);
}
} // namespace Game

// progress, completed and claimed are kept out of serialization: they change in play and travel
// through Save and Load, while the other fields describe the goal.
VORPEX_BEGIN_CLASS(Game::AchievementReward, "Game", "AchievementReward", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AchievementGoal, "Game", "AchievementGoal", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_FIELD(sumMode, kFieldPublic)
    VORPEX_FIELD(conditions, kFieldPublic)
    VORPEX_FIELD(comparison, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(category, kFieldPublic)
    VORPEX_FIELD(onlyOnRequest, kFieldPublic)
    VORPEX_FIELD(requiredLevel, kFieldPublic)
    VORPEX_FIELD(needsDifficulty, kFieldPublic)
    VORPEX_FIELD(requiredDifficulty, kFieldPublic)
    VORPEX_FIELD(progress, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(completed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(claimed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(reward, kFieldPublic)
VORPEX_END_CLASS()
