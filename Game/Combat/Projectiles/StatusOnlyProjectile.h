#pragma once
// StatusOnlyProjectile: an enemy shot that puts the attached status on the
// player it touches, for the difficulty's seconds, and never damages.

#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Tuning/DifficultyValues.h"

namespace Game
{
class StatusOnlyProjectile : public Projectile
{
    VORPEX_CLASS(StatusOnlyProjectile, Projectile)
public:
    void OnHitPlayerObject(NuvraEngine::Collider* other) override;

    DifficultyFloat statusValueByDifficulty;
};
} // namespace Game
