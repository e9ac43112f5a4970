#pragma once
// PowerScaledDamageUpgrade: shot damage that grows with the power the
// player carries, up to a cap.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace Game
{
class PowerScaledDamageUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(PowerScaledDamageUpgrade, PassiveUpgradeEffect)
public:
    // n = min(Cap, the power amount): (Value x n, n).
    float GetBonus(int32_t& counted);

    float Value;
    int32_t Cap;
};
} // namespace Game
