#pragma once
// The companion's weapon: fired once with each of the companion character's
// shots. Its restart, area hit and effect come with the upgrade systems;
// until then the fire step goes to the progression services (nothing
// happens by default, recorded in tests).
//
//   companionWeapon->FireStep();

#include "Game/Progression/Shots/PlayerShot.h"

namespace Game
{
class CompanionWeapon : public PlayerShot
{
    VORPEX_CLASS(CompanionWeapon, PlayerShot)
public:
    void FireStep();
    // The weapon rides with the character: it neither flies, is listed as
    // a projectile nor goes back to a pool.
    void FixedUpdate() override {}
    void OnStart() override {}
    void Despawn() override {}
};
} // namespace Game
