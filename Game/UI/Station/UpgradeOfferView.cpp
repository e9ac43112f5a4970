// The offer view: binding to its upgrade, the icon, status and colours of
// its state, selection, affordability, the prompt under its buy button and
// the details that follow its panel's alpha.

#include "Game/UI/Station/UpgradeOfferView.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Station/OfferPrompt.h"
#include "Game/UI/Station/StationRecords.h"
#include "Game/UI/Station/StationSupport.h"
#include "Game/UI/Station/UpgradeStation.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

// Widgets are optional here: a missing one is skipped. Tint below has no such test and needs its
// widget to be present.
void SetWidgetActive(NuvraEngine::Component* widget, bool active)
{
    if (Obj<NuvraEngine::Component>(widget))
        UpgradeOfferView::SetActiveIfChanged(widget->get_gameObject(), active);
}

void Tint(Kite::ToolkitWidget* widget, Color colour)
{
    Checked(widget)->set_Color(colour);
}

// The colours of one state, by widget group.
struct StateColours
{
    // One colour for the price tag, the owned tag and the link line.
    Color tags;
    Color highlight1;
    Color highlight2;
    Color highlight3;
    Color icon;
    // Set for state 0 alone, the one state in which ApplyStatus shows the marker.
    bool tintMarker;
    Color marker;
};

// One table: state 0, 3, 4 affordable (or revealed), 4 otherwise, any other.
StateColours ColoursOf(OfferColourScheme* s, int32_t state, bool affordableOrReveal)
{
    const Color white = Color::get_white();
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);
    if (state == 0)
        return {s->c0, s->c1, white, s->c3, black, true, s->c2};
    if (state == 3)
        return {s->c1, s->c1, white, s->c3, s->c1, false, s->c2};
    // An affordable or revealed offer in state 4 takes c4 for its tags and icon. One that cannot
    // be paid for keeps c0 there and differs from the last row only in highlight2, which is c4
    // instead of white.
    if (state == 4 && affordableOrReveal)
        return {s->c4, s->c1, s->c4, s->c3, s->c4, false, s->c2};
    if (state == 4)
        return {s->c0, s->c1, s->c4, s->c3, s->c0, false, s->c2};
    return {s->c0, s->c1, white, s->c3, s->c0, false, s->c2};
}
} // namespace

void UpgradeOfferView::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    widgets = Nuvra::Vorpex::New<OfferWidgets>();
    slot = Nuvra::Vorpex::New<OfferSlot>();
    items = Nuvra::Vorpex::New<UpgradeList>();
}

void UpgradeOfferView::ResetShared()
{
    // These three are shared by the views, not kept per view. The sprite names are read from the
    // atlas once and then reused, so this call is needed before ApplyIcon can see the names of
    // another atlas.
    sharedDetailsFlag = false;
    currentView = nullptr;
    spriteNames = nullptr;
}

// --- Binding and drawing -------------------------------------------------------------------

void UpgradeOfferView::Refresh(bool reveal)
{
    // Looked up first, because Hide switches the collider off and needs it cached.
    CacheCollider();
    if (isDisabled)
    {
        Hide();
        return;
    }
    // Any other kind leaves the collection and the scheme as they are, so the read below then
    // depends on a collection set earlier.
    if (upgradeKind == 2 || upgradeKind == 3 || upgradeKind == 4)
    {
        collection = StationSupport::CollectionOfKind(upgradeKind);
        OfferPanelRig* rig = Checked(Checked(GetStation())->panelRig);
        scheme = upgradeKind == 2 ? rig->kind2Colour : upgradeKind == 3 ? rig->kind3Colour : rig->kind4Colour;
    }
    items = Checked(collection)->GetAllUpgrades();
    UpgradeEffect* match = nullptr;
    // Ids are compared as text and the first match wins, so a later upgrade with the same id is
    // not reached.
    const std::string wanted = Utf8(upgradeId);
    for (int32_t i = 0; items != nullptr && i < items->GetCount(); ++i)
    {
        UpgradeEffect* candidate = (*items)[i];
        if (candidate != nullptr && Utf8(candidate->id) == wanted)
        {
            match = candidate;
            break;
        }
    }
    // An id that the collection does not hold leaves the view with its previous upgrade and look.
    if (match == nullptr)
        return;
    // The upgrade is stored before the calls below, which read its state and price.
    // SetSelected(false) turns the highlights off, so a refresh also ends a selection.
    upgrade = match;
    SetSelected(false);
    ApplyIcon();
    ApplyStatus(reveal);
    ApplyColours(upgrade->get_State(), reveal);
}

void UpgradeOfferView::Hide()
{
    // Each part is tested on its own, so a view that lacks some widgets can still be hidden.
    // Refresh does not switch the view's own object or its collider on again after this.
    OfferWidgets* w = widgets;
    if (w != nullptr)
    {
        NuvraEngine::Component* parts[] = {w->icon,     w->highlight1, w->highlight2, w->highlight3,
                                           w->priceTag, w->ownedTag,   w->linkLine,   w->newMarker,
                                           w->buyButton, w->toggle};
        for (NuvraEngine::Component* part : parts)
            if (Obj<NuvraEngine::Component>(part))
                part->get_gameObject()->SetActive(false);
        for (GameObject* part : {w->detailsRoot, w->markerParent})
            if (Obj<GameObject>(part))
                part->SetActive(false);
    }
    if (Obj<NuvraEngine::Collider>(collider))
        collider->set_enabled(false);
    get_gameObject()->SetActive(false);
}

void UpgradeOfferView::SetSelected(bool value)
{
    selected = value;
    // Example with A current and B being selected: B calls A's SetSelected(false), where
    // currentView is A itself, so the call goes no deeper. Even a view that is set to false clears
    // another current view and takes its place.
    if (currentView != nullptr && currentView != this && Obj<UpgradeOfferView>(currentView))
        currentView->SetSelected(false);
    // Has to follow the call above, which leaves currentView pointing at the view it deselected.
    currentView = this;
    OfferWidgets* w = Checked(widgets);
    SetWidgetActive(w->highlight1, selected);
    SetWidgetActive(w->highlight2, selected);
    SetWidgetActive(w->highlight3, selected);
}

void UpgradeOfferView::ApplyIcon()
{
    // The sprite name is the kind's prefix joined to the upgrade id, so an icon is found only if
    // the atlas names it exactly that way, letter case included.
    const char* prefix = upgradeKind == 4 ? kKind4IconPrefix : upgradeKind == 2 ? kKind2IconPrefix : kOtherIconPrefix;
    const std::string name = prefix + Utf8(upgradeId);
    Kite::KiteAtlas* iconAtlas = Checked(Checked(GetStation())->panelRig)->iconAtlas;
    // The first view to draw an icon fetches the list, and the others reuse it.
    if (spriteNames == nullptr)
        spriteNames = Checked(iconAtlas)->GetSpriteNames();
    Kite::KiteSprite* icon = Checked(Checked(widgets)->icon);
    icon->set_Atlas(iconAtlas);
    atlas = iconAtlas;
    bool known = false;
    for (int32_t i = 0; i < spriteNames->GetCount() && !known; ++i)
        known = Utf8((*spriteNames)[i]) == name;
    if (known)
    {
        icon->set_SpriteName(NewString(name.c_str()));
        iconName = NewString(name.c_str());
    }
    else
    {
        // An icon missing from the atlas shows the fallback sprite. iconName is left alone, so it
        // does not take the fallback's name.
        icon->set_SpriteName(NewString(kFallbackSprite));
    }
}

void UpgradeOfferView::ApplyStatus(bool reveal)
{
    OfferWidgets* w = Checked(widgets);
    SetWidgetActive(w->icon, true);
    const int32_t s = Checked(upgrade)->get_State();
    // An owned offer (state 3) normally goes to the second branch. In reveal mode it is drawn here
    // instead, with the price tag and without the owned tag.
    if (s != 3 || reveal)
    {
        // State -1 takes the whole offer off the station. HideDetails is still needed after Hide,
        // because the prompt is not among the parts that Hide switches off.
        if (s == -1)
        {
            Hide();
            HideDetails();
        }
        else
        {
            SetWidgetActive(w->priceTag, true);
            SetWidgetActive(w->ownedTag, false);
            SetWidgetActive(w->linkLine, true);
            // Reveal mode picks the affordable prefab without looking at the price at all.
            if (s == 4)
                Kite::KiteTools::AddChild(w->detailsRoot, reveal || IsAffordable() ? w->affordablePrefab
                                                                                   : w->unaffordablePrefab);
        }
    }
    else
    {
        SetWidgetActive(w->priceTag, false);
        SetWidgetActive(w->ownedTag, true);
        SetWidgetActive(w->linkLine, true);
        Kite::KiteTools::AddChild(w->detailsRoot, w->ownedPrefab);
        UpgradeStation* owner = Checked(GetStation());
        // A kind outside 2 to 4 passes null, and AttachPrompt then returns without adding a
        // prompt.
        AttachPrompt(upgradeKind == 2   ? owner->promptPrefabKind2
                     : upgradeKind == 3 ? owner->promptPrefabKind3
                     : upgradeKind == 4 ? owner->promptPrefabKind4
                                        : nullptr);
    }
    // Runs after both branches, so a marker shown for state 0 goes away once the state has
    // changed.
    SetWidgetActive(w->newMarker, s == 0);
}

void UpgradeOfferView::ApplyColours(int32_t state, bool reveal)
{
    OfferWidgets* w = Checked(widgets);
    // The price is looked at only in state 4. With a price of 60, 50 coins and no reveal the last
    // argument is false, and the tags and icon get c0 instead of c4.
    const StateColours colours = ColoursOf(Checked(scheme), state, state == 4 && (reveal || IsAffordable()));
    Tint(w->priceTag, colours.tags);
    Tint(w->ownedTag, colours.tags);
    Tint(w->linkLine, colours.tags);
    Tint(w->highlight1, colours.highlight1);
    Tint(w->highlight2, colours.highlight2);
    Tint(w->highlight3, colours.highlight3);
    Tint(w->icon, colours.icon);
    // In the other states the marker keeps its colour, which does not show because ApplyStatus has
    // switched it off.
    if (colours.tintMarker)
        Tint(w->newMarker, colours.marker);
}

// --- Reads ---------------------------------------------------------------------------------

bool UpgradeOfferView::IsOwned()
{
    return Checked(upgrade)->get_State() == 3;
}

bool UpgradeOfferView::IsSpecialCharacter()
{
    return StationSupport::IsSpecialCharacter();
}

bool UpgradeOfferView::IsAffordable()
{
    // Hearts need strictly more than the price, coins only the price itself. At a price of 3 the
    // special character needs 4 hearts and so keeps at least one, while 3 coins are enough for the
    // others.
    const int32_t price = Checked(upgrade)->GetPrice();
    if (IsSpecialCharacter())
        return LevelDatabase::GetResourceAmount(StationSupport::kHearts) > price;
    return LevelDatabase::GetResourceAmount(StationSupport::kCoins) >= price;
}

bool UpgradeOfferView::CanBuy()
{
    // An offer without a prerequisite is not blocked. One that has it waits until that view's
    // upgrade is owned, so the prerequisite view must already be bound to its upgrade when this
    // runs.
    UpgradeOfferView* before = slot != nullptr ? slot->prerequisite : nullptr;
    const bool blocked = Obj<UpgradeOfferView>(before) && !before->IsOwned();
    const int32_t state = Checked(upgrade)->get_State();
    // States 1 and 4 follow the same rule; every other state refuses the purchase however much the
    // player has.
    if (state == 1)
        return !blocked && IsAffordable();
    return !blocked && state == 4 && IsAffordable();
}

// --- Small operations ----------------------------------------------------------------------

void UpgradeOfferView::TintIconOwned()
{
    // c1 is also the icon colour that ColoursOf gives to state 3, so the icon can take its owned
    // look without a full Refresh.
    Tint(Checked(widgets)->icon, Checked(scheme)->c1);
}

void UpgradeOfferView::AddMarker()
{
    OfferWidgets* w = Checked(widgets);
    Kite::KiteTools::AddChild(w->markerParent, w->markerPrefab);
}

GameObject* UpgradeOfferView::AttachPromptObject(GameObject* prefab)
{
    // The buy button is used without a test, so callers check for it first. The prompt is stored
    // for Setup and for the show and hide calls; a prefab without an OfferPrompt component leaves
    // it null.
    OfferWidgets* w = Checked(widgets);
    GameObject* child = Kite::KiteTools::AddChild(w->buyButton->get_gameObject(), prefab);
    w->prompt = Obj<GameObject>(child) ? child->GetComponent<OfferPrompt>() : nullptr;
    return child;
}

void UpgradeOfferView::AttachPrompt(GameObject* prefab)
{
    OfferWidgets* w = Checked(widgets);
    if (!Obj<Kite::KiteButton>(w->buyButton) || !Obj<GameObject>(prefab))
        return;
    AttachPromptObject(prefab);
    Checked(w->prompt)->Setup(prefab, w->buyButton, w->toggle, false, nullptr, nullptr);
    // The button gets the state it already has, so its state does not change. The call comes last,
    // when the prompt is attached and set up.
    w->buyButton->SetState(w->buyButton->get_State(), true);
}

void UpgradeOfferView::AttachPromptWithMessage(GameObject* prefab, GameObject* receiver, System::String* message)
{
    OfferWidgets* w = Checked(widgets);
    // Without a buy button there is nothing to hang a prompt on, so the message goes out at once
    // and the receiver still gets it. Otherwise the receiver and message are handed to the
    // prompt's Setup.
    if (!Obj<Kite::KiteButton>(w->buyButton))
    {
        if (Obj<GameObject>(receiver))
            receiver->SendMessage(message);
        return;
    }
    AttachPromptObject(prefab);
    Checked(w->prompt)->Setup(prefab, w->buyButton, w->toggle, true, receiver, message);
    w->buyButton->SetState(w->buyButton->get_State(), true);
}

void UpgradeOfferView::SetActiveIfChanged(GameObject* gameObject, bool active)
{
    // Compares the object's own flag, so calls that repeat the present value cost no SetActive.
    if (Checked(gameObject)->get_activeSelf() != active)
        gameObject->SetActive(active);
}

UpgradeStation* UpgradeOfferView::GetStation()
{
    // The station found is kept, and the search runs again only while the kept one fails the Obj
    // test. The result can be missing, which is why callers wrap it in Checked. GetPanel and
    // CacheCollider work the same way.
    if (!Obj<UpgradeStation>(station))
        station = GetComponentInParent<UpgradeStation>();
    return station;
}

Kite::ToolkitRect* UpgradeOfferView::GetPanel()
{
    if (!Obj<Kite::ToolkitRect>(panel))
        panel = GetComponentInParent<Kite::ToolkitRect>();
    return panel;
}

NuvraEngine::Collider* UpgradeOfferView::CacheCollider()
{
    if (!Obj<NuvraEngine::Collider>(collider))
        collider = GetComponent<NuvraEngine::Collider>();
    return collider;
}

// --- Press, frame and details --------------------------------------------------------------

void UpgradeOfferView::Press()
{
    UpgradeStation* owner = Checked(GetStation());
    // A press has no effect while the station is busy or when the offer is in the hidden state -1.
    if (owner->get_IsBusy() || Checked(upgrade)->get_State() == -1)
        return;
    // An offer that cannot be bought is still shown and selected; only the sound differs.
    GameAudioManager::PlaySound(NewString(CanBuy() ? StationSupport::kConfirmSound : StationSupport::kUiRefusedSound));
    owner->ShowOfferDetails(this);
    SetSelected(true);
}

void UpgradeOfferView::Update()
{
    // The details are there only at full alpha: at 0.99 they are already off, so they do not show
    // while the panel fades. The flags are compared first, so objects are switched on a change and
    // not on each frame.
    const float alpha = Checked(GetPanel())->get_Alpha();
    GameObject* root = widgets != nullptr ? widgets->detailsRoot : nullptr;
    if (alpha < 1.0f)
    {
        if (Obj<GameObject>(root) && root->get_activeSelf())
            root->SetActive(false);
        HideDetails();
    }
    else
    {
        if (Obj<GameObject>(root) && !root->get_activeSelf())
            root->SetActive(true);
        ShowDetails();
    }
    SyncDetailsFlag();
}

void UpgradeOfferView::ShowDetails()
{
    OfferWidgets* w = widgets;
    if (w == nullptr)
        return;
    // The prompt sits under the button's object but has an active flag of its own, so both flags
    // are handled here and in HideDetails.
    if (Obj<OfferPrompt>(w->prompt) && !w->prompt->get_gameObject()->get_activeSelf())
        w->prompt->get_gameObject()->SetActive(true);
    if (Obj<Kite::KiteButton>(w->buyButton) && !w->buyButton->get_gameObject()->get_activeSelf())
        w->buyButton->get_gameObject()->SetActive(true);
}

void UpgradeOfferView::HideDetails()
{
    OfferWidgets* w = widgets;
    if (w == nullptr)
        return;
    if (Obj<Kite::KiteButton>(w->buyButton) && w->buyButton->get_gameObject()->get_activeSelf())
        w->buyButton->get_gameObject()->SetActive(false);
    if (Obj<OfferPrompt>(w->prompt) && w->prompt->get_gameObject()->get_activeSelf())
        w->prompt->get_gameObject()->SetActive(false);
}

void UpgradeOfferView::SyncDetailsFlag()
{
    // Views that agree with the shared flag stop here, so the buttons are touched only when the
    // flag changes, not on each frame.
    if (sharedDetailsFlag == showDetails)
        return;
    // A driving view publishes its value and the others copy it. If a driver turns showDetails on,
    // the shared flag becomes true, and each follower still at false takes it over in its next
    // Update. A value set on a follower by hand is overwritten the same way.
    if (drivesDetailsFlag)
        sharedDetailsFlag = showDetails;
    else
        showDetails = sharedDetailsFlag;
    const bool value = showDetails;
    OfferWidgets* w = Checked(widgets);
    // The toggle is enabled or disabled only if it is a KiteButton; another kind of widget is left
    // as it is.
    if (auto* toggle = NuvraEngine::InstanceAs<Kite::KiteButton>(w->toggle); Obj<Kite::KiteButton>(toggle))
        toggle->set_IsEnabled(value);
    if (Obj<Kite::KiteButton>(w->buyButton))
        w->buyButton->set_IsEnabled(value);
}
} // namespace Game

// The details flag, current view and sprite names that the views share are not listed, since they
// are not fields of a single view.
VORPEX_BEGIN_CLASS(Game::UpgradeOfferView, "Game", "UpgradeOfferView", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(showDetails, kFieldPublic)
    VORPEX_FIELD(drivesDetailsFlag, kFieldPublic)
    VORPEX_FIELD(isDisabled, kFieldPublic)
    VORPEX_FIELD(upgradeKind, kFieldPublic)
    VORPEX_FIELD(upgradeId, kFieldPublic)
    VORPEX_FIELD(widgets, kFieldPublic)
    VORPEX_FIELD(slot, kFieldPublic)
    VORPEX_FIELD(items, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(selected, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(station, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(collider, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(panel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(collection, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(upgrade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(atlas, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(iconName, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(scheme, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Press)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(SetSelected)
VORPEX_END_CLASS()
