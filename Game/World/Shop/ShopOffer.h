#pragma once
// ShopOffer: one article on the shelf of an in-run shop. The shop screen
// makes one per shelf position from a row of the level data's shop table
// (kind, item id, unused, minimum and maximum price) and an empty one for
// a closed position. The price is rolled once, then scaled by the current
// level, the run's price factor, the room and the currency.
//
//   ShopOffer* offer = ShopOffer::Make(position, row, 0, 0);   // currency 0: a multiple of 5
//   if (!offer->sold) ... offer->MarkSold();
//
// Kind 4 is a levelled upgrade: upgradePick holds the slot table's draw
// as its index in the table × 10 + its level.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class ShopOffer : public System::Object
{
    VORPEX_CLASS(ShopOffer, System::Object)
public:
    // The levelled-upgrade article.
    static constexpr int32_t kLevelledUpgradeKind = 4;
    // Columns of a shop row.
    static constexpr int32_t kKindColumn = 0;
    static constexpr int32_t kItemColumn = 1;
    static constexpr int32_t kMinPriceColumn = 3;
    static constexpr int32_t kMaxPriceColumn = 4;
    static constexpr int32_t kRowLength = 5;
    // Prices in currency 0 and 1 are multiples of this.
    static constexpr int32_t kPriceStep = 5;

    // An empty offer: already sold.
    void ManagedConstructor() override;
    // A row shorter than five entries raises IndexOutOfRangeException.
    static ShopOffer* Make(int32_t position, System::ArrayOf<int32_t>* row, int32_t currency, int32_t extra);
    void MarkSold() { sold = true; }

    int32_t position;
    // 0, 1 or 2.
    int32_t currency;
    int32_t extra;
    int32_t kind;
    int32_t itemId;
    int32_t price;
    bool sold;
    int32_t upgradePick;
    // The look of an offer option: 0 normal, 1 marked, 2 sold (also while
    // sold is set); the number of goods a purchase delivers.
    int32_t state;
    int32_t count;
};
} // namespace Game
