// The controller remapping screen's rows, listening routine, swaps,
// group toggle, reset and leave rules, over player 0's joystick maps.

#include "Game/World/Controls/ControllerRemapPanel.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/ConfirmDialog.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/JoylineTypes.h"
#include "Kits/Joyline/KitAssignments.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitMaps.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Joyline::kControllerJoystick;
using Nuvra::Vorpex::NewString;

constexpr const char* kClickSound = "ui_click";
constexpr const char* kConfirmSound = "ui_confirm";
constexpr const char* kCancelSound = "ui_back";
constexpr const char* kDenySound = "UiRefused";
constexpr const char* kSelectMessage = "OnSelect";
// Axis ranges and element types of the kit.
constexpr int32_t kAxisFull = 0;
constexpr int32_t kAxisPositive = 1;
constexpr int32_t kAxisNegative = 2;
// An element's type is compared with this and an action's type with the next. Both are 0 but
// belong to separate enumerations, so keep them apart.
constexpr int32_t kElementAxis = 0;
constexpr int32_t kActionAxis = 0;

// The two sets of three actions a group toggle drives (the first in the
// named map, the other two in the category-0 map).
constexpr const char* kGroupActions[2][3] = {{"Aim", "AimHorizontal", "AimVertical"},
                                             {"Map", "NextTab", "PreviousTab"}};

// Asks the engine's own conversion instead of comparing the pointer, since an object can be
// destroyed while a pointer to it remains. Kit objects such as the player and actions are plain
// null checks instead.
template <class T> bool Live(T* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// Turns a destroyed manager into nullptr, so callers need only a null test.
UiManager* Ui()
{
    UiManager* ui = UiManager::get_Instance();
    return Live(ui) ? ui : nullptr;
}

void Play(const char* sound)
{
    GameAudioManager::PlaySound(NewString(sound));
}

// Not a pure test: it asks the manager to start a transition, so put other refusals before it. A
// true result also proves that Ui() is not null, which Back, ConfirmReset and CancelReset rely on
// when they use it unchecked.
bool TransitionStarts()
{
    UiManager* ui = Ui();
    return ui != nullptr && ui->TryStartScreenTransition(-1.0f);
}

bool KitReady()
{
    return Joyline::JoylineKit::get_isReady();
}

// Null stands for no player, a kit that is not ready or no pad attached. With several pads only
// the first counts, for showing bindings as well as for listening.
Joyline::JoystickController* FirstJoystick(Joyline::KitPlayer* player)
{
    if (player == nullptr || !KitReady())
        return nullptr;
    System::ArrayOf<Joyline::JoystickController*>* pads = player->get_controllers()->get_joysticks();
    return pads != nullptr && pads->GetLength() > 0 ? (*pads)[0] : nullptr;
}

// Picks one of two maps of the same pad: the named category and layout, or category 0 with layout
// 0. The result can be null, and callers test it.
Joyline::ControllerMap* PadMap(Joyline::KitPlayer* player, int32_t padId, bool named)
{
    if (player == nullptr)
        return nullptr;
    return named ? player->get_maps()->GetMap(kControllerJoystick, padId, NewString(ControllerBindingRow::kNamedCategory),
                                              NewString(ControllerBindingRow::kNamedLayout))
                 : player->get_maps()->GetMap(kControllerJoystick, padId, 0, 0);
}

// The range a new binding reads of the polled element.
int32_t AxisRangeFor(Joyline::PollingInfo* polled, Joyline::KitAction* action)
{
    // Anything that is not an axis, such as a button, gets range 1.
    if (polled->get_elementType() != kElementAxis)
        return kAxisPositive;
    // A stick axis polled for an axis action keeps its whole travel, range 0.
    if (action != nullptr && action->get_type() == kActionAxis)
        return kAxisFull;
    // A stick axis polled for a non-axis action binds only the half that was pushed: pole 0 gives
    // range 1, any other pole gives range 2.
    return polled->get_axisPole() == 0 ? kAxisPositive : kAxisNegative;
}

// Null covers a missing manager, a missing panel and a panel without the dialog component, so the
// caller checks once.
ConfirmDialog* Dialog(bool create)
{
    UiManager* ui = Ui();
    if (ui == nullptr)
        return nullptr;
    System::String* name = NewString(Names::kConfirmPanelName);
    Kite::ToolkitPanel* found = create ? ui->GetOrCreatePanel(name) : ui->FindPanel(name);
    if (!Live(found))
        return nullptr;
    auto* dialog = found->get_gameObject()->GetComponent<ConfirmDialog>();
    return Live(dialog) ? dialog : nullptr;
}
} // namespace

// ---------------------------------------------------------------- rows

void ControllerBindingRow::Awake()
{
    // The input controller is fetched even when the kit is not ready. Player and action are then
    // left unset, and the later methods test them before use.
    input = InputController::get_Instance();
    if (!KitReady())
        return;
    player = Joyline::JoylineKit::GetPlayer(0);
    action = Joyline::JoylineKit::GetAction(InputController::GetActionName(actionIndex));
}

void ControllerBindingRow::Start()
{
    // The panel is looked up by name through the manager first; a row that finds none there takes
    // the panel among its parents. OnClick and ListenRoutine need it to see the other rows.
    if (UiManager* ui = Ui())
    {
        Kite::ToolkitPanel* found = ui->FindAndActivatePanel(NewString(ControllerRemapPanel::kPanelName));
        if (Live(found))
            panel = found->get_gameObject()->GetComponent<ControllerRemapPanel>();
    }
    if (!Live(panel))
        panel = GetComponentInParent<ControllerRemapPanel>();
    Refresh();
    listening = false;
}

void ControllerBindingRow::Update()
{
    // The close key works while a row listens too. Destroying the panel then disables the row, and
    // OnDisable hands the input back.
    if (!NuvraEngine::Input::GetKeyDownInt(kCloseKey))
        return;
    if (UiManager* ui = Ui())
        ui->DestroyPanel(NewString(ControllerRemapPanel::kPanelName), 1);
}

void ControllerBindingRow::OnDisable()
{
    // A row taken away while it listens (its panel destroyed, the scene
    // left) stops its routine with it: give back what listening took.
    if (inputTaken)
        GiveInputBack();
    listening = false;
}

Joyline::ActionElementMap* ControllerBindingRow::CurrentBinding()
{
    // Only the pad's own maps: the keyboard's binding of the action is no
    // element this screen could show or swap.
    Joyline::JoystickController* pad = FirstJoystick(player);
    // FirstJoystick is null for a null player as well, so passing this test makes the player
    // usable below.
    if (pad == nullptr || action == nullptr)
        return nullptr;
    return player->get_maps()->GetFirstElementMapWithAction(kControllerJoystick, pad->get_id(), action->get_name(),
                                                            false);
}

// Shows the bound element's name and the binding's own enabled flag. Without a binding the label
// shows the localized unbound text and the toggle goes off.
void ControllerBindingRow::Refresh()
{
    Joyline::ActionElementMap* binding = CurrentBinding();
    if (binding != nullptr)
    {
        if (Live(elementLabel))
            elementLabel->SetText(binding->get_elementIdentifierName());
        set_ToggleValue(binding->get_enabled());
        return;
    }
    if (Live(elementLabel))
        elementLabel->SetText(Localization::Get(NewString(kUnboundKey)));
    set_ToggleValue(false);
}

void ControllerBindingRow::RefreshToggle()
{
    if (Joyline::ActionElementMap* binding = CurrentBinding())
        set_ToggleValue(binding->get_enabled());
}

bool ControllerBindingRow::HasBinding()
{
    return CurrentBinding() != nullptr;
}

// A missing toggle reads as off, the same as one switched off; Bind tells the two apart before it
// uses this value.
bool ControllerBindingRow::get_ToggleValue()
{
    return Live(enabledToggle) && enabledToggle->get_value();
}

void ControllerBindingRow::set_ToggleValue(bool value)
{
    if (Live(enabledToggle))
        enabledToggle->set_value(value);
}

void ControllerBindingRow::OnClick()
{
    // One row listens at a time. While another row listens a click here does nothing; a click on
    // the listening row asks its routine to stop. The second test below does the same for a row
    // without a panel.
    if (Live(panel) && panel->AnyListening())
    {
        if (listening)
            cancelRequested = true;
        return;
    }
    if (listening)
    {
        cancelRequested = true;
        return;
    }
    Play(kClickSound);
    if (Live(elementLabel))
        elementLabel->SetText(Localization::Get(NewString(kPromptKey)));
    // Both flags are set before the routine starts, because it clears listening itself when it
    // gives up early; setting it afterwards could leave the row listening for good.
    listening = true;
    cancelRequested = false;
    StartCoroutine(ListenRoutine());
}

void ControllerBindingRow::StartFeedback()
{
    // Ends an earlier run first, or its timer would hide the new highlight too soon.
    StopFeedback();
    if (!Live(feedback))
        return;
    feedback->get_gameObject()->SetActive(true);
    auto* tween = feedback->get_gameObject()->GetComponent<Kite::KiteTweener>();
    if (Live(tween))
    {
        // The tween is rewound so that a second swap plays it from the start and not from where it
        // last ended.
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    feedback->set_Color(NuvraEngine::Color(0.0f, 1.0f, 0.0f, 1.0f));
    feedbackRoutine = StartCoroutine(FeedbackRoutine());
}

Nuvra::Vorpex::ManagedEnumerator ControllerBindingRow::FeedbackRoutine()
{
    // Unscaled time keeps the highlight ending on schedule even when the game's time scale is
    // zero.
    const float started = NuvraEngine::Time::get_unscaledTime();
    while (NuvraEngine::Time::get_unscaledTime() - started < kFeedbackSeconds)
        co_yield nullptr;
    if (Live(feedback))
        feedback->get_gameObject()->SetActive(false);
    // Forgets the handle once finished, so StopFeedback does not try to stop a routine that is
    // over.
    feedbackRoutine = nullptr;
}

void ControllerBindingRow::StopFeedback()
{
    if (feedbackRoutine != nullptr)
        StopCoroutine(feedbackRoutine);
    feedbackRoutine = nullptr;
    if (Live(feedback))
        feedback->get_gameObject()->SetActive(false);
}

// Gives ListenRoutine a binding to replace when the action has none. It resets all the joystick
// maps, not just this row's action, and can still return null.
Joyline::ActionElementMap* ControllerBindingRow::RestoreDefaultBinding()
{
    Joyline::JoystickController* pad = FirstJoystick(player);
    if (pad == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("Controller remap: no joystick attached to restore the default binding"));
        return nullptr;
    }
    // No refresh here: RefreshAll would overwrite the prompt that OnClick has just put on this
    // row's label.
    if (Live(panel))
        panel->ResetBindings(false);
    // Looked up once after the reset and, if still missing, again after the default maps are
    // applied.
    Joyline::ActionElementMap* binding = CurrentBinding();
    if (Live(input))
        input->ApplyDefaultMaps();
    // Switches the maps on, so this method has to run before TakeInput, which switches them off.
    player->get_maps()->SetAllMapsEnabled(true);
    return binding != nullptr ? binding : CurrentBinding();
}

// Silences the game and the screen while a row listens, and saves what GiveInputBack needs to undo
// it. The player must not be null; ListenRoutine checks that first.
void ControllerBindingRow::TakeInput()
{
    player->get_maps()->SetAllMapsEnabled(false);
    savedSelection = UICamera::get_SelectedObject();
    UICamera::set_SelectedObject(nullptr);
    // The entries are copied to a new list because the manager's own list is emptied below;
    // keeping a pointer to that list would save nothing.
    savedModals = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::GameObject*>>();
    if (UiManager* ui = Ui(); ui != nullptr && ui->modalStack != nullptr)
    {
        for (int32_t i = 0; i < ui->modalStack->GetCount(); ++i)
            savedModals->Add((*ui->modalStack)[i]);
        ui->modalStack->Clear();
    }
    // Tells OnDisable that there is something to give back if the routine is cut short.
    inputTaken = true;
}

// Undoes TakeInput from the end of ListenRoutine or from OnDisable. Each part is checked by
// itself, so a vanished selection or manager does not keep the maps switched off.
void ControllerBindingRow::GiveInputBack()
{
    inputTaken = false;
    // The saved object may have been destroyed meanwhile. If it lives, it is also sent the select
    // message with a boxed true, besides being set as the selection.
    if (Live(savedSelection))
    {
        UICamera::set_SelectedObject(savedSelection);
        bool on = true;
        UICamera::Notify(savedSelection, kSelectMessage, Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<bool>(), &on));
    }
    savedSelection = nullptr;
    if (UiManager* ui = Ui(); ui != nullptr && ui->modalStack != nullptr && savedModals != nullptr)
    {
        // The saved entries replace the stack's contents in their old order, so anything pushed
        // while listening is dropped.
        ui->modalStack->Clear();
        for (int32_t i = 0; i < savedModals->GetCount(); ++i)
            ui->modalStack->Add((*savedModals)[i]);
    }
    savedModals = nullptr;
    if (player != nullptr && KitReady())
        player->get_maps()->SetAllMapsEnabled(true);
}

// Writes the polled element into the row's map and saves the maps. With swapping on, actions that
// already use that element first receive this row's old one. Returns false, with nothing changed,
// when a map is missing.
bool ControllerBindingRow::Bind(Joyline::PollingInfo* polled, Joyline::ActionElementMap* old)
{
    const int32_t padId = polled->get_controllerId();
    Joyline::ControllerMap* baseMap = PadMap(player, padId, false);
    Joyline::ControllerMap* target = PadMap(player, padId, useNamedMap);
    if (baseMap == nullptr || target == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("Controller remap: the pad's map is gone; nothing was bound"));
        return false;
    }
    // Clears the highlights of the previous binding, so those shown afterwards belong to this one.
    if (Live(panel))
        panel->StopAllFeedback();
    // The same range goes into the conflict query and the final assignment, so what is checked is
    // what gets bound.
    const int32_t range = AxisRangeFor(polled, action);
    // A row without a toggle keeps the binding's flag: reading the missing
    // toggle as off would switch every new binding off.
    const bool enabled = Live(enabledToggle) ? get_ToggleValue() : (old == nullptr || old->get_enabled());
    // Swapping needs an old element to hand over; without one the new binding is written and other
    // actions keep theirs.
    if (Live(panel) && panel->swapConflicts && old != nullptr)
    {
        Joyline::ConflictCheck* check = Joyline::ConflictCheck::Make(
            player->get_id(), kControllerJoystick, padId, target->get_id(), polled->get_elementType(),
            polled->get_elementIdentifierId(), range, polled->get_keyCode(), 0, action->get_id(),
            old->get_axisContribution(), false, old->get_id());
        check->assignment->enabled = enabled;
        // The kit compares enabled maps only, and listening switched them
        // all off: on for the query alone, so the press drives nothing yet.
        player->get_maps()->SetAllMapsEnabled(true);
        System::ArrayOf<Joyline::ConflictInfo*>* conflicts = Joyline::ConflictChecker::ElementAssignmentConflicts(check);
        player->get_maps()->SetAllMapsEnabled(false);
        // The query may return null, which counts as no conflicts.
        for (int32_t i = 0; conflicts != nullptr && i < conflicts->GetLength(); ++i)
        {
            Joyline::ActionElementMap* other = (*conflicts)[i]->get_elementMap();
            // Only element maps in the map this row writes are swapped, and those without an
            // action, marked by a negative id, are passed over.
            if (other == nullptr || other->get_controllerMap()->get_id() != target->get_id() ||
                other->get_actionId() < 0)
                continue;
            // The highlight goes on the row that loses its element. The action may have no row on
            // this screen; it is swapped all the same.
            if (ControllerBindingRow* row = panel->FindRowForAction(other->get_actionId()))
                row->StartFeedback();
            // The other action keeps its id, contribution and enabled flag and takes over this
            // row's old element. Example: Jump on button 4 and Fire on button 7, and the player
            // presses 7 for Jump. Here Fire moves to 4; the assignment after the loop puts Jump on
            // 7. The swap reads the old binding, so it must come before that assignment.
            Joyline::ElementAssignment* swap = Joyline::ElementAssignment::Make(
                kControllerJoystick, old->get_elementType(), old->get_elementIdentifierId(), old->get_axisRange(),
                old->get_keyCode(), 0, other->get_actionId(), other->get_axisContribution(), false, other->get_id());
            swap->enabled = other->get_enabled();
            target->ReplaceOrCreateElementMap(swap);
        }
    }
    // The old element map is overwritten only if it lives in the target map. Otherwise its id
    // means nothing there, so -1 is passed and the contribution comes from the polled pole instead
    // of the old binding.
    const bool replace = old != nullptr && old->get_controllerMap()->get_id() == target->get_id();
    Joyline::ElementAssignment* assignment = Joyline::ElementAssignment::Make(
        kControllerJoystick, polled->get_elementType(), polled->get_elementIdentifierId(), range,
        polled->get_keyCode(), 0, action->get_id(), replace ? old->get_axisContribution() : polled->get_axisPole(),
        false, replace ? old->get_id() : -1);
    assignment->enabled = enabled;
    target->ReplaceOrCreateElementMap(assignment);
    // Saved after the swaps and the new binding, so the stored maps hold both sides of an
    // exchange.
    InputController::SaveControllerMaps();
    return true;
}

Nuvra::Vorpex::ManagedEnumerator ControllerBindingRow::ListenRoutine()
{
    // Every way out of this routine, the pad unplugged included, gives the
    // maps, the selection and the modal stack back and ends the listening:
    // otherwise the pad would stay dead and the screen could not be left.
    if (player == nullptr || action == nullptr || !KitReady() || !Live(panel))
    {
        // Nothing has been taken yet at this point, so there is nothing to give back; Refresh
        // replaces the prompt with the real binding.
        listening = false;
        Refresh();
        co_return;
    }
    // The pad is remembered here and polled by its id for the whole listen, while the loop checks
    // separately that some joystick is still attached.
    Joyline::JoystickController* pad = FirstJoystick(player);
    Joyline::ActionElementMap* old = CurrentBinding();
    // This has to happen before TakeInput: restoring switches the maps on and would undo the
    // silence.
    if (old == nullptr)
        old = RestoreDefaultBinding();
    TakeInput();
    bool bound = false;
    float started = NuvraEngine::Time::get_unscaledTime();
    // Ends on a cancel or after kListenSeconds of unscaled time, whichever comes first. In both
    // cases bound stays false and no new binding is written.
    while (!cancelRequested && NuvraEngine::Time::get_unscaledTime() - started < kListenSeconds)
    {
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
        // Checked again because a click may have asked for the cancel while the routine was
        // suspended.
        if (cancelRequested)
            break;
        if (pad == nullptr || FirstJoystick(player) == nullptr)
        {
            NuvraEngine::Debug::LogError(NewString("Controller remap: the joystick went away while listening"));
            break;
        }
        // Presses count only while the active joystick is the one the panel noted when it woke.
        // Other frames are skipped, but the time limit keeps running.
        if (!Live(input) || input->get_ActiveJoystickId() != panel->get_JoystickId())
            continue;
        Joyline::PollingInfo* polled = player->PollControllerForFirstElementDown(kControllerJoystick, pad->get_id());
        if (polled == nullptr || !polled->get_success())
            continue;
        // The first successful poll ends the listening even when Bind fails; a failure merely
        // skips the wait below.
        bound = Bind(polled, old);
        break;
    }
    if (bound)
    {
        // After a bind the input stays taken for the manager's guard time, so the press that was
        // just bound does not also work the screen. A cancel or timeout skips this wait.
        started = NuvraEngine::Time::get_unscaledTime();
        UiManager* ui = Ui();
        const float wait = ui != nullptr ? ui->transitionGuard : UiManager::kTransitionGuard;
        while (NuvraEngine::Time::get_unscaledTime() - started < wait)
            co_yield nullptr;
    }
    // The maps come back on before the rows are refreshed, so the rows read the bindings in their
    // normal state.
    GiveInputBack();
    // A swap can change other rows, so the whole panel is refreshed, which also updates the flag
    // Back depends on.
    if (Live(panel))
        panel->RefreshAll();
    else
        Refresh();
    // Cleared last: until then AnyListening keeps the other rows from starting and Back from
    // leaving.
    listening = false;
    cancelRequested = false;
}

// ---------------------------------------------------------------- group toggle

void ControllerBindingGroupToggle::Awake()
{
    input = InputController::get_Instance();
    if (!KitReady())
        return;
    player = Joyline::JoylineKit::GetPlayer(0);
    // The variant flag picks the row of names: false gives the Aim set, true the Map set.
    const auto& names = kGroupActions[variant ? 1 : 0];
    actionA = Joyline::JoylineKit::GetAction(NewString(names[0]));
    actionB = Joyline::JoylineKit::GetAction(NewString(names[1]));
    actionC = Joyline::JoylineKit::GetAction(NewString(names[2]));
}

void ControllerBindingGroupToggle::Start()
{
    if (player == nullptr || actionA == nullptr || !Live(toggle))
        return;
    // Without a binding the toggle keeps the value it was built with; Refresh switches it off in
    // that case.
    if (Joyline::ActionElementMap* first = player->get_maps()->GetFirstElementMapWithAction(actionA->get_name(), false))
        toggle->set_value(first->get_enabled());
}

void ControllerBindingGroupToggle::Refresh()
{
    if (player == nullptr || actionA == nullptr || !Live(toggle) || !KitReady())
        return;
    Joyline::ActionElementMap* first = player->get_maps()->GetFirstElementMapWithAction(actionA->get_name(), false);
    // Action A alone decides what is shown, although OnToggle writes the flag to all three
    // actions.
    toggle->set_value(first != nullptr && first->get_enabled());
}

void ControllerBindingGroupToggle::OnToggle()
{
    Play(kClickSound);
    Joyline::JoystickController* pad = FirstJoystick(player);
    if (pad == nullptr || !Live(toggle))
        return;
    const bool value = toggle->get_value();
    // Sets the flag on the first binding of one action in one map. A missing map, action or
    // binding is skipped, so the other actions of the group still change.
    auto setIn = [&](Joyline::ControllerMap* map, Joyline::KitAction* kitAction) {
        if (map == nullptr || kitAction == nullptr)
            return;
        if (Joyline::ActionElementMap* binding = map->GetFirstElementMapWithAction(kitAction->get_id()))
            binding->set_enabled(value);
    };
    // Action A is looked for in the named map, B and C in the category-0 map. For the Aim set that
    // puts Aim in the first and AimHorizontal and AimVertical in the second.
    setIn(PadMap(player, pad->get_id(), true), actionA);
    setIn(PadMap(player, pad->get_id(), false), actionB);
    setIn(PadMap(player, pad->get_id(), false), actionC);
    InputController::SaveControllerMaps();
}

// ---------------------------------------------------------------- panel

void ControllerRemapPanel::Awake()
{
    rows = Nuvra::Vorpex::New<RowList>();
    groupToggles = Nuvra::Vorpex::New<ToggleList>();
    // Passing true gathers inactive children as well, so hidden rows take part in refreshes and
    // swaps.
    auto* found = GetComponentsInChildren<ControllerBindingRow>(true);
    for (int32_t i = 0; i < found->GetLength(); ++i)
        rows->Add((*found)[i]);
    auto* toggles = GetComponentsInChildren<ControllerBindingGroupToggle>(true);
    for (int32_t i = 0; i < toggles->GetLength(); ++i)
        groupToggles->Add((*toggles)[i]);
    InputController* input = InputController::get_Instance();
    // Fixed when the panel wakes. ListenRoutine compares it with the active joystick, so another
    // pad becoming active later does not count as this panel's.
    joystickId = Live(input) ? input->get_ActiveJoystickId() : -1;
}

// Guards both OnClick and Back; destroyed rows are skipped, so they cannot block the screen.
bool ControllerRemapPanel::AnyListening()
{
    for (int32_t i = 0; rows != nullptr && i < rows->GetCount(); ++i)
        if (Live((*rows)[i]) && (*rows)[i]->listening)
            return true;
    return false;
}

// Redraws the live rows and group toggles, and works out afresh whether an action is left unbound.
void ControllerRemapPanel::RefreshAll()
{
    bool unbound = false;
    for (int32_t i = 0; rows != nullptr && i < rows->GetCount(); ++i)
    {
        ControllerBindingRow* row = (*rows)[i];
        if (!Live(row))
            continue;
        row->Refresh();
        unbound = unbound || !row->HasBinding();
    }
    // Back reads this stored flag and does not count again, so call RefreshAll after a change to
    // the bindings. One unbound row out of ten is enough to set it.
    anyActionUnbound = unbound;
    for (int32_t i = 0; groupToggles != nullptr && i < groupToggles->GetCount(); ++i)
        if (Live((*groupToggles)[i]))
            (*groupToggles)[i]->Refresh();
}

void ControllerRemapPanel::StopAllFeedback()
{
    for (int32_t i = 0; rows != nullptr && i < rows->GetCount(); ++i)
        if (Live((*rows)[i]))
            (*rows)[i]->StopFeedback();
}

// Matches by the kit's action id, which is what a conflict reports, and not by the row's
// actionIndex. Rows whose action was never resolved are skipped.
ControllerBindingRow* ControllerRemapPanel::FindRowForAction(int32_t actionId)
{
    for (int32_t i = 0; rows != nullptr && i < rows->GetCount(); ++i)
    {
        ControllerBindingRow* row = (*rows)[i];
        if (Live(row) && row->action != nullptr && row->action->get_id() == actionId)
            return row;
    }
    return nullptr;
}

// Resets the joystick maps and saves them. The refresh flag decides only whether the rows are
// redrawn and the unbound flag recomputed; saving happens either way.
void ControllerRemapPanel::ResetBindings(bool refresh)
{
    InputController* input = InputController::get_Instance();
    if (Live(input))
        input->ResetJoystickMaps();
    if (refresh)
        RefreshAll();
    InputController::SaveControllerMaps();
}

void ControllerRemapPanel::Back()
{
    // Listening is tested first, so a refused press during a listen does not start a transition.
    if (AnyListening() || !TransitionStarts())
        return;
    // The player cannot leave through Back while an action has no element.
    if (anyActionUnbound)
    {
        Play(kDenySound);
        return;
    }
    Play(kConfirmSound);
    UiManager* ui = Ui();
    ui->DestroyPanel(NewString(kPanelName), 1);
    ui->ShowPanel(NewString(returnToAlternatePanel ? kAlternateReturnPanel : kReturnPanel));
}

void ControllerRemapPanel::AskReset()
{
    if (!TransitionStarts())
        return;
    ConfirmDialog* dialog = Dialog(true);
    if (dialog == nullptr)
        return;
    if (Live(dialog->messageLabel))
        dialog->messageLabel->SetText(Localization::Get(NewString(kQuestionKey)));
    // Set even if the dialog lacks one of its buttons; ConfirmReset and CancelReset clear it.
    confirmOpen = true;
    // The handlers are found by name, so these strings must match the methods registered at the
    // end of the file. Renaming one without the other breaks the button.
    if (Live(dialog->yesButton))
        Kite::EventDelegate::Add(dialog->yesButton->onClick, Kite::EventDelegate::New(this, NewString("ConfirmReset")),
                                 false);
    if (Live(dialog->noButton))
        Kite::EventDelegate::Add(dialog->noButton->onClick, Kite::EventDelegate::New(this, NewString("CancelReset")),
                                 false);
}

void ControllerRemapPanel::ConfirmReset()
{
    if (!TransitionStarts())
        return;
    Play(kConfirmSound);
    ResetBindings(true);
    UiManager* ui = Ui();
    ui->DestroyPanel(NewString(Names::kConfirmPanelName), 1);
    // The panel is destroyed and built anew, so its rows go through Awake and Start again with the
    // reset maps.
    ui->DestroyPanel(NewString(kPanelName), 1);
    ui->CreatePanel(NewString(kPanelName));
    confirmOpen = false;
}

void ControllerRemapPanel::CancelReset()
{
    if (!TransitionStarts())
        return;
    Play(kCancelSound);
    // Only the dialog goes; the remap panel beneath it and its bindings stay as they are.
    Ui()->DestroyPanel(NewString(Names::kConfirmPanelName), 1);
    confirmOpen = false;
}

// Leaves for the linked panel without the listening, transition or unbound checks that Back makes.
void ControllerRemapPanel::OpenLinkedPanel()
{
    Play(kClickSound);
    UiManager* ui = Ui();
    if (ui == nullptr)
        return;
    ui->DestroyPanel(NewString(kPanelName), 1);
    ui->CreatePanel(NewString(kLinkedPanel));
}
} // namespace Game

// Public fields hold what is set up on the object; those marked not serialized are runtime state
// that the methods fill in. A method that is called by name has to be listed here.
VORPEX_BEGIN_CLASS(Game::ControllerBindingRow, "Game", "ControllerBindingRow", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(actionIndex, kFieldPublic)
VORPEX_FIELD(elementLabel, kFieldPublic)
VORPEX_FIELD(feedback, kFieldPublic)
VORPEX_FIELD(enabledToggle, kFieldPublic)
VORPEX_FIELD(useNamedMap, kFieldPublic)
VORPEX_FIELD(input, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(action, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(panel, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(cancelRequested, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(feedbackRoutine, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(listening, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(savedSelection, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(savedModals, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(Awake)
VORPEX_METHOD(Start)
VORPEX_METHOD(Update)
VORPEX_METHOD(OnDisable)
VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ControllerBindingGroupToggle, "Game", "ControllerBindingGroupToggle",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_FIELD(variant, kFieldPublic)
VORPEX_FIELD(toggle, kFieldPublic)
VORPEX_FIELD(input, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(actionA, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(actionB, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(actionC, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(Awake)
VORPEX_METHOD(Start)
VORPEX_METHOD(OnToggle)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ControllerRemapPanel, "Game", "ControllerRemapPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(swapConflicts, kFieldPublic)
VORPEX_FIELD(rows, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(groupToggles, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(anyActionUnbound, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(confirmOpen, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(returnToAlternatePanel, kFieldPublic)
VORPEX_FIELD(joystickId, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(Awake)
VORPEX_METHOD(Back)
VORPEX_METHOD(AskReset)
VORPEX_METHOD(ConfirmReset)
VORPEX_METHOD(CancelReset)
VORPEX_METHOD(OpenLinkedPanel)
VORPEX_END_CLASS()
