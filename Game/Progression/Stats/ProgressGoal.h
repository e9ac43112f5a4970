#pragma once
// ProgressGoal: one goal (objective) the player can take on, a condition
// over progress statistics that completes once they reach a target,
// optionally only on one level or difficulty. The progress tracker holds
// the goals as records of its own, sets them up for each run and asks each
// to check itself when a statistic it watches changes. A completion is
// recorded with the achievement manager, reported and queued on the
// tracker.
//
//   goal->Accept(false);        // tracked from now on
//   goal->Check(false);         // completes when the conditions hold
//   goal->GetCurrentValue();    // shown beside GetTarget()

#include "Game/World/Stats/StatReference.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class ProgressGoal;

// (ProgressGoal goal), no result: raised on completion, progress and failure.
class GoalEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(GoalEvent, System::MulticastDelegate)
public:
    void Raise(ProgressGoal* goal);
};

class ProgressGoal : public System::Object
{
    VORPEX_CLASS(ProgressGoal, System::Object)
public:
    using ReferenceList = System::Collections::Generic::List<StatReference*>;
    using TextList = System::Collections::Generic::List<System::String*>;

    void ManagedConstructor() override;
    // A goal with the id and one new stat reference.
    static ProgressGoal* Create(int32_t goalId);

    // Progress 0, not completed or failed, then Load.
    void Initialize();
    // The stored counters and accepted flag, while goal saving is on.
    void Load();
    void Save();
    void Check(bool force);
    void ForceComplete();
    void Complete();
    void Fail();
    bool Accept(bool force);
    bool Drop();
    static void ClearAcceptedKey(ProgressGoal* goal);
    // Fails a goal past its level or past an at-most limit; true when it
    // failed now.
    bool CheckFailure(bool floorStart);

    int32_t GetGroup();
    System::String* GetGroupInitial();
    int32_t GetCharacter() { return GetGroup(); }
    System::String* GetDisplayName();
    int32_t GetDisplayLevel() { return DisplayLevel != 0 ? DisplayLevel : Level; }
    bool IsHardOnly() { return DifficultyBound && Difficulty == 2; }
    float GetProgress() { return Completed ? 1.0f : static_cast<float>(Progress); }
    int32_t GetCurrentValue();
    int32_t GetCurrentValueAbs();
    int32_t GetTarget();
    int32_t CompareTo(ProgressGoal* other);
    void ReportGoal();
    void ReportOffered();
    void DebugDump();
    // Kept for the goals list; they do nothing.
    void OnShown() {}
    void OnHidden() {}
    void OnRefreshed() {}

    // The three save keys: prefix + id + suffix.
    System::String* GetAcceptCountKey();
    System::String* GetCompletionCountKey();
    System::String* GetAcceptedKey();

    int32_t Id;
    int32_t Tier;
    bool SumMode;
    ReferenceList* Conditions;
    int32_t CompareMode;
    int32_t Target;
    int32_t Category;
    bool ManualOnly;
    int32_t Level;
    bool DifficultyBound;
    int32_t Difficulty;
    bool InThousands;
    int32_t DisplayLevel;
    int32_t CompletionCount;
    int32_t AcceptCount;
    bool SuppressProgressEvent;
    bool ComputedProgress;
    bool Completed;
    bool Tracking;
    double Progress;
    bool Accepted;
    bool Failed;
    GoalEvent* OnCompleted;
    GoalEvent* OnProgress;
    GoalEvent* OnFailed;
    System::Collections::Generic::List<System::Object*>* Extra;
    // What the goals list reads besides: tags, a counter with a unit, no
    // progress shown, and no failure on at-most limits.
    TextList* Tags;
    bool HasCounter;
    bool NoProgress;
    System::String* UnitKey;
    bool NoLimit;

    // The do-nothing event every goal starts with.
    static void NoEvent(ProgressGoal* goal);

private:
    void RaiseProgress(double progress);
    int32_t ConditionCount() const { return Conditions != nullptr ? Conditions->GetCount() : 0; }
};

// The console's switches for goals: checks off, and saving of their state.
bool AreGoalsOff();
bool IsGoalSavingOn();
} // namespace Game
