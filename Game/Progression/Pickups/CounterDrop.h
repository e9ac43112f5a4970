#pragma once
// CounterDrop: one more on the player's first pickup counter (and its
// running total), which the HUD shows.

#include "Game/Progression/Pickups/Drop.h"

namespace Game
{
class CounterDrop : public Drop
{
    VORPEX_CLASS(CounterDrop, Drop)
public:
    static constexpr int32_t kIndicatorKind = 17;
    static constexpr const char* kSound = "PickupCounter";
    void OnTakenFromPoolLate() override { ShowIndicator(kIndicatorKind); }
    void OnReturnedToPool() override;
    void OnCollect() override;
};
} // namespace Game
