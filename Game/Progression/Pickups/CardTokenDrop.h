#pragma once
// CardTokenDrop: a card token for the player, which the card map spends.

#include "Game/Progression/Pickups/Drop.h"

namespace Game
{
class CardTokenDrop : public Drop
{
    VORPEX_CLASS(CardTokenDrop, Drop)
public:
    static constexpr int32_t kIndicatorKind = 6;
    static constexpr const char* kSound = "PickupCardToken";
    void OnTakenFromPoolLate() override { ShowIndicator(kIndicatorKind); }
    void OnReturnedToPool() override;
    void OnCollect() override;
};
} // namespace Game
