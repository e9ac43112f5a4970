#pragma once
// PlayerBoltProjectile: the player's guided bolt. Launched from its weapon
// record at a target; the stun upgrade makes every hit stun the enemy (a
// boss for its shortened crowd-control time), the explosion upgrade makes
// it deal no direct hit and instead hit every enemy around the spot where
// it ends.
//
//   bolt->Launch(weapon, enemyObject);
//   bolt->EnableStun(stunUpgrade);          // either, both or neither
//   bolt->EnableExplosion(explosionUpgrade);

#include "Game/World/Projectiles/Projectile.h"

namespace Game
{
class BoltExplosionUpgrade;
class BoltStunUpgrade;
class BoltWeaponRecord;

class PlayerBoltProjectile : public Projectile
{
    VORPEX_CLASS(PlayerBoltProjectile, Projectile)
public:
    static constexpr const char* kKillStatistic = "boltKills";
    static constexpr const char* kStunEffectName = "boltStun";
    static constexpr float kExplosionEffectLifetime = 2.0f;

    void Launch(BoltWeaponRecord* weapon, NuvraEngine::GameObject* aimedAt);
    void EnableStun(BoltStunUpgrade* upgrade);
    void EnableExplosion(BoltExplosionUpgrade* upgrade);
    void DamageCollider(NuvraEngine::Collider* other, int32_t amount) override;
    void ApplyHit(EnemyCharacterBase* struck, int32_t amount, NuvraEngine::Vector3 point) override;
    void Finish() override;
    // A bolt is always stopped by a raised guard.
    bool IgnoresGuards() override { return false; }

    NuvraEngine::GameObject* explosionEffect;
    NuvraEngine::GameObject* explosionVisual;
    NuvraEngine::GameObject* stunVisual;
    bool explosive;
    float explosionRadius;
    bool stuns;
    float stunDuration;
    SoundEvent* stunSound;
};

// The player's outgoing damage of an upgrade's amount, to the nearest
// integer (the amount itself without a player).
int32_t ScaledPlayerDamage(float amount);
} // namespace Game
