/*
 * Runs a goal from acceptance to completion or failure, judging its conditions over statistics and
 * storing its counters. Accept turns tracking on; Check then compares the conditions with their
 * targets and either updates the progress or hands over to Complete, while CheckFailure looks for
 * a missed level or a broken limit and hands over to Fail. Completed and Failed shut each other
 * out and stop further checks until Initialize clears them; ForceComplete can also lift a failure.
 * Two console switches sit above this: one stops the checks, the other lets Load and Save reach
 * the save store.
 */
#include "Game/Progression/Stats/ProgressGoal.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Localization.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressStat.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/AchievementGoal.h"
#include "Game/World/Stats/StatKey.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"

#include <cstdlib>
#include <iterator>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// The goal save keys and the name's localisation key: prefix + id + suffix.
constexpr const char* kGoalKeyPrefix = "goal";
// These suffixes are part of the stored key names, so changing one leaves values saved under the
// old key unread.
constexpr const char* kAcceptCountSuffix = "accepted";
constexpr const char* kCompletionCountSuffix = "completed";
constexpr const char* kAcceptedFlagSuffix = "taken";
constexpr const char* kNameKeyPrefix = "goal_name_";
constexpr const char* kNameKeySuffix = "";
// GetGroupInitial for a goal of no single group.
constexpr const char* kNoGroupInitial = "*";

GoalEvent* s_NoEvent = nullptr;

// Goals share this one delegate, built on first use, for all three of their events. With it in
// place from construction, the code can call Raise without a null test.
GoalEvent* SharedNoEvent()
{
    if (s_NoEvent == nullptr)
        s_NoEvent = static_cast<GoalEvent*>(Nuvra::Vorpex::NewDelegate(
            GoalEvent::VorpexClass(), nullptr,
            ProgressGoal::VorpexClass()->FindMethod("NoEvent", 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
    return s_NoEvent;
}

// Joins the parts without a separator: id 12 with the first suffix gives "goal12accepted". Two
// goals with the same id would share their saved state.
System::String* GoalKey(int32_t id, const char* suffix)
{
    std::u16string key;
    AppendText(key, kGoalKeyPrefix);
    AppendText(key, std::to_string(id).c_str());
    AppendText(key, suffix);
    return ToText(key);
}

// Without a flow controller the answer is 0, and Complete then records the completion as not hard.
int32_t CurrentDifficulty()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return NuvraEngine::Obj<GameFlowController>(flow) ? flow->get_Difficulty() : 0;
}

// Halves to even, in double precision.
int32_t RoundHalfEven(double value)
{
    // nearbyint follows the current floating-point rounding mode, so halves go to even under the
    // default one: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(value));
}
} // namespace

// A missing console counts as goals on, so the checks run without one.
bool AreGoalsOff()
{
    DevConsole* console = DevConsole::get_Instance();
    return NuvraEngine::Obj<DevConsole>(console) && console->GoalsOff;
}

// A missing console counts as saving off: Load then leaves the fields as they are and Save writes
// nothing.
bool IsGoalSavingOn()
{
    DevConsole* console = DevConsole::get_Instance();
    return NuvraEngine::Obj<DevConsole>(console) && console->SaveGoals;
}

void GoalEvent::Raise(ProgressGoal* goal)
{
    // The invocation takes pointers to its arguments, so the slot holds the address of the local
    // pointer and not the goal itself.
    void* arguments[1] = {&goal};
    DynamicInvoke(arguments);
}

void ProgressGoal::NoEvent(ProgressGoal*) {}

// These objects must exist as soon as the goal does: Create adds to Conditions, and RaiseProgress,
// Complete and Fail raise the events without a null test.
void ProgressGoal::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    Conditions = New<ReferenceList>();
    OnCompleted = SharedNoEvent();
    OnProgress = SharedNoEvent();
    OnFailed = SharedNoEvent();
    Extra = New<System::Collections::Generic::List<System::Object*>>();
    Tags = New<TextList>();
}

ProgressGoal* ProgressGoal::Create(int32_t goalId)
{
    ProgressGoal* goal = New<ProgressGoal>();
    goal->Id = goalId;
    goal->Conditions->Add(New<StatReference>());
    return goal;
}

System::String* ProgressGoal::GetAcceptCountKey() { return GoalKey(Id, kAcceptCountSuffix); }
System::String* ProgressGoal::GetCompletionCountKey() { return GoalKey(Id, kCompletionCountSuffix); }
System::String* ProgressGoal::GetAcceptedKey() { return GoalKey(Id, kAcceptedFlagSuffix); }

// Tracking is not touched, so a goal that was tracked before the call is still tracked after it.
void ProgressGoal::Initialize()
{
    Progress = 0.0;
    Completed = false;
    Failed = false;
    Load();
}

// Restores Accepted but not Tracking, and Check passes over the goal until something turns
// Tracking on.
void ProgressGoal::Load()
{
    if (!IsGoalSavingOn())
        return;
    AcceptCount = SaveStore::GetInt(GetAcceptCountKey(), 0, false);
    CompletionCount = SaveStore::GetInt(GetCompletionCountKey(), 0, false);
    Accepted = SaveStore::GetBool(GetAcceptedKey(), false, false);
}

// Writes only the two counters; the accepted flag has its own writes in Accept, Drop and
// ClearAcceptedKey.
void ProgressGoal::Save()
{
    if (!IsGoalSavingOn())
        return;
    SaveStore::SetInt(GetAcceptCountKey(), AcceptCount, false);
    SaveStore::SetInt(GetCompletionCountKey(), CompletionCount, false);
}

void ProgressGoal::RaiseProgress(double progress)
{
    const double old = Progress;
    Progress = progress;
    // The new value is stored in any case, but listeners hear only of a rise or of a fall to
    // exactly zero. From 0.5, a change to 0.7 or 0.0 raises the event, while 0.3 is stored
    // silently.
    if ((progress > old || (progress == 0.0 && old != 0.0)) && !Completed && !SuppressProgressEvent)
        OnProgress->Raise(this);
}

// ProgressStat::NotifyListeners calls this when a watched statistic changes. The force argument
// lifts only the ManualOnly bar: a goal that is untracked, failed, completed or bound to another
// level is still passed over.
void ProgressGoal::Check(bool force)
{
    if (Completed || !Tracking || Failed || AreGoalsOff())
        return;
    if (Level != 0 && Level != GameFlowController::get_CurrentLevel())
        return;
    // A goal without conditions has to stop here, because the code below reads entry 0 and an
    // empty sum of 0 could meet a target by itself.
    const int32_t count = ConditionCount();
    if (count == 0)
        return;
    const bool allow = force || !ManualOnly;
    double progress = Progress;
    if (SumMode)
    {
        // The values are added as unsigned numbers so that an overflowing sum wraps; signed
        // overflow would be undefined.
        int32_t sum = 0;
        for (int32_t index = 0; index < count; ++index)
            sum = static_cast<int32_t>(static_cast<uint32_t>(sum) +
                                       static_cast<uint32_t>((*Conditions)[index]->GetValue(Category)));
        const bool met = GameUtil::CompareProgress(CompareMode, sum, Target, progress);
        // When a ManualOnly goal is met without force, it falls through to the progress update and
        // stays open.
        if (allow && met)
        {
            Complete();
            return;
        }
        if (ComputedProgress)
            progress = GameUtil::RatioProgress(CompareMode, sum, Target);
        RaiseProgress(progress);
        return;
    }
    StatReference* first = (*Conditions)[0];
    // Only the first condition feeds the progress; the further ones just decide whether the goal
    // completes.
    bool met = first->IsMetWithProgress(Category, progress);
    if (ComputedProgress)
        progress = GameUtil::RatioProgress(first->comparison, first->GetValue(Category), first->target);
    if (count == 1)
    {
        if (allow && met)
        {
            Complete();
            return;
        }
        RaiseProgress(progress);
        return;
    }
    // The old value is kept aside because the rise test below runs after Progress has been
    // overwritten. The store comes before Complete, whose 1.0 must be the last value written.
    const double old = Progress;
    Progress = progress;
    // Entry 0 was judged above, so the loop starts at 1 and stops at the first condition that does
    // not hold.
    for (int32_t index = 1; index < count && met; ++index)
        met = (*Conditions)[index]->IsMet(Category);
    if (allow && met)
        Complete();
    if (!(progress > old || (progress == 0.0 && old != 0.0)))
        return;
    // If Complete ran, Completed is set by now, so a goal that just finished does not raise its
    // progress event as well.
    if (!Completed && !SuppressProgressEvent)
        OnProgress->Raise(this);
}

// Complete refuses a failed goal, so the failure is lifted first. Tracking, the level and the
// console switch are not asked.
void ProgressGoal::ForceComplete()
{
    Failed = false;
    Complete();
}

void ProgressGoal::Complete()
{
    if (Completed || Failed)
        return;
    // Set before any event or statistic goes out, so a listener that leads back to Check or
    // Complete returns at once and the completion is counted once.
    Completed = true;
    Progress = 1.0;
    CompletionCount += 1;
    Save();
    const bool hard = CurrentDifficulty() == 2;
    const int32_t character = GetSelectedCharacter();
    // A tier 0 goal is left out of the record and the report once the first-rank counter is above
    // zero. Its event, the tracker's queue and the statistics below still follow.
    if (!(Tier == 0 && AchievementManager::GetFirstRankCounter() > 0))
    {
        AchievementManager::RecordGoalCompletion(character, hard);
        AnalyticsReporter::ReportGoalCompleted(GetGroup(), Id, Tier, IsHardOnly());
    }
    OnCompleted->Raise(this);
    ProgressTracker::AddCompletedObjective(this);
    // The counts are read after the completion was recorded above, first for the selected
    // character and then summed over the character names table.
    const int32_t own = AchievementManager::GetGoalCompletionCount(character);
    ProgressTracker::SetStat(NewString(Names::kStatGoalsCompleted), own, 0);
    int32_t all = 0;
    for (int32_t kind = 0; kind < static_cast<int32_t>(std::size(Names::kCharacterKindNames)); ++kind)
        all += AchievementManager::GetGoalCompletionCount(kind);
    ProgressTracker::SetStat(NewString(Names::kStatGoalsCompletedAll), all, 0);
}

void ProgressGoal::Fail()
{
    if (Completed || Failed)
        return;
    Failed = true;
    OnFailed->Raise(this);
}

// An unforced call refuses a goal that is already tracked or accepted. A forced one goes through
// again and raises AcceptCount once more.
bool ProgressGoal::Accept(bool force)
{
    if (!force && (Tracking || Accepted))
        return false;
    SaveStore::SetIntChecked(GetAcceptedKey(), 1, false);
    Accepted = true;
    Tracking = true;
    AcceptCount += 1;
    Save();
    return true;
}

// Takes back what Accept did, including its count, so one accept and one drop leave AcceptCount
// where it was. Refusing an untracked goal keeps a second drop from lowering it again.
bool ProgressGoal::Drop()
{
    if (!Tracking)
        return false;
    Accepted = false;
    SaveStore::SetIntChecked(GetAcceptedKey(), 0, false);
    Tracking = false;
    AcceptCount -= 1;
    Save();
    return true;
}

// Clears only the stored flag; the goal's own Accepted and Tracking keep their values.
void ProgressGoal::ClearAcceptedKey(ProgressGoal* goal)
{
    if (goal != nullptr)
        SaveStore::SetIntChecked(goal->GetAcceptedKey(), 0, false);
}

bool ProgressGoal::CheckFailure(bool floorStart)
{
    if (Failed || Completed || !Tracking || AreGoalsOff())
        return false;
    const int32_t current = GameFlowController::get_CurrentLevel();
    const int32_t level = DisplayLevel != 0 ? DisplayLevel : Level;
    // At a floor start a goal with a level is judged by that level alone: one for level 3 fails
    // when the current level is 3 or higher and stays open at 2. A goal without a level goes on to
    // the limits.
    if (floorStart && level != 0)
    {
        if (level < current + 1)
        {
            Fail();
            return true;
        }
        return false;
    }
    // Outside category 1, the run statistics, limits are judged only while Level equals the
    // current level.
    if ((Level != current && Category != 1) || NoLimit)
        return false;
    bool past = false;
    // Mode 2 is the at-most comparison: with a Target of 10, a sum of 10 still holds and 11 fails
    // the goal.
    if (SumMode && CompareMode == 2)
    {
        int32_t sum = 0;
        for (int32_t index = 0; index < ConditionCount(); ++index)
            sum += (*Conditions)[index]->GetValue(Category);
        past = sum > Target;
    }
    for (int32_t index = 0; index < ConditionCount() && !past; ++index)
    {
        StatReference* condition = (*Conditions)[index];
        // An at-most condition with a negative limit has no limit.
        past = condition->comparison == 2 && condition->target >= 0 &&
               condition->GetValue(Category) > condition->target;
    }
    if (!past)
        return false;
    Fail();
    return true;
}

int32_t ProgressGoal::GetGroup()
{
    return StatReference::SharedCharacter(Conditions);
}

System::String* ProgressGoal::GetGroupInitial()
{
    const int32_t group = GetGroup();
    // The shared character is used as an index, so anything outside the names table has to be
    // caught before the read.
    if (group < 0 || group >= static_cast<int32_t>(std::size(Names::kCharacterKindNames)))
        return NewString(kNoGroupInitial);
    return NewString(Names::kCharacterKindNames[group], 1);
}

System::String* ProgressGoal::GetDisplayName()
{
    std::u16string key;
    AppendText(key, kNameKeyPrefix);
    AppendText(key, std::to_string(Id).c_str());
    AppendText(key, kNameKeySuffix);
    return Localization::Get(ToText(key));
}

int32_t ProgressGoal::GetCurrentValue()
{
    int32_t value = 0;
    if (Category != 0)
        value = RoundHalfEven(static_cast<double>(GetTarget()) * Progress);
    else if (SumMode)
        for (int32_t index = 0; index < ConditionCount(); ++index)
            value += (*Conditions)[index]->GetValue(Category);
    else if (ConditionCount() > 0)
        value = (*Conditions)[0]->GetValue(Category);
    return InThousands ? value / 1000 : value;
}

int32_t ProgressGoal::GetCurrentValueAbs()
{
    return std::abs(GetCurrentValue());
}

// The division drops the remainder, so 2500 in thousands shows as 2. A goal with no conditions and
// no sum has target 0.
int32_t ProgressGoal::GetTarget()
{
    int32_t target = SumMode ? Target : (ConditionCount() > 0 ? (*Conditions)[0]->target : 0);
    if (InThousands)
        target /= 1000;
    return std::abs(target);
}

// Orders by group first and by tier within a group. The other goal must not be null.
int32_t ProgressGoal::CompareTo(ProgressGoal* other)
{
    const int32_t group = GetGroup();
    const int32_t otherGroup = other->GetGroup();
    if (group != otherGroup)
        return group < otherGroup ? -1 : 1;
    return Tier == other->Tier ? 0 : (Tier < other->Tier ? -1 : 1);
}

void ProgressGoal::ReportGoal()
{
    AnalyticsReporter::ReportGoal(GetGroup(), Id, Tier, IsHardOnly());
}

void ProgressGoal::ReportOffered()
{
    AnalyticsReporter::ReportObjectiveOffered(GetCharacter(), Id, GetGroup(), IsHardOnly(), 0);
}

void ProgressGoal::DebugDump()
{
    const bool off = AreGoalsOff();
    // An untracked goal counts as idle too, so the "done" entry in the log can be True for a goal
    // that was never completed.
    const bool idle = Completed || !Tracking;
    const bool difficulty = DifficultyBound && Difficulty != CurrentDifficulty();
    const bool level = Level != 0 && Level != GameFlowController::get_CurrentLevel();
    const bool blocked = off || idle || Failed || difficulty || level;
    std::string line = "Goal " + std::to_string(Id) + (blocked ? " blocked" : " open");
    NuvraEngine::Debug::Log(NewString(line.c_str()));
    if (!blocked)
        return;
    const auto flag = [](bool value) { return value ? std::string("True") : std::string("False"); };
    line = "off " + flag(off) + " done " + flag(idle) + " failed " + flag(Failed) + " difficulty " + flag(difficulty) +
           " level " + flag(level);
    NuvraEngine::Debug::Log(NewString(line.c_str()));
}
} // namespace Game

// The state of a run and the events are marked as not serialized, while the definition fields and
// the two counters are not. NoEvent has to stay registered under this name with one parameter,
// because SharedNoEvent looks it up that way.
VORPEX_BEGIN_CLASS(Game::GoalEvent, "Game", "GoalEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ProgressGoal, "Game", "ProgressGoal", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Id, kFieldPublic)
    VORPEX_FIELD(Tier, kFieldPublic)
    VORPEX_FIELD(SumMode, kFieldPublic)
    VORPEX_FIELD(Conditions, kFieldPublic)
    VORPEX_FIELD(CompareMode, kFieldPublic)
    VORPEX_FIELD(Target, kFieldPublic)
    VORPEX_FIELD(Category, kFieldPublic)
    VORPEX_FIELD(ManualOnly, kFieldPublic)
    VORPEX_FIELD(Level, kFieldPublic)
    VORPEX_FIELD(DifficultyBound, kFieldPublic)
    VORPEX_FIELD(Difficulty, kFieldPublic)
    VORPEX_FIELD(InThousands, kFieldPublic)
    VORPEX_FIELD(DisplayLevel, kFieldPublic)
    VORPEX_FIELD(CompletionCount, kFieldPublic)
    VORPEX_FIELD(AcceptCount, kFieldPublic)
    VORPEX_FIELD(SuppressProgressEvent, kFieldPublic)
    VORPEX_FIELD(ComputedProgress, kFieldPublic)
    VORPEX_FIELD(Completed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Tracking, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Progress, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Accepted, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Failed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(OnCompleted, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(OnProgress, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(OnFailed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Extra, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Tags, kFieldPublic)
    VORPEX_FIELD(HasCounter, kFieldPublic)
    VORPEX_FIELD(NoProgress, kFieldPublic)
    VORPEX_FIELD(UnitKey, kFieldPublic)
    VORPEX_FIELD(NoLimit, kFieldPublic)
    VORPEX_METHOD_EX("NoEvent", &Self::NoEvent, kMethodPublic)
VORPEX_END_CLASS()
