#pragma once
// CounterRecord: the persistent amount of the meta resource the player
// collects and spends across runs, with its purchase prices, their paid
// flags and a reward ladder. The achievement manager holds the instance
// behind resource kind 4 of the level database; other instances serve as
// price records. `target` and IsComplete are the run result panel's goal
// reading of the same record.
//
//   CounterRecord* meta = manager->get_GoalCounter();
//   if (meta->TrySpend(price)) ...
//   meta->Save();                       // {"metaCounter": count} in the save store

#include "Game/World/Tuning/DifficultyValues.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class CounterRecord : public System::Object
{
    VORPEX_CLASS(CounterRecord, System::Object)
public:
    using LadderList = System::Collections::Generic::List<DifficultyInt>;
    // The save-store key and the member under which the count is stored.
    static constexpr const char* kSaveKey = "metaCounter";
    // The count Load gives while the console does not save progress.
    static constexpr int32_t kUnsavedCount = 50;
    // The statistics a change of the count feeds.
    static constexpr const char* kGainStatistic = "metaCounterGained";
    static constexpr const char* kLossStatistic = "metaCounterSpent";
    // The level database's kind of this resource (the popup's style).
    static constexpr int32_t kResourceKind = 4;

    // The count changes by amount (wrapping as managed int arithmetic
    // does); a decrease feeds the loss statistic and, when asked, the
    // resource popup; an increase feeds the gain statistic.
    void Add(int32_t amount, bool showPopup);
    void Grant() { Add(grantAmount, true); }
    void AddAmount(int32_t amount) { Add(amount, true); }
    bool TrySpend(int32_t amount);
    bool CanAffordUnit() const { return count >= unitCost; }
    bool TrySpendUnit();
    // The price of purchase kind 1..3, 0 once paid; 0 for any other kind.
    int32_t GetKindCost(int32_t kind) const;
    void SetLadderStep(int32_t step);
    void ResetLadder()
    {
        ladderStep = 0;
        ladderBonus = 0;
    }
    void CollectLadderReward();
    // Only while the console saves progress.
    void Save();
    void Load();

    int32_t get_Count() const { return count; }
    void set_Count(int32_t value) { count = value; }
    bool get_PaidKind1() const { return paidKind1; }
    void set_PaidKind1(bool value) { paidKind1 = value; }
    bool get_PaidKind2() const { return paidKind2; }
    void set_PaidKind2(bool value) { paidKind2 = value; }
    bool get_PaidKind3() const { return paidKind3; }
    void set_PaidKind3(bool value) { paidKind3 = value; }
    int32_t get_LadderStep() const { return ladderStep; }
    void set_LadderStep(int32_t value) { ladderStep = value; }
    int32_t get_LadderBonus() const { return ladderBonus; }
    void set_LadderBonus(int32_t value) { ladderBonus = value; }
    int32_t get_RewardBonus() const { return rewardBonus; }
    void set_RewardBonus(int32_t value) { rewardBonus = value; }

    bool IsComplete() const { return count >= target; }
    void Reset()
    {
        count = 0;
        target = 0;
    }

    int32_t initialCount;
    int32_t grantAmount;
    int32_t costKind1;
    int32_t costKind2;
    int32_t costKind3;
    LadderList* ladder;
    int32_t unitCost;
    int32_t count;
    bool paidKind1;
    bool paidKind2;
    bool paidKind3;
    int32_t ladderStep;
    int32_t ladderBonus;
    int32_t rewardBonus;
    int32_t target;
};
} // namespace Game
