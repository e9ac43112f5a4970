/*
 * Moves the menu selection between controls by arrow keys and Tab, and can click the selected
 * control by itself. OnKey asks a direction getter for a target; the getters go through Towards,
 * which prefers a target set by hand and otherwise lets FindInDirection search the shared list
 * that OnEnable fills. Update is separate: it hands the selection over when the controller comes
 * on. With autoClick set, OnKey also starts ClickAfterFrame, and pendingClick and pendingOwner
 * track that wait so that a later key can cancel it.
 */
#include "Game/UI/Input/NavigationOverride.h"

#include "Game/UI/Input/UiInputSupport.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Manager/UiServices.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <limits>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::KeyCode;
using NuvraEngine::Vector3;

// Distance across the direction counts double, so the control straight
// ahead beats a nearer one off to the side.
constexpr float kAcrossWeight = 2.0f;

template <class T>
bool Alive(T* value)
{
    return value != nullptr && NuvraEngine::Object::op_Implicit(value);
}

bool ShiftHeld(Kite::KiteEventSystem& events)
{
    return events.GetKey(static_cast<int32_t>(KeyCode::LeftShift)) ||
           events.GetKey(static_cast<int32_t>(KeyCode::RightShift));
}

// The first of the candidates that is there and active.
template <class... Getters>
GameObject* FirstActive(GameObject* first, Getters... rest)
{
    // The candidates are finished lookup results, tried in the order given.
    if (Kite::KiteTools::GetActive(first))
        return first;
    if constexpr (sizeof...(rest) > 0)
        return FirstActive(rest...);
    return nullptr;
}
} // namespace

bool NavigationOverride::PanelInteractive()
{
    return GetUiServices().IsPanelInteractive(PanelObjectOf(get_gameObject()));
}

void NavigationOverride::OnEnable()
{
    // The base's list entry, without its taking the selection: the
    // controller hand-over in Update does that for this navigation.
    Kite::KiteList<Kite::ToolkitKeyNavigation*>* navigations = get_List();
    // Being enabled again must not add a second entry, which FindInDirection would score twice.
    if (!navigations->Contains(this))
        navigations->Add(this);
    // A live saved focus replaces the click target already set; otherwise that target stays.
    if (useSavedFocus)
        if (GameObject* focus = GetUiServices().GetSavedFocus(); Alive(focus))
            onClick = focus;
}

void NavigationOverride::OnDisable()
{
    Kite::ToolkitKeyNavigation::OnDisable();
    // Lets a control that is enabled again while the controller is on go through the hand-over
    // again.
    entered = false;
}

// entered makes the hand-over run once. When the controller comes on, controllerWasOn is still
// false, so entered is cleared and the block below runs and sets it; on the next update both are
// true and nothing happens. Without a camera the controller counts as off.
void NavigationOverride::Update()
{
    UICamera* camera = EventCameraSwitches();
    const bool controllerOn = camera != nullptr && camera->useController;
    if (!controllerWasOn && controllerOn)
        entered = false;
    if (controllerOn && !entered)
    {
        GameObject* self = get_gameObject();
        Kite::KiteEventSystem& events = Kite::GetKiteEventSystem();
        GameObject* selected = events.GetSelectedObject();
        // A control that neither starts selected nor holds the selection only loses its hover and
        // leaves the selection alone.
        if (!startsSelected && selected != self)
        {
            events.Notify(self, kHoverMessage, BoxBool(false));
        }
        else
        {
            // Set before the selection changes, so that whatever reacts to the change already
            // finds the controller scheme.
            UICamera::currentScheme = UICamera::InputScheme::Controller;
            events.Notify(selected, kHoverMessage, BoxBool(false));
            events.Notify(self, kHoverMessage, BoxBool(false));
            events.SetSelectedObject(self, Kite::KiteControlScheme::Controller);
            events.Notify(self, kHoverMessage, BoxBool(true));
        }
        entered = true;
    }
    controllerWasOn = controllerOn;
}

void NavigationOverride::OnKey(KeyCode key)
{
    if (!PanelInteractive() || !Kite::KiteTools::GetActive(this))
        return;
    Kite::KiteEventSystem& events = Kite::GetKiteEventSystem();
    GameObject* target = nullptr;
    switch (key)
    {
    case KeyCode::UpArrow:
        target = GetUp();
        break;
    case KeyCode::DownArrow:
        target = GetDown();
        break;
    case KeyCode::RightArrow:
        target = GetRight();
        break;
    case KeyCode::LeftArrow:
        target = GetLeft();
        break;
    // All four lookups run before FirstActive chooses, since they are plain arguments, and C++
    // does not fix their order. The getters must therefore not depend on one another.
    case KeyCode::Tab:
        // Shift walks the order backwards.
        target = ShiftHeld(events) ? FirstActive(GetLeft(), GetUp(), GetDown(), GetRight())
                                   : FirstActive(GetRight(), GetDown(), GetUp(), GetLeft());
        break;
    default:
        break;
    }
    // Without a target the selection stays where it is, and with autoClick the control already
    // selected is clicked.
    if (target != nullptr)
        events.SetSelectedObject(target, Kite::KiteControlScheme::Controller);

    // A new key restarts the wait, so only the last selection of a frame is clicked.
    if (pendingClick != nullptr)
    {
        // The navigation that started the wait is the one asked to stop it; if it is gone, the
        // fields are only cleared.
        if (Alive(pendingOwner))
            pendingOwner->StopCoroutine(pendingClick);
        pendingClick = nullptr;
        pendingOwner = nullptr;
    }
    if (autoClick)
    {
        pendingOwner = this;
        pendingClick = StartCoroutine(ClickAfterFrame());
    }
}

void NavigationOverride::OnClick()
{
    if (PanelInteractive())
        Kite::ToolkitKeyNavigation::OnClick();
}

// An active target set by hand wins even where the constraint forbids a search. With Vertical,
// GetLeft returns null unless onLeft is active, while GetUp still searches; Explicit stops the
// search both ways.
GameObject* NavigationOverride::Towards(GameObject* explicitTarget, bool horizontal, Vector3 direction)
{
    if (Kite::KiteTools::GetActive(explicitTarget))
        return explicitTarget;
    const Kite::NavigationConstraint limit = static_cast<Kite::NavigationConstraint>(constraint);
    const bool blocksHorizontal =
        limit == Kite::NavigationConstraint::Vertical || limit == Kite::NavigationConstraint::Explicit;
    const bool blocksVertical =
        limit == Kite::NavigationConstraint::Horizontal || limit == Kite::NavigationConstraint::Explicit;
    if (horizontal ? blocksHorizontal : blocksVertical)
        return nullptr;
    return FindInDirection(horizontal, direction);
}

GameObject* NavigationOverride::GetLeft()
{
    return Towards(onLeft, true, Vector3(-1.0f, 0.0f, 0.0f));
}

GameObject* NavigationOverride::GetRight()
{
    return Towards(onRight, true, Vector3(1.0f, 0.0f, 0.0f));
}

GameObject* NavigationOverride::GetUp()
{
    return Towards(onUp, false, Vector3(0.0f, 1.0f, 0.0f));
}

GameObject* NavigationOverride::GetDown()
{
    return Towards(onDown, false, Vector3(0.0f, -1.0f, 0.0f));
}

GameObject* NavigationOverride::FindInDirection(bool horizontal, Vector3 direction)
{
    NuvraEngine::Transform* transform = get_transform();
    // The direction comes in the control's own axes, so a rotated control searches along its own
    // left or up.
    const Vector3 along = transform->TransformDirection(direction);
    const Vector3 centre = get_Center();
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    Kite::KiteList<Kite::ToolkitKeyNavigation*>* navigations = get_List();
    for (int32_t i = 0; i < navigations->get_Count(); ++i)
    {
        Kite::ToolkitKeyNavigation* other = (*navigations)[i];
        if (!Alive(other) || other == this)
            continue;
        // A control without a button component stays a candidate; only a disabled button rules it
        // out.
        Kite::KiteButton* button = other->GetComponent<Kite::KiteButton>();
        if (Alive(button) && !button->get_IsEnabled())
            continue;
        if (!GetUiServices().IsPanelInteractive(PanelObjectOf(other->get_gameObject())))
            continue;
        const Vector3 offset = other->get_Center() - centre;
        // The offset is normalized, so this tests the angle alone: 1 is straight ahead, 0 is
        // sideways and negative values lie behind.
        if (Vector3::Dot(along, offset.get_normalized()) < kMinimumAlignment)
            continue;
        // Across is y for a horizontal search and x for a vertical one. Moving right, an offset of
        // (100, 0) scores 10000, while (60, 45) becomes (60, 90) and scores 3600 + 8100 = 11700,
        // so the first wins although it is farther away (100 against 75).
        Vector3 local = transform->InverseTransformDirection(offset);
        if (horizontal)
            local.y *= kAcrossWeight;
        else
            local.x *= kAcrossWeight;
        const float score = local.get_sqrMagnitude();
        // Squared lengths sort like lengths, so no root is needed. On a tie the earlier list entry
        // stays.
        if (score < bestScore)
        {
            best = other->get_gameObject();
            bestScore = score;
        }
    }
    return Kite::KiteTools::GetActive(best) ? best : nullptr;
}

// Clicks whatever is selected at the end of the frame, not the target OnKey chose, so later
// selection changes in that frame count.
Nuvra::Vorpex::ManagedEnumerator NavigationOverride::ClickAfterFrame()
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // Cleared before the click goes out, so a key handled during the click does not try to stop
    // this wait. If another navigation owns the fields by now, they are left alone.
    if (pendingOwner == this)
    {
        pendingClick = nullptr;
        pendingOwner = nullptr;
    }
    GameObject* selected = Kite::GetKiteEventSystem().GetSelectedObject();
    if (Alive(selected))
        selected->SendMessage(Nuvra::Vorpex::NewString(kClickMessage), nullptr,
                              NuvraEngine::SendMessageOptions::RequireReceiver);
}
} // namespace Game

// entered and controllerWasOn only follow the controller from update to update, so they are kept
// out of the stored settings.
VORPEX_BEGIN_CLASS(Game::NavigationOverride, "Game", "NavigationOverride", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(useSavedFocus, kFieldPublic)
    VORPEX_FIELD(autoClick, kFieldPublic)
    VORPEX_FIELD(entered, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(controllerWasOn, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD_EX("OnEnable", &Self::OnEnable, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnDisable", &Self::OnDisable, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnKey", &Self::OnKey, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnClick", &Self::OnClick, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("GetLeft", &Self::GetLeft, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("GetRight", &Self::GetRight, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("GetUp", &Self::GetUp, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("GetDown", &Self::GetDown, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD(FindInDirection)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::NavigationAutoClick, "Game", "NavigationAutoClick", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
