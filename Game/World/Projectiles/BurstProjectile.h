#pragma once
// BurstProjectile: an enemy shell or grenade that bursts when its flight
// ends: an effect and a sound where it ends and, when an enemy fired it, a
// ring of child shots around that point at `burstHeight`. By default it is
// ballistic: the engine's gravity moves it and the base drives no velocity.
// It bursts at most once per flight, and a reflected shell never bursts.
// With `groundBurst` a touch of the level does not end the flight: the
// shell bursts when it comes down to `groundBurstHeight`.

#include "Game/World/Projectiles/Projectile.h"

#include <cstdint>

namespace Game
{
class BurstProjectile : public Projectile
{
    VORPEX_CLASS(BurstProjectile, Projectile)
public:
    static constexpr const char* kChildNamePrefix = "Burst Child ";
    static constexpr float kEffectLifetime = 2.0f;

    void ManagedConstructor() override;
    void Awake() override;
    void Begin() override;
    void FixedUpdate() override;
    void OnReflected(ProjectileReflector* reflector) override;
    void Finish() override;
    // An enemy shell that strikes the player hurts, then bursts at once.
    void OnHitPlayerObject(NuvraEngine::Collider* other) override;
    // A touch of the level (walls, props) bursts it, but not a ground burster.
    void OnHitDamageable(NuvraEngine::Collider* other) override { BurstAndFinishUnlessGround(other); }

    void BurstAndFinish(NuvraEngine::Collider* other);
    void BurstAndFinishUnlessGround(NuvraEngine::Collider* other);
    void Burst();

    // --- Fields, in declaration order ------------------------------------------
    bool ballistic;
    int32_t childCount;
    NuvraEngine::GameObject* childPrefab;
    NuvraEngine::GameObject* burstEffect;
    float burstHeight;
    int32_t spreadMode;
    SoundEvent* burstSound;
    bool burstDone;
    bool groundBurst;
    float groundBurstHeight;
};
} // namespace Game
