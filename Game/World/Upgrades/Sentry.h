#pragma once
// Sentry: a turret an upgrade places for a while. It shows up with an
// effect, waits its initial delay, then keeps looking for the nearest enemy
// in range, turns its head to it and fires volleys of homing shots; from
// the satellite level it also puts out satellites on a widening spiral. At
// the end of its lifetime it plays its effect again, removes its
// satellites, adds up their kills, tells its creator and goes. Its timers
// run in the player's time.
//
//   Sentry* sentry = clone->GetComponent<Sentry>();
//   sentry->Initialise(skill);
//   sentry->despawned = handler;             // the creator's own

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class AudioClip;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class Sentry;
class SentrySatellite;
class TurretTotemSkill;

class SentryDespawned : public System::MulticastDelegate
{
    VORPEX_CLASS(SentryDespawned, System::MulticastDelegate)
public:
    void Invoke(Sentry* sentry);
};

class Sentry : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Sentry, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kSourceName = "Sentry";
    static constexpr const char* kFireState = "Fire";
    static constexpr const char* kAppearSound = "sentryAppear";
    static constexpr const char* kShotSound = "sentryShot";
    static constexpr const char* kVanishSound = "sentryVanish";
    // The next search after one that found nothing, and how long before
    // its removal the sentry shows its vanishing effect.
    static constexpr float kSearchRetry = 0.2f;
    static constexpr float kVanishLead = 0.5f;

    void ManagedConstructor() override;
    void Initialise(TurretTotemSkill* data);
    void Start();
    void Update();
    // The continuous aim, a frame message of its own after Update.
    void LateUpdate();
    void Aim();
    void FireVolley();
    Nuvra::Vorpex::ManagedEnumerator ShotRoutine(float delay);
    Nuvra::Vorpex::ManagedEnumerator LifeRoutine();
    void Despawn();
    void PlayClip(NuvraEngine::AudioClip* clip, bool loop, float volume);
    static void IgnoreDespawned(Sentry*) {}

    int32_t get_KillCount() { return killCount; }
    void set_KillCount(int32_t value) { killCount = value; }

    NuvraEngine::GameObject* appearEffect;
    NuvraEngine::GameObject* muzzle;
    NuvraEngine::GameObject* head;
    NuvraEngine::GameObject* muzzleFlash;
    NuvraEngine::Transform* headTransform;
    float initialDelay;
    float lifetime;
    float searchRange;
    float fireDistance;
    float volleyInterval;
    float shotSpacing;
    int32_t shotsPerVolley;
    NuvraEngine::GameObject* projectilePrefab;
    float projectileSpeed;
    int32_t damage;
    int32_t projectileValue;
    bool hitFlag1;
    bool hitFlag2;
    bool hitFlag3;
    System::Object* referenceA;
    System::Object* referenceB;
    int32_t level;
    NuvraEngine::GameObject* target;
    float sinceVolley;
    float startCountdown;
    System::Collections::Generic::List<SentrySatellite*>* satellites;
    SentryDespawned* despawned;
    int32_t killCount;

    static inline SentryDespawned* NoDespawnedHandler = nullptr;
};
} // namespace Game
