#pragma once
// DeathBlastZone: the sphere trigger an upgrade leaves where an enemy it
// killed died. Every enemy inside gets the zone's periodic hit, merged by
// name and refreshed on every physics step it stays, so standing in the
// zone keeps one effect alive rather than stacking many; the effect's
// short duration lets it run out soon after the enemy walks away. The zone
// stops hurting after its lifetime and is gone one second later.
//
//   auto* zone = Object::Instantiate(prefab, at, rotation)->GetComponent<DeathBlastZone>();
//   zone->Init(upgrade);

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class DeathBlastUpgrade;

class DeathBlastZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DeathBlastZone, NuvraEngine::ScriptBehaviour)
public:
    // The hit's source: kills by it never set off another zone.
    static constexpr const char* kHitTag = "DeathBlast";
    // The name the enemy's effect list merges the zone's hits under.
    static constexpr const char* kEffectName = "DeathBlastZone";
    // The sound table's entry for a hit of the zone.
    static constexpr const char* kHitSound = "DeathBlastZoneHit";
    static constexpr float kEffectDuration = 0.1f;
    // How long the object outlives the zone's lifetime.
    static constexpr float kLinger = 1.0f;

    // The hit, interval, lifetime and radius copied from the upgrade; the
    // zone's collider must be a sphere (anything else is an invalid cast).
    void Init(DeathBlastUpgrade* effect);
    void Update();
    // Both trigger messages come here: the entry and every later step inside.
    void OnTriggerEnter(NuvraEngine::Collider* other) { OnTrigger(other); }
    void OnTriggerStay(NuvraEngine::Collider* other) { OnTrigger(other); }
    void OnTrigger(NuvraEngine::Collider* other);
    void Stop() { IsExpired = true; }
    void DestroySelf();
    // At most one sound per SoundInterval, however many enemies are inside.
    void PlayHitSound();

    float TickInterval;
    HitData Hit;
    bool IsExpired;
    float SoundInterval;
    bool SoundReady;
    float SoundTimer;
};
} // namespace Game
