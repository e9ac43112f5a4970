#pragma once
// StatusHitProjectile: an enemy shot that slows the player it touches for
// the difficulty's time, then hits and ends like any enemy shot.

#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Tuning/DifficultyValues.h"

namespace Game
{
class StatusHitProjectile : public Projectile
{
    VORPEX_CLASS(StatusHitProjectile, Projectile)
public:
    void OnHitPlayerObject(NuvraEngine::Collider* other) override;

    // Seconds of the status per difficulty.
    DifficultyFloat statusValueByDifficulty;
    // The status's strength (the player's speed factor while it lasts).
    float statusValue;
};
} // namespace Game
