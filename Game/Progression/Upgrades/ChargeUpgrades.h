#pragma once
// The kind-4 upgrades around the special actions' charges: extra charges
// raise both charge counts while owned; the out-of-charges bonus makes an
// action stronger once the free charges are gone and it is paid for.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace Game
{
class ExtraChargesUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ExtraChargesUpgrade, UpgradeEffect)
public:
    // Added to the dash and the ability charges alike.
    int32_t charges;
};

class PowerStatUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(PowerStatUpgrade, UpgradeEffect)
public:
    // factor - 1 while owned, for an action without charges left that
    // costs in this room and is not already a power action; else 0.
    float GetBonus(int32_t charges, bool actionsCost, bool powerPending);

    float factor;
};
} // namespace Game
