#pragma once
// The pieces of the summoner's arena the fight's states switch: the core
// the player must break (its hit count ends the fight), the boss body the
// exposure refills, the hazard emitters with their roaming hazards, and
// the arena display whose readout the exposure starts. Their own
// behaviour beyond what the fight asks of them belongs to the arena's
// world objects.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class ArenaSpawner;

class ArenaCore : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ArenaCore, NuvraEngine::ScriptBehaviour)
public:
    // The core's object on, its animator's awake flag set, its collider
    // solid and its tag the targets' tag.
    void Expose();
    // Open to hits: the active flag and the active effect on, unlocked.
    void Open();

    NuvraEngine::GameObject* coreModel;
    NuvraEngine::GameObject* activeEffect;
    ArenaSpawner* spawner;
    // Hits left; 0 or less: the core is destroyed.
    int32_t health;
    bool isActive;
    bool isDead;
    NuvraEngine::GameObject* reward;
    int32_t maxHealth;
    bool isLocked;
};

class BossBody : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BossBody, NuvraEngine::ScriptBehaviour)
public:
    void Refill() { value = maxValue; }

    float maxValue;
    float value;
};

// What carries a hazard over the floor: the seconds of one crossing.
class HazardMover : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HazardMover, NuvraEngine::ScriptBehaviour)
public:
    float travelTime;
};

class HazardEmitter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HazardEmitter, NuvraEngine::ScriptBehaviour)
public:
    // A crossing at speed 1 takes this many seconds.
    static constexpr float kCrossingAtSpeedOne = 9.0f;

    void Update();
    // Kept for the hazards to come; the current one gets 9 / speed now.
    void set_Speed(float value);
    // The animator's active flag set, the hazard gone, a new one after the
    // respawn delay.
    void Restart();
    void RemoveHazard();

    NuvraEngine::GameObject* hazardPrefab;
    NuvraEngine::GameObject* currentHazard;
    float respawnDelay;
    // Seconds until the next hazard; 0 or less: none pending.
    float countdown;
    float speed;

private:
    void HandSpeedTo(NuvraEngine::GameObject* hazard);
};

class ArenaDisplay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ArenaDisplay, NuvraEngine::ScriptBehaviour)
public:
    // The coordinates readout decodes while set.
    bool decodeActive;
};
} // namespace Game
