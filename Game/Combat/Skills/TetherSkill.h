#pragma once
// TetherSkill: the skill that fires the player's rope tether. Below its
// multi-tether level only one tether holds at a time: a new one releases
// the one before. (Its launch belongs to the launched skills; what is here
// is what the tether itself reads.)

#include "Game/Combat/Skills/LeveledUpgrade.h"

#include <cstdint>

namespace Game
{
class TetherSkill : public LeveledUpgrade
{
    VORPEX_CLASS(TetherSkill, LeveledUpgrade)
public:
    void ManagedConstructor() override;

    int32_t multiTetherLevel;
};
} // namespace Game
