#pragma once
// The pieces of the summoner's arena the fight's states switch: the core
// the player must break (its hit count ends the fight), the boss body the
// exposure refills, the hazard emitters with their roaming hazards, and
// the arena display whose readout the exposure starts. Their own
// behaviour beyond what the fight asks of them belongs to the arena's
// world objects.

#include "Game/World/Hazards/RoamingHazard.h"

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

class ArenaDisplay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ArenaDisplay, NuvraEngine::ScriptBehaviour)
public:
    // The coordinates readout decodes while set.
    bool decodeActive;
};
} // namespace Game
