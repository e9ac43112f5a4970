#pragma once
// PlainUpgradeVariant: an upgrade that adds nothing to its base; it only
// gives a variant of the base its own type name.

#include "Game/Combat/Skills/LeveledUpgrade.h"

namespace Game
{
class PlainUpgradeVariant : public LeveledUpgrade
{
    VORPEX_CLASS(PlainUpgradeVariant, LeveledUpgrade)
};
} // namespace Game
