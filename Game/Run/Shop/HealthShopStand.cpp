/*
 * Sells one shop entry: shows its price and picture, decides whether the player can pay and
 * carries out the purchase. Setup has to hand over the entry and the shop first, because the
 * price, the look and the purchase all depend on them. CanBuy is the one test behind both the
 * greyed look and the press, so the two follow the same rule. A purchase runs in a fixed order:
 * health is taken and counted, an upgrade or level step is handed over, the entry leaves the
 * shop's stock, and the stand is destroyed.
 */
#include "Game/Run/Shop/HealthShopStand.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Shop/HealthShop.h"
#include "Game/Run/Shop/ShopStockEntry.h"
#include "Game/Run/Shop/UpgradeModelDisplay.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Color;
using NuvraEngine::Obj;

namespace
{
// The resource kind that prices are compared with and taken from.
constexpr int32_t kHealth = 1;

void AddStat(const char* id, int32_t amount) { ProgressTracker::AddToStat(NewString(id), amount); }
} // namespace

void HealthShopStand::ManagedConstructor()
{
    OptionButton::ManagedConstructor();
    // Both price colours start as opaque white, so the label looks the same either way until other
    // values are set.
    AffordableColour = Color(1.0f, 1.0f, 1.0f, 1.0f);
    UnaffordableColour = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void HealthShopStand::Setup(ShopStockEntry* entry, HealthShop* shop)
{
    Entry = entry;
    Shop = shop;
    SetStation(shop);
}

void HealthShopStand::Start()
{
    // The price text is written once here; Refresh changes only its colour.
    if (Entry != nullptr && Obj<UILabel>(PriceLabel))
        PriceLabel->SetText(NewString(std::to_string(Entry->Price).c_str()));
    OptionButton::Start();
}

UpgradeSlotTable* HealthShopStand::PlayerSlots()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // The player list is tested before GetPlayer is called, and a player without a table of its
    // own also leads to the manager's table.
    PlayerCharacter* player =
        Obj<EntityRegistry>(registry) && registry->get_Players() != nullptr ? registry->GetPlayer() : nullptr;
    if (Obj<PlayerCharacter>(player) && player->get_UpgradeSlots() != nullptr)
        return player->get_UpgradeSlots();
    UpgradeManager* manager = UpgradeManager::get_Instance();
    return Obj<UpgradeManager>(manager) ? manager->slotTable : nullptr;
}

LeveledUpgrade* HealthShopStand::LeveledSlot()
{
    UpgradeSlotTable* slots = PlayerSlots();
    return slots != nullptr ? slots->get_Current() : nullptr;
}

bool HealthShopStand::CanBuy()
{
    if (Entry == nullptr)
        return false;
    // Strictly less: a purchase never takes the last point of health.
    const bool affordable = Entry->Price < LevelDatabase::GetResourceAmount(kHealth);
    // The level step needs two things more: a current slot, and a level below the top. At level 2
    // it can be bought, at level 3 it is refused however much health the player has.
    if (Entry->Kind != ShopStockEntry::kSkillLevel)
        return affordable;
    LeveledUpgrade* slot = LeveledSlot();
    return affordable && slot != nullptr && slot->level < kTopSlotLevel;
}

void HealthShopStand::Refresh()
{
    OptionButton::Refresh();
    if (Entry == nullptr)
        return;
    // This is the full purchase test, not just the price, so a level step at the top level is
    // greyed too.
    const bool affordable = CanBuy();
    const Color grey(kGreyLevel, kGreyLevel, kGreyLevel, 1.0f);
    if (Obj<Kite::KiteSprite>(StatusIcon))
        StatusIcon->set_Color(affordable ? Color(1.0f, 1.0f, 1.0f, 1.0f) : grey);
    if (Obj<UILabel>(PriceLabel))
        PriceLabel->set_Color(affordable ? AffordableColour : UnaffordableColour);
    switch (Entry->Kind)
    {
    case ShopStockEntry::kUpgrade:
        // An upgrade is shown by its model, so the flat icon is hidden; the other two kinds switch
        // it on again and pick its sprite.
        if (Obj<Kite::KiteSprite>(StatusIcon))
            StatusIcon->get_gameObject()->SetActive(false);
        if (Obj<UpgradeModelDisplay>(ModelDisplay))
        {
            ModelDisplay->Greyed = !affordable;
            ModelDisplay->ShowUpgrade(Entry->UpgradeId);
        }
        break;
    case ShopStockEntry::kSkillLevel:
    case ShopStockEntry::kWare:
        if (Obj<Kite::KiteSprite>(StatusIcon))
        {
            StatusIcon->get_gameObject()->SetActive(true);
            StatusIcon->set_SpriteName(
                NewString(Entry->Kind == ShopStockEntry::kSkillLevel ? kSkillLevelSprite : kWareSprite));
        }
        break;
    default: break;
    }
    if (Obj<UILabel>(TitleLabel))
    {
        // Kind 1 gives the key HealthShopSkillLevelTitle. A kind past the enumerators puts its
        // number in the middle, such as HealthShop5Title.
        const std::string key = std::string(kTitlePrefix) + ShopStockEntry::KindName(Entry->Kind) + kTitleSuffix;
        TitleLabel->SetText(Localization::Get(NewString(key.c_str())));
    }
}

void HealthShopStand::Buy()
{
    if (Entry == nullptr)
        return;
    // Tested again at the press, since health may have changed since the last Refresh. A refusal
    // plays its sound and flashes, and leaves health, statistics and stock untouched.
    if (!CanBuy())
    {
        SoundFacade::Play(RefusalSound, false);
        StartCoroutine(Flash());
        return;
    }
    SoundFacade::Play(PurchaseSound, false);
    const int32_t price = Entry->Price;
    // Spending is an addition of the negative price; the statistic below records the same amount
    // as a positive number.
    LevelDatabase::AddResource(kHealth, -price, true, 0.0f, 0.0f);

    AddStat(kHealthSpentStat, price);
    ProgressTracker::SetStat(NewString(kLastPriceStat), price, 0);
    AddStat(kPurchasesStat, 1);
    AddStat(kRunPurchasesStat, 1);
    if (GameFlowController* flow = GameFlowController::get_Instance();
        Obj<GameFlowController>(flow) && flow->get_Difficulty() == 2)
        AddStat(kHardPurchasesStat, 1);

    if (Entry->Kind == ShopStockEntry::kUpgrade)
        StartDelivery();
    else if (Entry->Kind == ShopStockEntry::kSkillLevel)
        LevelUpSlot();

    // The entry leaves the stock before the cooldown starts, so after the last sale the shop has
    // already been made unavailable by then.
    if (Obj<HealthShop>(Shop))
        Shop->RemoveEntry(Entry);
    NuvraEngine::Object::Destroy(get_gameObject());
    if (Obj<HealthShop>(Shop))
        Shop->StartCooldown();
}

void HealthShopStand::StartDelivery()
{
    if (!Obj<HealthShop>(Shop))
    {
        NuvraEngine::Debug::LogError(NewString("HealthShopStand: no shop to deliver the upgrade from"), this);
        return;
    }
    // Buy destroys this stand right after, so a coroutine running on the stand would end before
    // the delay is over. The id is passed by value, so the delivery does not need the entry once
    // it has left the stock.
    Shop->StartCoroutine(Shop->DeliverUpgrade(Entry->UpgradeId));
}

void HealthShopStand::LevelUpSlot()
{
    // Table and slot are fetched together, so Acquire below goes to the same table the slot came
    // from.
    UpgradeSlotTable* slots = PlayerSlots();
    LeveledUpgrade* slot = slots != nullptr ? slots->get_Current() : nullptr;
    if (slot == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("HealthShopStand: the player has no leveled slot to raise"), this);
        return;
    }
    const int32_t before = slot->level;
    // The clamp keeps the result within 1 to 3: level 0 becomes 1, 2 becomes 3, and 3 stays 3.
    slot->level = std::clamp(before + 1, 1, kTopSlotLevel);
    slots->Acquire(slot, true, 1);
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->set_SlotLevelRaised(true);
    // Only a real step to level 2 or 3 is counted. Going from 1 to 2 adds to the level 2 statistic
    // and to the total; going from 0 to 1 adds to neither.
    if (slot->level != before && (slot->level == 2 || slot->level == 3))
    {
        AddStat(slot->level == 2 ? kSlotLevel2Stat : kSlotLevel3Stat, 1);
        AddStat(kSlotLevelUpsStat, 1);
    }
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (Obj<UpgradeManager>(manager) && manager->everOwnedIds != nullptr && slot->id != nullptr)
    {
        // An id already in the list ends the method, so each slot upgrade is counted as discovered
        // only on its first appearance. A slot without an id is not looked up at all.
        for (int32_t at = 0; at < manager->everOwnedIds->GetCount(); ++at)
            if (TextEquals((*manager->everOwnedIds)[at], slot->id))
                return;
        AddStat(kNewSlotUpgradeStat, 1);
        manager->everOwnedIds->Add(slot->id);
    }
}
} // namespace Game

// Entry and Shop are marked as not serialized because Setup supplies them at run time for each
// stand.
VORPEX_BEGIN_CLASS(Game::HealthShopStand, "Game", "HealthShopStand", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(StatusIcon, kFieldPublic)
    VORPEX_FIELD(PriceLabel, kFieldPublic)
    VORPEX_FIELD(TitleLabel, kFieldPublic)
    VORPEX_FIELD(ModelDisplay, kFieldPublic)
    VORPEX_FIELD(AffordableColour, kFieldPublic)
    VORPEX_FIELD(UnaffordableColour, kFieldPublic)
    VORPEX_FIELD(Entry, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Shop, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(PurchaseSound, kFieldPublic)
    VORPEX_FIELD(RefusalSound, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Buy)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()
