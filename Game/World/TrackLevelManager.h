#pragma once
// The track-level manager as the game core reaches it: the refresh of the
// track levels when the progress managers are refreshed. The tracks come
// with the world behaviours; until then the refresh goes to the world
// services (nothing to refresh by default, counted in tests).

namespace Game
{
class WorldServices
{
public:
    virtual ~WorldServices() = default;
    virtual void RefreshTrackLevels() {}
    // The achievement goals the progress tracker watches statistics for.
    virtual void LoadAchievement(class AchievementGoal*) {}
    virtual void SaveAchievement(class AchievementGoal*) {}
    virtual void EvaluateAchievement(class AchievementGoal*, bool) {}
    virtual void UpdateAchievementPresenter(class AchievementGoal*) {}
    virtual void ReportAchievementCompletion(class AchievementGoal*) {}
};
WorldServices& GetWorldServices();
WorldServices* SetWorldServices(WorldServices* services);

class TrackLevelManager
{
public:
    static void RefreshLevels() { GetWorldServices().RefreshTrackLevels(); }
};
} // namespace Game
