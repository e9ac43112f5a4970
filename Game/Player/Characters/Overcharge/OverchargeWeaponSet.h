#pragma once
// The overcharge character's weapon: the two stage weapons it equips as
// its meter climbs, and the values each is handed when equipped. It is the
// beam record: each stage's value is its beam's tick interval (seconds),
// its power the beam's length; the beams strike for the tick damages.

#include "Game/Player/PlayerCharacter.h"

namespace Game
{
class StageWeapon;

class OverchargeWeaponSet : public WeaponSet
{
    VORPEX_CLASS(OverchargeWeaponSet, WeaponSet)
public:
    float stage1Value;
    float stage2Value;
    float stage1Power;
    float stage2Power;
    StageWeapon* stage1Weapon;
    StageWeapon* stage2Weapon;
    float TickDamage;
    float TickDamageAlt;
};
} // namespace Game
