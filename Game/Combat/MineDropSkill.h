#pragma once
// The mine-dropping ability: the one kind of slot-table entry that carries
// a cast speed of its own, which the player's cast swing takes in place of
// the speed it is handed.

#include "Game/Combat/UpgradeSlotTable.h"

namespace Game
{
class MineDropSkill : public LeveledUpgrade
{
    VORPEX_CLASS(MineDropSkill, LeveledUpgrade)
public:
    // The entry as this kind; null for null and for any other kind.
    static MineDropSkill* As(LeveledUpgrade* entry);

    // The animator speed of its cast swing; 0.005 or less counts as 1.
    float ownAnimationSpeed;
    // What each placed charge takes: the fuse with the debug overlay shown
    // and without, the blast radius, the damage per level, and how long the
    // cast holds the player (the charge outlives it by two seconds).
    float fuseTime;
    float fuseTimeAlt;
    float mineRadius;
    float mineDamageLevel1;
    float mineDamageLevel2;
    float mineDamageLevel3;
    float holdTime;
};
} // namespace Game
