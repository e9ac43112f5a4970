#pragma once
// SummonPodSkill: the skill whose pod raises an ally where it kills. This
// record holds what the raised ally takes when it is made
// (SummonedAlly::Initialise): its weapon's damage per level and the three
// flags of its weapon's hits.

#include "Game/Combat/Skills/LeveledUpgrade.h"

namespace Game
{
class SummonPodSkill : public LeveledUpgrade
{
    VORPEX_CLASS(SummonPodSkill, LeveledUpgrade)
public:
    // The level's ally damage times the player's attack multiplier.
    float GetAllyDamage();

    bool allyKnockback;
    bool allyHeavy;
    bool allyBigShake;
    float allyDamageLevel1;
    float allyDamageLevel2;
    float allyDamageLevel3;
};
} // namespace Game
