#pragma once
// The track-level manager as the game core reaches it: the refresh of the
// track levels when the progress managers are refreshed. The tracks come
// with the world behaviours; until then the refresh goes to the world
// services (nothing to refresh by default, counted in tests).

#include <cstdint>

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
    // --- The flow's sequences: the item pool's ending entry for a character
    // (false: none), its refresh after a profile reset, and the upgrade
    // pool rebuilt for a new run.
    virtual bool PickEndingItem(int32_t, int32_t&) { return false; }
    virtual void RefreshItemPool() {}
    virtual void RebuildUpgradePool() {}
    // --- The enemies' motion: how much of its last velocity a sliding
    // enemy keeps each physics step (the world's slide settings).
    virtual float GetSlideFactor() { return 0.975f; }

    // --- The developer console's room clearing: every world object under
    // the room takes the hit, or every such object's game object is
    // destroyed.
    virtual void HitRoomWorldObjects(class Room*, const struct HitData&) {}
    virtual void DestroyRoomWorldObjects(class Room*) {}
};
WorldServices& GetWorldServices();
WorldServices* SetWorldServices(WorldServices* services);

class TrackLevelManager
{
public:
    static void RefreshLevels() { GetWorldServices().RefreshTrackLevels(); }
};

class ItemPool
{
public:
    // The mode of a random ending entry for the character; false without one.
    static bool PickRandom(int32_t character, int32_t& mode) { return GetWorldServices().PickEndingItem(character, mode); }
    static void Refresh() { GetWorldServices().RefreshItemPool(); }
};

class UpgradePool
{
public:
    static void Rebuild() { GetWorldServices().RebuildUpgradePool(); }
};
} // namespace Game
