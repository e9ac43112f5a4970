/*
 * Feeds on-screen controls and device tilt into custom controllers of the input kit. At each input
 * source update the bridge reads its control set into two arrays, then either pushes them to the
 * controller by index or lets the kit pull them through value callbacks. Initialize sizes those
 * arrays and finds the controller; it runs at Awake and again from Update once the kit is ready,
 * if it was not before. The tilt class takes the same event, writes three acceleration axes and
 * moves its target by the resulting actions.
 */
#include "Game/Player/Input/Devices/TouchControllerBridge.h"

#include "Game/Player/Input/Devices/TouchJoystick.h"
#include "Game/Player/Input/Maps/KitPlayerLookup.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitEvents.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::ScreenOrientation;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

namespace
{
// Finds the method by name and parameter count in the owner's registered methods, so names given
// here must match the registration at the end. A fresh delegate also serves to unsubscribe.
template <class Handler>
Handler* Bind(Nuvra::Vorpex::ScriptingClass* owner, System::Object* target, const char* method, int32_t parameters)
{
    return static_cast<Handler*>(Nuvra::Vorpex::NewDelegate(
        Handler::VorpexClass(), target, owner->FindMethod(method, parameters, Nuvra::Vorpex::kFindMethodInstanceOnly)));
}

void Error(const std::string& text)
{
    NuvraEngine::Debug::LogError(NewString(text.c_str()));
}
} // namespace

// --- The control set --------------------------------------------------------

Vector2 TouchControlSet::GetStick(int32_t index) const
{
    if (index < 0 || index >= GetStickCount())
        return Vector2(0.0f, 0.0f);
    TouchJoystick* stick = (*sticks)[index];
    // An empty slot in the array reads as a stick at rest, so the indexes of the others do not
    // shift.
    if (!NuvraEngine::Object::op_Implicit(stick))
        return Vector2(0.0f, 0.0f);
    // The kit may ask before the stick's own turn in this frame.
    stick->OnInputSourceUpdate();
    return stick->position;
}

bool TouchControlSet::GetButton(int32_t index) const
{
    if (index < 0 || index >= GetButtonCount())
        return false;
    TouchButton* button = (*buttons)[index];
    if (!NuvraEngine::Object::op_Implicit(button))
        return false;
    // Brings the button up to date before reading it, for the same reason as the stick above.
    button->OnInputSourceUpdate();
    return button->pressed;
}

// --- Touch into the kit -------------------------------------------------------

void TouchControllerBridge::Awake()
{
    // The orientation is forced on handheld devices alone, and just when it differs.
    if (NuvraEngine::SystemInfo::get_deviceType() == NuvraEngine::DeviceType::Handheld &&
        NuvraEngine::Screen::get_orientation() != ScreenOrientation::LandscapeLeft)
        NuvraEngine::Screen::set_orientation(ScreenOrientation::LandscapeLeft);
    Initialize();
}

void TouchControllerBridge::Update()
{
    // Repeats the setup that Awake could not finish; once initialized is set, this costs one test
    // a frame.
    if (!initialized && Joyline::JoylineKit::get_isReady())
        Initialize();
}

void TouchControllerBridge::OnDestroy()
{
    if (m_Subscribed)
        Joyline::JoylineKit::remove_InputSourceUpdate(
            Bind<Joyline::InputSourceUpdateHandler>(VorpexClass(), this, "OnInputSourceUpdate", 0));
}

void TouchControllerBridge::Initialize()
{
    // Initialize can run twice, and the flag keeps the second run from subscribing again, which
    // would copy the controls twice per update.
    if (!m_Subscribed)
    {
        Joyline::JoylineKit::add_InputSourceUpdate(
            Bind<Joyline::InputSourceUpdateHandler>(VorpexClass(), this, "OnInputSourceUpdate", 0));
        m_Subscribed = true;
    }
    controlSet = GetComponent<TouchControlSet>();
    // Two axes per stick: a set of 2 sticks and 3 buttons gives 4 axes and 3 buttons. Without a
    // set both counts are 0 and the arrays are empty, not null.
    axisCount = NuvraEngine::Object::op_Implicit(controlSet) ? 2 * controlSet->GetStickCount() : 0;
    buttonCount = NuvraEngine::Object::op_Implicit(controlSet) ? controlSet->GetButtonCount() : 0;
    axisValues = Nuvra::Vorpex::NewArray<float>(axisCount);
    buttonValues = Nuvra::Vorpex::NewArray<bool>(buttonCount);
    // Leaves initialized false, so Update tries again. The next run looks up the control set anew
    // and replaces the arrays.
    if (!Joyline::JoylineKit::get_isReady())
        return;
    Joyline::KitPlayer* player = FindKitPlayer(playerId);
    customController = player != nullptr ? player->get_controllers()->GetCustomControllerByTag(controllerTag) : nullptr;
    // A null tag becomes empty text, so the messages below can still be built.
    const std::string tag = controllerTag != nullptr ? Nuvra::Vorpex::StringToUtf8(controllerTag).c_str() : "";
    if (customController == nullptr)
        Error("Touch controls: the input kit has no custom controller tagged \"" + tag + "\"");
    else
    {
        // A mismatch is reported but does not stop the setup; the bounds checks in GetAxisValue
        // and GetButtonValue cover indexes beyond the arrays.
        if (customController->get_buttonCount() != buttonCount || customController->get_axisCount() != axisCount)
            Error("Touch controls: the custom controller \"" + tag + "\" has other element counts than its control set");
        if (useUpdateCallbacks)
        {
            // In this mode the kit pulls values from the arrays, and OnInputSourceUpdate stops
            // before pushing them.
            customController->SetAxisUpdateCallback(Bind<Joyline::AxisValueCallback>(VorpexClass(), this, "GetAxisValue", 1));
            customController->SetButtonUpdateCallback(
                Bind<Joyline::ButtonValueCallback>(VorpexClass(), this, "GetButtonValue", 1));
        }
    }
    // Set even when no controller was found, so the error is logged once and not on every frame.
    initialized = true;
}

void TouchControllerBridge::OnInputSourceUpdate()
{
    if (!NuvraEngine::Object::op_Implicit(controlSet) || axisValues == nullptr || buttonValues == nullptr)
        return;
    // Bounded by the current stick count and by the size fixed in Initialize: with 4 axes, stick 1
    // fills slots 2 and 3, and a stick 2 added later is left out because 5 is not below 4.
    for (int32_t stick = 0; stick < controlSet->GetStickCount() && 2 * stick + 1 < axisCount; ++stick)
    {
        const Vector2 value = controlSet->GetStick(stick);
        (*axisValues)[2 * stick] = value.x;
        (*axisValues)[2 * stick + 1] = value.y;
    }
    // Runs to the stored count; if the set has shrunk since, GetButton answers false for the
    // missing ones.
    for (int32_t button = 0; button < buttonCount; ++button)
        (*buttonValues)[button] = controlSet->GetButton(button);
    // Must come after the arrays are filled, since the callbacks read from them.
    if (useUpdateCallbacks || customController == nullptr)
        return;
    for (int32_t axis = 0; axis < axisCount; ++axis)
        customController->SetAxisValue(axis, (*axisValues)[axis]);
    for (int32_t button = 0; button < buttonCount; ++button)
        customController->SetButtonValue(button, (*buttonValues)[button]);
}

// Answers the kit from the last copied values and does not touch the sticks. An index outside the
// array reads as 0, a centred axis.
float TouchControllerBridge::GetAxisValue(int32_t index)
{
    return axisValues != nullptr && index >= 0 && index < axisValues->GetLength() ? (*axisValues)[index] : 0.0f;
}

// The button counterpart: an index outside the array reads as not pressed.
bool TouchControllerBridge::GetButtonValue(int32_t index)
{
    return buttonValues != nullptr && index >= 0 && index < buttonValues->GetLength() && (*buttonValues)[index];
}

// --- Tilt -------------------------------------------------------------------------

void TiltController::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    speed = 10.0f;
}

void TiltController::Awake()
{
    NuvraEngine::Screen::set_orientation(ScreenOrientation::LandscapeLeft);
    // Leaves player null, which Update and OnDestroy take to mean that nothing was set up.
    if (!Joyline::JoylineKit::get_isReady())
        return;
    // Player and subscription are set together, because OnDestroy uses a non-null player as the
    // sign that there is a handler to remove.
    player = Joyline::JoylineKit::GetPlayer(0);
    Joyline::JoylineKit::add_InputSourceUpdate(
        Bind<Joyline::InputSourceUpdateHandler>(VorpexClass(), this, "OnInputSourceUpdate", 0));
    customController = player->get_controllers()->GetCustomControllerByTag(NewString(kTiltTag));
    // The handler stays subscribed without a controller; OnInputSourceUpdate then returns at once.
    if (customController == nullptr)
        Error(std::string("Tilt controls: the input kit has no custom controller tagged \"") + kTiltTag + "\"");
}

void TiltController::OnDestroy()
{
    if (player != nullptr)
        Joyline::JoylineKit::remove_InputSourceUpdate(
            Bind<Joyline::InputSourceUpdateHandler>(VorpexClass(), this, "OnInputSourceUpdate", 0));
}

void TiltController::OnInputSourceUpdate()
{
    if (customController == nullptr)
        return;
    // The reading is passed on unscaled, x, y and z to axes 0, 1 and 2; any shaping is left to the
    // kit's side.
    const Vector3 tilt = NuvraEngine::Input::get_acceleration();
    customController->SetAxisValue(0, tilt.x);
    customController->SetAxisValue(1, tilt.y);
    customController->SetAxisValue(2, tilt.z);
}

void TiltController::Update()
{
    // The actions are read from the kit player, so movement follows whatever is mapped to them,
    // not the acceleration directly.
    if (!NuvraEngine::Object::op_Implicit(target) || player == nullptr)
        return;
    Vector3 move(player->GetAxis(NewString(kHorizontalAction)), player->GetAxis(NewString(kVerticalAction)), 0.0f);
    // Caps the length at 1 so diagonals are no faster: (1, 1) has a squared length of 2 and
    // becomes about (0.71, 0.71), while (0.5, 0) stays and moves at half speed.
    if (move.get_sqrMagnitude() > 1.0f)
        move = move.get_normalized();
    // At speed 10 and a 0.02 s frame, a full tilt moves the target 0.2.
    target->Translate(move * (NuvraEngine::Time::get_deltaTime() * speed));
}
} // namespace Game

// OnInputSourceUpdate, GetAxisValue and GetButtonValue are found by name through Bind, so their
// entries must keep the names and parameter counts used there.
VORPEX_BEGIN_CLASS(Game::TouchControlSet, "Game", "TouchControlSet", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(sticks, kFieldPublic)
    VORPEX_FIELD(buttons, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TouchControllerBridge, "Game", "TouchControllerBridge", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(playerId, kFieldPublic)
    VORPEX_FIELD(controllerTag, kFieldPublic)
    VORPEX_FIELD(useUpdateCallbacks, kFieldPublic)
    VORPEX_FIELD(axisValues, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(buttonValues, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(controlSet, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(customController, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnInputSourceUpdate)
    VORPEX_METHOD(GetAxisValue)
    VORPEX_METHOD(GetButtonValue)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TiltController, "Game", "TiltController", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(customController, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnInputSourceUpdate)
VORPEX_END_CLASS()
