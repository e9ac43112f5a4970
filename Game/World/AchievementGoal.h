#pragma once
// An achievement goal as the progress tracker reaches it: its category,
// completed flag and statistic references, and the operations the tracker
// calls when statistics change. The achievements come with the world
// behaviours; until then the operations go to the world services (nothing
// happens by default, recorded in tests).

#include "Game/World/Stats/StatReference.h"
#include "Game/World/TrackLevelManager.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace Game
{
class AchievementGoal : public System::Object
{
    VORPEX_CLASS(AchievementGoal, System::Object)
public:
    using ReferenceList = System::Collections::Generic::List<StatReference*>;

    void LoadState() { GetWorldServices().LoadAchievement(this); }
    void SaveState() { GetWorldServices().SaveAchievement(this); }
    void Evaluate(bool final) { GetWorldServices().EvaluateAchievement(this, final); }
    void UpdatePresenter() { GetWorldServices().UpdateAchievementPresenter(this); }
    void ReportCompletion() { GetWorldServices().ReportAchievementCompletion(this); }
    // The character index all references name, else -1.
    int32_t GetCharacter() { return StatReference::SharedCharacter(conditions); }

    int32_t id;
    int32_t category;
    bool completed;
    ReferenceList* conditions;
};
} // namespace Game
