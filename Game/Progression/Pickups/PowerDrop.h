#pragma once
// PowerDrop: one point of power, whatever amount it was given.

#include "Game/Progression/Pickups/Drop.h"

namespace Game
{
class PowerDrop : public Drop
{
    VORPEX_CLASS(PowerDrop, Drop)
public:
    static constexpr int32_t kIndicatorKind = 8;
    static constexpr const char* kSound = "PickupPower";
    void OnTakenFromPoolLate() override { ShowIndicator(kIndicatorKind); }
    void OnReturnedToPool() override;
    void OnCollect() override;
};
} // namespace Game
