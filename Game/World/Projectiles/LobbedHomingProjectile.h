#pragma once
// LobbedHomingProjectile: thrown in an arc, then homing. Until it boosts
// it flies straight along its nose while its own vertical speed rises and
// falls under gravity; once older than `boostAge` (or at once, when its
// steering is the custom mode) the fall stops for good, its speed becomes
// the boost speed of the current difficulty and it homes on its target,
// its turn budget growing with the time flown since the boost age.

#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Tuning/DifficultyValues.h"

namespace Game
{
class LobbedHomingProjectile : public Projectile
{
    VORPEX_CLASS(LobbedHomingProjectile, Projectile)
public:
    static constexpr float kGravity = -9.8f;

    void ManagedConstructor() override;
    void Begin() override;
    void Start() override;
    void Update() override;
    void TickLifetime() override;
    void SteerCustom() override { Boost(); }
    void TurnTowards(NuvraEngine::Vector3 point) override;

    void ApplyFall();
    void Boost();
    // The hard turn rate where asked for and the stored difficulty is 2.
    float GetTurnRate();

    // --- Fields, in declaration order ------------------------------------------
    float initialVerticalSpeed;
    float verticalSpeed;
    bool useHardTurnRate;
    float hardTurnRate;
    float boostAge;
    DifficultyFloat boostSpeed;
    bool boosted;
};
} // namespace Game
