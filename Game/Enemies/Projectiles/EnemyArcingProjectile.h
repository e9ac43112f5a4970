#pragma once
// EnemyArcingProjectile: an enemy's lobbed shot. It climbs to a point
// `riseDistance` ahead of where it was launched, hangs there for
// `hoverTime` seconds and then dives onto its owner's position (its
// launch position once the owner is gone), ending within 0.5 units of it.
//
// Not the player-side arcing shot that pitches through an arc into homing:
// the two behave differently and are stored separately, so this one
// carries the enemy prefix in its managed name as well.

#include "Game/World/Projectiles/Projectile.h"

namespace Game
{
class EnemyArcingProjectile : public Projectile
{
    VORPEX_CLASS(EnemyArcingProjectile, Projectile)
public:
    // Squared distances at which the climb and the dive count as arrived.
    static constexpr float kClimbReachedSqr = 0.5f;
    static constexpr float kDiveReachedSqr = 0.25f;

    void ManagedConstructor() override;
    void Begin() override;
    void Update() override;
    // New tuning for the flight toward the point at the shot's own height.
    void AimAt(NuvraEngine::Vector3 point);

    float riseDistance;
    float hoverTime;
    float endSpeed;
    NuvraEngine::Vector3 startDirection;
    NuvraEngine::Vector3 climbPoint;
    NuvraEngine::Vector3 divePoint;
    float hoverTimer;
    float invHoverTime;
    float progress;
    float startSpeed;
    bool rising;
};
} // namespace Game
