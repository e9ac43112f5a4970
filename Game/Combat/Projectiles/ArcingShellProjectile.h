#pragma once
// ArcingShellProjectile: an enemy shell that flies a timed arc from where
// it was fired to a marked spot on the ground below its target, and hits
// the player within its splash radius where it lands. A deflector makes it
// burst at once instead of turning it; it ends on walls and props.
//
//   The prefab sets steeringMode Custom; the launcher sets the target.

#include "Game/World/Projectiles/Projectile.h"

namespace Game
{
class ArcingShellProjectile : public Projectile
{
    VORPEX_CLASS(ArcingShellProjectile, Projectile)
public:
    void ManagedConstructor() override;
    void Begin() override;
    void OnHitPlayerObject(NuvraEngine::Collider* other) override;
    void OnHitGuard(NuvraEngine::Collider* other) override;
    void OnHitDamageable(NuvraEngine::Collider* other) override;
    void Impact(bool finish, bool spawnEffect, float volume) override;
    void Finish() override;
    void SteerCustom() override;

    // The arc term (t - t²) x flightDuration x arcHeightFactor peaks at
    // 0.25 x flightDuration x arcHeightFactor.
    float arcHeightFactor;
    bool landingOnly;
    float splashRadius;
    float flightTime;
    float flightDuration;
    NuvraEngine::Vector3 startPoint;
    NuvraEngine::Vector3 landingPoint;
    NuvraEngine::GameObject* markerPrefab;
    NuvraEngine::GameObject* marker;
};
} // namespace Game
