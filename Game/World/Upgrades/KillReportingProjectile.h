#pragma once
// KillReportingProjectile: a shot that tells the skill that launched it
// about every enemy it kills, once per kill, at the enemy's body.
//
//   shot->Launch(skill, data);

#include "Game/World/Projectiles/Projectile.h"

namespace Game
{
class LeveledUpgrade;

class KillReportingProjectile : public Projectile
{
    VORPEX_CLASS(KillReportingProjectile, Projectile)
public:
    void Launch(LeveledUpgrade* launcher, ProjectileBasicData launchData);
    bool HitEnemy(EnemyCharacter* enemy, int32_t damage, float x, float y, float z) override;

    // The launching skill (the base's own `owner` is the launching object).
    LeveledUpgrade* killOwner;
};
} // namespace Game
