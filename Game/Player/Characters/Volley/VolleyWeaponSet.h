#pragma once
// The volley character's weapon: how many shots a volley fans out, how
// wide and how bent the fan is, and the muzzles that flash in turn.

#include "Game/Player/PlayerCharacter.h"

namespace Game
{
class VolleyWeaponSet : public WeaponSet
{
    VORPEX_CLASS(VolleyWeaponSet, WeaponSet)
public:
    int32_t get_MuzzleIndex() { return muzzleIndex; }
    void set_MuzzleIndex(int32_t value) { muzzleIndex = value; }

    int32_t shotCount;
    float spreadWidth;
    // The arc's radius is 180 / arcAngle - 1: a larger angle bends the fan more.
    float arcAngle;
    NuvraEngine::GameObject* muzzleFlash;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* muzzles;
    int32_t muzzleIndex;
};
} // namespace Game
