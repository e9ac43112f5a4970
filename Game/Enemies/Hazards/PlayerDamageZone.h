#pragma once
// PlayerDamageZone: a lingering area an enemy leaves behind (a pool, a
// cloud). Its collider arms after colliderDelay; while the player stands in
// it the player's damage entry is called every frame (the player's own
// invulnerability decides how often damage lands), with a looping hurt
// sound while hits land. The zone ends by itself after zoneLifetime.
//
//   zone->colliderDelay = 0.5f;  zone->zoneLifetime = 6.0f;   // before Start

#include "Game/World/Tuning/DifficultyValues.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class CapsuleCollider;
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class SoundEvent;

class PlayerDamageZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerDamageZone, NuvraEngine::ScriptBehaviour)
public:
    // A hit taken in a zone sets this progress statistic back to 0.
    static constexpr const char* kUntouchedStatistic = "HazardZoneUntouched";

    void Start();
    void Update();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);
    // Stops the hurt loop and destroys the zone.
    void EndZone();
    Nuvra::Vorpex::ManagedEnumerator LifetimeRoutine();
    Nuvra::Vorpex::ManagedEnumerator ArmRoutine();

    DifficultyInt damageByDifficulty;
    float colliderDelay;
    float zoneLifetime;
    SoundEvent* startSound;
    SoundEvent* hurtLoopSound;
    bool hurtLoopPlaying;
    bool playerInside;
    NuvraEngine::CapsuleCollider* zoneCollider;
    NuvraEngine::GameObject* visualPrefab;
    System::String* damageSourceId;
};
} // namespace Game
