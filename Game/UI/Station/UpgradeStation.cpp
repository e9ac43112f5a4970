// The station's set-up, entering with a visit, the sections a visit's kind
// opens, the machine's looks, closing and leaving.

#include "Game/UI/Station/UpgradeStation.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/Room.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Station/StationLight.h"
#include "Game/UI/Station/StationRecords.h"
#include "Game/UI/Station/StationSupport.h"
#include "Game/UI/Station/UpgradeOfferPanel.h"
#include "Game/UI/Station/UpgradeOfferView.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/Pools/UpgradePool.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"

#include <string>

namespace Game
{
namespace
{
using namespace StationSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// Makes a scene object optional: when the Obj test fails the call does nothing, so callers can
// pass unassigned references. Code below that dereferences an object directly must make its own
// test.
void ShowIfThere(GameObject* object, bool shown)
{
    if (Obj<GameObject>(object))
        object->SetActive(shown);
}

// Tells the flow state the station was left for it.
void MarkStateReturned()
{
    // With no flow controller, or with no current state, nothing is marked and the caller carries
    // on. Setting the flag twice is harmless, which matters because leaving a run visit reaches
    // this both in Leave and in ReturnToRun.
    GameFlowController* flow = GameFlowController::get_Instance();
    if (GameState* state = Obj<GameFlowController>(flow) ? flow->get_CurrentState() : nullptr; state != nullptr)
        state->returnFlag = 1;
}

void Send(GameObject* target, const char* message)
{
    // The target goes through Checked, so unlike in ShowIfThere it is not treated as optional.
    // DontRequireReceiver covers the other case: a target on which nothing handles the message is
    // not reported as an error.
    Checked(target)->SendMessage(NewString(message), NuvraEngine::SendMessageOptions::DontRequireReceiver);
}

UiManager* Ui()
{
    return Checked(UiManager::get_Instance());
}

// Which sections a kind opens (1, 2, 3) and which sign it chooses.
struct KindLayout
{
    bool open1;
    bool open2;
    bool open3;
    // One-based, while section indexes elsewhere run from 0 to 2. ApplyStationKind takes 1 and 2
    // literally and treats any other value as the third sign.
    int32_t sign;
};

// Indexed directly by the visit's kind, so the row order is part of the contract. ApplyStationKind
// and HasAvailableOffer both reject kinds outside 0 to 6 before indexing; a new row needs both
// bounds raised.
constexpr KindLayout kKindLayouts[] = {
    {true, false, false, 1}, // 0
    {false, false, true, 3}, // 1
    {false, true, false, 2}, // 2
    {true, false, true, 1},  // 3
    {true, true, false, 2},  // 4
    {false, true, true, 2},  // 5
    {true, true, true, 2},   // 6
};
} // namespace

// Creates the helper objects up front because the rest of the class reads through machine, parts,
// details, upgradeDisplay and panelRig without testing them first.
void UpgradeStation::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    machine = Nuvra::Vorpex::New<StationMachine>();
    // State 4 is the closed machine. It equals no panel index (0 to 2), so ApplyPanelInput
    // switches every offer panel's input off while it holds.
    machine->state = 4;
    parts = Nuvra::Vorpex::New<StationParts>();
    details = Nuvra::Vorpex::New<OfferDetails>();
    teaser = Nuvra::Vorpex::New<TeaserSlots>();
    upgradeDisplay = Nuvra::Vorpex::New<UpgradeDisplay>();
    panelRig = Nuvra::Vorpex::New<OfferPanelRig>();
    ownedUpgrades = Nuvra::Vorpex::New<System::Collections::Generic::List<LeveledUpgrade*>>();
    rewardDelay = 1.0f;
}

void UpgradeStation::Start()
{
    Initialise();
}

// --- Set-up ----------------------------------------------------------------------------------

void UpgradeStation::Initialise()
{
    if (initialised)
        return;
    // Set before the work starts, so a second call, whether from Start or from elsewhere, returns
    // at once and cannot add another set of offer panels.
    initialised = true;
    // The current view, details flag and sprite names are static and outlive a station. They are
    // reset before the new panels bind their views, so no view of an earlier station remains the
    // current one.
    UpgradeOfferView::ResetShared();
    Ui()->HidePanel(NewString(kReplacedPanel));
    if (GameObject* companion = Ui()->FindPanelCompanion(NewString(kStationPanel)); Obj<GameObject>(companion))
        displayRig = companion->GetComponentInChildren<StationDisplayRig>(true);
    if (Obj<StationDisplayRig>(displayRig) && Obj<GameObject>(displayRig->animatorObject))
    {
        machine->animator = displayRig->animatorObject->GetComponent<NuvraEngine::Animator>();
        // Points the tween of each machine part's button at the animated machine object instead of
        // the button's own target. A missing list ends the loop at once, and missing entries are
        // skipped.
        for (int32_t i = 0; parts->targetParts != nullptr && i < parts->targetParts->GetCount(); ++i)
            if (Kite::KiteButton* part = (*parts->targetParts)[i]; Obj<Kite::KiteButton>(part))
                part->tweenTarget = displayRig->animatorObject;
    }
    UpgradePool* pool = UpgradePool::get_Instance();
    const bool hasPool = NuvraEngine::Object::op_Implicit(pool);
    GameObject* prefabs[] = {offerPanelPrefab1, offerPanelPrefab2, offerPanelPrefab3};
    // The three arrays run in parallel by section index, and the pool's kinds do not follow
    // section order: panel 1 gets the kind 3 nodes, panel 2 the kind 4 nodes and panel 3 the kind
    // 2 nodes. Without a pool each panel is still built and is bound to a null list.
    NodeMap* lists[] = {hasPool ? pool->kind3Nodes : nullptr, hasPool ? pool->kind4Nodes : nullptr,
                        hasPool ? pool->kind2Nodes : nullptr};
    for (int32_t k = 0; k < 3; ++k)
    {
        GameObject* prefab = Checked(prefabs[k]);
        GameObject* instance = Kite::KiteTools::AddChild(panelRig->panelParent, prefab);
        // Gives the instance the prefab's own local position under the new parent, so the
        // placement authored in the prefab decides where the panel sits.
        instance->get_transform()->set_localPosition(prefab->get_transform()->get_localPosition());
        UpgradeOfferPanel* panel = Checked(instance->GetComponent<UpgradeOfferPanel>());
        panel->BindViews(lists[k]);
        // The panel component goes through Checked but the rect does not, so a panelRect may be
        // null. That is why ResetVisuals and ApplyPanelInput test each rect before using it.
        Kite::ToolkitRect* rect = instance->GetComponent<Kite::ToolkitRect>();
        (k == 0 ? panelRig->panelRect1 : k == 1 ? panelRig->panelRect2 : panelRig->panelRect3) = rect;
        (k == 0 ? offerPanel1 : k == 1 ? offerPanel2 : offerPanel3) = panel;
    }
}

// Clears machineBusy, which Close sets, so that OpenSection1 to 3, OpenIfIdle and Close respond
// again. Both hints show in game mode 0 or while the machine is in state 3, and are hidden
// otherwise.
void UpgradeStation::Activate()
{
    Ui()->set_InteractionBlocked(true);
    machineBusy = false;
    const bool shown = CurrentGameMode() == 0 || machine->state == 3;
    SetShopHintShown(shown);
    ShowIfThere(parts->idleHint, shown);
}

// Puts the machine back into its closed look whatever was on display: popups hidden, state 4, rig
// at its stored pose, offer panels transparent and all sections open. It leaves visit and the
// details mode flags as they are.
void UpgradeStation::ResetVisuals()
{
    ShowIfThere(details->root, false);
    details->isShown = false;
    ShowIfThere(upgradeDisplay->root, false);
    upgradeDisplay->isShown = false;
    machine->state = 4;
    SetStationLightShown(false);
    ShowIfThere(parts->closedObject, true);
    // Has to follow the change to state 4, because ApplyPanelInput derives which panel takes input
    // from machine->state.
    ApplyPanelInput();
    // Second chance to find the rig by object name, for when Initialise got none from the panel's
    // companion. If this fails too, the rig steps below are skipped and the rest of the reset
    // still runs.
    if (!Obj<StationDisplayRig>(displayRig))
        if (GameObject* rigObject = GameObject::Find(NewString(kRigObjectName)); Obj<GameObject>(rigObject))
            displayRig = rigObject->GetComponent<StationDisplayRig>();
    if (Obj<StationDisplayRig>(displayRig))
    {
        NuvraEngine::Transform* rig = displayRig->get_transform();
        rig->set_localPosition(machine->rigPosition);
        rig->set_localEulerAngles(machine->rigRotation);
        rig->set_localScale(machine->rigScale);
        ApplyIdleMaterials();
        for (GameObject* effect : {displayRig->level1Effect, displayRig->level2Effect, displayRig->level3Effect,
                                   displayRig->level2EffectB, displayRig->level3EffectB, displayRig->equipEffectB})
            ShowIfThere(effect, false);
    }
    // Offer panels are hidden through alpha alone and their objects stay active, so their
    // colliders and buttons have to be switched off separately by ApplyPanelInput.
    for (Kite::ToolkitRect* rect : {panelRig->panelRect1, panelRig->panelRect2, panelRig->panelRect3})
        if (Obj<Kite::ToolkitRect>(rect))
            rect->set_Alpha(0.0f);
    StationSections* s = parts->sections;
    for (Kite::ToolkitRect* rect : {s->section1->rect1, s->section2->rect1, s->section3->rect1, s->extraRect,
                                    panelRig->rigRect1, panelRig->rigRect2, panelRig->rigRect3, panelRig->rigRect4})
        if (Obj<Kite::ToolkitRect>(rect))
            rect->set_Alpha(1.0f);
    OpenAllSections();
    SetSectionsInteractive(true);
    SetLightColour(1.0f, 1.0f, 1.0f, 1.0f);
}

// --- Entering --------------------------------------------------------------------------------

void UpgradeStation::Enter(StationVisit* entered)
{
    // A null visit leaves the station untouched, including the previously stored visit.
    if (entered == nullptr)
        return;
    // The mode flags come first because later steps read them: SetStationLightShown uses shopMode
    // to decide on the idle hint, and Reactivate uses it to restore the sections. A visit already
    // used gives shopMode false.
    details->shopMode = !entered->usedFlag;
    details->revealAll = entered->revealAll;
    details->usedFlag = entered->usedFlag;
    if (details->revealAll)
        for (UpgradeOfferPanel* panel : {offerPanel2, offerPanel1, offerPanel3})
            Checked(panel)->RefreshViews();
    RefreshPlayerRefs();
    ShowIfThere(parts->root, true);
    visit = entered;
    ApplyStationKind(entered->kind, entered->displayOnly);
    // The teaser hint means that nothing in the open sections can be bought now. HasAvailableOffer
    // returns true for the special character and false for a kind outside 0 to 6, so such a kind
    // shows the hint unless another condition blocks it.
    if (!IsSpecialCharacter() && !HasAvailableOffer(entered->kind) && !entered->revealAll && !entered->displayOnly)
        SetTeaserHintShown(true);
    // A display-only visit shows the closed machine and the teaser instead of a shop.
    // ApplyStationKind has already closed all sections for it, and the root shown above is hidden
    // again here.
    if (entered->displayOnly)
    {
        SetStationLightShown(false);
        ShowIfThere(parts->closedObject, true);
        SetShopHintShown(false);
        if (Obj<StationDisplayRig>(displayRig))
        {
            ShowIfThere(displayRig->viewObject1, false);
            ShowIfThere(displayRig->viewObject2, true);
            ShowIfThere(displayRig->viewObject3, true);
            if (Obj<Kite::KiteSprite>(displayRig->displaySprite))
            {
                displayRig->displaySprite->set_Atlas(displayRig->atlas);
                displayRig->displaySprite->set_Color(NuvraEngine::Color::get_white());
            }
        }
        ShowIfThere(parts->root, false);
        ShowTeaser();
    }
    // Must stay after the display-only block. For a visit with usedFlag set and menuMode false,
    // SetStationLightShown(false) there has just shown the idle hint, since shopMode is false too;
    // this hides it again.
    ShowIfThere(parts->idleHint, false);
    ApplyDisplayMaterials(nullptr);
    Ui()->FadeScreen(false, false);
    NuvraEngine::Debug::Log(NewString(("Upgrade station: visit of kind " + std::to_string(entered->kind) +
                                       (entered->displayOnly ? ", display only" : ""))
                                          .c_str()));
}

void UpgradeStation::EnterFromMenu(int32_t section)
{
    // Set before SetStationLightShown below, which would otherwise show the idle hint when
    // shopMode is also false. Leave later reads the same flag to destroy the panel directly
    // instead of returning to the run.
    details->menuMode = true;
    RefreshPlayerRefs();
    // The menu's order of sections is 1, 3, 2.
    if (section == 0)
        StartCoroutine(SectionRoutine0());
    else if (section == 1)
        StartCoroutine(SectionRoutine2());
    else if (section == 2)
        StartCoroutine(SectionRoutine1());
    SetShopHintShown(false);
    SetStationLightShown(false);
    ShowIfThere(parts->idleHint, false);
    ShowIfThere(parts->root, false);
}

void UpgradeStation::EnterPlain()
{
    Ui()->FadeOverlayA(false, false);
    // With shopMode false, Reactivate does not apply the visit's kind again, so the sections it
    // shows all stay shown.
    details->shopMode = false;
    RefreshPlayerRefs();
    ShowIfThere(parts->root, true);
    ChooseSign2();
}

void UpgradeStation::CompleteVisit()
{
    // A visit that is not complete is made inactive and a save is scheduled before leaving. A null
    // or complete visit goes straight to Leave, which makes its own completeness test before
    // marking the visit used.
    if (visit != nullptr && !visit->IsComplete(0))
    {
        visit->activeFlag = false;
        SaveStore::ScheduleWrite();
    }
    Leave();
}

// --- Sections and signs ------------------------------------------------------------------------

void UpgradeStation::ApplyStationKind(int32_t kind, bool displayOnly)
{
    // Tested before the range check, so a display-only visit closes everything whatever its kind,
    // and it chooses no sign.
    if (displayOnly)
    {
        SetSection1Open(false);
        SetSection2Open(false);
        SetSection3Open(false);
        SetExtraOpen(false);
        return;
    }
    // An unknown kind changes nothing: the sections keep the state they had, and the sign stays
    // unchosen if it was.
    if (kind < 0 || kind > 6)
        return;
    // For example, kind 3 reads {true, false, true, 1}: sections 1 and 3 open at full alpha,
    // section 2 is dimmed to 0.4 with its button disabled, the extra button is hidden and sign 1
    // is highlighted.
    const KindLayout& layout = kKindLayouts[kind];
    SetExtraOpen(false);
    SetSection1Open(layout.open1);
    SetSection2Open(layout.open2);
    SetSection3Open(layout.open3);
    if (layout.sign == 1)
        ChooseSign1();
    else if (layout.sign == 2)
        ChooseSign2();
    else
        ChooseSign3();
}

void UpgradeStation::CloseAllSections()
{
    SetExtraOpen(false);
    SetSection3Open(false);
    SetSection1Open(false);
    SetSection2Open(false);
}

void UpgradeStation::OpenAllSections()
{
    // The three sections open unconditionally, but the extra button appears only while the player
    // character cannot act in the current room.
    SetExtraOpen(!PlayerCharacter::CanActInCurrentRoom());
    SetSection3Open(true);
    SetSection1Open(true);
    SetSection2Open(true);
}

void UpgradeStation::SetSection1Open(bool open) { SetSectionOpen(0, open); }
void UpgradeStation::SetSection2Open(bool open) { SetSectionOpen(1, open); }
void UpgradeStation::SetSection3Open(bool open) { SetSectionOpen(2, open); }

// Takes a zero-based index, so SetSection1Open passes 0. A closed section stays visible but
// dimmed, and its on and off objects are switched as opposites so that one replaces the other.
// Missing widgets are skipped one by one.
void UpgradeStation::SetSectionOpen(int32_t k, bool open)
{
    StationSection* section = Checked(Checked(parts->sections)->Get(k));
    if (Obj<Kite::KiteButton>(section->button))
        section->button->set_IsEnabled(open);
    const float alpha = open ? 1.0f : 0.4f;
    if (Obj<Kite::ToolkitRect>(section->rect1))
        section->rect1->set_Alpha(alpha);
    if (Obj<Kite::ToolkitRect>(section->rect2))
        section->rect2->set_Alpha(alpha);
    ShowIfThere(section->onObject, open);
    ShowIfThere(section->offObject, !open);
}

void UpgradeStation::SetExtraOpen(bool open)
{
    StationSections* s = parts->sections;
    if (Obj<Kite::KiteButton>(s->extraButton))
        s->extraButton->get_gameObject()->SetActive(open);
    ShowIfThere(s->extraCompanion, open);
}

namespace
{
void ChooseSign(UpgradeStation* station, int32_t chosen)
{
    // The first choice wins. While signChosen is true later calls return here, so applying the
    // station kind again from Reactivate does not replay the sign.
    if (station->signChosen)
        return;
    station->signChosen = true;
    StationSections* s = station->parts->sections;
    StationSign* signs[] = {s->sign1, s->sign2, s->sign3};
    for (int32_t i = 0; i < 3; ++i)
        Checked(signs[i])->highlight = i + 1 == chosen ? 1 : 0;
    // Highlights are set on all three signs before this, so the sign already has its new value
    // when it is activated. Switching it off first makes it go through activation again even if it
    // was already active; SetActive(true) alone would change nothing then.
    GameObject* sign = signs[chosen - 1]->get_gameObject();
    sign->SetActive(false);
    sign->SetActive(true);
}
} // namespace

void UpgradeStation::ChooseSign1() { ChooseSign(this, 1); }
void UpgradeStation::ChooseSign2() { ChooseSign(this, 2); }
void UpgradeStation::ChooseSign3() { ChooseSign(this, 3); }

bool UpgradeStation::HasAvailableOffer(int32_t kind)
{
    // The special character counts as having an offer without the panels being looked at, so Enter
    // does not show the teaser hint for it.
    if (IsSpecialCharacter())
        return true;
    if (kind < 0 || kind > 6)
        return false;
    const KindLayout& layout = kKindLayouts[kind];
    const bool open[] = {layout.open1, layout.open2, layout.open3};
    for (int32_t k = 0; k < 3; ++k)
    {
        // Only sections the kind opens are searched. Kind 1, for example, opens just section 3, so
        // k = 0 and k = 1 give null and are skipped, and offerPanel3 alone is scanned.
        UpgradeOfferPanel* panel = open[k] ? PanelOfSection(k) : nullptr;
        if (!Obj<UpgradeOfferPanel>(panel))
            continue;
        // Uses the panel's stored views when there are any, and otherwise has the panel collect
        // them, so the check also works before that array is filled.
        auto* views = panel->views != nullptr ? panel->views : panel->CollectViews();
        for (int32_t i = 0; i < views->GetLength(); ++i)
        {
            UpgradeOfferView* view = (*views)[i];
            // The 4 here is the upgrade's own state and has nothing to do with the machine's state
            // 4. Views with no upgrade bound are passed over, and the first affordable match ends
            // the search.
            if (view->get_Upgrade() != nullptr && view->get_Upgrade()->get_State() == 4 && view->IsAffordable())
                return true;
        }
    }
    return false;
}

// Maps a zero-based section index to its panel and gives null for any other index, so callers must
// test the result.
UpgradeOfferPanel* UpgradeStation::PanelOfSection(int32_t k)
{
    return k == 0 ? offerPanel1 : k == 1 ? offerPanel2 : k == 2 ? offerPanel3 : nullptr;
}

// --- Looks ---------------------------------------------------------------------------------------

void UpgradeStation::SetStationLightShown(bool shown)
{
    // Does more than switch the light. The idle hint is hidden while the light is on, and comes
    // back when it goes off only outside both shop and menu mode. The depth target moves between
    // 14 and 16 at the same time. Callers wanting the hint hidden regardless hide it after this
    // call.
    if (Obj<StationLight>(parts->stationLight))
        parts->stationLight->get_gameObject()->SetActive(shown);
    if (shown)
        ShowIfThere(parts->idleHint, false);
    else
        ShowIfThere(parts->idleHint, !details->shopMode && !details->menuMode);
    if (Obj<Kite::ToolkitWidget>(parts->depthTarget))
        parts->depthTarget->set_Depth(shown ? 14 : 16);
}

void UpgradeStation::SetClosedObjectShown(bool shown) { ShowIfThere(parts->closedObject, shown); }
void UpgradeStation::SetShopHintShown(bool shown) { ShowIfThere(shopHintObject, shown); }
void UpgradeStation::SetIdleHintShown(bool shown) { ShowIfThere(parts->idleHint, shown); }

void UpgradeStation::SetTeaserHintShown(bool shown)
{
    ShowIfThere(parts->teaserHint, shown);
    if (shown)
        return;
    StationSections* s = parts->sections;
    // Hiding the hint also switches each section button off and on so that it activates afresh.
    // Every button present ends up active, even one that was inactive before.
    for (StationSection* section : {s->section3, s->section2, s->section1})
        if (Obj<Kite::KiteButton>(section->button))
        {
            section->button->get_gameObject()->SetActive(false);
            section->button->get_gameObject()->SetActive(true);
        }
}

// Switches input alone, through the colliders and button components. Alpha, the on and off objects
// and the IsEnabled state set by SetSectionOpen are left as they are.
void UpgradeStation::SetSectionsInteractive(bool interactive)
{
    StationSections* s = parts->sections;
    for (StationSection* section : {s->section1, s->section2, s->section3})
    {
        if (Obj<NuvraEngine::Collider>(section->collider))
            section->collider->set_enabled(interactive);
        if (Obj<Kite::KiteButton>(section->button))
            section->button->set_enabled(interactive);
    }
    if (Obj<NuvraEngine::Collider>(s->extraCollider))
        s->extraCollider->set_enabled(interactive);
    if (Obj<Kite::KiteButton>(s->extraButton))
        s->extraButton->set_enabled(interactive);
}

void UpgradeStation::ApplyPanelInput()
{
    Kite::ToolkitRect* rects[] = {panelRig->panelRect1, panelRig->panelRect2, panelRig->panelRect3};
    for (int32_t k = 0; k < 3; ++k)
    {
        if (!Obj<Kite::ToolkitRect>(rects[k]))
            continue;
        // At most one panel takes input. In state 1 panelRect2 is on and the other two are off;
        // states 3 and 4 match no index, so all are off. Whoever changes machine->state has to
        // call this afterwards, or the old panel keeps its input.
        const bool on = machine->state == k;
        auto* colliders = rects[k]->GetComponentsInChildren<NuvraEngine::Collider>(true);
        for (int32_t i = 0; i < colliders->GetLength(); ++i)
            (*colliders)[i]->set_enabled(on);
        auto* buttons = rects[k]->GetComponentsInChildren<Kite::KiteButton>(true);
        for (int32_t i = 0; i < buttons->GetLength(); ++i)
            (*buttons)[i]->set_enabled(on);
    }
}

void UpgradeStation::SetLightColour(float r, float g, float b, float a)
{
    if (Obj<StationDisplayRig>(displayRig) && Obj<NuvraEngine::Light>(displayRig->light))
        displayRig->light->set_color(NuvraEngine::Color(r, g, b, a));
}

// Hides the same eight objects that Reactivate shows, so the two lists must stay in step. The
// sections' off objects and their input are not touched.
void UpgradeStation::HideSectionObjects()
{
    StationSections* s = parts->sections;
    for (GameObject* object : {s->section1->onObject, s->section2->onObject, s->section3->onObject, s->extraCompanion,
                               s->sectionObject1, s->sectionObject2, s->sectionObject3, s->sectionObject4})
        ShowIfThere(object, false);
}

void UpgradeStation::Reactivate()
{
    StationSections* s = parts->sections;
    for (GameObject* object : {s->section1->onObject, s->section2->onObject, s->section3->onObject, s->extraCompanion,
                               s->sectionObject1, s->sectionObject2, s->sectionObject3, s->sectionObject4})
        ShowIfThere(object, true);
    SetSectionsInteractive(true);
    // Runs after the loop above, which has shown the on objects of every section, closed ones
    // included. Applying the visit's kind again hides those that should not be open, along with
    // the extra companion.
    if (details->shopMode && visit != nullptr)
        ApplyStationKind(visit->kind, visit->displayOnly);
    bool argument = true;
    UICamera::Notify(UICamera::get_SelectedObject(), kReactivateMessage,
                     Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<bool>(), &argument));
}

void UpgradeStation::SendCloseMessage() { Send(parts->closeTarget, kCloseMessage); }
void UpgradeStation::SendOpenMessageA() { Send(parts->openTargetA, kOpenMessageA); }
void UpgradeStation::SendOpenMessageB() { Send(parts->openTargetB, kOpenMessageB); }

void UpgradeStation::SendSectionMessageA1()
{
    // Set before the message goes out, so the back key is already ignored by Update while the
    // receiver works. The B messages below do not set this flag.
    purchaseBusy = true;
    Send(parts->sectionTargetA1, kSectionMessageA);
}

void UpgradeStation::SendSectionMessageA2()
{
    purchaseBusy = true;
    Send(parts->sectionTargetA2, kSectionMessageA);
}

void UpgradeStation::SendSectionMessageA3()
{
    purchaseBusy = true;
    Send(parts->sectionTargetA3, kSectionMessageA);
}

void UpgradeStation::SendSectionMessageB1() { Send(parts->sectionTargetB1, kSectionMessageB); }
void UpgradeStation::SendSectionMessageB2() { Send(parts->sectionTargetB2, kSectionMessageB); }
void UpgradeStation::SendSectionMessageB3() { Send(parts->sectionTargetB3, kSectionMessageB); }

// --- Closing and leaving ---------------------------------------------------------------------------

void UpgradeStation::Close()
{
    // Guards against closing twice. The flag stays set when this method ends, which also blocks
    // OpenSection1 to 3 and OpenIfIdle until it is cleared, as Activate does.
    if (machineBusy)
        return;
    machineBusy = true;
    SendCloseMessage();
    // State 3 is the upgrade display, which has extra things to undo: the animator's open flag,
    // the materials, the level and equip effects and the shown model. This needs the old state, so
    // state 4 is assigned further down.
    if (machine->state == 3)
    {
        if (Obj<NuvraEngine::Animator>(machine->animator))
            machine->animator->SetBool(NewString(kAnimatorOpenParameter), false);
        ShowIfThere(upgradeDisplay->root, false);
        upgradeDisplay->isShown = false;
        ApplyClosedMaterials();
        if (Obj<StationDisplayRig>(displayRig))
            for (GameObject* effect : {displayRig->level1Effect, displayRig->level2Effect, displayRig->level3Effect,
                                       displayRig->level2EffectB, displayRig->level3EffectB, displayRig->equipEffectB})
                ShowIfThere(effect, false);
        if (Obj<GameObject>(modelInstance))
            NuvraEngine::Object::Destroy(modelInstance);
        // Clears the reference along with the destruction, so later code does not hold on to a
        // destroyed model.
        modelInstance = nullptr;
    }
    if (details->isShown)
    {
        ShowIfThere(details->root, false);
        details->isShown = false;
    }
    // Catches an upgrade display still open in a state other than 3. After the branch above
    // isShown is already false and this is skipped.
    if (upgradeDisplay->isShown)
    {
        ShowIfThere(upgradeDisplay->root, false);
        upgradeDisplay->isShown = false;
    }
    SetStationLightShown(false);
    ShowIfThere(parts->closedObject, true);
    // Comes after the state 3 branch, which tests the old value, and before ApplyPanelInput, which
    // then finds no matching panel and turns all offer input off.
    machine->state = 4;
    ApplyPanelInput();
    SetLightColour(1.0f, 1.0f, 1.0f, 1.0f);
    GameAudioManager::PlaySound(NewString(kMachineCloseSound));
    GameAudioManager::PlaySound(NewString(kCloseSound));
    GameAudioManager::PlayMusicWithParameter(kStationMusicTrack, NewString(kMusicParameter), 0.0f);
}

void UpgradeStation::Update()
{
    // A purchase is the only other way out of a room's station: a visit the
    // player cannot or will not pay for is left with the back key.
    if (!NuvraEngine::Input::GetKeyDown(NuvraEngine::KeyCode::Escape))
        return;
    // The back key is ignored without a visit, for a used visit, in menu mode, and while a
    // purchase or the machine is running, so the station cannot be left halfway through either.
    // The visit is tested for null before its flag is read.
    if (visit == nullptr || visit->usedFlag || details == nullptr || details->menuMode || purchaseBusy || machineBusy)
        return;
    NuvraEngine::Debug::Log(NewString("Upgrade station: left without a purchase"));
    Leave();
}

void UpgradeStation::Leave()
{
    ShowIfThere(leaveHideObject, false);
    if (visit != nullptr && !visit->IsComplete(0))
    {
        // Marks an unfinished visit as used. This also makes Update ignore a further press of the
        // back key, so the same visit is not left twice that way.
        visit->usedFlag = true;
        visit->pendingFlag = false;
    }
    Ui()->ShowPanel(NewString(kModelTablePanel));
    if (!details->menuMode)
        MarkStateReturned();
    if (CurrentGameMode() == 2)
    {
        TutorialController::ReshowPanelSeries();
        TutorialController::ShowStagePanel();
    }
    // A station opened from the menu has no run to go back to: it unblocks interaction and
    // destroys its panel. Any other visit goes through ReturnToRun, which does both and also
    // restores the run's screens and completes the room.
    if (details->menuMode)
    {
        Ui()->set_InteractionBlocked(false);
        Ui()->DestroyPanel(NewString(kStationPanel), 1);
    }
    else
    {
        ReturnToRun();
    }
    SoundFacade::RefreshMusic();
}

void UpgradeStation::ReturnToRun()
{
    GameAudioManager::PlaySound(NewString(kCloseSound));
    MarkStateReturned();
    ShowIfThere(parts->root, true);
    // The manager is held in a local and used for the whole way back: interaction is unblocked and
    // the overlay restored before the station's own panel is destroyed.
    UiManager* ui = Ui();
    ui->set_InteractionBlocked(false);
    ui->ShowModeOverlay();
    ui->StartDelayedHudHide();
    if (CurrentGameMode() == 2)
        if (TutorialController* tutorial = TutorialController::get_Instance(); Obj<TutorialController>(tutorial))
        {
            tutorial->StartBoardFlowAfterScreen();
            tutorial->StartResourceHint();
        }
    NuvraEngine::Debug::Log(NewString("Upgrade station: back to the run"));
    ui->DestroyPanel(NewString(kStationPanel), 1);
    ui->FadeScreen(false, false);
    // The visit was the station room's business: once it is over the room is
    // done, and its completion opens the way back to the map.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
    // Without a registry or a current room there is nothing to complete, and the return to the run
    // still goes through.
    if (Obj<Room>(room))
        room->Complete();
}

// --- Coroutine starters ----------------------------------------------------------------------------

void UpgradeStation::OpenSection(int32_t section)
{
    // Unlike OpenSection1 to 3, this refreshes the player references and starts the routine
    // without looking at machineBusy. Indexes other than 0 to 2 start nothing.
    RefreshPlayerRefs();
    if (section == 0)
        StartCoroutine(SectionRoutine0());
    else if (section == 1)
        StartCoroutine(SectionRoutine1());
    else if (section == 2)
        StartCoroutine(SectionRoutine2());
}

void UpgradeStation::OpenSection1()
{
    if (!machineBusy)
        StartCoroutine(SectionRoutine0());
}

void UpgradeStation::OpenSection2()
{
    if (!machineBusy)
        StartCoroutine(SectionRoutine1());
}

void UpgradeStation::OpenSection3()
{
    if (!machineBusy)
        StartCoroutine(SectionRoutine2());
}

void UpgradeStation::OpenIfIdle()
{
    if (!machineBusy)
        Open(nullptr);
}

void UpgradeStation::OpenWithUpgrade(LeveledUpgrade* upgrade)
{
    // Starts without a machineBusy test, so a caller that must not interrupt the machine has to
    // check for itself, as OpenIfIdle does.
    StartCoroutine(OpenWithUpgradeRoutine(upgrade));
}

void UpgradeStation::StartProgress(int32_t section)
{
    // Raised before the coroutine starts, so there is no moment in which the back key could still
    // leave the station during the purchase.
    purchaseBusy = true;
    StartCoroutine(ProgressRoutine(section));
}

void UpgradeStation::PlayRefusedSound()
{
    GameAudioManager::PlaySound(NewString(kRefusedSound));
}

void UpgradeStation::StartUiSequence(UpgradeStation* station)
{
    // The coroutine is hosted by the UI manager and not by the station passed in, so its running
    // is not tied to the station's own life.
    Ui()->StartCoroutine(UiSequenceRoutine(station));
}
} // namespace Game

// Fields marked kFieldNotSerialized are run-time state, such as the visit, the bound panels and
// the busy flags, and are not stored with the object. The public ones hold the set-up, such as the
// prefabs and the reward widgets.
VORPEX_BEGIN_CLASS(Game::UpgradeStation, "Game", "UpgradeStation", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(machine, kFieldPublic)
    VORPEX_FIELD(parts, kFieldPublic)
    VORPEX_FIELD(details, kFieldPublic)
    VORPEX_FIELD(teaser, kFieldPublic)
    VORPEX_FIELD(upgradeDisplay, kFieldPublic)
    VORPEX_FIELD(panelRig, kFieldPublic)
    VORPEX_FIELD(displayRig, kFieldPublic)
    VORPEX_FIELD(offerPanelPrefab1, kFieldPublic)
    VORPEX_FIELD(offerPanelPrefab2, kFieldPublic)
    VORPEX_FIELD(offerPanelPrefab3, kFieldPublic)
    VORPEX_FIELD(promptPrefabKind3, kFieldPublic)
    VORPEX_FIELD(promptPrefabKind4, kFieldPublic)
    VORPEX_FIELD(promptPrefabKind2, kFieldPublic)
    VORPEX_FIELD(rewardDelay, kFieldPublic)
    VORPEX_FIELD(rewardPanel, kFieldPublic)
    VORPEX_FIELD(leaveHideObject, kFieldPublic)
    VORPEX_FIELD(rewardIcon, kFieldPublic)
    VORPEX_FIELD(rewardTitle, kFieldPublic)
    VORPEX_FIELD(rewardDescription, kFieldPublic)
    VORPEX_FIELD(rewardDetail, kFieldPublic)
    VORPEX_FIELD(rewardKindSprite, kFieldPublic)
    VORPEX_FIELD(rewardExtraObject, kFieldPublic)
    VORPEX_FIELD(shopHintObject, kFieldPublic)
    VORPEX_FIELD(shopHintObject2, kFieldPublic)
    VORPEX_FIELD(selectedOffer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(visit, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ownedUpgrades, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentUpgrade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shownIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(slotTable, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shownUpgrade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(modelInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(offerPanel3, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(offerPanel2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(offerPanel1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(purchaseBusy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rewardShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(machineBusy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(signChosen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(initialised, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Initialise)
    VORPEX_METHOD(Activate)
    VORPEX_METHOD(OpenSection)
    VORPEX_METHOD(OpenSection1)
    VORPEX_METHOD(OpenSection2)
    VORPEX_METHOD(OpenSection3)
    VORPEX_METHOD(OpenIfIdle)
    VORPEX_METHOD(StartProgress)
    VORPEX_METHOD(SetBusy)
    VORPEX_METHOD(ClearBusy)
    VORPEX_METHOD(Reactivate)
    VORPEX_METHOD(CloseAllSections)
    VORPEX_METHOD(HideStationLight)
    VORPEX_METHOD(PlayRefusedSound)
    VORPEX_METHOD(Close)
    VORPEX_METHOD(Leave)
    VORPEX_METHOD(CompleteVisit)
    VORPEX_METHOD(EnterPlain)
    VORPEX_METHOD(ChooseSign1)
    VORPEX_METHOD(ChooseSign2)
    VORPEX_METHOD(ChooseSign3)
    VORPEX_METHOD(SelectDefaultOffer1)
    VORPEX_METHOD(SelectDefaultOffer2)
    VORPEX_METHOD(SelectDefaultOffer3)
    VORPEX_METHOD(BuySelected)
    VORPEX_METHOD(ClearPurchaseBusy)
    VORPEX_METHOD(AutoPickOffer)
    VORPEX_METHOD(MarkRewardShown)
    VORPEX_METHOD(SendCloseMessage)
    VORPEX_METHOD(SendOpenMessageA)
    VORPEX_METHOD(SendOpenMessageB)
    VORPEX_METHOD(NextUpgrade)
    VORPEX_METHOD(PreviousUpgrade)
    VORPEX_METHOD(EquipShownUpgrade)
VORPEX_END_CLASS()
