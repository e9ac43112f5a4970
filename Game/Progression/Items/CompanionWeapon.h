#pragma once
// The companion's weapon: the companion character's sweep, struck once with
// each of its shots (the progression services are told of each strike).
//
//   companionWeapon->FireStep();

#include "Game/Progression/Shots/SweepShot.h"

namespace Game
{
class CompanionWeapon : public SweepShot
{
    VORPEX_CLASS(CompanionWeapon, SweepShot)
public:
    void FireStep();
};
} // namespace Game
