#pragma once
// CardStoreDrop: a card for the card store, in variants 2 to 5. The
// variant chooses the spawner kind, the on-screen indicator, the label and
// the material of the card's model.

#include "Game/Progression/Pickups/VariantDrop.h"

namespace Game
{
class CardStoreDrop : public VariantDrop
{
    VORPEX_CLASS(CardStoreDrop, VariantDrop)
public:
    static constexpr const char* kSound = "PickupCard";
    static constexpr const char* kCardMessageKey = "pickup_card";
    // The label is this text and the variant; a variant outside the store's
    // own is labelled with the second text alone.
    static constexpr const char* kLabelPrefix = "StoreCard";
    static constexpr const char* kOtherLabel = "StoreCardOther";

    // Stores the variant and the spawner kind it stands for; an
    // unsupported variant logs and keeps the kind.
    void SetVariant(int32_t variant);
    void OnTakenFromPoolLate() override;
    void OnReturnedToPool() override;
    void OnCollect() override;
    void OnDestroy();

    // The indicator kind of a variant: 19, 20 or 15.
    static int32_t IndicatorKindOf(int32_t variant);
};
} // namespace Game
