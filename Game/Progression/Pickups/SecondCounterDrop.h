#pragma once
// SecondCounterDrop: one more on the player's second pickup counter (and
// its running total); collected without a sound.

#include "Game/Progression/Pickups/Drop.h"

namespace Game
{
class SecondCounterDrop : public Drop
{
    VORPEX_CLASS(SecondCounterDrop, Drop)
public:
    static constexpr int32_t kIndicatorKind = 18;
    void OnTakenFromPoolLate() override { ShowIndicator(kIndicatorKind); }
    void OnReturnedToPool() override;
    void OnCollect() override;
};
} // namespace Game
