#pragma once
// MetaCurrencyDrop: meta currency, kept across runs by the achievement
// manager's counter.

#include "Game/Progression/Pickups/Drop.h"

namespace Game
{
class MetaCurrencyDrop : public Drop
{
    VORPEX_CLASS(MetaCurrencyDrop, Drop)
public:
    static constexpr int32_t kIndicatorKind = 7;
    static constexpr const char* kSound = "PickupMetaCurrency";
    void OnTakenFromPoolLate() override { ShowIndicator(kIndicatorKind); }
    void OnReturnedToPool() override;
    void OnCollect() override;
};
} // namespace Game
