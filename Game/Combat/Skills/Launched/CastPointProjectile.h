#pragma once
// CastPointProjectile: the cast-point shot's projectile. How it uses the
// shot values belongs to the world objects; here it takes from the skill
// its flight (scaled damage, the skill's hit flags, speed, kLifetime), the
// four shot values, the level, the bonus from the bonus level on and the
// push-back its hits carry.
//
//   shot->Init(skill);

#include "Game/World/Projectiles/Projectile.h"

#include <cstdint>

namespace Game
{
class CastPointShotSkill;

class CastPointProjectile : public Projectile
{
    VORPEX_CLASS(CastPointProjectile, Projectile)
public:
    static constexpr float kLifetime = 5.0f;

    void Init(CastPointShotSkill* skill);

    System::Object* shotValueA;
    System::Object* shotValueB;
    float shotValueC;
    float shotValueD;
    int32_t level;
    float bonusValue;
};
} // namespace Game
