#pragma once
// An achievement: one goal of the player's progress. It watches one or more
// statistics through its references, keeps a progress fraction, unlocks
// when its condition holds (only on a given level or difficulty, or only
// when the caller allows it), reports the unlock to analytics and to the
// handheld achievement service, and keeps its state in the save store. The
// progress tracker holds the list, asks each one to check itself when a
// statistic changes, loads them at start-up and queues the new unlocks.
//
//   Achievement* first = Achievement::Create(7);
//   (*first->conditions)[0]->id = NewString("kills");
//   (*first->conditions)[0]->target = 10;
//   first->Check(false);          // progress 0.3 after 3 kills
//   first->GetCurrentValue();     // 3

#include "Game/World/Stats/StatReference.h"
#include "Game/World/TrackLevelManager.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace Game
{
class AchievementGoal;

// What an achievement may hand its reward: whether it is still to be
// claimed (shown when the achievement's reward is displayed), and the
// grant itself. Both do nothing here; a reward kind overrides them.
class AchievementReward : public System::Object
{
    VORPEX_CLASS(AchievementReward, System::Object)
public:
    virtual void ShowState(bool unclaimed) {}
    virtual void Grant(AchievementGoal* achievement) {}
};

class AchievementGoal : public System::Object
{
    VORPEX_CLASS(AchievementGoal, System::Object)
public:
    using ReferenceList = System::Collections::Generic::List<StatReference*>;

    // An empty reference list and the default name.
    void ManagedConstructor() override;
    // The id, the default name and one default reference.
    static AchievementGoal* Create(int32_t achievementId);

    // Nothing while achievements are off or once unlocked; unlocks only on
    // the required level and difficulty, and for an on-request achievement
    // only when allowUnlock is set. Progress rises, except with several
    // references, where the first one's progress is taken as it is.
    void Check(bool allowUnlock);
    void Unlock();
    // Only while the developer console keeps progress.
    void Save();
    // Locked and unclaimed without a stored record.
    void Load();
    void ShowReward();
    void GrantReward();
    float GetProgress();
    // Live values in category 0, else target x progress (halves to even).
    int32_t GetCurrentValue();
    int32_t GetCurrentMagnitude();
    int32_t GetTarget();
    int32_t GetStatGroup();
    // Locked first, then by statistic group, then by name.
    int32_t CompareTo(AchievementGoal* other);

    void UpdatePresenter() { GetWorldServices().UpdateAchievementPresenter(this); }
    void ReportCompletion() { GetWorldServices().ReportAchievementCompletion(this); }
    // The character index all references name, else -1.
    int32_t GetCharacter() { return StatReference::SharedCharacter(conditions); }

    // The save key and the achievement service's identifier.
    System::String* GetSaveKey();
    System::String* GetServiceIdentifier();

    int32_t id;
    // The category analytics reports it under (by name).
    int32_t kind;
    System::String* name;
    bool sumMode;
    // The watched statistics.
    ReferenceList* conditions;
    // The sum mode's comparison (0 at least, 1 equal, 2 at most) and target.
    int32_t comparison;
    int32_t target;
    // The statistic category every reference reads (0: live values).
    int32_t category;
    bool onlyOnRequest;
    // 0: any level.
    int32_t requiredLevel;
    bool needsDifficulty;
    int32_t requiredDifficulty;
    // 0..1.
    double progress;
    // Unlocked.
    bool completed;
    // Its reward was shown.
    bool claimed;
    AchievementReward* reward;
};
using Achievement = AchievementGoal;
} // namespace Game
