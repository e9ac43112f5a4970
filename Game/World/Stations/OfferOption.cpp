/*
 * Shows one shop offer as a button and carries out its purchase. Setup supplies the offer and the
 * owning station, Start fills in the icon and prices, and Refresh redraws everything that depends
 * on the sold state and on what the player can afford. Press checks affordability and the station,
 * calls Pay, then hands delivery to a payout routine run by the station, because the option itself
 * is destroyed. The offer pointer is shared by all these steps, and most of them do nothing while
 * it is null.
 */
#include "Game/World/Stations/OfferOption.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Shop/ShopOffer.h"
#include "Game/World/Stations/InteractionStation.h"
#include "Game/World/Stations/OfferPayoutRoutine.h"
#include "Game/World/Stations/ShopStationLink.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// Indexed by goods kind. The names are also parts of icon names, localization keys and statistic
// names, so renaming or reordering an entry changes all of those.
constexpr const char* kGoodsNames[OfferOption::kLastGoodsKind + 1] = {
    "Currency", "Health", "Key",   "Power",  "Upgrade", "Bomb",    "Shield",  "Charge", "Relic",
    "Potion",   "Scroll", "Gem",   "Chest",  "Map",     "Feather", "Crystal", "Card",
};
// Drop kinds of goods kinds 1..16.
constexpr int32_t kDropKinds[OfferOption::kLastGoodsKind + 1] = {-1, 0,  1,  2,  5,  13, 14, 15, 16,
                                                                 17, 18, 11, 12, 20, 8,  26, 29};
constexpr int32_t kModeTwo = 2;
constexpr int32_t kScaleTweenPingPong = 2;

void AddStat(const std::string& id, int32_t amount) { ProgressTracker::AddToStat(NewString(id.c_str()), amount); }

void SetText(UILabel* label, const std::string& text)
{
    if (Obj<UILabel>(label))
        label->SetText(NewString(text.c_str()));
}

// Switches the whole game object of the part, so anything beneath it appears and disappears too.
void Show(NuvraEngine::Component* part, bool shown)
{
    if (NuvraEngine::Object::op_Implicit(part))
        part->get_gameObject()->SetActive(shown);
}
} // namespace

void OfferOption::ManagedConstructor()
{
    OptionButton::ManagedConstructor();
    deliveryDelay = kDefaultDeliveryDelay;
    affordableColour = Color(1.0f, 1.0f, 1.0f, 1.0f);
    unaffordableColour = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// A kind outside the table gives "Goods" instead of reading past the array, so the keys built from
// it are still well formed.
const char* OfferOption::GoodsName(int32_t kind)
{
    return kind >= 0 && kind <= kLastGoodsKind ? kGoodsNames[kind] : "Goods";
}

// Kind 4 gives drop kind 5. Kind 0 has no drop and gives -1, the same answer as a kind out of
// range, so callers cannot tell the two apart.
int32_t OfferOption::DropKindOf(int32_t goodsKind)
{
    return goodsKind >= 1 && goodsKind <= kLastGoodsKind ? kDropKinds[goodsKind] : -1;
}

// A missing offer reads as sold, and the sold flag outranks whatever state the offer carries.
int32_t OfferOption::State() { return offer == nullptr || offer->sold ? kSoldState : offer->state; }

// The offer and station are stored in every mode. Only in game mode 2 are the offer's state and
// sold flag reset; elsewhere an offer that was already sold stays so.
void OfferOption::Setup(ShopOffer* value, InteractionStation* owner)
{
    offer = value;
    SetStation(owner);
    if (offer == nullptr || CurrentGameMode() != kModeTwo)
        return;
    offer->state = 0;
    offer->sold = false;
    GameObject* prompt = GetPromptObject();
    if (offer->kind != 2 || !Obj<GameObject>(prompt))
        return;
    // Goods of kind 2 get a pulsing prompt: it swings between normal size and about 1.3 times
    // that, 0.4 seconds each way.
    auto* tween = prompt->AddComponent<Kite::KiteTweenScale>();
    tween->from = Vector3(1.0f, 1.0f, 1.0f);
    tween->to = Vector3(1.3f, 1.3f, 1.2f);
    tween->style = kScaleTweenPingPong;
    tween->duration = 0.4f;
    tween->PlayForward();
}

void OfferOption::Start()
{
    // Sets iconName, which Refresh needs as the base for both looks of the icon.
    SetIcon();
    SetPriceLabels();
    OptionButton::Start();
}

// Upgrades have an icon name of their own; other kinds join the prefix and the goods name, so kind
// 3 ends in "Power". The stored name is the affordable look.
void OfferOption::SetIcon()
{
    if (offer == nullptr)
        return;
    iconName = offer->kind == kUpgradeGoods ? NewString(kUpgradeIcon)
                                            : NewString((std::string(kIconPrefix) + GoodsName(offer->kind)).c_str());
    if (Obj<Kite::KiteSprite>(currencyIcon))
        currencyIcon->set_SpriteName(iconName);
}

void OfferOption::SetPriceLabels()
{
    if (offer == nullptr)
        return;
    SetText(priceLabel, std::to_string(offer->price));
    // The sold label carries the price as well, since Refresh swaps the two labels when the offer
    // is sold.
    SetText(soldPriceLabel, std::to_string(offer->price));
}

void OfferOption::Refresh()
{
    OptionButton::Refresh();
    if (offer == nullptr)
        return;
    const int32_t state = State();
    Show(priceLabel, state != kSoldState);
    Show(stateSprite, state != kSoldState);
    // State 1 has its own sprite and every other state uses the normal one; for a sold offer the
    // sprite is already hidden.
    if (Obj<Kite::KiteSprite>(stateSprite))
        stateSprite->set_SpriteName(NewString(state == 1 ? kMarkedStateSprite : kNormalStateSprite));
    Show(soldPriceLabel, state == kSoldState);
    if (Obj<GameObject>(soldObject))
        soldObject->SetActive(state == kSoldState);

    const bool affordable = CanAfford();
    const std::string icon = Nuvra::Vorpex::StringToUtf8(iconName).c_str();
    if (Obj<Kite::KiteSprite>(currencyIcon))
    {
        // The suffix is added to a copy and iconName stays bare, so repeated refreshes cannot pile
        // up suffixes and the plain icon returns once the player has enough.
        currencyIcon->set_SpriteName(NewString((affordable ? icon : icon + kUnaffordableSuffix).c_str()));
        currencyIcon->MakePixelPerfect();
    }
    const Color colour = affordable ? affordableColour : unaffordableColour;
    if (Obj<UILabel>(priceLabel))
        priceLabel->set_Color(colour);
    if (Obj<UILabel>(soldPriceLabel))
        soldPriceLabel->set_Color(colour);
    // A single item shows no count: the label goes rather than showing nothing.
    SetText(countLabel, offer->count == 1 ? std::string() : "x" + std::to_string(offer->count));
    // A count of 3 shows "x3" and a count of 1 hides the label. Showing is set both ways, because
    // the count may differ at the next refresh.
    Show(countLabel, offer->count != 1);
    if (Obj<UILabel>(nameLabel))
        nameLabel->SetText(
            Localization::Get(NewString((std::string(kNamePrefix) + GoodsName(offer->kind) + kNameSuffix).c_str())));
}

// Money and the meta currency may be spent to the last unit: 50 held buys a price of 50. Health
// has to exceed the price, so 50 does not buy at 50 but 51 does. An unknown payment type is logged
// and refused, which keeps it from reaching Pay.
bool OfferOption::CanAfford()
{
    if (offer == nullptr)
        return false;
    switch (offer->currency)
    {
    case 0: return LevelDatabase::GetResourceAmount(LevelDatabase::kMoney) >= offer->price;
    case 1: return LevelDatabase::GetResourceAmount(LevelDatabase::kMetaCurrency) >= offer->price;
    // Health: the last point is never sold.
    case 2: return LevelDatabase::GetResourceAmount(LevelDatabase::kHealth) > offer->price;
    default:
        NuvraEngine::Debug::LogError(
            NewString(("OfferOption: unknown payment type " + std::to_string(offer->currency)).c_str()), this);
        return false;
    }
}

// Needs a non-null offer that has passed CanAfford. That check lets through only payment types 0,
// 1 and 2, so the default branch here is the health payment. A false result means that nothing was
// taken and the purchase must stop.
bool OfferOption::Pay()
{
    const int32_t price = offer->price;
    switch (offer->currency)
    {
    case 0:
        AnalyticsReporter::ReportPurchase(0, offer);
        LevelDatabase::AddResource(LevelDatabase::kMoney, -price, true, 0.0f, 0.0f);
        // The purchase is counted when there is no player or the player's purchaseFlag is not set.
        if (PlayerCharacter* player = CurrentPlayerOrNone(); player == nullptr || !player->purchaseFlag)
            AddStat(kPurchaseStat, 1);
        return true;
    case 1:
        AnalyticsReporter::ReportPurchase(1, offer);
        // The counter kept across runs spends only what it holds.
        if (LevelDatabase::GetResourceAmount(LevelDatabase::kMetaCurrency) < price)
            return false;
        LevelDatabase::AddResource(LevelDatabase::kMetaCurrency, -price, true, 0.0f, 0.0f);
        GameAudioManager::PlaySound(NewString(kCounterPurchaseSound));
        return true;
    default:
        AnalyticsReporter::ReportPurchase(0, offer);
        AnalyticsReporter::ReportPurchase(2, offer);
        LevelDatabase::AddResource(LevelDatabase::kHealth, -price, true, 0.0f, 0.0f);
        AddStat(kHealthSpentStat, price);
        AddStat(kHealthPurchasesStat, 1);
        // This statistic is set, while the two above are added to: after prices of 10 and then 15,
        // the spent total has grown by 25 and this one holds 15.
        ProgressTracker::SetStat(NewString(kLastHealthPriceStat), price, 0);
        return true;
    }
}

void OfferOption::Press(bool /*fromController*/)
{
    if (offer == nullptr)
        return;
    if (!CanAfford())
    {
        NuvraEngine::Debug::Log(NewString(("Shop: " + std::string(GoodsName(offer->kind)) + " for " +
                                           std::to_string(offer->price) + " refused (payment " +
                                           std::to_string(offer->currency) + ")")
                                              .c_str()));
        // A refusal costs nothing and leaves the offer and the button in place, so the player can
        // try again later.
        GameAudioManager::PlaySound(NewString(kRefusalSound), this);
        StartCoroutine(Flash());
        return;
    }
    // Checked before the payment: on any other station the price would be
    // taken for nothing.
    if (!Obj<InteractionStation>(station) || !GetShopStationLink().IsShopStation(station))
    {
        NuvraEngine::Debug::LogError(NewString("OfferOption: the option's station is not a shop station"), this);
        return;
    }
    GameAudioManager::PlaySound(NewString(kPurchaseSound), this);
    if (!Pay())
        return;
    NuvraEngine::Debug::Log(NewString(("Shop: bought " + std::to_string(offer->count) + " " + GoodsName(offer->kind) +
                                       " for " + std::to_string(offer->price) + " (payment " +
                                       std::to_string(offer->currency) + ")")
                                          .c_str()));
    // The station is kept in a local and runs the payout coroutine, because a coroutine started on
    // this option would stop when its game object is destroyed.
    InteractionStation* owner = station;
    owner->StartCoroutine(StartPayout());
    GetShopStationLink().OfferBought(owner, offer);
    // The lines below still read offer, resumeDelay and purchaseEffect, so Press relies on the
    // option not being taken away in the middle of the call.
    NuvraEngine::Object::Destroy(get_gameObject());
    // Closes the station's panel and blocks engaging for the cooldown, which also keeps the other
    // options out of reach for that time.
    owner->StartCooldown();
    AddStat(kBoughtStat, 1);
    // Each purchase counts twice, once in the total and once under its kind: the prefix followed
    // by "Bomb" for kind 5, for instance.
    AddStat(std::string(kBoughtKindPrefix) + GoodsName(offer->kind), 1);

    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player =
        Obj<EntityRegistry>(registry) && registry->get_Players() != nullptr ? registry->GetPlayer() : nullptr;
    // The player halts for the purchase and takes up its pose again after
    // the resume delay.
    if (NuvraEngine::Object::op_Implicit(player))
    {
        player->SetAnimState(kPurchaseStopState, false);
        player->EnterStateThenInvoke(resumeDelay);
    }

    // Everything from here on is decoration; the purchase is already complete, so a missing effect
    // or anchor simply ends the call.
    if (!Obj<GameObject>(purchaseEffect))
        return;
    NuvraEngine::Transform* anchor = DeliveryAnchor(owner);
    if (anchor == nullptr)
        return;
    const Vector3 at = anchor->get_position();
    // The effect stands over the anchor but at the player's height: an anchor at (4, 0, 7) and a
    // player at height 1.5 give (4, 1.5, 7). Without a player the anchor's own height is used.
    const float height = NuvraEngine::Object::op_Implicit(player) ? player->get_transform()->get_position().y : at.y;
    NuvraEngine::Object* effect = NuvraEngine::Object::Instantiate(purchaseEffect, Vector3(at.x, height, at.z),
                                                                   NuvraEngine::Quaternion::get_identity());
    NuvraEngine::Object::Destroy(effect, effectLife);
}

// The station's own anchor is preferred, then the item anchor of the current room. The result is
// null when there is neither, so callers have to test it.
NuvraEngine::Transform* OfferOption::DeliveryAnchor(InteractionStation* owner)
{
    if (NuvraEngine::Transform* anchor = GetShopStationLink().GetDeliveryAnchor(owner);
        NuvraEngine::Object::op_Implicit(anchor))
        return anchor;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
    return NuvraEngine::Object::op_Implicit(room) ? room->FindItemAnchor() : nullptr;
}

// Only creates the routine around this option; it begins when Press passes it to the station's
// StartCoroutine.
OfferPayoutRoutine* OfferOption::StartPayout() { return OfferPayoutRoutine::New(this); }
} // namespace Game

// The offer and iconName are not serialized because Setup and SetIcon supply them at run time.
VORPEX_BEGIN_CLASS(Game::OfferOption, "Game", "OfferOption", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(deliveryDelay, kFieldPublic)
    VORPEX_FIELD(currencyIcon, kFieldPublic)
    VORPEX_FIELD(priceLabel, kFieldPublic)
    VORPEX_FIELD(soldPriceLabel, kFieldPublic)
    VORPEX_FIELD(stateSprite, kFieldPublic)
    VORPEX_FIELD(soldObject, kFieldPublic)
    VORPEX_FIELD(countLabel, kFieldPublic)
    VORPEX_FIELD(nameLabel, kFieldPublic)
    VORPEX_FIELD(purchaseEffect, kFieldPublic)
    VORPEX_FIELD(resumeDelay, kFieldPublic)
    VORPEX_FIELD(effectLife, kFieldPublic)
    VORPEX_FIELD(offer, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(iconName, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(affordableColour, kFieldPublic)
    VORPEX_FIELD(unaffordableColour, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(Press)
VORPEX_END_CLASS()
