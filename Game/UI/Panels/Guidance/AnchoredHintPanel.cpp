/*
 * Runs the guidance overlay: hints that blink or stay steady, an upgrade popup, and prefab clones
 * placed at anchor transforms. The hint setters only record flags and positions; Update reads
 * those flags through UpdateBlink and decides what is visible. The popup passes from
 * ShowUpgradePopup through a timed routine to CloseUpgradePopup, whose tween callback may complete
 * the current room. Clones go through CloneAt and leave through DestroyLive, with the panel's
 * fields holding the references in between. Markers, the popup opening and the fade run as
 * coroutines, so their effects can land after the call that started them has returned.
 */
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/GuidanceSupport.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/LaterPanels.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>

namespace Game
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

namespace
{
// The anchored element sits this far above its HUD anchor.
constexpr float kAnchorLift = 20.0f;
// HUD elements the overlay reads: the hints' anchors, the popup's gate and
// the HUD marker's group.
constexpr int32_t kFirstHintAnchor = 7;
constexpr int32_t kSecondHintAnchor = 8;
constexpr int32_t kUpgradePopupGate = 11;
constexpr int32_t kHudMarkerGroup = 20;
// MarkerRoutine needs this many live anchors, and its error text spells the number out, so the two
// change together.
constexpr int32_t kMarkerCount = 4;
constexpr int32_t kPopupRoomKind = 3;
constexpr float kBannerReverseTime = 0.5f;
constexpr int32_t kDestroyNow = 1;

// Walks from the UI manager to the HUD panel to its elements and gives null at the first missing
// link. Nothing is cached, so a HUD that appears or goes away between calls is noticed.
HudElements* Elements()
{
    UiManager* ui = UiManager::get_Instance();
    HudPanel* hud = Obj<UiManager>(ui) ? ui->get_HudPanel() : nullptr;
    return Obj<HudPanel>(hud) ? hud->elements : nullptr;
}

GameObject* HudElement(int32_t number)
{
    HudElements* elements = Elements();
    return elements != nullptr ? elements->GetElement(number) : nullptr;
}

using Guidance::SetActive;

// A clone of the prefab field: a game object or the invalid-cast exception.
GameObject* CloneAt(NuvraEngine::Object* prefab, Transform* at)
{
    // The clone starts at the parent's world position with no rotation and is attached only after
    // the cast has succeeded, so a clone of the wrong type never becomes a child of the anchor.
    NuvraEngine::Object* clone =
        NuvraEngine::Object::Instantiate(prefab, at->get_position(), NuvraEngine::Quaternion::get_identity());
    // A prefab field holding a component clones that component's object: it
    // is taken away again before the cast raises, so no stray copy stays.
    if (auto* component = dynamic_cast<NuvraEngine::Component*>(clone); component != nullptr)
        NuvraEngine::Object::Destroy(component->get_gameObject());
    GameObject* copy = NuvraEngine::CheckedCast<GameObject>(clone);
    copy->get_transform()->set_parent(at);
    return copy;
}

// Callers pass slots that may be empty or may still refer to a destroyed object, so the Obj test
// comes before Destroy. The slot itself is not cleared here; callers that need it empty do that
// themselves.
void DestroyLive(GameObject* object)
{
    if (Obj<GameObject>(object))
        NuvraEngine::Object::Destroy(object);
}

// Gives null for a missing object, and the array may also be empty. CloseUpgradePopup has to tell
// both cases from a real tween, because its callback hangs on the first element.
System::ArrayOf<Kite::KiteTweener*>* Tweeners(GameObject* object)
{
    return Obj<GameObject>(object) ? object->GetComponentsInChildren<Kite::KiteTweener>(false) : nullptr;
}
} // namespace

AnchoredHintPanel* AnchoredHintPanel::Find()
{
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui))
        return nullptr;
    Kite::ToolkitPanel* panel = ui->GetOrCreatePanel(NewString(Names::kAnchoredHintPanel));
    return Obj<Kite::ToolkitPanel>(panel) ? panel->GetComponent<AnchoredHintPanel>() : nullptr;
}

AnchoredHintPanel* AnchoredHintPanel::FindOpen()
{
    UiManager* ui = UiManager::get_Instance();
    Kite::ToolkitPanel* panel = Obj<UiManager>(ui) ? ui->FindPanel(NewString(Names::kAnchoredHintPanel)) : nullptr;
    AnchoredHintPanel* overlay = Obj<Kite::ToolkitPanel>(panel) ? panel->GetComponent<AnchoredHintPanel>() : nullptr;
    // The last test turns a component that fails the Obj check into a plain null, so callers can
    // compare the result with nullptr.
    return Obj<AnchoredHintPanel>(overlay) ? overlay : nullptr;
}

// Creates the hints and lists up front. Methods such as UpdateBlink, HideHints and ClearMarkers
// read firstHint, secondHint and markers without a null test and rely on this having run.
void AnchoredHintPanel::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    firstHint = New<HintElements>();
    secondHint = New<HintElements>();
    listA = New<ObjectList>();
    listB = New<ObjectList>();
    markerAnchors = New<TransformList>();
    markers = New<ObjectList>();
}

void AnchoredHintPanel::SetShown(bool on)
{
    SetHint(firstHint, on, firstHintShown, firstHintSteady, kFirstHintAnchor);
}

void AnchoredHintPanel::SetSecondShown(bool on)
{
    SetHint(secondHint, on, secondHintShown, secondHintSteady, kSecondHintAnchor);
}

// Shared by both hints; the flags come in by reference so that one body serves either pair. They
// are written before any early return, so the blinking state is right even when the hint has no
// elements to place. Clearing steady here means that a call to SetShown or SetSecondShown ends an
// earlier steady display.
void AnchoredHintPanel::SetHint(HintElements* hint, bool on, bool& shown, bool& steady, int32_t anchorNumber)
{
    shown = on;
    steady = false;
    if (hint == nullptr)
        return;
    if (!on)
    {
        SetActive(hint->root, true);
        return;
    }
    if (!Obj<GameObject>(hint->elementA) || !Obj<GameObject>(hint->elementB))
        return;
    InputController* input = InputController::get_Instance();
    // Without an input controller the kind falls back to 0, which anchors elementB. Any other kind
    // anchors elementA.
    const int32_t kind = Obj<InputController>(input) ? input->get_InputDeviceKind() : 0;
    GameObject* anchor = HudElement(anchorNumber);
    // Only the height of the HUD anchor is used; each element keeps its own x. A missing anchor
    // gives a world height of 0.
    const float anchorY = Obj<GameObject>(anchor) ? anchor->get_transform()->get_position().y : 0.0f;
    Transform* a = hint->elementA->get_transform();
    Transform* b = hint->elementB->get_transform();
    const float offset = static_cast<float>(hintOffset);
    // The anchored element is placed in world space first, then lifted in
    // its own space; the other element keeps the fixed local offset.
    Transform* anchored = kind != 0 ? a : b;
    Transform* other = kind != 0 ? b : a;
    anchored->set_position(Vector3(anchored->get_position().x, anchorY, 0.0f));
    // The local position is read back after the world position is set, so the lift starts from the
    // anchor's height. If the anchor works out at local y 130, the element ends at 150. Swapping
    // the two steps would lose the lift, since the world placement overwrites y.
    const Vector3 lifted = anchored->get_localPosition();
    anchored->set_localPosition(Vector3(lifted.x, lifted.y + kAnchorLift, 0.0f));
    // With hintOffset 60, elementB goes to local y -60 when elementA is anchored, and elementA
    // goes to 60 when elementB is anchored.
    other->set_localPosition(Vector3(other->get_localPosition().x, kind != 0 ? -offset : offset, 0.0f));
}

// Clearing the shown flag takes this hint out of the toggling in UpdateBlink, and the steady flag
// makes each update switch the root on again. Position is not touched, so the elements stay where
// SetHint last put them.
void AnchoredHintPanel::ShowFirstSteady()
{
    firstHintShown = false;
    firstHintSteady = true;
    SetActive(firstHint->root, true);
}

void AnchoredHintPanel::ShowSecondSteady()
{
    secondHintShown = false;
    secondHintSteady = true;
    SetActive(secondHint->root, true);
}

// Changes only the roots. The shown and steady flags stay as they are, and the next UpdateBlink
// goes on acting on them.
void AnchoredHintPanel::HideHints()
{
    SetActive(firstHint->root, false);
    SetActive(secondHint->root, false);
}

void AnchoredHintPanel::HideSpareObject() { SetActive(spareObject, false); }

// Stores the player whose modifierFlag UpdateBlink reads, and restarts the blink interval. The
// player list is tested before GetPlayer is called; without a registry or a list the field becomes
// null and the flag plays no part in the blinking. The reference is not refreshed until the next
// call.
void AnchoredHintPanel::CachePlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    player = Obj<EntityRegistry>(registry) && registry->get_Players() != nullptr ? registry->GetPlayer() : nullptr;
    blinkElapsed = 0.0f;
}

// Runs once per Update and settles the visibility of both roots in order: toggle or hide first,
// then steady hints on top. With blinkInterval 0.5 and frames of 0.2 seconds, the elapsed time
// goes 0.2, 0.4, 0.6; the third frame exceeds the interval, toggles the shown roots and restarts
// from 0, dropping the extra 0.1.
void AnchoredHintPanel::UpdateBlink()
{
    GameObject* firstRoot = firstHint->root;
    GameObject* secondRoot = secondHint->root;
    blinkElapsed += NuvraEngine::Time::get_deltaTime();
    const bool anyShown = firstHintShown || secondHintShown;
    if (blinkElapsed > blinkInterval)
    {
        if (firstHintShown && Obj<GameObject>(firstRoot))
            Kite::KiteTools::SetActive(firstRoot, !firstRoot->get_activeSelf());
        if (secondHintShown && Obj<GameObject>(secondRoot))
            Kite::KiteTools::SetActive(secondRoot, !secondRoot->get_activeSelf());
        // The timer restarts only if a hint is shown. While none is, it stays past the interval,
        // so a hint shown after a long idle time toggles on the very next update unless
        // CachePlayer has reset the timer.
        if (anyShown)
            blinkElapsed = 0.0f;
        else
        {
            SetActive(firstRoot, false);
            SetActive(secondRoot, false);
        }
    }
    else if (!anyShown || (Obj<PlayerCharacter>(player) && player->modifierFlag))
    {
        // Between toggles both roots are hidden when neither hint is shown, and also while the
        // cached player's modifierFlag is set, even if a hint is shown.
        SetActive(firstRoot, false);
        SetActive(secondRoot, false);
    }
    // These come last so that a steady hint overrides any hiding done above in the same update.
    if (firstHintSteady)
        SetActive(firstRoot, true);
    if (secondHintSteady)
        SetActive(secondRoot, true);
}

void AnchoredHintPanel::Update()
{
    UpdateBlink();
    // The popup follows its HUD gate: it is hidden while the gate is missing or inactive, and
    // comes back with the gate as long as upgradePopupOpen is set. That flag therefore means
    // opened and not yet closed, not visible at this moment.
    GameObject* gate = HudElement(kUpgradePopupGate);
    if (Obj<GameObject>(upgradePopup))
    {
        if (Obj<GameObject>(gate) && gate->get_activeInHierarchy())
        {
            if (!upgradePopup->get_activeSelf() && upgradePopupOpen)
                upgradePopup->SetActive(true);
        }
        else if (upgradePopup->get_activeSelf())
            upgradePopup->SetActive(false);
    }
    TutorialController* tutorial = TutorialController::get_Instance();
    const int32_t step = TutorialController::get_CurrentStep();
    const bool controller = UiManager::ControllerMode();
    // Both step objects are set anew on each update, so activating them from elsewhere lasts only
    // until the next one. Step 1 also needs a tutorial controller that allows the cursor; step 4
    // needs controller mode alone.
    SetActive(stepOneObject, step == 1 && tutorial != nullptr && tutorial->CursorAllowed && controller);
    SetActive(stepFourObject, step == 4 && controller);
}

void AnchoredHintPanel::RefreshMarkers() { StartCoroutine(MarkerRoutine()); }

// Puts a fresh list in the field instead of emptying the old one, so code still holding the
// earlier list keeps its stale entries.
void AnchoredHintPanel::ClearMarkers()
{
    for (int32_t i = 0; i < markers->GetCount(); ++i)
        DestroyLive((*markers)[i]);
    markers = New<ObjectList>();
}

// Replaces the markers after yielding once. The field is read after the yield, so a ClearMarkers
// call in between is respected and new markers go into the list that is current then.
Nuvra::Vorpex::ManagedEnumerator AnchoredHintPanel::MarkerRoutine()
{
    co_yield nullptr;
    for (int32_t i = 0; i < markers->GetCount(); ++i)
        DestroyLive((*markers)[i]);
    // The live list keeps its object: destroyed entries stay in it as
    // stale references until the list is cleared.
    for (int32_t i = 0; i < kMarkerCount; ++i)
    {
        // Anchors are checked one by one as the markers are made. If the third anchor is missing,
        // the first two markers are already placed and stay, and the routine ends with the error.
        if (i >= markerAnchors->GetCount() || !Obj<Transform>((*markerAnchors)[i]))
        {
            NuvraEngine::Debug::LogError(NewString("AnchoredHintPanel: fewer than four marker anchors"), this);
            co_return;
        }
        Transform* anchor = (*markerAnchors)[i];
        GameObject* copy = CloneAt(markerPrefab, anchor);
        Transform* transform = copy->get_transform();
        // The local pose is set outright, so each marker sits exactly on its anchor and takes the
        // anchor's rotation and scale, whatever pose the prefab has.
        transform->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
        transform->set_localEulerAngles(Vector3(0.0f, 0.0f, 0.0f));
        transform->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
        markers->Add(copy);
    }
}

void AnchoredHintPanel::DestroyIndicators()
{
    DestroyLive(indicator1);
    DestroyLive(indicator2);
    DestroyLive(indicator3);
    DestroyLive(indicator4);
    DestroyLive(indicator5);
}

void AnchoredHintPanel::ShowUpgradePopup() { StartCoroutine(UpgradePopupRoutine()); }

// Shows the banner, plays it backwards, removes it and then opens the popup. The reverse time is
// part of upgradePopupDelay: a delay of 2.0 waits 1.5 and then 0.5. A delay of 0.3 is clamped to a
// first wait of 0, so the popup never opens sooner than the 0.5 of the reverse.
Nuvra::Vorpex::ManagedEnumerator AnchoredHintPanel::UpgradePopupRoutine()
{
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui))
        co_return;
    System::String* banner = NewString(Names::kUpgradeBannerPanel);
    Kite::ToolkitPanel* panel = ui->CreatePanel(banner);
    co_yield NuvraEngine::WaitForSeconds::New(std::max(0.0f, upgradePopupDelay - kBannerReverseTime));
    if (Obj<Kite::ToolkitPanel>(panel))
        if (Kite::KiteTweener* tweener = panel->GetComponent<Kite::KiteTweener>(); Obj<Kite::KiteTweener>(tweener))
            tweener->PlayReverse();
    co_yield NuvraEngine::WaitForSeconds::New(kBannerReverseTime);
    ui->DestroyPanel(banner, kDestroyNow);
    // Tested after the waits, because the popup may have been marked as seen or destroyed in the
    // meantime. The banner is gone by then in either case.
    TutorialController* tutorial = TutorialController::get_Instance();
    if ((tutorial != nullptr && tutorial->UpgradePopupSeen) || !Obj<GameObject>(upgradePopup))
        co_return;
    upgradePopup->SetActive(true);
    upgradePopupOpen = true;
    if (auto* tweeners = Tweeners(upgradePopup))
        for (int32_t i = 0; i < tweeners->GetLength(); ++i)
            (*tweeners)[i]->PlayForward();
}

// The first close marks the popup as seen; later calls only hide it and do not complete a room
// again. If the popup was not open, the room check runs at once. If it was open, the check waits
// for OnUpgradePopupClosed, so the closing tween can finish first.
void AnchoredHintPanel::CloseUpgradePopup()
{
    TutorialController* tutorial = TutorialController::get_Instance();
    if (tutorial != nullptr && tutorial->UpgradePopupSeen)
    {
        SetActive(upgradePopup, false);
        return;
    }
    if (tutorial != nullptr)
        tutorial->UpgradePopupSeen = true;
    if (upgradePopupOpen)
    {
        auto* tweeners = Tweeners(upgradePopup);
        if (tweeners == nullptr || tweeners->GetLength() == 0)
        {
            // Nothing would call back: close at once.
            OnUpgradePopupClosed();
            return;
        }
        // All tweeners play back, but only the first carries the callback, so closing is handled
        // once and at the moment that first tween ends. The callback is given by name: renaming
        // OnUpgradePopupClosed means changing this string and its registration entry too.
        for (int32_t i = 0; i < tweeners->GetLength(); ++i)
            (*tweeners)[i]->PlayReverse();
        (*tweeners)[0]->SetOnFinished(
            Kite::EventDelegate::New(this, NewString("OnUpgradePopupClosed")));
        return;
    }
    CompleteKindThreeRoom();
}

void AnchoredHintPanel::OnUpgradePopupClosed()
{
    SetActive(upgradePopup, false);
    upgradePopupOpen = false;
    CompleteKindThreeRoom();
}

// Rooms of any other kind, and a room without data, are left alone, so closing the popup there has
// no effect on the run.
void AnchoredHintPanel::CompleteKindThreeRoom()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = Obj<EntityRegistry>(registry) ? registry->GetCurrentRoomComponent() : nullptr;
    if (Obj<Room>(room) && room->get_Data() != nullptr && room->get_Data()->Kind == kPopupRoomKind)
        room->Complete();
}

// Without an anchor or a prefab it returns before touching the existing marker. Otherwise the old
// marker goes first and the field is emptied, since CloneAt may raise and would leave it pointing
// at a destroyed object.
void AnchoredHintPanel::PlaceHudMarker()
{
    if (!Obj<Transform>(hudMarkerAnchor) || !Obj<NuvraEngine::Object>(hudMarkerPrefab))
        return;
    DestroyLive(hudMarker);
    hudMarker = nullptr;
    HudElements* elements = Elements();
    HudElements::ObjectList* group = elements != nullptr ? elements->GetGroup(kHudMarkerGroup) : nullptr;
    // The anchor itself is moved onto the first element of the HUD group before cloning, because
    // CloneAt takes its position from the anchor. With an empty or missing group the anchor stays
    // where it was.
    if (group != nullptr && group->GetCount() > 0 && Obj<GameObject>((*group)[0]))
        hudMarkerAnchor->set_position((*group)[0]->get_transform()->get_position());
    hudMarker = CloneAt(hudMarkerPrefab, hudMarkerAnchor);
}

void AnchoredHintPanel::RemoveHudMarker() { DestroyLive(hudMarker); }

// Places both decorations or none: all four fields must be set. Once placed, further calls do
// nothing until ResetDecorations clears the flag; RemoveDecorations alone does not clear it.
void AnchoredHintPanel::PlaceDecorations()
{
    if (decorationsPlaced || !Obj<Transform>(decorationParentA) || !Obj<NuvraEngine::Object>(decorationPrefabA) ||
        !Obj<Transform>(decorationParentB) || !Obj<NuvraEngine::Object>(decorationPrefabB))
        return;
    RemoveDecorations();
    decorationA = nullptr;
    decorationB = nullptr;
    decorationA = CloneAt(decorationPrefabA, decorationParentA);
    decorationB = CloneAt(decorationPrefabB, decorationParentB);
    // Set last, so that if either clone raises, the flag stays false and a later call can try
    // again, first removing a decoration that was already placed.
    decorationsPlaced = true;
}

void AnchoredHintPanel::RemoveDecorations()
{
    DestroyLive(decorationA);
    DestroyLive(decorationB);
}

void AnchoredHintPanel::FadeOverlay(bool show) { StartCoroutine(FadeRoutine(show)); }

// Moves the alpha from one end to the other, one step per resume. With fadeSpeed 2 and a frame of
// 0.1 seconds, t grows by 0.2, so hiding gives 1.0, 0.8, 0.6 and so on.
Nuvra::Vorpex::ManagedEnumerator AnchoredHintPanel::FadeRoutine(bool show)
{
    const float from = show ? 0.0f : 1.0f;
    const float to = show ? 1.0f : 0.0f;
    for (float t = 0.0f; t < 1.0f; t += fadeSpeed * UnscaledClock::GetDeltaTime())
    {
        if (Obj<Kite::ToolkitRect>(fadeTarget))
            fadeTarget->set_Alpha(from + (to - from) * t);
        // A speed of zero or less would never bring t to 1, so the loop ends here and the final
        // alpha is set without waiting.
        if (fadeSpeed <= 0.0f)
            break;
        co_yield nullptr;
    }
    // The loop stops before writing a value for t at or above 1, so the exact end value is written
    // here.
    if (Obj<Kite::ToolkitRect>(fadeTarget))
        fadeTarget->set_Alpha(to);
}

NuvraEngine::Animator* AnchoredHintPanel::PointerAnimator()
{
    return Obj<GameObject>(pointerObject) ? pointerObject->GetComponent<NuvraEngine::Animator>() : nullptr;
}
} // namespace Game

// Members are listed by name, so renaming or removing one means changing its entry here as well.
// The coroutine bodies and private helpers are not listed; the public methods that start or call
// them are.
VORPEX_BEGIN_CLASS(Game::HintElements, "Game", "HintElements", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(root, kFieldPublic)
    VORPEX_FIELD(unused, kFieldPublic)
    VORPEX_FIELD(elementA, kFieldPublic)
    VORPEX_FIELD(elementB, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AnchoredHintPanel, "Game", "AnchoredHintPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(firstHint, kFieldPublic)
    VORPEX_FIELD(secondHint, kFieldPublic)
    VORPEX_FIELD(hintOffset, kFieldPublic)
    VORPEX_FIELD(blinkInterval, kFieldPublic)
    VORPEX_FIELD(firstHintSteady, kFieldPublic)
    VORPEX_FIELD(secondHintSteady, kFieldPublic)
    VORPEX_FIELD(blinkElapsed, kFieldPublic)
    VORPEX_FIELD(stepContentObject, kFieldPublic)
    VORPEX_FIELD(pointerObject, kFieldPublic)
    VORPEX_FIELD(stepFourObject, kFieldPublic)
    VORPEX_FIELD(listA, kFieldPublic)
    VORPEX_FIELD(listB, kFieldPublic)
    VORPEX_FIELD(indicatorRoot, kFieldPublic)
    VORPEX_FIELD(indicatorAnchor, kFieldPublic)
    VORPEX_FIELD(indicatorPrefab, kFieldPublic)
    VORPEX_FIELD(markerAnchors, kFieldPublic)
    VORPEX_FIELD(markerPrefab, kFieldPublic)
    VORPEX_FIELD(decorationParentA, kFieldPublic)
    VORPEX_FIELD(hudMarkerAnchor, kFieldPublic)
    VORPEX_FIELD(decorationParentB, kFieldPublic)
    VORPEX_FIELD(decorationPrefabA, kFieldPublic)
    VORPEX_FIELD(hudMarkerPrefab, kFieldPublic)
    VORPEX_FIELD(decorationPrefabB, kFieldPublic)
    VORPEX_FIELD(stepOneObject, kFieldPublic)
    VORPEX_FIELD(decorationA, kFieldPublic)
    VORPEX_FIELD(hudMarker, kFieldPublic)
    VORPEX_FIELD(decorationB, kFieldPublic)
    VORPEX_FIELD(decorationsPlaced, kFieldPublic)
    VORPEX_FIELD(fadeTarget, kFieldPublic)
    VORPEX_FIELD(fadeSpeed, kFieldPublic)
    VORPEX_FIELD(markers, kFieldPublic)
    VORPEX_FIELD(player, kFieldPublic)
    VORPEX_FIELD(spareObject, kFieldPublic)
    VORPEX_FIELD(upgradePopup, kFieldPublic)
    VORPEX_FIELD(upgradePopupDelay, kFieldPublic)
    VORPEX_FIELD(upgradePopupOpen, kFieldPublic)
    VORPEX_FIELD(firstHintShown, kFieldPublic)
    VORPEX_FIELD(secondHintShown, kFieldPublic)
    VORPEX_FIELD(indicator1, kFieldPublic)
    VORPEX_FIELD(indicator2, kFieldPublic)
    VORPEX_FIELD(indicator3, kFieldPublic)
    VORPEX_FIELD(indicator4, kFieldPublic)
    VORPEX_FIELD(indicator5, kFieldPublic)
    VORPEX_METHOD(SetShown)
    VORPEX_METHOD(SetSecondShown)
    VORPEX_METHOD(ShowFirstSteady)
    VORPEX_METHOD(ShowSecondSteady)
    VORPEX_METHOD(HideHints)
    VORPEX_METHOD(HideSpareObject)
    VORPEX_METHOD(CachePlayer)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(NotifyAction)
    VORPEX_METHOD(NotifyStep)
    VORPEX_METHOD(RefreshMarkers)
    VORPEX_METHOD(ClearMarkers)
    VORPEX_METHOD(DestroyIndicators)
    VORPEX_METHOD(ShowUpgradePopup)
    VORPEX_METHOD(CloseUpgradePopup)
    VORPEX_METHOD(OnUpgradePopupClosed)
    VORPEX_METHOD(PlaceHudMarker)
    VORPEX_METHOD(RemoveHudMarker)
    VORPEX_METHOD(PlaceDecorations)
    VORPEX_METHOD(RemoveDecorations)
    VORPEX_METHOD(ResetDecorations)
    VORPEX_METHOD(FadeOverlay)
VORPEX_END_CLASS()
