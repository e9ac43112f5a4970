#pragma once
// DiscountRelic: the kind-3 relic that lowers every upgrade's price while
// owned, itself included. Acquiring it rewrites the stored prices of the
// three collections (keeping each old price as the base price); removing
// it puts them back. Prices computed while it is active use its factor.
//
//   float factor = relic->GetPriceFactor();   // 1 - fraction while owned

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class DiscountRelic : public UpgradeEffect
{
    VORPEX_CLASS(DiscountRelic, UpgradeEffect)
public:
    void OnAcquired(PlayerCharacter* owner) override;
    void OnRemoved(PlayerCharacter* owner) override;
    // 1 - discount fraction while active, else 1.
    float GetPriceFactor();
    // Active, and the selected character is not kind 3 (whose prices follow
    // their own table): shops show prices as discounted.
    bool AppliesToPrices();
    // The relic held by the upgrade manager's first collection, or null
    // without a manager or relic.
    static DiscountRelic* Held();

    float discountFraction;
    // What the player character takes off one cost of its own while the
    // relic is active.
    float costFraction;
};
} // namespace Game
