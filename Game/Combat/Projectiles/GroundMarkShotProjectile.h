#pragma once
// GroundMarkShotProjectile: a straight enemy shot along the direction it
// was aimed at that leaves a copy of `groundPrefab` on the ground where it
// ends. By default it does not hurt the player it touches.
//
//   shot->AimAt(playerPosition);     // by the behaviour that fires it

#include "Game/World/Projectiles/Projectile.h"

namespace Game
{
class GroundMarkShotProjectile : public Projectile
{
    VORPEX_CLASS(GroundMarkShotProjectile, Projectile)
public:
    // The height the ground object is left at.
    static constexpr float kGroundHeight = 0.1f;

    void ManagedConstructor() override;
    void AimAt(NuvraEngine::Vector3 point);
    void OnHitPlayerObject(NuvraEngine::Collider* other) override;
    void OnHitDamageable(NuvraEngine::Collider* other) override;
    void Impact(bool finish, bool spawnEffect, float volume) override;
    void SteerCustom() override;

    NuvraEngine::GameObject* groundPrefab;
    bool noContactDamage;
    NuvraEngine::Vector3 aimDirection;
};
} // namespace Game
