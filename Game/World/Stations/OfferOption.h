#pragma once
// OfferOption: the option of a shop station. It shows one offer's goods,
// their count and price with a currency icon, colours itself by whether
// the player can pay, and when pressed either refuses (a sound and a red
// flash of its prompt) or takes the price and has the station deliver the
// goods as drops at the station's delivery anchor.
//
//   option->Setup(offer, station);     // before its first frame
//
// Payment types: 0 the run's money, 1 the counter kept across runs, 2
// health (strictly more than the price is needed). The station must be a
// shop station; on any other the press is refused before any payment.

#include "Game/World/Stations/OptionButton.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class OfferPayoutRoutine;
class ShopOffer;
class UILabel;

class OfferOption : public OptionButton
{
    VORPEX_CLASS(OfferOption, OptionButton)
public:
    static constexpr float kDefaultDeliveryDelay = 0.6f;
    static constexpr float kDeliveryLift = 0.66f;
    static constexpr int32_t kCurrencyGoods = 0;
    static constexpr int32_t kUpgradeGoods = 4;
    static constexpr int32_t kLastGoodsKind = 16;
    static constexpr int32_t kCurrencyBundle = 100;
    static constexpr int32_t kCurrencyDrop = 3;
    static constexpr int32_t kSoldState = 2;
    // The player's stop reason after a purchase.
    static constexpr int32_t kPurchaseStopState = 17;
    // Above this many coins of one purchase the currency sound plays.
    static constexpr int32_t kCurrencySoundThreshold = 50;
    static constexpr const char* kUpgradeIcon = "OfferUpgrade";
    static constexpr const char* kIconPrefix = "Offer";
    static constexpr const char* kUnaffordableSuffix = "Grey";
    static constexpr const char* kMarkedStateSprite = "OfferMarked";
    static constexpr const char* kNormalStateSprite = "OfferNormal";
    static constexpr const char* kNamePrefix = "Offer";
    static constexpr const char* kNameSuffix = "Name";
    static constexpr const char* kRefusalSound = "ShopRefused";
    static constexpr const char* kPurchaseSound = "ShopPurchase";
    static constexpr const char* kCounterPurchaseSound = "ShopCounterPurchase";
    static constexpr const char* kCurrencySound = "ShopCurrency";
    static constexpr const char* kPurchaseStat = "shopPurchases";
    static constexpr const char* kHealthSpentStat = "shopHealthSpent";
    static constexpr const char* kHealthPurchasesStat = "shopHealthPurchases";
    static constexpr const char* kLastHealthPriceStat = "shopHealthLastPrice";
    static constexpr const char* kBoughtStat = "shopOffersBought";
    static constexpr const char* kBoughtKindPrefix = "shopBought";

    void ManagedConstructor() override;
    void Setup(ShopOffer* value, InteractionStation* owner);
    void Start() override;
    void Refresh() override;
    bool CanAfford() override;
    void Press(bool fromController) override;
    void SetIcon();
    void SetPriceLabels();
    // The pay-out of this option's offer; the press runs it on the station,
    // so the delivery outlives the option's object.
    OfferPayoutRoutine* StartPayout();

    // The goods kind's name in texts ("Currency", "Health" ...); "Goods"
    // outside 0..16.
    static const char* GoodsName(int32_t kind);
    // The pickup kind a goods kind is delivered as; -1 for currency and
    // any kind outside 1..16.
    static int32_t DropKindOf(int32_t goodsKind);
    // Where the goods go: the station's delivery anchor, else the current
    // room's item anchor; null when there is neither.
    static NuvraEngine::Transform* DeliveryAnchor(InteractionStation* owner);

    float deliveryDelay;
    Kite::KiteSprite* currencyIcon;
    UILabel* priceLabel;
    UILabel* soldPriceLabel;
    Kite::KiteSprite* stateSprite;
    NuvraEngine::GameObject* soldObject;
    UILabel* countLabel;
    UILabel* nameLabel;
    NuvraEngine::GameObject* purchaseEffect;
    float resumeDelay;
    float effectLife;
    ShopOffer* offer;
    System::String* iconName;
    NuvraEngine::Color affordableColour;
    NuvraEngine::Color unaffordableColour;

private:
    int32_t State();
    bool Pay();
};
} // namespace Game
