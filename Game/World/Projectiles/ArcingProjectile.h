#pragma once
// ArcingProjectile: a lobbed shot. At launch it turns level onto the
// player-side target nearest to it (a decoy where there is one) and raises
// its nose; it then pitches through an arc along its nose and, once down
// at `levelHeight`, levels off and homes on the target. It hurts enemies
// only from the descent on. A target lost while climbing freezes the arc:
// the shot flies on along its nose until its lifetime ends.

#include "Game/World/Projectiles/Projectile.h"

namespace Game
{
class ArcingProjectile : public Projectile
{
    VORPEX_CLASS(ArcingProjectile, Projectile)
public:
    void ManagedConstructor() override;
    void Start() override;
    void Update() override;
    void TickLifetime() override { Projectile::TickLifetime(); }
    // The climb ends: home on the target, hurt enemies, level the nose.
    void Flatten();

    // --- Fields, in declaration order ------------------------------------------
    float launchPitch;
    // Degrees per second about the own right axis while climbing and diving.
    float pitchRate;
    float levelHeight;
    bool retargetOnDescent;
    bool climbing;
    bool levelling;
};
} // namespace Game
