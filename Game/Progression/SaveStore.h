#pragma once
// The save store and the progress tracker as the game core reaches them: stored bools and ints by
// key, read and written directly through the player preferences when
// `direct` is set; progress statistics by identifier. The store comes with progression; until then it answers
// through the progression services (the defaults and no writes by default,
// kept in memory in tests).

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class AchievementManager;
class PlayerCharacter;
template <class K, class V>
class OrderedMap;
using PlayerMap = OrderedMap<int32_t, PlayerCharacter*>;

class ProgressionServices
{
public:
    virtual ~ProgressionServices() = default;
    virtual bool GetBool(System::String*, bool fallback, bool) { return fallback; }
    virtual void SetIntChecked(System::String*, int32_t, bool) {}
    virtual int32_t GetInt(System::String*, int32_t fallback, bool) { return fallback; }
    virtual void SetInt(System::String*, int32_t, bool) {}
    // Instantiates the player prefabs into the map, one per character index.
    virtual void SpawnPlayers(AchievementManager*, PlayerMap*) {}
    // A progress statistic by identifier, category and character (-1: any).
    virtual int32_t GetStatValue(System::String*, int32_t, int32_t) { return 0; }
    virtual float GetFloat(System::String*, float fallback) { return fallback; }
    // The progress tracker's and the achievement manager's per-run state
    // brought up to date with the stored progress.
    virtual void RefreshTrackerState() {}
    virtual void RefreshAchievementState(AchievementManager*) {}
    // false: the player's active state cleared before a flow switch.
    virtual void ApplyPlayerState(bool) {}
};
ProgressionServices& GetProgressionServices();
ProgressionServices* SetProgressionServices(ProgressionServices* services);

class ProgressTracker
{
public:
    static int32_t GetStatValue(System::String* statistic, int32_t category, int32_t character)
    {
        return GetProgressionServices().GetStatValue(statistic, category, character);
    }
    static void RefreshRunState() { GetProgressionServices().RefreshTrackerState(); }
};

class SaveStore
{
public:
    static bool GetBool(System::String* key, bool fallback, bool direct)
    {
        return GetProgressionServices().GetBool(key, fallback, direct);
    }
    static void SetIntChecked(System::String* key, int32_t value, bool direct)
    {
        GetProgressionServices().SetIntChecked(key, value, direct);
    }
    static int32_t GetInt(System::String* key, int32_t fallback, bool direct)
    {
        return GetProgressionServices().GetInt(key, fallback, direct);
    }
    static void SetInt(System::String* key, int32_t value, bool direct)
    {
        GetProgressionServices().SetInt(key, value, direct);
    }
    static float GetFloat(System::String* key, float fallback) { return GetProgressionServices().GetFloat(key, fallback); }
};
} // namespace Game
