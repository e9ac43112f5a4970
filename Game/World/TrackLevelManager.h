#pragma once
// The world services the game core reaches, and the track-level manager
// (Game/World/Tracks) the core calls for the refresh of the track levels
// and the tracks' reward entries; those calls go through the services
// (nothing to refresh by default, counted in tests), which the game's own
// implementation answers through the manager.

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class WorldServices
{
public:
    virtual ~WorldServices() = default;
    virtual void RefreshTrackLevels() {}
    // The display of the achievements the progress tracker holds.
    virtual void UpdateAchievementPresenter(class AchievementGoal*) {}
    virtual void ReportAchievementCompletion(class AchievementGoal*) {}
    // --- The enemies' motion: how much of its last velocity a sliding
    // enemy keeps each physics step (the world's slide settings).
    virtual float GetSlideFactor() { return 0.975f; }

    // --- The developer console's room clearing: every world object under
    // the room takes the hit, or every such object's game object is
    // destroyed.
    virtual void HitRoomWorldObjects(class Room*, const struct HitData&) {}
    virtual void DestroyRoomWorldObjects(class Room*) {}

    // --- A character's level-track reward entry by number: its kind (0..4),
    // its payload's text (an upgrade id, or the name of a named reward
    // object, which sets `named`) and its value; false without one.
    virtual bool GetTrackEntry(int32_t, int32_t, int32_t&, System::String*&, bool&, int32_t&) { return false; }
};
WorldServices& GetWorldServices();
WorldServices* SetWorldServices(WorldServices* services);

// Puts the game's own world services into the slot (at class registration).
void InstallWorldServices();
} // namespace Game

#include "Game/World/Tracks/TrackLevelManager.h"
