#pragma once
// The companion's weapon: fired once with each of the companion character's
// shots. Its restart, area hit and effect come with the upgrade systems;
// until then the fire step goes to the progression services (nothing
// happens by default, recorded in tests).
//
//   companionWeapon->FireStep();

#include "Game/Progression/Items/PlayerShot.h"

namespace Game
{
class CompanionWeapon : public PlayerShot
{
    VORPEX_CLASS(CompanionWeapon, PlayerShot)
public:
    void FireStep();
};
} // namespace Game
