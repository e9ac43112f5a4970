// The event camera's frame: touches, the mouse (or the controller-driven
// pointer), submit, cancel and navigation keys, scrolling and tooltips, all
// meeting in one press state machine.

#include "Game/UI/Toolkit/UICamera.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Player/InputController.h"
#include "Game/UI/Toolkit/UICameraEvents.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitRoot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::KeyCode;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

namespace
{
constexpr int32_t kKeyEscape = 27, kKeyTab = 9;
constexpr int32_t kKeyUp = 273, kKeyDown = 274, kKeyRight = 275, kKeyLeft = 276;
constexpr int32_t kKeyW = 119, kKeyS = 115, kKeyD = 100, kKeyA = 97;
constexpr int32_t kRightShift = 303, kLeftShift = 304;
// Mouse button i is reported in currentKey as 323 + i, so the three buttons give 323, 324 and 325.
constexpr int32_t kFirstMouseKey = 323;
// Platform codes: the phones (8 is the one without mouse or keys) and two consoles.
constexpr int32_t kPhoneA = 11, kPhoneNoKeys = 8, kPhoneB = 21, kPhoneC = 22, kConsoleA = 9, kConsoleB = 10;

// Maps a destroyed engine object to nullptr, so that pointers can be compared directly: a
// destroyed object and an empty slot then count as the same "nothing".
template <class T>
T* Live(T* value)
{
    return value != nullptr && NuvraEngine::Object::op_Implicit(value) ? value : nullptr;
}

// Boxed as KeyCode rather than as a plain integer, so an OnKey receiver gets a value of the enum
// type.
System::Object* BoxKey(int32_t key)
{
    const KeyCode code = static_cast<KeyCode>(key);
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<KeyCode>(), &code);
}

// An exact comparison: in the press machine even the smallest movement counts towards the drag
// total.
bool IsZero(Vector2 v)
{
    return v.x == 0.0f && v.y == 0.0f;
}

// What the event camera reads of the game's input layer: the UI pointer
// follows the physical mouse unless the stick drives the aim cursor, which
// is then the pointer; outside play the UI takes no virtual click.
Vector2 PointerPosition(InputController* input)
{
    if (input->gamepadActive)
        return input->cursorPosition;
    const Vector3 mouse = NuvraEngine::Input::get_mousePosition();
    return Vector2(mouse.x, mouse.y);
}

bool VirtualPointerActive(InputController* input)
{
    return input->gamepadActive;
}

bool IsUiInputSuppressed(InputController* input)
{
    return !input->IsInputAllowed();
}

// A missing or destroyed flow controller gives the same answer as one that has no state yet, so
// callers need no check of their own.
bool FlowHasState()
{
    GameFlowController* flow = Live(GameFlowController::get_Instance());
    return flow != nullptr && flow->get_CurrentState() != nullptr;
}

// The kit is asked for its player only once it reports ready; before that, or without a player 0,
// there is no click.
bool UiClickWentDown()
{
    if (!Joyline::JoylineKit::get_isReady())
        return false;
    Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(0);
    return player != nullptr && player->GetButtonDown(Nuvra::Vorpex::NewString(UICamera::kUiClickAction));
}
} // namespace

// Counts the camera, adapts the input flags to the platform and seeds the mouse pointers. It
// indexes mMouse without a check, so the three pointer records must exist by then.
void UICamera::Awake()
{
    // Counts waking cameras together with OnDestroy. With two cameras the count goes 1, 2, then 1,
    // 0: the event system goes in at the first step and comes out at the last.
    if (s_AwakeCameras++ == 0)
        InstallUICameraEvents();
    mWidth = NuvraEngine::Screen::get_width();
    mHeight = NuvraEngine::Screen::get_height();
    // Overrides the serialized flags. One phone platform is left with touch alone, the others gain
    // touch and keep their remaining settings, and the consoles are left with the controller
    // alone, so their pointer depends on the last branch in Update.
    switch (static_cast<int32_t>(NuvraEngine::Application::get_platform()))
    {
    case kPhoneNoKeys:
        useTouch = true;
        useMouse = useKeyboard = useController = false;
        break;
    case kPhoneA:
    case kPhoneB:
    case kPhoneC: useTouch = true; break;
    case kConsoleA:
    case kConsoleB:
        useMouse = useTouch = useKeyboard = false;
        useController = true;
        break;
    default: break;
    }
    // Starting from the real mouse position keeps the first mouse pass from seeing a large jump
    // from the origin as movement.
    const Vector3 mouse = NuvraEngine::Input::get_mousePosition();
    const Vector2 position(mouse.x, mouse.y);
    (*mMouse)[0]->pos = position;
    for (int32_t i = 1; i < 3; ++i)
    {
        (*mMouse)[i]->pos = position;
        (*mMouse)[i]->lastPos = position;
    }
    lastTouchPosition = position;
}

void UICamera::OnDestroy()
{
    // The test against zero keeps the count from going negative, which would make a later Awake
    // miss the install.
    if (s_AwakeCameras > 0 && --s_AwakeCameras == 0)
        UninstallUICameraEvents();
}

void UICamera::Start()
{
    NuvraEngine::Camera* cam = get_CachedCamera();
    // Modes other than World3D sort transparent objects orthographically. The property is written
    // only when it differs.
    if (cam != nullptr && static_cast<RaycastMode>(eventType) != RaycastMode::World3D &&
        cam->get_transparencySortMode() != NuvraEngine::TransparencySortMode::Orthographic)
        cam->set_transparencySortMode(NuvraEngine::TransparencySortMode::Orthographic);
    if (NuvraEngine::Application::get_isPlaying())
    {
        // The object that receives events when a hit test finds nothing. It is class-wide, so a
        // camera fills it only while it is empty or destroyed: the toolkit root above it first,
        // then its parent, then its own object.
        if (Live(fallThrough) == nullptr)
        {
            if (Kite::ToolkitRoot* root = Kite::KiteTools::FindInParents<Kite::ToolkitRoot>(get_gameObject()))
                fallThrough = root->get_gameObject();
            else
            {
                NuvraEngine::Transform* parent = get_transform()->get_parent();
                fallThrough = parent != nullptr ? parent->get_gameObject() : get_gameObject();
            }
        }
        // A zero mask selects no layer for the engine's own events on this camera.
        if (cam != nullptr)
            cam->set_eventMask(0);
    }
    if (get_IsActiveEventCamera())
        debugRaycast = debug;
}

// Runs the frame in a fixed order: pointer pass, cancel keys, submit and navigation for the
// selection, then scroll and tooltip for the hovered object. Cameras other than the active one
// return at once, so input is handled once a frame however many are registered.
void UICamera::Update()
{
    if (!get_IsActiveEventCamera())
        return;
    current = this;
    // Touch comes first because its pass falls back to the mouse by itself when no finger is down.
    // With neither touch nor mouse enabled, the pointer pass runs only while the stick drives the
    // cursor, the game flow has a state and input is allowed.
    if (useTouch)
        ProcessTouches();
    else if (useMouse)
        ProcessMouse();
    else if (InputController* input = Live(InputController::get_Instance());
             input != nullptr && Live(GameFlowController::get_Instance()) != nullptr && VirtualPointerActive(input) &&
             FlowHasState() && !IsUiInputSuppressed(input))
        ProcessMouse();

    // The deselection is applied at the end of the frame, so the controller pass below may still
    // find the object selected and send it the escape key.
    if (useMouse && get_SelectedObject() != nullptr)
    {
        if (cancelKey0 != 0 && QueryKeyDown(cancelKey0))
        {
            currentScheme = InputScheme::Controller;
            currentKey = cancelKey0;
            set_SelectedObject(nullptr);
        }
        else if (cancelKey1 != 0 && QueryKeyDown(cancelKey1))
        {
            currentScheme = InputScheme::Controller;
            currentKey = cancelKey1;
            set_SelectedObject(nullptr);
        }
    }
    // Input focus cannot outlast the selection. While it is set, the navigation code stops reading
    // the letter keys.
    if (get_SelectedObject() == nullptr)
        inputHasFocus = false;
    if (get_SelectedObject() != nullptr)
        ProcessControllerInput();

    if (useMouse && Live(mHover) != nullptr)
    {
        if (scrollAxisName != nullptr && scrollAxisName->GetLength() != 0)
        {
            float scroll = QueryAxis(scrollAxisName);
            if (scroll != 0.0f)
                Notify(mHover, "OnScroll", Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<float>(), &scroll));
        }
        // A time of 0 means no tooltip is pending. Otherwise it appears once the time has passed,
        // or at once with a shift key held. With a delay of 1 s, a hover that began at 10.0 shows
        // its tooltip on the first frame after 11.0. ShowTooltip zeroes the time, so it is not
        // sent again next frame.
        if (showTooltips && mTooltipTime != 0.0f &&
            (mTooltipTime < UnscaledClock::GetTime() || QueryKeyHeld(kLeftShift) || QueryKeyHeld(kRightShift)))
        {
            // Must be set before the call, because ShowTooltip notifies whatever this field holds.
            mTooltip = mHover;
            ShowTooltip(true);
        }
    }
    current = nullptr;
    currentTouchID = kPointerNone;
}

void UICamera::LateUpdate()
{
    // Restricting this to the active camera gives one broadcast for a size change instead of one
    // for each camera.
    if (!get_IsActiveEventCamera())
        return;
    const int32_t width = NuvraEngine::Screen::get_width();
    const int32_t height = NuvraEngine::Screen::get_height();
    if (width != mWidth || height != mHeight)
    {
        mWidth = width;
        mHeight = height;
        Kite::ToolkitRoot::Broadcast(Nuvra::Vorpex::NewString(kAnchorRefreshMessage));
    }
}

// Feeds each finger through the press machine as its own pointer: work out press and release, hit
// test, shift current into last, then call ProcessPress. When no finger is down it may hand over
// to the mouse pass.
void UICamera::ProcessTouches()
{
    currentScheme = InputScheme::Touch;
    const int32_t touchCount = NuvraEngine::Input::get_touchCount();
    for (int32_t i = 0; i < touchCount; ++i)
    {
        const NuvraEngine::Touch touch = NuvraEngine::Input::GetTouch(i);
        // Without multi-touch the first finger uses the fixed id 1, and the loop stops after it.
        currentTouchID = allowMultiTouch ? touch.get_fingerId() : 1;
        currentTouch = GetPointer(currentTouchID);
        // The record's flag counts as a press even if the phase is not Began. It is cleared just
        // below, so it triggers one press only.
        const bool pressed = touch.get_phase() == NuvraEngine::TouchPhase::Began || currentTouch->touchBegan;
        const bool unpressed =
            touch.get_phase() == NuvraEngine::TouchPhase::Ended || touch.get_phase() == NuvraEngine::TouchPhase::Canceled;
        currentTouch->touchBegan = false;
        // Measured against the stored position, so it must come before that is overwritten. A new
        // press gets a zero delta because the old position does not belong to it.
        currentTouch->delta = pressed ? Vector2() : touch.get_position() - currentTouch->pos;
        currentTouch->pos = touch.get_position();
        if (!Raycast(currentTouch->pos))
            hitObject = fallThrough;
        // ProcessPress compares last with current to notice that the finger has crossed onto
        // another object, so the old value must be saved before the new hit is stored.
        currentTouch->last = currentTouch->current;
        currentTouch->current = Live(hitObject);
        lastTouchPosition = currentTouch->pos;
        // A press remembers the camera that was hit. While the object stays held, that camera is
        // put back after each hit test, so receivers work in the view where the press began even
        // if the finger is now over another one.
        if (pressed)
            currentTouch->pressedCam = currentCamera;
        else if (Live(currentTouch->pressed) != nullptr)
            currentCamera = currentTouch->pressedCam;
        // Moving the click time up to now puts the coming release inside the double-click window,
        // so the platform's own tap count decides.
        if (touch.get_tapCount() > 1)
            currentTouch->clickTime = UnscaledClock::GetTime();
        ProcessPress(pressed, unpressed);
        // Removed only after ProcessPress, which still needs the record to deliver the release.
        if (unpressed)
            RemovePointer(currentTouchID);
        currentTouch->last = nullptr;
        currentTouch = nullptr;
        if (!allowMultiTouch)
            break;
    }
    if (touchCount == 0)
    {
        // The frame the last finger lifts runs no mouse pass: the engine's
        // mouse follows touches and would click again.
        if (mUsingTouchEvents)
        {
            // The flag starts out true, so the first touch pass that finds no finger skips the
            // mouse as well.
            mUsingTouchEvents = false;
            return;
        }
        if (useMouse)
            ProcessMouse();
    }
    else
        mUsingTouchEvents = true;
}

// Drives three pointers, one per button, that share a position and a hit object. The order is: hit
// test, hover-out for the old object, presses and releases, hover-in for the new one. Without a
// live InputController the pass does nothing, even for a physical mouse.
void UICamera::ProcessMouse()
{
    InputController* input = Live(InputController::get_Instance());
    if (input == nullptr)
        return;
    const float now = UnscaledClock::GetTime();
    lastTouchPosition = PointerPosition(input);
    PointerState* first = (*mMouse)[0];
    first->delta = lastTouchPosition - first->pos;
    first->pos = lastTouchPosition;
    // The epsilon is compared with a squared length, so 0.001 corresponds to a movement of about
    // 0.03 pixels.
    const bool moved = first->delta.get_sqrMagnitude() > kMovementEpsilon;
    for (int32_t i = 1; i < 3; ++i)
    {
        (*mMouse)[i]->pos = first->pos;
        (*mMouse)[i]->delta = first->delta;
    }
    // The confirm action is bound to the submit key as well: the key submits
    // the selected control (the controller pass below), so the pointer does
    // not also click where it stands, which would take the selection away.
    const bool keySubmitsSelection = get_SelectedObject() != nullptr && submitKey0 != 0 && EngineKeyDown(submitKey0);
    // The kit is queried last, after the cheaper conditions have passed. A virtual click stands in
    // for button 0.
    const bool virtualClick = FlowHasState() && VirtualPointerActive(input) && !IsUiInputSuppressed(input) &&
                              !keySubmitsSelection && UiClickWentDown();

    bool isPressed = false;
    bool justPressed = false;
    for (int32_t i = 0; i < 3; ++i)
    {
        if (NuvraEngine::Input::GetMouseButtonDown(i) || (i == 0 && virtualClick))
        {
            currentScheme = InputScheme::Mouse;
            justPressed = true;
            isPressed = true;
        }
        else if (NuvraEngine::Input::GetMouseButton(i))
        {
            currentScheme = InputScheme::Mouse;
            isPressed = true;
        }
    }
    // A still, unpressed pointer is hit tested again only after 0.02 s, which catches objects that
    // move beneath it without a hit test on each frame. In between, the pointers keep their
    // previous current object.
    if (moved || isPressed || mNextRaycast < now)
    {
        mNextRaycast = now + kHoverRaycastInterval;
        if (!Raycast(lastTouchPosition))
            hitObject = fallThrough;
        for (int32_t i = 0; i < 3; ++i)
            (*mMouse)[i]->current = Live(hitObject);
    }
    // last still holds the object from the end of the previous pass. Live on both sides keeps a
    // destroyed object from differing from an empty slot.
    const bool highlightChanged = Live(first->last) != Live(first->current);
    if (highlightChanged)
        currentScheme = InputScheme::Mouse;

    // A held button cancels the pending tooltip. Movement restarts a countdown that is running, or
    // hides a tooltip already on show. With stickyTooltip set, movement has this effect only when
    // it reaches another object.
    if (isPressed)
        mTooltipTime = 0.0f;
    else if (moved && (!stickyTooltip || highlightChanged))
    {
        if (mTooltipTime != 0.0f)
            mTooltipTime = now + tooltipDelay;
        else if (Live(mTooltip) != nullptr)
            ShowTooltip(false);
    }

    // Skipped while a button is merely held, so an object being dragged keeps its hover until the
    // release.
    if ((justPressed || !isPressed) && Live(mHover) != nullptr && highlightChanged)
    {
        currentScheme = InputScheme::Mouse;
        currentTouch = first;
        if (Live(mTooltip) != nullptr)
            ShowTooltip(false);
        Notify(mHover, "OnHover", BoxBool(false));
        mHover = nullptr;
    }

    // A virtual click sets both flags for button 0, so ProcessPress goes through press and release
    // in a single call.
    for (int32_t i = 0; i < 3; ++i)
    {
        const bool pressed = NuvraEngine::Input::GetMouseButtonDown(i) || (i == 0 && virtualClick);
        const bool unpressed = NuvraEngine::Input::GetMouseButtonUp(i) || (i == 0 && virtualClick);
        if (pressed || unpressed)
            currentScheme = InputScheme::Mouse;
        currentTouch = (*mMouse)[i];
        // Buttons 0, 1 and 2 become pointer ids -1, -2 and -3, clear of kPointerNone at -100.
        currentTouchID = -1 - i;
        currentKey = kFirstMouseKey + i;
        if (pressed)
            currentTouch->pressedCam = currentCamera;
        else if (Live(currentTouch->pressed) != nullptr)
            currentCamera = currentTouch->pressedCam;
        ProcessPress(pressed, unpressed);
        currentKey = 0;
    }

    // Hover-in waits until no button is down and follows the release handling above. It also
    // starts the tooltip countdown for the new object.
    if (!isPressed && highlightChanged)
    {
        currentScheme = InputScheme::Mouse;
        mTooltipTime = now + tooltipDelay;
        mHover = Live(first->current);
        currentTouch = first;
        Notify(mHover, "OnHover", BoxBool(true));
    }
    currentTouch = nullptr;
    // Updated last, because the next pass detects a highlight change by comparing against it.
    first->last = first->current;
    for (int32_t i = 1; i < 3; ++i)
        (*mMouse)[i]->last = first->last;
}

// Reports the frame in which a key goes down, not a held key. If both go down in the same frame,
// up wins.
int32_t UICamera::GetKeyDirection(int32_t up, int32_t down)
{
    if (QueryKeyDown(up))
        return 1;
    if (QueryKeyDown(down))
        return -1;
    return 0;
}

// The two keys of a side are alternatives, so pressing both in one frame still gives a single
// step.
int32_t UICamera::GetKeyDirection(int32_t up0, int32_t up1, int32_t down0, int32_t down1)
{
    if (QueryKeyDown(up0) || QueryKeyDown(up1))
        return 1;
    if (QueryKeyDown(down0) || QueryKeyDown(down1))
        return -1;
    return 0;
}

int32_t UICamera::GetAxisDirection(System::String* axis)
{
    const float now = UnscaledClock::GetTime();
    if (mNextEvent < now)
    {
        const float value = QueryAxis(axis);
        if (value > kAxisThreshold)
        {
            mNextEvent = now + kAxisRepeatDelay;
            return 1;
        }
        if (value < -kAxisThreshold)
        {
            mNextEvent = now + kAxisRepeatDelay;
            return -1;
        }
    }
    return 0;
}

// Sends submit, navigation, tab and cancel keys to the selected object. Update calls it only when
// there is a selection, and it relies on the controller pointer existing.
void UICamera::ProcessControllerInput()
{
    currentTouchID = kPointerNone;
    currentTouch = controller;
    bool submitKeyDown = false;
    bool submitKeyUp = false;
    // Both keys are checked without stopping early, so if both went down, currentKey names the
    // second. A key released in the same frame then replaces it.
    for (int32_t key : {submitKey0, submitKey1})
        if (key != 0 && QueryKeyDown(key))
        {
            currentKey = key;
            submitKeyDown = true;
        }
    for (int32_t key : {submitKey0, submitKey1})
        if (key != 0 && QueryKeyUp(key))
        {
            currentKey = key;
            submitKeyUp = true;
        }
    if (submitKeyDown || submitKeyUp)
    {
        currentScheme = InputScheme::Controller;
        // This pointer has no screen position to test. The selection takes the place of the hit
        // object, so submit runs through the same press, click and release steps as a mouse
        // button.
        currentTouch->last = currentTouch->current;
        currentTouch->current = get_SelectedObject();
        ProcessPress(submitKeyDown, submitKeyUp);
        currentTouch->last = nullptr;
    }

    int32_t vertical = 0;
    int32_t horizontal = 0;
    if (useKeyboard)
    {
        // With input focus only the arrow keys navigate, which leaves W, A, S and D free for
        // typing.
        if (inputHasFocus)
        {
            vertical += GetKeyDirection(kKeyUp, kKeyDown);
            horizontal += GetKeyDirection(kKeyRight, kKeyLeft);
        }
        else
        {
            vertical += GetKeyDirection(kKeyW, kKeyUp, kKeyS, kKeyDown);
            horizontal += GetKeyDirection(kKeyD, kKeyRight, kKeyA, kKeyLeft);
        }
    }
    // Stick steps are added to key steps, so a sum may reach 2 or cancel out: arrow up with the
    // stick pushed down gives 0 and sends nothing. Only the sign is used below.
    if (useController)
    {
        if (verticalAxisName != nullptr && verticalAxisName->GetLength() != 0)
            vertical += GetAxisDirection(verticalAxisName);
        if (horizontalAxisName != nullptr && horizontalAxisName->GetLength() != 0)
            horizontal += GetAxisDirection(horizontalAxisName);
    }
    if (vertical != 0)
    {
        currentScheme = InputScheme::Controller;
        // Receivers get an arrow key code whichever of letter, arrow or stick caused the step, so
        // they need to handle only the arrows.
        Notify(get_SelectedObject(), "OnKey", BoxKey(vertical > 0 ? kKeyUp : kKeyDown));
    }
    if (horizontal != 0)
    {
        currentScheme = InputScheme::Controller;
        Notify(get_SelectedObject(), "OnKey", BoxKey(horizontal > 0 ? kKeyRight : kKeyLeft));
    }
    if (useKeyboard && QueryKeyDown(kKeyTab))
    {
        currentKey = kKeyTab;
        currentScheme = InputScheme::Controller;
        Notify(get_SelectedObject(), "OnKey", BoxKey(kKeyTab));
    }
    // Either cancel key reaches the receiver as escape, while currentKey holds the key that was
    // really pressed.
    for (int32_t key : {cancelKey0, cancelKey1})
        if (key != 0 && QueryKeyDown(key))
        {
            currentKey = key;
            currentScheme = InputScheme::Controller;
            Notify(get_SelectedObject(), "OnKey", BoxKey(kKeyEscape));
        }
    currentTouch = nullptr;
    currentKey = 0;
}

// The press state machine shared by mouse, touch and controller, working on currentTouch. A press
// and a drag step exclude each other within one call, but a release can follow either, so a call
// with both flags set delivers a complete click. The caller must have set current, last, delta and
// the scheme first.
void UICamera::ProcessPress(bool pressed, bool unpressed)
{
    PointerState* touch = currentTouch;
    if (touch == nullptr)
        return;
    // Receivers may have destroyed what the pointer holds: none from here on.
    touch->pressed = Live(touch->pressed);
    touch->dragged = Live(touch->dragged);
    touch->last = Live(touch->last);
    touch->current = Live(touch->current);
    // Captured on entry because the press step below changes currentScheme. The thresholds and the
    // mouse test must keep following the device that made the call.
    const InputScheme entryScheme = currentScheme;
    const bool mouse = entryScheme == InputScheme::Mouse;
    const float drag = mouse ? mouseDragThreshold : touchDragThreshold;
    const float click = mouse ? mouseClickThreshold : touchClickThreshold;
    // Squared once here so that distances can be compared without a square root. A threshold of 4
    // becomes 16, and a total movement of (3, 3), squared length 18, exceeds it.
    const float dragSquared = drag * drag;
    const float clickSquared = click * click;

    if (pressed)
    {
        if (Live(mTooltip) != nullptr)
            ShowTooltip(false);
        touch->pressStarted = true;
        // If an object is still held from an earlier press, it gets its release first, so that its
        // OnPress true is matched by a false.
        if (touch->pressed != nullptr)
            Notify(touch->pressed, "OnPress", BoxBool(false));
        touch->pressed = touch->current;
        touch->dragged = touch->current;
        // Reset on each press and before OnPress goes out, so a receiver can change the click
        // policy for this press alone.
        touch->clickNotification = static_cast<int32_t>(UIClickPolicy::UnlessMoved);
        touch->totalDelta = Vector2();
        touch->dragStarted = false;
        if (touch->pressed != nullptr)
            Notify(touch->pressed, "OnPress", BoxBool(true));
        // Pressing a different object moves the selection to it; with nothing under the pointer
        // this clears the selection. The change is deferred, and a completed click below replaces
        // it with a direct one.
        if (touch->pressed != get_SelectedObject())
        {
            if (Live(mTooltip) != nullptr)
                ShowTooltip(false);
            currentScheme = InputScheme::Touch;
            set_SelectedObject(touch->pressed);
        }
    }
    else if (touch->pressed != nullptr && (!IsZero(touch->delta) || touch->current != touch->last))
    {
        // Summed since the press, so slow movement made of tiny steps still reaches the threshold.
        touch->totalDelta = touch->totalDelta + touch->delta;
        const float magnitude = touch->totalDelta.get_sqrMagnitude();
        bool justStarted = false;
        if (!touch->dragStarted && touch->last != touch->current)
        {
            // Left the pressed object before the threshold: a drag at once.
            touch->dragStarted = true;
            // The first OnDrag reports the whole movement since the press, so the dragged object
            // does not lag behind the pointer by the distance used to detect the drag.
            touch->delta = touch->totalDelta;
            isDragging = true;
            Notify(touch->dragged, "OnDragStart", nullptr);
            // Goes to the object just left, so it receives an over before the block below sends it
            // the matching out and tells the new object.
            Notify(touch->last, "OnDragOver", touch->dragged);
            isDragging = false;
        }
        else if (!touch->dragStarted && dragSquared < magnitude)
        {
            justStarted = true;
            touch->dragStarted = true;
            touch->delta = touch->totalDelta;
        }
        if (touch->dragStarted)
        {
            if (Live(mTooltip) != nullptr)
                ShowTooltip(false);
            isDragging = true;
            // Read before any receiver runs: once the click has been ruled out, a drag receiver
            // that changes the policy cannot bring it back.
            const bool disabled = touch->clickNotification == static_cast<int32_t>(UIClickPolicy::None);
            if (justStarted)
            {
                Notify(touch->dragged, "OnDragStart", nullptr);
                Notify(touch->current, "OnDragOver", touch->dragged);
            }
            else if (touch->last != touch->current)
            {
                Notify(touch->last, "OnDragOut", touch->dragged);
                Notify(touch->current, "OnDragOver", touch->dragged);
            }
            Vector2 delta = touch->delta;
            Notify(touch->dragged, "OnDrag", Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<Vector2>(), &delta));
            // The crossing has been reported, so last catches up. On a release in this same call,
            // OnDragOut then goes to the object now under the pointer.
            touch->last = touch->current;
            isDragging = false;
            // Under UnlessMoved the click is lost once the total movement exceeds the click
            // threshold. This is tested only after a drag has started.
            if (disabled)
                touch->clickNotification = static_cast<int32_t>(UIClickPolicy::None);
            else if (touch->clickNotification == static_cast<int32_t>(UIClickPolicy::UnlessMoved) &&
                     clickSquared < magnitude)
                touch->clickNotification = static_cast<int32_t>(UIClickPolicy::None);
        }
    }

    // Ends the press in a fixed order: drag out and drag end, OnPress false, hover, then either
    // selection and click or a drop. If nothing is held, only the state is reset.
    if (unpressed)
    {
        touch->pressStarted = false;
        if (Live(mTooltip) != nullptr)
            ShowTooltip(false);
        // A receiver of the press may have destroyed the object meanwhile.
        touch->pressed = Live(touch->pressed);
        if (touch->pressed != nullptr)
        {
            if (touch->dragStarted)
            {
                Notify(touch->last, "OnDragOut", touch->dragged);
                Notify(touch->dragged, "OnDragEnd", nullptr);
            }
            Notify(touch->pressed, "OnPress", BoxBool(false));
            if (mouse)
                Notify(touch->current, "OnHover", BoxBool(true));
            // Set under any scheme, though only the mouse sends the hover notification.
            mHover = touch->current;
            // True when the release lands on the dragged object, even after a drag. Otherwise a
            // mouse or touch pointer that slid off still counts if clicks are allowed and it
            // travelled less than the drag threshold. A controller release has no such tolerance.
            const bool clicked =
                touch->dragged == touch->current ||
                (currentScheme != InputScheme::Controller &&
                 touch->clickNotification != static_cast<int32_t>(UIClickPolicy::None) &&
                 touch->totalDelta.get_sqrMagnitude() < dragSquared);
            if (clicked)
            {
                // A direct selection: it cancels the deferred one this press
                // started, which would otherwise clear it at the frame's end.
                ClearSelectionPending();
                if (touch->pressed != get_SelectedObject())
                {
                    // Stored before OnSelect goes out, so the receiver already finds itself
                    // selected.
                    mCurrentSelection = touch->pressed;
                    Notify(touch->pressed, "OnSelect", BoxBool(true));
                }
                else
                    mCurrentSelection = touch->pressed;
                // Stricter than the test above: a pointer that slid off the object selects it but
                // does not click it.
                if (touch->clickNotification != static_cast<int32_t>(UIClickPolicy::None) &&
                    touch->pressed == touch->current)
                {
                    const float now = UnscaledClock::GetTime();
                    Notify(touch->pressed, "OnClick", nullptr);
                    // Clicks at 10.0 and 10.3 make a double click, since 10.3 is below 10.35. The
                    // click time then moves to 10.3, so a third click at 10.5 counts as another
                    // double click.
                    if (now < touch->clickTime + kDoubleClickWindow)
                        Notify(touch->pressed, "OnDoubleClick", nullptr);
                    touch->clickTime = now;
                }
            }
            else if (touch->dragStarted)
                Notify(touch->current, "OnDrop", touch->dragged);
        }
        // Cleared after the notifications, because their receivers and the tests above still read
        // these fields.
        touch->dragStarted = false;
        touch->pressed = nullptr;
        touch->dragged = nullptr;
    }
}

// Zeroing the time ends any countdown, for showing and hiding alike. mTooltip is kept after
// showing so that the later hide reaches the same object, and it is dropped only once that object
// has been told.
void UICamera::ShowTooltip(bool val)
{
    mTooltipTime = 0.0f;
    Notify(Live(mTooltip), "OnTooltip", BoxBool(val));
    if (!val)
        mTooltip = nullptr;
}

// Forces a release on each pointer that still holds an object, so nothing stays pressed across a
// pause. The argument is ignored, so pausing and resuming do the same. The current pointer is
// saved and put back in case the call arrives during an input pass.
void UICamera::OnApplicationPause(bool)
{
    PointerState* remembered = currentTouch;
    if (useTouch)
    {
        // Receivers may lift or add fingers: walk a copy, remove afterwards.
        const int32_t count = mTouches->get_Count();
        System::ArrayOf<PointerState*>* touches = Nuvra::Vorpex::NewArray<PointerState*>(count);
        System::ArrayOf<int32_t>* ids = Nuvra::Vorpex::NewArray<int32_t>(count);
        for (int32_t i = 0; i < count; ++i)
        {
            (*touches)[i] = (*mTouches)[i];
            (*ids)[i] = (*mTouchIds)[i];
        }
        Kite::KiteList<int32_t>* released = Kite::KiteList<int32_t>::New();
        for (int32_t i = 0; i < count; ++i)
        {
            PointerState* touch = (*touches)[i];
            // Fingers that hold nothing are skipped and keep their records; only the released ones
            // are removed below.
            if (Live(touch->pressed) == nullptr)
                continue;
            currentTouch = touch;
            currentTouchID = (*ids)[i];
            currentScheme = InputScheme::Touch;
            // Ruling out the click before the forced release means the object gets OnPress false,
            // and drag end if it was dragged, but no OnClick.
            touch->clickNotification = static_cast<int32_t>(UIClickPolicy::None);
            ProcessPress(false, true);
            released->Add((*ids)[i]);
        }
        for (int32_t i = 0; i < released->get_Count(); ++i)
            RemovePointer((*released)[i]);
    }
    if (useMouse)
        for (int32_t i = 0; i < 3; ++i)
        {
            PointerState* mousePointer = (*mMouse)[i];
            if (Live(mousePointer->pressed) == nullptr)
                continue;
            currentTouch = mousePointer;
            currentTouchID = -1 - i;
            currentKey = kFirstMouseKey + i;
            currentScheme = InputScheme::Mouse;
            mousePointer->clickNotification = static_cast<int32_t>(UIClickPolicy::None);
            ProcessPress(false, true);
        }
    if (useController && Live(controller->pressed) != nullptr)
    {
        currentTouch = controller;
        currentScheme = InputScheme::Controller;
        currentTouchID = kPointerNone;
        controller->last = controller->current;
        // As with a submit key, the selection stands in for the object under the pointer, so the
        // release is judged against what is selected now.
        controller->current = get_SelectedObject();
        controller->clickNotification = static_cast<int32_t>(UIClickPolicy::None);
        ProcessPress(false, true);
        controller->last = nullptr;
    }
    currentTouch = remembered;
}
} // namespace Game
