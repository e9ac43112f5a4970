#pragma once
// UnlockCondition: the progression data's rule for when something opens
// (a stage of the stage panel, say): by the level reached, or by progress
// statistics, alone or summed. Asking it to unlock tests the rule and, when
// it holds now, unlocks it once and tells its listeners.
//
//   if (condition->TryUnlock(true))   // by level too
//       panel->UseUnlockReveal();

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class StatReference;

// Listeners of UnlockCondition::Unlocked: void ().
class UnlockedHandler : public System::MulticastDelegate
{
    VORPEX_CLASS(UnlockedHandler, System::MulticastDelegate)
};

class UnlockCondition : public System::Object
{
    VORPEX_CLASS(UnlockCondition, System::Object)
public:
    using StatList = System::Collections::Generic::List<StatReference*>;

    // Statistic references compare by kind; kind 2 is "above the threshold".
    static constexpr int32_t kAboveKind = 2;

    void ManagedConstructor() override;
    // Whether the condition unlocked now (false when it already was, is
    // disabled or switched off, or its rule does not hold yet).
    bool TryUnlock(bool byLevel);
    // Sets the unlocked flag once, never while disabled, and tells the
    // listeners when it does.
    void Unlock();

    bool unlocked;
    // Any bit set: the condition never unlocks.
    int32_t disabledBits;
    bool enabled;
    int32_t levelThreshold;
    // Wins over the first when not 0 (by-level unlocks only).
    int32_t secondLevelThreshold;
    int32_t category;
    bool blocking;
    bool useSum;
    int32_t requiredKind;
    int32_t sumThreshold;
    StatList* stats;
    UnlockedHandler* Unlocked;
};
} // namespace Game
