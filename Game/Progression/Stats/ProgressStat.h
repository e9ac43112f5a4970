#pragma once
// ProgressStat: one live statistic of a category, made from its definition
// at the category's reset. It holds the value (and for a per-character
// lifetime statistic one entry per character) and the goals and objectives
// watching it, which it evaluates on every change.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class AchievementGoal;
class ProgressGoal;
class ProgressStatDefinition;

class ProgressStat : public System::Object
{
    VORPEX_CLASS(ProgressStat, System::Object)
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;

    void ManagedConstructor() override;
    // The value from the definition; a per-character lifetime statistic
    // gets one lifetime entry per character index, each under its own id.
    static ProgressStat* Create(ProgressStatDefinition* definition, bool lifetimeStatistic);

    // Wrapping 32-bit add; ignored for a normal-mode-only statistic outside
    // game mode 0.
    void Add(int32_t amount);
    // Mode 0 set, 1 keep the larger, any other keep the smaller.
    void SetValue(int32_t value, int32_t mode, int32_t character);
    // -1: the value. Otherwise a lifetime statistic answers its character
    // entry (0, logged, without entries); any other statistic its value for
    // the selected character and the neutral value for every other one.
    int32_t GetValue(int32_t character);
    void NotifyListeners();
    void AddGoal(AchievementGoal* goal);
    void AddObjective(ProgressGoal* objective);

    bool lifetime;
    ProgressStatDefinition* definition;
    int32_t value;
    List<ProgressStat*>* characterEntries;
    List<AchievementGoal*>* goals;
    List<ProgressGoal*>* objectives;

private:
    bool IsFrozen();
};

// The registry's selected character index (0 without a registry).
int32_t GetSelectedCharacter();
} // namespace Game
