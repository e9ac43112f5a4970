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
};
} // namespace Game
