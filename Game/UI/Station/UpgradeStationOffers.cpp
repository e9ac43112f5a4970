// The station's offer side: the default offer of a panel, the details
// panel, buying for coins or hearts, the menu's random pick, the teaser
// slots, and the rarity and reward steps after a purchase.

#include "Game/UI/Station/UpgradeStation.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Core/Support/CompositeFormat.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/Kinds/DiscountRelic.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Station/StationRecords.h"
#include "Game/UI/Station/StationSupport.h"
#include "Game/UI/Station/UpgradeOfferPanel.h"
#include "Game/UI/Station/UpgradeOfferView.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Hud/OwnedUpgradeSlot.h"
#include "Game/World/Pools/UpgradeNode.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
namespace
{
using namespace StationSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// Heading keys by kind (2, 3, 4, other), the currency caption and its
// separators, and the reward panel's kind sprites.
constexpr const char* kHeaderKeys[] = {"StationHeaderKind2", "StationHeaderKind3", "StationHeaderKind4",
                                       "StationHeaderOther"};
constexpr const char* kCurrencyKey = "StationCurrency";
constexpr const char* kCurrencySeparator = ": ";
constexpr const char* kHeartsSeparator = " / ";
constexpr const char* kRequirementKey = "StationRequirement";
constexpr const char* kAchievementPrefix = "Achievement";
// Read through KindSlot, like the heading keys, so the entries must stay in its order: kinds 2, 3,
// 4, then the fallback.
constexpr const char* kRewardKindSprites[] = {"RewardKind2", "RewardKind3", "RewardKind4", "RewardKindOther"};
// Read with kind - 2 and without a fallback entry, so a kind outside 2 to 4 must be turned away
// before the lookup, as FillTeaser does.
constexpr const char* kTeaserIconPrefixes[] = {"Offer2_", "Offer3_", "Offer4_"};

// A null string becomes an empty one, so ids can be compared and joined into log lines without a
// null test at each call.
std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

System::String* Text(const std::string& text)
{
    return NewString(text.c_str());
}

// Folds a kind into an index from 0 to 3 for the four-entry tables. Kind 3 gives 1 and so
// "StationHeaderKind3"; a kind such as 7 gives 3, the fallback entry.
int32_t KindSlot(int32_t kind)
{
    return kind == 2 ? 0 : kind == 3 ? 1 : kind == 4 ? 2 : 3;
}

// Switches the component's whole game object, not just the component. A widget that is not set is
// skipped, so a layout may leave out optional parts.
void ShowComponent(NuvraEngine::Component* component, bool shown)
{
    if (Obj<NuvraEngine::Component>(component))
        component->get_gameObject()->SetActive(shown);
}

void ShowObject(GameObject* object, bool shown)
{
    if (Obj<GameObject>(object))
        object->SetActive(shown);
}

// Unlike the show helpers this one requires its label: the checked access raises on null, which is
// why the second line can use the pointer directly.
void SetLabel(UILabel* label, System::String* text)
{
    Checked(label)->set_text(text);
    label->MarkChanged();
}

// The currency line: coins, or for character 3 hearts against the maximum.
std::string CurrencyLine(bool special)
{
    std::string line = Utf8(Localization::Get(NewString(kCurrencyKey))) + kCurrencySeparator;
    // With 120 coins the line ends in ": 120". With 3 hearts of 5 the special character's line
    // ends in ": 3 / 5".
    if (!special)
        return line + std::to_string(LevelDatabase::GetResourceAmount(kCoins));
    PlayerCharacter* player = Player();
    // Without a player the maximum reads 0, so the line can still be built.
    return line + std::to_string(LevelDatabase::GetResourceAmount(kHearts)) + kHeartsSeparator +
           std::to_string(player != nullptr ? player->get_MaxHearts() : 0);
}

// An offer with no slot or no prerequisite counts as free to buy. A prerequisite view that carries
// no upgrade counts as not owned and keeps the offer closed.
bool PrerequisiteOwned(UpgradeOfferView* offer)
{
    UpgradeOfferView* before = offer->slot != nullptr ? offer->slot->prerequisite : nullptr;
    return !Obj<UpgradeOfferView>(before) || (before->get_Upgrade() != nullptr && before->get_Upgrade()->IsActive());
}
} // namespace

// --- Default offer and details --------------------------------------------------------------

UpgradeOfferView* UpgradeStation::PickDefaultOffer(UpgradeOfferPanel* panel)
{
    // One pass keeps two candidates: the cheapest offer in state 4, and the dearest one that can
    // be bought now. With prices 50, 80 and 120, of which the first two are affordable and
    // unblocked, the result is 80; if none is affordable it is 50.
    auto* views = Checked(panel)->CollectViews();
    UpgradeOfferView* cheapest = nullptr;
    UpgradeOfferView* preferred = nullptr;
    for (int32_t i = 0; i < views->GetLength(); ++i)
    {
        UpgradeOfferView* view = (*views)[i];
        UpgradeEffect* upgrade = view->get_Upgrade();
        // Views without an upgrade, or in a state other than 4, count for neither candidate. Later
        // lines rely on this when they read the candidates' prices without a null test.
        if (upgrade == nullptr || upgrade->get_State() != 4)
            continue;
        const int32_t price = upgrade->GetPrice();
        // The strict comparison keeps the earlier view when two prices are equal; the test for the
        // preferred offer below does the same.
        if (cheapest == nullptr || price < cheapest->get_Upgrade()->GetPrice())
            cheapest = view;
        if (view->IsAffordable() && PrerequisiteOwned(view) &&
            (preferred == nullptr || price > preferred->get_Upgrade()->GetPrice()))
            preferred = view;
    }
    if (preferred != nullptr)
        return preferred;
    if (cheapest != nullptr)
        return cheapest;
    // An empty panel is a configuration error: the checked access raises.
    return panel->GetView(0);
}

namespace
{
// Shared by the three panels. The details come first because ShowOfferDetails also stores the
// offer as selectedOffer, which a later Buy works on.
void SelectDefault(UpgradeStation* station, UpgradeOfferPanel* panel)
{
    UpgradeOfferView* offer = UpgradeStation::PickDefaultOffer(panel);
    station->ShowOfferDetails(offer);
    offer->SetSelected(true);
    // The flag is set before the object is switched off and on below, so whatever reacts to the
    // activation already finds it set.
    if (auto* navigation = offer->GetComponent<Kite::ToolkitKeyNavigation>(); Obj<Kite::ToolkitKeyNavigation>(navigation))
        navigation->startsSelected = true;
    offer->get_gameObject()->SetActive(false);
    offer->get_gameObject()->SetActive(true);
}
} // namespace

void UpgradeStation::SelectDefaultOffer1() { SelectDefault(this, offerPanel1); }
void UpgradeStation::SelectDefaultOffer2() { SelectDefault(this, offerPanel2); }

void UpgradeStation::SelectDefaultOffer3()
{
    // In game mode 2 a preselected offer is given to controller users only. The early return
    // leaves selectedOffer and the details panel as they were.
    if (CurrentGameMode() == 2 && !UiManager::ControllerMode())
        return;
    SelectDefault(this, offerPanel3);
}

// Fills the details panel in one of three ways: viewing outside the shop, an offer open for sale,
// or a closed one. The same widgets serve each offer, so a branch has to hide what an earlier
// offer may have left visible, not just show its own parts.
void UpgradeStation::ShowOfferDetails(UpgradeOfferView* offer)
{
    // Buy, PurchaseRoutine and ShowReward take their offer from this field, so it has to be set
    // before any of them runs.
    selectedOffer = offer;
    OfferDetailsView* v = Checked(Checked(details)->views);
    UpgradeEffect* u = Checked(Checked(offer)->get_Upgrade());
    SetLabel(v->headerLabel, Localization::Get(NewString(kHeaderKeys[KindSlot(offer->upgradeKind)])));
    // Off by default, since the discount branch is the one place that turns it on. The buy button
    // starts visible, and each branch then decides about it.
    ShowObject(v->discountObject, false);
    ShowComponent(v->buyButton, true);
    // PurchaseRoutine hides the root and clears isShown when its prompt appears; the next call
    // here then activates the root again.
    if (!details->isShown)
        ShowObject(details->root, true);
    details->isShown = true;
    SetLabel(v->titleLabel, u->GetName(-1));
    SetLabel(v->descriptionLabel, u->GetDescription(-1));
    SetLabel(v->detailLabel, u->GetDetail(-1));
    const bool owned = u->IsActive();
    const bool special = IsSpecialCharacter();
    const int32_t state = u->get_State();
    // Used by the two branches in which nothing can be bought, so price, balance and the three
    // purchase buttons disappear together.
    auto hidePrices = [&] {
        ShowComponent(v->priceLabel, false);
        ShowComponent(v->coinIcon, false);
        ShowComponent(v->heartIcon, false);
        ShowComponent(v->currencyLabel, false);
        ShowComponent(v->buyButton, false);
        ShowComponent(v->shortButton, false);
        ShowComponent(v->revealButton, false);
        ShowObject(v->revealExtraObject, false);
    };
    // Builds the unlock text from two arguments, the remaining amount and the achievement's
    // caption. With 12 remaining and requiredKind 3 they are "12" and the text stored under
    // "Achievement3".
    auto showRequirement = [&] {
        auto* args = Nuvra::Vorpex::NewArray<System::Object*>(2);
        const int32_t remaining = AchievementManager::GetRemaining(u->requiredKind, u->requiredLevel);
        (*args)[0] = Text(std::to_string(remaining));
        (*args)[1] = Localization::Get(Text(kAchievementPrefix + std::to_string(u->requiredKind)));
        SetLabel(v->requirementLabel, CompositeFormat::Format(Localization::Get(NewString(kRequirementKey)), args));
        ShowComponent(v->requirementLabel, true);
    };
    // Outside the shop the panel just informs. State 0 shows the lock and the requirement; in
    // other states exactly one of the owned and not-owned marks is wanted.
    if (!details->shopMode)
    {
        hidePrices();
        if (state == 0)
        {
            ShowComponent(v->notOwnedMarker, false);
            ShowComponent(v->ownedObject, false);
            showRequirement();
            ShowObject(v->lockedObject, true);
        }
        else
        {
            ShowComponent(v->notOwnedMarker, !owned);
            ShowComponent(v->ownedObject, owned);
            ShowComponent(v->requirementLabel, false);
            ShowObject(v->lockedObject, false);
        }
    }
    else if (state != 0 && PrerequisiteOwned(offer))
    {
        // The discount relic owned (and not the heart-paying character):
        // the undiscounted price beside the lowered one.
        DiscountRelic* relic = DiscountRelic::Held();
        // Holding the relic is not enough, it must also apply to prices. Both prices are then on
        // show: the base price in its own label and the current one in the discount colour.
        if (relic != nullptr && relic->AppliesToPrices())
        {
            ShowObject(v->discountObject, true);
            SetLabel(v->basePriceLabel, Text(std::to_string(u->get_BasePrice())));
            Checked(v->priceLabel)->set_Color(v->discountPriceColour);
        }
        else
        {
            // The colour has to be put back, because the same label may still carry the discount
            // colour from the offer shown before.
            Checked(v->priceLabel)->set_Color(v->priceColour);
        }
        SetLabel(v->priceLabel, Text(std::to_string(u->GetPrice())));
        ShowComponent(v->priceLabel, !owned);
        // The two currency icons exclude each other: hearts for the special character, coins
        // otherwise, and neither once the upgrade is owned.
        ShowComponent(v->coinIcon, !owned && !special);
        ShowComponent(v->heartIcon, !owned && special);
        const bool affordable = offer->IsAffordable();
        SetLabel(v->currencyLabel, Text(CurrencyLine(special)));
        // With revealAll set the balance keeps its normal colour even when it would not cover the
        // price.
        v->currencyLabel->set_Color(details->revealAll || affordable ? v->currencyColourOk : v->currencyColourShort);
        ShowComponent(v->currencyLabel, !owned);
        // The next three conditions leave exactly one button for an offer not yet owned: reveal
        // when revealAll is set, otherwise buy or short depending on the balance. An owned upgrade
        // gets none.
        ShowComponent(v->buyButton, affordable && !owned && !details->revealAll);
        ShowComponent(v->shortButton, !affordable && !owned && !details->revealAll);
        ShowComponent(v->revealButton, details->revealAll && !owned);
        ShowObject(v->revealExtraObject, details->revealAll && !owned);
        ShowComponent(v->ownedObject, owned);
        ShowComponent(v->requirementLabel, false);
        ShowObject(v->lockedObject, false);
    }
    else
    {
        // Reached in shop mode for state 0 or for an unowned prerequisite. Only state 0 shows the
        // requirement and the lock; a missing prerequisite hides both.
        hidePrices();
        ShowComponent(v->notOwnedMarker, false);
        if (state == 0)
            showRequirement();
        else
            ShowComponent(v->requirementLabel, false);
        ShowObject(v->lockedObject, state == 0);
        ShowComponent(v->ownedObject, owned);
    }
    // Has to come after the branches, since each of them may have turned one of these widgets on.
    // Game mode 2 overrides their result.
    if (CurrentGameMode() == 2)
    {
        ShowComponent(v->notOwnedMarker, false);
        ShowComponent(v->requirementLabel, false);
        ShowComponent(v->revealButton, false);
        ShowObject(v->revealExtraObject, false);
    }
}

// --- Buying ----------------------------------------------------------------------------------

void UpgradeStation::Buy(bool claim)
{
    // One purchase at a time, and in shop mode none once the visit is marked as used. A missing
    // visit does not block buying.
    if (purchaseBusy || (details->shopMode && visit != nullptr && visit->usedFlag))
        return;
    // Taken before the coroutine is started, so a second call is already turned away by the test
    // above. PurchaseRoutine puts its own guard on the same flag.
    purchaseBusy = true;
    UpgradeEffect* upgrade = Checked(Checked(selectedOffer)->get_Upgrade());
    const int32_t price = upgrade->GetPrice();
    OfferDetailsView* v = Checked(details->views);
    // A claim skips both the affordability test and the payment and goes straight to the purchase
    // sequence. AutoPickOffer buys this way.
    if (claim)
    {
        if (!details->menuMode)
        {
            ShowComponent(v->revealButton, false);
            ShowObject(v->revealExtraObject, false);
        }
        StartCoroutine(PurchaseRoutine());
        return;
    }
    if (!selectedOffer->IsAffordable())
    {
        PlayRefusedSound();
        return;
    }
    const bool special = IsSpecialCharacter();
    const int32_t kind = special ? kHearts : kCoins;
    const int32_t before = LevelDatabase::GetResourceAmount(kind);
    // The price goes in negated, since the call adds to the balance. The amount is read before and
    // after so that the log shows the real change, for example 120 -> 40 for a price of 80.
    LevelDatabase::AddResource(kind, -price, false, 0.0f, 0.0f);
    const int32_t after = LevelDatabase::GetResourceAmount(kind);
    NuvraEngine::Debug::Log(Text("Upgrade station: bought " + Utf8(upgrade->id) + " for " + std::to_string(price) +
                                 (special ? " hearts (" : " coins (") + std::to_string(before) + " -> " +
                                 std::to_string(after) + ")"));
    // The label was filled while the offer was being shown and still holds the balance from before
    // the payment.
    SetLabel(v->currencyLabel, Text(CurrencyLine(special)));
    if (special)
    {
        // A heart purchase keeps three figures: the running total spent, the last price, which is
        // overwritten, and the number of purchases.
        ProgressTracker::AddToStat(NewString(kHeartsSpentStat), price);
        ProgressTracker::SetStat(NewString(kHeartsLastPriceStat), price, 0);
        ProgressTracker::AddToStat(NewString(kHeartPurchaseStat), 1);
    }
    else if (PlayerCharacter* player = Player(); player == nullptr || !player->purchaseFlag)
    {
        // Coin purchases are counted unless a player exists and has purchaseFlag set.
        ProgressTracker::AddToStat(NewString(kCoinPurchaseStat), 1);
    }
    StartCoroutine(PurchaseRoutine());
}

void UpgradeStation::AutoPickOffer()
{
    if (!details->menuMode)
        return;
    const int32_t state = machine->state;
    // States 0 to 2 are the three sections, as set by SectionRoutine. Any other value has no panel
    // to pick from and must not reach PanelOfSection.
    if (state < 0 || state > 2)
    {
        NuvraEngine::Debug::Log(Text("Upgrade station: no offers to pick in machine state " + std::to_string(state)));
        return;
    }
    UpgradeOfferView* offer = PickRandomOffer(PanelOfSection(state));
    if (offer == nullptr)
    {
        // Nothing in state 4 is left in this section, so the station closes instead of waiting for
        // a choice that cannot be made.
        Leave();
        return;
    }
    // Must precede Buy, which reads selectedOffer and not a parameter. The true passed to Buy
    // makes the pick free of charge.
    ShowOfferDetails(offer);
    offer->SetSelected(true);
    Buy(true);
}

// Collects the offers in state 4 first and then draws once, so each of them has the same chance
// whatever its place in the panel.
UpgradeOfferView* UpgradeStation::PickRandomOffer(UpgradeOfferPanel* panel)
{
    auto* views = Checked(panel)->CollectViews();
    ViewList* offered = Nuvra::Vorpex::New<ViewList>();
    for (int32_t i = 0; i < views->GetLength(); ++i)
    {
        UpgradeOfferView* view = (*views)[i];
        if (view->get_Upgrade() != nullptr && view->get_Upgrade()->get_State() == 4)
            offered->Add(view);
    }
    // An empty list has no valid index to draw. The null result is what makes AutoPickOffer leave
    // the station.
    if (offered->GetCount() == 0)
        return nullptr;
    // The upper bound is exclusive: three offers give an index from 0 to 2.
    return (*offered)[NuvraEngine::Random::Range(0, offered->GetCount())];
}

// --- Teaser ----------------------------------------------------------------------------------

void UpgradeStation::ShowTeaser()
{
    // The root must be active before FillTeaser runs, because that step skips slots that are not
    // active in the hierarchy.
    ShowObject(Checked(teaser)->root, true);
    if (Obj<StationDisplayRig>(displayRig) && Obj<GameObject>(displayRig->teaserMessageTarget))
        displayRig->teaserMessageTarget->SendMessage(NewString(kTeaserMessage),
                                                     NuvraEngine::SendMessageOptions::DontRequireReceiver);
    // PickTeaser assigns the upgrades to the slots and FillTeaser turns them into icons and text,
    // so the order is fixed.
    PickTeaser();
    FillTeaser();
}

// Adds the panel's offers in state 3 that no active upgrade builds on, which are the ends of the
// owned chains. If B hangs on A and B is active, A is left out and B stays unless something active
// hangs on B.
void UpgradeStation::CollectTeaserCandidates(UpgradeOfferPanel* panel, ViewList* list)
{
    auto* views = Checked(panel)->CollectViews();
    for (int32_t i = 0; i < views->GetLength(); ++i)
    {
        UpgradeOfferView* v = (*views)[i];
        if (v->get_Upgrade() == nullptr || v->get_Upgrade()->get_State() != 3)
            continue;
        if (teaser->logSelection)
            NuvraEngine::Debug::Log(Text("Upgrade station teaser: owned offer " + Utf8(v->upgradeId)));
        bool covered = false;
        // Looks through the whole panel for a successor, since a view knows its prerequisite but
        // not what follows it. The loop stops at the first active one.
        for (int32_t j = 0; j < views->GetLength() && !covered; ++j)
        {
            UpgradeOfferView* w = (*views)[j];
            UpgradeOfferView* before = w->slot != nullptr ? w->slot->prerequisite : nullptr;
            if (!Obj<UpgradeOfferView>(before))
                continue;
            if (teaser->logSelection)
                NuvraEngine::Debug::Log(Text("Upgrade station teaser: " + Utf8(w->upgradeId) + " hangs on " +
                                             Utf8(before->upgradeId)));
            // Compared by id and not by pointer, so two views of the same upgrade count as one.
            covered = Utf8(before->upgradeId) == Utf8(v->upgradeId) && w->get_Upgrade() != nullptr &&
                      w->get_Upgrade()->IsActive();
        }
        if (!covered)
            list->Add(v);
    }
}

void UpgradeStation::PickTeaser()
{
    // One list for the three panels, so the draw below mixes them and does not reserve a slot for
    // each.
    ViewList* candidates = Nuvra::Vorpex::New<ViewList>();
    for (UpgradeOfferPanel* panel : {offerPanel3, offerPanel1, offerPanel2})
        CollectTeaserCandidates(panel, candidates);
    if (teaser->logCandidates)
        for (int32_t i = 0; i < candidates->GetCount(); ++i)
            NuvraEngine::Debug::Log(Text("Upgrade station teaser candidate: " + Utf8((*candidates)[i]->upgradeId)));
    auto* slots = Checked(teaser->slots);
    // The smaller of both counts. Three slots and five candidates give 3; three slots and two
    // candidates give 2, and the last slot is hidden further down.
    const int32_t n = slots->GetCount() < candidates->GetCount() ? slots->GetCount() : candidates->GetCount();
    // With nothing to show the visit is dropped. Buy and PurchaseRoutine test it for null before
    // they use it.
    if (n < 1)
        visit = nullptr;
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t pick = NuvraEngine::Random::Range(0, candidates->GetCount());
        UpgradeOfferView* chosen = (*candidates)[pick];
        // Removing the drawn candidate prevents the same offer in two slots. As n never exceeds
        // the number of candidates, the list cannot run empty before the loop ends.
        ListRemoveAt(candidates, pick);
        OwnedUpgradeSlot* slot = Checked((*slots)[i]);
        slot->set_Upgrade(chosen->get_Upgrade());
        slot->set_Kind(chosen->upgradeKind);
        if (chosen->upgradeKind >= 2 && chosen->upgradeKind <= 4)
            slot->set_Collection(CollectionOfKind(chosen->upgradeKind));
    }
    for (int32_t i = slots->GetCount() - 1; i >= n; --i)
        Checked((*slots)[i])->get_gameObject()->SetActive(false);
    // Runs after the surplus slots were switched off, so the layout is worked out on the final
    // set.
    if (Obj<Kite::KiteGrid>(teaser->grid))
        teaser->grid->Reposition();
}

void UpgradeStation::FillTeaser()
{
    auto* slots = Checked(teaser->slots);
    for (int32_t i = 0; i < slots->GetCount(); ++i)
    {
        OwnedUpgradeSlot* slot = (*slots)[i];
        // Skips the slots PickTeaser switched off and those without an upgrade, so the lines below
        // can use the upgrade directly.
        if (!slot->get_gameObject()->get_activeInHierarchy() || slot->get_Upgrade() == nullptr)
            continue;
        UpgradeEffect* upgrade = slot->get_Upgrade();
        const int32_t kind = slot->get_Kind();
        // Keeps kind - 2 inside the three prefixes: kind 4 reads index 2 and gives "Offer4_"
        // followed by the id. Other kinds keep their icon but still get their texts.
        if (kind >= 2 && kind <= 4)
        {
            Kite::KiteSprite* icon = Checked(slot->icon);
            icon->set_SpriteName(Text(kTeaserIconPrefixes[kind - 2] + Utf8(upgrade->id)));
            OfferColourScheme* scheme = kind == 2   ? panelRig->kind2Colour
                                        : kind == 3 ? panelRig->kind3Colour
                                                    : panelRig->kind4Colour;
            icon->set_Color(Checked(scheme)->c0);
        }
        SetLabel(slot->titleLabel, upgrade->GetName(-1));
        SetLabel(slot->descriptionLabel, upgrade->GetDescription(-1));
    }
}

// --- After a purchase ------------------------------------------------------------------------

void UpgradeStation::RaiseOtherPanelsRarity(UpgradeOfferPanel* panel)
{
    // Lifts rarity 0 to 1 in the panels other than the given one. Higher values are left alone, so
    // a repeated call changes nothing more.
    for (UpgradeOfferPanel* other : {offerPanel2, offerPanel1, offerPanel3})
    {
        if (other == panel || !Obj<UpgradeOfferPanel>(other))
            continue;
        auto* views = other->CollectViews();
        for (int32_t i = 0; i < views->GetLength(); ++i)
            if (UpgradeEffect* upgrade = (*views)[i]->get_Upgrade(); upgrade != nullptr && upgrade->get_Rarity() == 0)
                upgrade->SetRarity(1);
    }
}

// True when the node's upgrade is neither active nor above rarity 1 and at most one linked node is
// still inactive, that one being no higher than rarity 1 either. PurchaseRoutine uses it to choose
// the nodes it raises to 2.
bool UpgradeStation::IsLowRarityOpen(NodeMap* entries, UpgradeNode* entry)
{
    UpgradeEffect* own = Checked(Checked(entries)->Get(Checked(entry)->slot))->get_Upgrade();
    if (Checked(own)->IsActive() || own->get_Rarity() > 1)
        return false;
    int32_t notOwned = 0;
    // A node without a link list skips the loop and passes.
    for (int32_t i = 0; entry->links != nullptr && i < entry->links->GetCount(); ++i)
    {
        UpgradeEffect* listed = Checked(Checked(entries->Get((*entry->links)[i]))->get_Upgrade());
        if (listed->IsActive())
            continue;
        // The count is raised before the test, so the second inactive link fails at once. One
        // inactive link of rarity 1 passes; one of rarity 2 does not.
        if (++notOwned > 1 || listed->get_Rarity() > 1)
            return false;
    }
    return true;
}

void UpgradeStation::HideOfferDetails()
{
    if (!Obj<Kite::ToolkitRect>(panelRig->panelRect3))
        return;
    // The true argument includes inactive children, so views that are hidden at the moment are
    // reached too.
    auto* views = panelRig->panelRect3->GetComponentsInChildren<UpgradeOfferView>(true);
    for (int32_t i = 0; i < views->GetLength(); ++i)
        (*views)[i]->HideDetails();
}

void UpgradeStation::ShowReward()
{
    UpgradeOfferView* offer = Checked(selectedOffer);
    UpgradeEffect* upgrade = Checked(offer->get_Upgrade());
    Kite::KiteSprite* kindSprite = Checked(rewardKindSprite);
    kindSprite->set_SpriteName(NewString(kRewardKindSprites[KindSlot(offer->upgradeKind)]));
    kindSprite->MarkChanged();
    // Without an icon name the sprite set earlier stays in place.
    if (offer->get_IconName() != nullptr)
        Checked(rewardIcon)->set_SpriteName(offer->get_IconName());
    SetLabel(rewardTitle, upgrade->GetName(-1));
    SetLabel(rewardDescription, upgrade->GetDescription(-1));
    SetLabel(rewardDetail, upgrade->GetDetail(-1));
    // Made transparent before it is activated, so the panel does not flash up. PlayRewardPanel
    // raises the alpha once the purchase sequence is through.
    if (auto* rect = Checked(rewardPanel)->GetComponent<Kite::ToolkitRect>(); Obj<Kite::ToolkitRect>(rect))
        rect->set_Alpha(0.0f);
    rewardPanel->SetActive(true);
}

void UpgradeStation::PlayRewardPanel()
{
    if (auto* rect = Checked(rewardPanel)->GetComponent<Kite::ToolkitRect>(); Obj<Kite::ToolkitRect>(rect))
        rect->set_Alpha(1.0f);
    ShowObject(rewardExtraObject, true);
    // The offer panels are made invisible but not deactivated, so their objects stay active behind
    // the reward.
    for (Kite::ToolkitRect* rect : {panelRig->panelRect1, panelRig->panelRect2, panelRig->panelRect3})
        if (Obj<Kite::ToolkitRect>(rect))
            rect->set_Alpha(0.0f);
}
} // namespace Game
