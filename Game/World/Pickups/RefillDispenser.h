#pragma once
// RefillDispenser: a room object that keeps the player from running dry.
// While armed it watches the level's power (resource kind 2) with one or
// both of the player's counters, and when the power and a watched counter
// are at zero it drops one refill pickup at its own spot (at height 0.5),
// after 0.5 s of game time the first time since it was armed and 0.2 s
// later on. Never more than one pickup is out.
//
//   dispenser->Arm();      // the HUD's call
//   dispenser->Disarm();   // the next refill waits firstDelay again
//
// With both watch flags set and both counters at zero two refills start in
// one frame; the second pickup replaces the first as the one that is out.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
}

namespace Game
{
class RefillDispenser : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RefillDispenser, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kDropHeight = 0.5f;
    static constexpr float kEffectSeconds = 4.0f;
    static constexpr const char* kRefillSound = "gameplayRefill";

    void ManagedConstructor() override;
    void Awake();
    void Update();
    void OnDestroy();

    void Arm() { armed = true; }
    void Disarm()
    {
        armed = false;
        spawnedBefore = false;
    }
    void Spawn();
    Nuvra::Vorpex::ManagedEnumerator SpawnAfterDelay();

    // Serialized, in this order.
    bool spawnedBefore;
    float firstDelay;
    float repeatDelay;
    NuvraEngine::GameObject* burstEffect;
    bool watchCounterA;
    bool watchCounterB;
    // Run time.
    NuvraEngine::Transform* cachedTransform;
    NuvraEngine::GameObject* spawnedPickup;
    NuvraEngine::GameObject* spawnedEffect;
    bool busy;
    bool armed;
};
} // namespace Game
