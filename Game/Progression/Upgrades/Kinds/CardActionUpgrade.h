#pragma once
// An upgrade that gives card-action charges on the map: the action bar
// reads its value while it is active (the charges, or the transmute's
// bonus) and does the rest itself.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace Game
{
class CardActionUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(CardActionUpgrade, UpgradeEffect)
public:
    int32_t value;
};
} // namespace Game
