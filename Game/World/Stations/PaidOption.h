#pragma once
// PaidOption: a station option with a price in one of the run's
// resources. On start it draws its price from the level data's price row
// of its index, shows it with the resource's icon and marks whether the
// player can pay; a press refuses (sound and flash) or takes the price and
// pays its station through.
//
//   index 0 -> health, row 0; 1 -> keys, row 1; 2 -> power, row 2;
//   3 -> money, row 3 (the charge character: charge, row 4);
//   any other -> health, its own index as the row.
//
// Health always counts as affordable; its price is taken all the same.

#include "Game/World/Stations/OptionButton.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace Game
{
class UILabel;

class PaidOption : public OptionButton
{
    VORPEX_CLASS(PaidOption, OptionButton)
public:
    static constexpr const char* kAffordableSprite = "PaidAffordable";
    static constexpr const char* kUnaffordableSprite = "PaidUnaffordable";
    static constexpr const char* kIconPrefix = "ResourceIcon";
    static constexpr const char* kMissingIconError = "PaidOption: the atlas has no icon sprite ";
    static constexpr const char* kRefusalSound = "ShopRefused";
    static constexpr const char* kPaymentSound = "StationPaid";
    static constexpr const char* kPurchaseSound = "ShopPurchase";

    void ManagedConstructor() override;
    void Start() override;
    bool CanAfford() override;
    void Refresh() override;
    void Press(bool fromController) override;
    void SetupPrice();
    void PayThrough();
    // The resource and price row of an option index for a character.
    static void PriceSource(int32_t index, int32_t character, int32_t& resource, int32_t& row);

    int32_t get_Price() { return price; }
    void set_Price(int32_t value) { price = value; }

    int32_t resource;
    UILabel* priceLabel;
    Kite::KiteSprite* resourceIcon;
    Kite::KiteSprite* affordSprite;
    NuvraEngine::Color affordableColour;
    NuvraEngine::Color unaffordableColour;
    int32_t price;
};
} // namespace Game
