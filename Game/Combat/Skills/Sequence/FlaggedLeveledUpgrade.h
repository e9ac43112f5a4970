#pragma once
// FlaggedLeveledUpgrade: a skill with one more stored switch, on unless
// its tuning turns it off; the wall skill derives from it.

#include "Game/Combat/Skills/LeveledUpgrade.h"

namespace Game
{
class FlaggedLeveledUpgrade : public LeveledUpgrade
{
    VORPEX_CLASS(FlaggedLeveledUpgrade, LeveledUpgrade)
public:
    void ManagedConstructor() override;

    bool flag;
};
} // namespace Game
