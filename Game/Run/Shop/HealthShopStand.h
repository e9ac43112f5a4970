#pragma once
// HealthShopStand: the stand of one health-shop entry on the shop's panel.
// It shows the price and the entry's picture or model, greys itself out
// when the player cannot buy, and a press buys: the price comes off the
// player's health, the purchase is counted and the ware delivered.
//
//   stand->Setup(entry, shop);
//   stand->CanBuy();             // price strictly below the player's health
//
// A purchase never takes the last point of health; the level step (kind 1)
// cannot be bought once the player's leveled slot is at its top level.

#include "Game/World/Stations/OptionButton.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace Kite
{
class KiteSprite;
}

namespace Game
{
class HealthShop;
class LeveledUpgrade;
class ShopStockEntry;
class SoundEvent;
class UILabel;
class UpgradeModelDisplay;
class UpgradeSlotTable;

class HealthShopStand : public OptionButton
{
    VORPEX_CLASS(HealthShopStand, OptionButton)
public:
    static constexpr int32_t kTopSlotLevel = 3;
    static constexpr float kGreyLevel = 0.28f;
    // The localised title of a kind: the prefix, the kind's name, the suffix.
    static constexpr const char* kTitlePrefix = "HealthShop";
    static constexpr const char* kTitleSuffix = "Title";
    // The pictures of kinds 1 and 2.
    static constexpr const char* kSkillLevelSprite = "IconSpecial";
    static constexpr const char* kWareSprite = "Badge";
    // Statistics of a purchase, and of the level step.
    static constexpr const char* kHealthSpentStat = "healthShopHealthSpent";
    static constexpr const char* kLastPriceStat = "healthShopLastPrice";
    static constexpr const char* kPurchasesStat = "healthShopPurchases";
    static constexpr const char* kRunPurchasesStat = "healthShopRunPurchases";
    static constexpr const char* kHardPurchasesStat = "healthShopHardPurchases";
    static constexpr const char* kSlotLevel2Stat = "healthShopSlotLevel2";
    static constexpr const char* kSlotLevel3Stat = "healthShopSlotLevel3";
    static constexpr const char* kSlotLevelUpsStat = "healthShopSlotLevelUps";
    static constexpr const char* kNewSlotUpgradeStat = "leveledUpgradesDiscovered";

    void ManagedConstructor() override;
    void Setup(ShopStockEntry* entry, HealthShop* shop);
    void Start() override;
    bool CanBuy();
    bool CanAfford() override { return CanBuy(); }
    void Refresh() override;
    void Press(bool /*fromController*/) override { Buy(); }
    void Buy();
    // Runs the delivery on the shop, so it outlives the stand.
    void StartDelivery();
    void LevelUpSlot();
    // The player's slot table (the upgrade manager's while the player holds
    // none) and its leveled slot the level step raises.
    static UpgradeSlotTable* PlayerSlots();
    static LeveledUpgrade* LeveledSlot();

    Kite::KiteSprite* StatusIcon;
    UILabel* PriceLabel;
    UILabel* TitleLabel;
    UpgradeModelDisplay* ModelDisplay;
    NuvraEngine::Color AffordableColour;
    NuvraEngine::Color UnaffordableColour;
    ShopStockEntry* Entry;
    HealthShop* Shop;
    SoundEvent* PurchaseSound;
    SoundEvent* RefusalSound;
};
} // namespace Game
