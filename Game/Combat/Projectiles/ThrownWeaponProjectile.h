#pragma once
// ThrownWeaponProjectile: the player's thrown weapon. Thrown plain it
// pierces everything in its range; with the explosion upgrade it explodes
// where it first strikes, hitting every enemy in the radius, and pierces
// on from there. Launched exploding, its own touch deals nothing: the
// explosion is the hit.
//
//   weapon->LaunchPlain(record);
//   weapon->LaunchExploding(upgrade);              // the upgrade's own weapon
//   weapon->LaunchWithExplosion(record, upgrade);

#include "Game/World/Projectiles/Projectile.h"

#include <cstdint>

namespace Game
{
class ThrownExplosionUpgrade;
class ThrownWeaponRecord;

class ThrownWeaponProjectile : public Projectile
{
    VORPEX_CLASS(ThrownWeaponProjectile, Projectile)
public:
    // The thrown weapon's end sounds.
    static constexpr const char* kExplosionNoAreaSound = "thrownExplosionNoArea";
    static constexpr const char* kFirstExplosionSound = "thrownFirstExplosion";
    static constexpr const char* kPlainEndSound = "thrownPlainEnd";

    void ManagedConstructor() override;
    void LaunchPlain(ThrownWeaponRecord* weapon);
    void LaunchExploding(ThrownExplosionUpgrade* upgrade);
    void LaunchWithExplosion(ThrownWeaponRecord* weapon, ThrownExplosionUpgrade* upgrade);
    void ExplodeAround();
    void OnHitEnemy(NuvraEngine::Collider* other) override;
    void Impact(bool finish, bool spawnEffect, float volume) override;

    bool explodes;
    float explosionRadius;
    int32_t explosionDamage;
    bool firstExplosionPending;

private:
    // The weapon's own tuning; guard break as asked.
    void TakeWeapon(ThrownWeaponRecord* weapon, bool guardBreak);
    void TakeExplosion(ThrownExplosionUpgrade* upgrade);
};
} // namespace Game
