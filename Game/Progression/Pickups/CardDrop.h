#pragma once
// CardDrop: a card for the current floor's card map, in one of its
// variants. Without a floor there is no map to take it: the drop logs
// that and goes without granting.

#include "Game/Progression/Pickups/VariantDrop.h"

namespace Game
{
class CardDrop : public VariantDrop
{
    VORPEX_CLASS(CardDrop, VariantDrop)
public:
    static constexpr int32_t kIndicatorKind = 16;
    static constexpr const char* kSound = "PickupCard";
    static constexpr const char* kCardMessageKey = "pickup_card";

    // Stores the variant and the spawner kind it stands for; an
    // unsupported variant logs and keeps the kind.
    void SetVariant(int32_t variant);
    void OnTakenFromPoolLate() override;
    void OnReturnedToPool() override;
    void OnCollect() override;
};
} // namespace Game
