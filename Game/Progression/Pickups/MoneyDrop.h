#pragma once
// MoneyDrop: a coin. Coins come in showers, so one collected in a frame
// that already started a pickup effect stays silent: a shower makes one
// effect and one sound per frame.

#include "Game/Progression/Pickups/Drop.h"

namespace Game
{
class MoneyDrop : public Drop
{
    VORPEX_CLASS(MoneyDrop, Drop)
public:
    static constexpr const char* kSound = "PickupMoney";
    static constexpr const char* kCollectedStat = "moneyCollected";
    void Update() override;
    void OnCollect() override;
};
} // namespace Game
