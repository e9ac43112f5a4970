#pragma once
// StopAndTurnProjectile: an enemy shot that every `turnSpacing` seconds of
// its age slows to a stop, turns to face its target (the player when it
// has none) and speeds up again, at most the difficulty's number of times.
// Close to the target or already facing it within `turnAngle`, it checks
// again a moment later instead.

#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Tuning/DifficultyValues.h"

#include <cstdint>

namespace Game
{
class StopAndTurnProjectile : public Projectile
{
    VORPEX_CLASS(StopAndTurnProjectile, Projectile)
public:
    // Seconds until the next check when a turn is not worth it.
    static constexpr float kRecheckDelay = 0.166f;

    void ManagedConstructor() override;
    void Begin() override;
    void TickLifetime() override;
    void TryTurn();
    Nuvra::Vorpex::ManagedEnumerator TurnRoutine();

    DifficultyInt maxTurnsByDifficulty;
    float turnSpacing;
    float turnDuration;
    float turnAngle;
    float minTurnDistance;
    float lifetimeOnDifficulty2;
    int32_t turnCount;
    float nextCheck;
};
} // namespace Game
