// The input controller's life cycle, device modes, locks, the input kit's
// joystick for player 0, the aim tuning blend and the game UI's click.

#include "Game/Player/InputController.h"

#include "Game/Core/GameNames.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Player/Input/ActionNames.h"
#include "Game/Player/Input/TouchControlPlacement.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/KeyBindingTable.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/World/TouchControls/TouchControlsConfig.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/JoylineTypes.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitEvents.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

namespace
{
// ConnectInputKit reads this key and AssignJoystick writes it, so both must keep using the same
// one.
constexpr const char* kPreferredJoystickKey = "PreferredJoystick";
using Names::kAimControlsObject;
using Names::kMovementControlsObject;

// Null when there is no registry, no object of that name, or no OnScreenControl on it. Callers
// have to allow for each of these.
OnScreenControl* ControlsOf(EntityRegistry* registry, const char* name)
{
    NuvraEngine::GameObject* object = registry != nullptr ? registry->FindNamedObject(NewString(name)) : nullptr;
    return object != nullptr ? object->GetComponent<OnScreenControl>() : nullptr;
}

// Null is accepted because BindTouchControls may have found nothing to bind.
void EnableControls(OnScreenControl* controls, bool enabled)
{
    if (controls == nullptr)
        return;
    if (enabled)
        controls->ShowFromMenu();
    else
        controls->HideFromMenu();
}

void DebugLine(const std::string& text)
{
    NuvraEngine::Debug::Log(NewString(text.c_str()));
}

void AddScreenLine(const char* text)
{
    if (ScreenLogList* list = ScreenLogList::get_Instance())
        list->AddEntry(NewString(text));
}

// None while the registry holds no character under the selected index
// (before the players are spawned, or after the selected one is gone).
PlayerCharacter* FindLivePlayer() { return CurrentPlayerOrNone(); }

// t is clamped, so the result stays between the two ends: from 2 to 1, a t of 0.25 gives 1.75 and
// a t of 3 gives 1. BlendAimTuning relies on this when it passes a t slightly below 0.
float Lerp01(float from, float to, float t)
{
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}
} // namespace

void InputController::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    DashTargets = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Vector3>>();
    clickTimeLimit = 0.5f;
    tapTimer = -1.0f;
    menuCursorSpeed = 1600.0f;
    slowMotionCursorSpeed = 1000.0f;
    minAimReachBase = 1.66f;
    aimReach = 7.0f;
    aimReachWhileAiming = 12.0f;
    snapMaxAngle = 30.0f;
    snapMaxDistance = 10.0f;
    snapAngleWeight = 0.1f;
    assistTurnRate = 2.5f;
    assistStrength = 0.75f;
    assistMaxAngle = 45.0f;
    assistFullAngle = 22.5f;
    minAimReachSkew = 1.0f;
    // Awake overwrites this with aimReach as it then stands.
    currentAimReach = 7.0f;
    stickActivation = 0.33f;
    stickInnerZone = 0.1f;
    reachDecayBase = 0.9f;
    smoothingBase = 0.98f;
    smoothingStart = 0.9f;
    smoothingEnd = 0.5f;
    minSpeedBase = 5.0f;
    minSpeedStart = 5.0f;
    minSpeedEnd = 5.0f;
    maxSpeedBase = 25.0f;
    maxSpeedStart = 25.0f;
    maxSpeedEnd = 50.0f;
    releaseDrop = 0.5f;
    innerZoneHold = 0.4f;
    keyPressRate = 5.0f;
    keyReleaseRate = 5.0f;
    // Negative until a press in UpdateGameUiClick sets it to 0.
    HoldTime = -1.0f;
    ActiveJoystickId = -1;
    requireMinDrag = true;
    minDragDistance = 1.0f;
    markerLength = 8.0f;
    targetingFingerId = -1;
    LeftTouches = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    RightTouches = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
}

System::String* InputController::GetActionName(int32_t index)
{
    // The length is passed along with the pointer, as a string_view need not end in a null
    // character.
    const std::string_view name = ActionNames::Get(index);
    return NewString(name.data(), name.size());
}

bool InputController::IsUnnamedAction(int32_t index)
{
    return ActionNames::IsUnnamed(index);
}

void InputController::Awake()
{
    Instance = this;
    ConnectInputKit();
    // Taken from the fields as they stand now rather than from the constructor's numbers. The
    // three m_StickAim values match what BlendAimTuning sets for a t of 0, so aiming starts on the
    // base tuning.
    currentAimReach = aimReach;
    m_StickAim.m_Smoothing = smoothingBase;
    m_StickAim.m_MinSpeed = minSpeedBase;
    m_StickAim.m_MaxSpeed = maxSpeedBase;
    HoldTime = -1.0f;
}

void InputController::Start()
{
    // Mouse-and-keyboard play: on a screen that takes no touches (a desk's
    // window), or by the developer console's switch. A gamepad takes over
    // from either mode by its own activity.
    BindTouchControls();
    // The console may not exist. The mode then rests on touch support alone, and mouseAlways is
    // false.
    DevConsole* console = DevConsole::get_Instance();
    const bool consoleMade = NuvraEngine::Object::op_Implicit(console);
    pointerMode = (consoleMade && console->forceMouseInput) || !NuvraEngine::Input::get_touchSupported();
    mouseAlways = consoleMade && console->MouseAlways;
    if (pointerMode)
        NuvraEngine::Debug::Log(NewString("Input: pointer play (keyboard and mouse)"));
    touchBandBottom = defaultTouchBandBottom;
    touchBandTop = defaultTouchBandTop;
    RestoreControlPlacement();
    // The player's saved touch layout goes over the authored one.
    TouchControlsConfig* config = TouchControlsConfig::get_Instance();
    if (NuvraEngine::Obj<TouchControlsConfig>(config))
        config->LoadLayout();
    // Both kinds start on the layout the game starts with.
    controlMode1 = controlMode2 = touchLayout;
}

// Looks both controls up by object name. One that is not found stays null, and the rest of the
// controller runs without it.
void InputController::BindTouchControls()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PrimaryTouchControls = ControlsOf(registry, kMovementControlsObject);
    SecondaryTouchControls = ControlsOf(registry, kAimControlsObject);
    for (OnScreenControl* controls : {PrimaryTouchControls, SecondaryTouchControls})
        if (controls != nullptr)
            controls->margin = controlMargin;
}

// Subscribes to the kit's joystick events, then strips player 0 of every joystick and gives back a
// single one: the one whose name was stored, or else the first in the list.
void InputController::ConnectInputKit()
{
    using Joyline::ControllerStatusHandler;
    // Each handler is found by its name as a string and a parameter count of 1, so a renamed
    // method has to be renamed in the calls below too.
    const auto handler = [this](const char* method) {
        return static_cast<ControllerStatusHandler*>(Nuvra::Vorpex::NewDelegate(
            ControllerStatusHandler::VorpexClass(), this,
            VorpexClass()->FindMethod(method, 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    };
    Joyline::JoylineKit::add_ControllerConnected(handler("OnControllerConnected"));
    Joyline::JoylineKit::add_ControllerPreDisconnect(handler("OnControllerPreDisconnect"));
    Joyline::JoylineKit::add_ControllerDisconnected(handler("OnControllerDisconnected"));
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    // The handlers are already in place at this point, so a joystick plugged in later is still
    // noticed.
    if (manager == nullptr || manager->get_joystickCount() < 1)
        return;
    Joyline::PlayerControllers* own = Joyline::JoylineKit::GetPlayer(0)->get_controllers();
    System::String* preferred = NuvraEngine::PlayerPrefs::GetString(NewString(kPreferredJoystickKey));
    Joyline::JoystickController* candidate = manager->GetJoystickAt(0);
    for (int32_t index = 0; index < manager->get_joystickCount(); ++index)
    {
        Joyline::JoystickController* joystick = manager->GetJoystickAt(index);
        // Taking them all away is what lets AssignJoystick work afterwards, since it returns at
        // once for a joystick that is already assigned.
        own->RemoveController(Nuvra::Joyline::kControllerJoystick, joystick->get_id());
        // The last joystick with the stored name wins.
        if (TextEquals(joystick->get_name(), preferred))
            candidate = joystick;
    }
    AssignJoystick(candidate);
}

// Leaves player 0 with exactly one joystick. Update calls this every frame with the last active
// one, so the early return for an assigned joystick is also what keeps the preference from being
// saved again each frame.
void InputController::AssignJoystick(Joyline::JoystickController* joystick)
{
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    if (joystick == nullptr || manager == nullptr || manager->IsJoystickAssigned(joystick->get_id()))
        return;
    Joyline::PlayerControllers* own = Joyline::JoylineKit::GetPlayer(0)->get_controllers();
    // The others go first: without this, switching to a second joystick would leave both driving
    // the player.
    for (int32_t index = 0; index < manager->get_joystickCount(); ++index)
        own->RemoveController(Nuvra::Joyline::kControllerJoystick, manager->GetJoystickAt(index)->get_id());
    own->AddController(Nuvra::Joyline::kControllerJoystick, joystick->get_id(), true);
    ActiveJoystickId = joystick->get_id();
    SaveStore::SetString(NewString(kPreferredJoystickKey), joystick->get_name(), true);
}

void InputController::Update()
{
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    // Lets the player change joysticks by simply using another one. Null, when none has been
    // active, is turned away inside AssignJoystick.
    if (manager != nullptr)
        AssignJoystick(manager->get_lastActiveJoystick());
    if (pointerMode || gamepadActive)
    {
        if (secondaryAimMode)
        {
            const float elapsed = aimModeTime - tuningRampDelay;
            // For a ramp of real length, t stays at 2 through the delay, because a negative
            // elapsed is clamped, and then falls to 1. With a delay of 0.2 and a duration of 0.5,
            // an aimModeTime of 0.45 gives t = 1.5.
            const float t = tuningRampDuration < 0.01f ? (elapsed > 0.0f ? 2.0f : 1.0f)
                                                       : Lerp01(2.0f, 1.0f, elapsed / tuningRampDuration);
            BlendAimTuning(t);
            // Advanced after the blend, so the first frame of the mode uses the time it began
            // with.
            aimModeTime += UnscaledClock::GetDeltaTime();
        }
        else if (primaryAimMode)
            BlendAimTuning(1.0f);
        else
            BlendAimTuning(0.0f);
        UpdateAimCursor();
    }
    const Vector3 mouse = NuvraEngine::Input::get_mousePosition();
    bool gamepadInUse = false;
    if (mouse != lastMousePosition)
    {
        // A small nudge leaves controllerPointerActive as it was, while any change of position at
        // all clears gamepadActive below. The kit can set that again in the same frame if player 0
        // is active.
        if ((mouse - lastMousePosition).get_magnitude() > kPointerTakeover)
            controllerPointerActive = false;
        lastMousePosition = mouse;
        cursorPosition = Vector2(mouse.x, mouse.y);
        gamepadActive = false;
    }
    else
        gamepadInUse = gamepadActive;
    // Skipped while the gamepad was already active and the mouse has not moved. An idle gamepad
    // therefore stays in charge until the mouse is touched.
    if (!gamepadInUse)
    {
        // The cursor's look follows the aim modes once the camera's cursor
        // controller exists.
        Joyline::KitPlayer* player = Joyline::JoylineKit::get_isReady() ? Joyline::JoylineKit::GetPlayer(0) : nullptr;
        if (player != nullptr && player->IsActiveThisFrame())
            gamepadActive = true;
        else
        {
            if (!gamepadActive)
                gamepadUseReported = false;
            return;
        }
    }
    // Reported once per spell of gamepad use. The flag is cleared above only when a frame ends
    // with no gamepad active, so the next spell is reported again.
    if (!gamepadUseReported)
        AnalyticsReporter::SetGamepadFlag(true);
    gamepadUseReported = true;
}

// Feeds the keyboard axes first, then hands the frame to either the pointer and gamepad path or
// the touch path. An active gamepad moves even a touch device onto the first path.
void InputController::ProcessInput(float playerTimeFactor)
{
    if (pointerMode || gamepadActive)
    {
        const float delta = NuvraEngine::Time::get_deltaTime();
        // The keyboard's bindings: either key of a pair holds it.
        m_HorizontalKeys.m_PressRate = m_VerticalKeys.m_PressRate = keyPressRate;
        // Copied on every call, so a change to the rate fields takes effect at once.
        m_HorizontalKeys.m_ReleaseRate = m_VerticalKeys.m_ReleaseRate = keyReleaseRate;
        // Updated before the permission check below, so the axes go on following the keys while
        // input is locked instead of keeping the value they had when the lock came.
        m_HorizontalKeys.Update(KeyBindingTable::IsHeld(KeyBindingTable::kMoveRight),
                                KeyBindingTable::IsHeld(KeyBindingTable::kMoveLeft), delta, playerTimeFactor);
        m_VerticalKeys.Update(KeyBindingTable::IsHeld(KeyBindingTable::kMoveUp),
                              KeyBindingTable::IsHeld(KeyBindingTable::kMoveDown), delta, playerTimeFactor);
    }
    if (!IsInputAllowed())
        return;
    if (pointerMode || gamepadActive)
        ProcessPointerAndGamepad();
    else
        ProcessTouch();
    UpdateGameUiClick();
}

// Refuses by default: with no flow controller or no current state, as before the game flow is up,
// the answer is false.
bool InputController::IsInputAllowed()
{
    if (controlsLocked)
        return false;
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = flow != nullptr ? flow->get_CurrentState() : nullptr;
    return state != nullptr && state->AllowsPlayerInput();
}

void InputController::LockControls()
{
    if (logStateChanges)
        DebugLine("Input controls locked");
    // Set in every mode, as IsInputAllowed reads it. The on-screen controls are touched only
    // outside pointer play.
    controlsLocked = true;
    if (!pointerMode)
    {
        EnableControls(PrimaryTouchControls, false);
        EnableControls(SecondaryTouchControls, false);
    }
}

void InputController::UnlockControls()
{
    if (logStateChanges)
        DebugLine("Input controls unlocked");
    PlayerCharacter* player = FindLivePlayer();
    // The caller unlocks again once the player is back.
    if (player == nullptr || !player->get_gameObject()->get_activeInHierarchy())
        return;
    // Has to be cleared before the next call, which ends in RefreshSecondaryControls; that would
    // keep the secondary controls hidden while the lock still stood. The call also clears
    // actionsBlocked.
    controlsLocked = false;
    SetSecondaryControlsHidden(false, true);
    if (!pointerMode)
    {
        EnableControls(PrimaryTouchControls, true);
        EnableControls(SecondaryTouchControls, true);
    }
}

// Clears the locks and blocks whatever state the player is in, unlike UnlockControls, which needs
// an active character. With log set, it first puts the blocks it finds on the screen list.
void InputController::ResetControls(bool log)
{
    if (log || logStateChanges)
        DebugLine("Input controls reset");
    if (log)
    {
        // These lines have to run before the flags are cleared below, or there would be nothing
        // left to announce.
        if (actionsBlocked)
            AddScreenLine("Actions were blocked");
        if (primaryActionBlocked)
            AddScreenLine("The primary action was blocked");
        if (secondaryActionBlocked)
            AddScreenLine("The secondary action was blocked");
        if (secondaryControlsLocked)
            AddScreenLine("The secondary controls were locked");
    }
    controlsLocked = false;
    // Shown again, but the blocking flag stays: it is only announced.
    RefreshSecondaryControls(false);
    // The refresh above still saw the old value of this lock and may have hidden the controls.
    // Clearing it here shows them again.
    SetSecondaryControlsLocked(false, true);
    primaryActionBlocked = false;
    secondaryActionBlocked = false;
    // The list does not own its elements, but as a named local it keeps their array alive to the
    // end of the function, so the loops below can all use it. Either entry may be null.
    const std::initializer_list<OnScreenControl*> sticks = {PrimaryTouchControls, SecondaryTouchControls};
    if (pointerMode || gamepadActive)
    {
        // With a pointer or gamepad in use the on-screen sticks are put away, and the showing
        // steps further down are skipped.
        for (OnScreenControl* controls : sticks)
            if (controls != nullptr)
                controls->Hide(false);
        return;
    }
    // Primary before secondary at each step.
    for (OnScreenControl* controls : sticks)
        if (controls != nullptr)
            controls->set_HiddenByRequest(false);
    for (OnScreenControl* controls : sticks)
        if (controls != nullptr)
            controls->ShowFromMenu();
    for (OnScreenControl* controls : sticks)
        if (controls != nullptr)
            controls->SetHighlight(false);
}

// Writes, for example, "UI block on", and only when state logging is enabled and the caller did
// not ask for quiet.
void InputController::LogChange(const char* what, bool value, bool quiet)
{
    if (logStateChanges && !quiet)
        DebugLine(std::string(what) + (value ? " on" : " off"));
}

void InputController::SetUiBlock(bool blocked, bool quiet)
{
    LogChange("UI block", blocked, quiet);
    // Stored as the primary action's block, so ResetControls announces it under that name and
    // clears it.
    primaryActionBlocked = blocked;
}

void InputController::SetSecondaryActionBlocked(bool blocked, bool quiet)
{
    LogChange("Secondary action block", blocked, quiet);
    secondaryActionBlocked = blocked;
}

void InputController::SetSecondaryControlsLocked(bool locked, bool quiet)
{
    LogChange("Secondary controls lock", locked, quiet);
    // Kept beyond this call: RefreshSecondaryControls reads it, so ending a hide does not bring
    // locked controls back.
    secondaryControlsLocked = locked;
    if (!pointerMode)
        EnableControls(SecondaryTouchControls, !locked);
}

void InputController::SetSecondaryControlsHidden(bool hidden, bool quiet)
{
    LogChange("Secondary controls hidden", hidden, quiet);
    // The hide is remembered as actionsBlocked, which ResetControls reports but does not clear.
    actionsBlocked = hidden;
    RefreshSecondaryControls(hidden);
}

// Shows the secondary controls only when none of the three reasons to hide them holds: with hidden
// false but secondaryControlsLocked true they stay away. The hidden argument is used as given and
// not stored here.
void InputController::RefreshSecondaryControls(bool hidden)
{
    if (!pointerMode)
        EnableControls(SecondaryTouchControls, !(hidden || secondaryControlsLocked || controlsLocked));
}

// t picks a tuning: 0 is the base set, 1 the start set, 2 the end set. Base and start are not
// blended; the switch between them falls at 0.9, and from there up to 1 the start set holds.
void InputController::BlendAimTuning(float t)
{
    if (t < 0.9f)
    {
        m_StickAim.m_Smoothing = smoothingBase;
        m_StickAim.m_MinSpeed = minSpeedBase;
        m_StickAim.m_MaxSpeed = maxSpeedBase;
        return;
    }
    // With the constructor's numbers, t = 1.5 gives a smoothing of 0.7, a minimum speed of 5 and a
    // maximum of 37.5.
    m_StickAim.m_Smoothing = Lerp01(smoothingStart, smoothingEnd, t - 1.0f);
    m_StickAim.m_MinSpeed = Lerp01(minSpeedStart, minSpeedEnd, t - 1.0f);
    m_StickAim.m_MaxSpeed = Lerp01(maxSpeedStart, maxSpeedEnd, t - 1.0f);
}

// Times a press of the left mouse button and raises a click if it was short. ProcessInput calls
// this after its permission check, so the hold time does not grow while input is refused.
void InputController::UpdateGameUiClick()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!pointerMode || flow == nullptr || flow->get_GameMode() != 1 || GetUiServices().GetGameUiState() != 2)
        return;
    // The press frame starts the count at 0 and each later held frame adds its time. With the
    // limit at 0.5, a release after 0.3 raises a click carrying 0.3, and a release at exactly 0.5
    // raises none.
    if (NuvraEngine::Input::GetMouseButtonDown(0))
        HoldTime = 0.0f;
    else if (NuvraEngine::Input::GetMouseButton(0))
        HoldTime += NuvraEngine::Time::get_deltaTime();
    else if (NuvraEngine::Input::GetMouseButtonUp(0) && HoldTime < clickTimeLimit)
        GetUiServices().RaisePointerClick(HoldTime);
}
} // namespace Game
