#pragma once
// SummonedAllyRunner: the runner the row-summoning skill sends out ahead
// of the player, a projectile that runs to its send point and back. Its
// run, its hits and its secondary shots belong to the enemy side's allies;
// this holds what the skill hands over at launch: its flight data (the
// skill's ally damage rounded half to even), where it is sent and its
// running number in the skill's count.
//
//   runner->Launch(skill, sendPoint);   // takes skill->summonCounter, then raises it

#include "Game/World/Projectiles/Projectile.h"

#include <cstdint>

namespace Game
{
class SummonRowSkill;

class SummonedAllyRunner : public Projectile
{
    VORPEX_CLASS(SummonedAllyRunner, Projectile)
public:
    void Launch(SummonRowSkill* skill, NuvraEngine::Vector3 sendPoint);

    NuvraEngine::Vector3 destination;
    int32_t allyIndex;
};
} // namespace Game
