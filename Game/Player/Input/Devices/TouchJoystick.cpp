/*
 * Turns finger and mouse contact into stick deflections, button presses and tap counts. Start
 * subscribes a control to the input kit's event, lays it out and resets it; from then on
 * OnInputSourceUpdate, reached from that event or from Update, refreshes the layout and tap window
 * and calls the derived Step. Step asks GatherTouches for a count, reads touches through TouchAt,
 * and latches one finger by its id in lastFingerId. Sticks also share a static list, through which
 * a stick that latches a finger makes the others let go of it.
 */
#include "Game/Player/Input/Devices/TouchJoystick.h"

#include "Game/Player/Input/Devices/StickDeadZone.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitEvents.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Input;
using NuvraEngine::Rect;
using NuvraEngine::Touch;
using NuvraEngine::TouchPhase;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// Shared by the sticks and replaced whenever one of them runs its search. Entries can outlive
// their objects, which is why Step tests them before calling.
System::ArrayOf<TouchJoystick*>* TouchJoystick::joysticks;

namespace
{
bool IsHandheld()
{
    return NuvraEngine::SystemInfo::get_deviceType() == NuvraEngine::DeviceType::Handheld;
}
} // namespace

void TouchControlBase::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    useMouse = true;
    // Finger id 0 is a real one (TouchAt gives it to the mouse), so "no finger" has to be -1.
    lastFingerId = -1;
}

namespace
{
// The method is looked up by its name and a parameter count of 0, so renaming OnInputSourceUpdate
// or giving it a parameter means changing this call as well.
Joyline::InputSourceUpdateHandler* SourceUpdateHandler(TouchControlBase* control)
{
    return static_cast<Joyline::InputSourceUpdateHandler*>(Nuvra::Vorpex::NewDelegate(
        Joyline::InputSourceUpdateHandler::VorpexClass(), control,
        TouchControlBase::VorpexClass()->FindMethod("OnInputSourceUpdate", 0, Nuvra::Vorpex::kFindMethodInstanceOnly)));
}
} // namespace

void TouchControlBase::OnDestroy()
{
    // A delegate matches on target and method, so a fresh one removes ours.
    Joyline::JoylineKit::remove_InputSourceUpdate(SourceUpdateHandler(this));
}

bool TouchControlBase::StartControl()
{
    // Subscribed before the texture check, so a control that fails below is subscribed too.
    // OnInputSourceUpdate returns early for it because gui is null, and OnDestroy removes the
    // handler either way.
    Joyline::JoylineKit::add_InputSourceUpdate(SourceUpdateHandler(this));
    if (IsHandheld())
        useMouse = false;
    gui = GetComponent<NuvraEngine::GUITexture>();
    if (!NuvraEngine::Object::op_Implicit(gui))
    {
        NuvraEngine::Debug::LogError(NewString("Touch control: the object has no GUI texture to draw and hit-test"), get_gameObject());
        get_gameObject()->SetActive(false);
        return false;
    }
    // The authored rectangle, before the object's own position is added. LayOut changes it in
    // place, so this has to be read first.
    defaultRect = gui->get_pixelInset();
    return true;
}

void TouchControlBase::LayOut()
{
    const Vector3 place = get_transform()->get_position();
    const float width = static_cast<float>(NuvraEngine::Screen::get_width());
    const float height = static_cast<float>(NuvraEngine::Screen::get_height());
    // The object's position counts as a fraction of the screen: x 0.5 on a 1920 pixel wide screen
    // moves a left edge of 10 to 970.
    defaultRect.m_XMin += place.x * width;
    defaultRect.m_YMin += place.y * height;
    gui->set_pixelInset(defaultRect);
    // The offset now lives in defaultRect. Zeroing x and y keeps it from being applied twice, on
    // screen and again in the next LayOut; z is kept.
    get_transform()->set_position(Vector3(0.0f, 0.0f, place.z));
    guiTouchOffset = Vector2(defaultRect.m_Width * 0.5f, defaultRect.m_Height * 0.5f);
    guiCenter = Vector2(defaultRect.m_XMin + guiTouchOffset.x, defaultRect.m_YMin + guiTouchOffset.y);
    // The knob's corner travels half the texture either way from where it
    // rests, so the axes read -1..1 around the centre.
    guiBoundaryMin = Vector2(defaultRect.m_XMin - guiTouchOffset.x, defaultRect.m_YMin - guiTouchOffset.y);
    // With a left edge of 100 and a width of 80, the offset is 40, the centre 140, and the corner
    // may travel from 60 to 140.
    guiBoundaryMax = Vector2(defaultRect.m_XMin + guiTouchOffset.x, defaultRect.m_YMin + guiTouchOffset.y);
    lastScreenWidth = NuvraEngine::Screen::get_width();
}

// Call this before TouchAt in each step: it sets m_MouseTouch, which decides where TouchAt reads
// from. While the mouse holds the texture the count is 1 and the device's touches are left out.
int32_t TouchControlBase::GatherTouches()
{
    m_MouseTouch = false;
    if (useMouse && Input::GetMouseButton(0))
    {
        m_MousePosition = Input::get_mousePosition();
        // A mouse dragged off the texture stops counting. With no device touches the count is then
        // 0, and Step resets the control.
        if (gui->HitTest(m_MousePosition))
        {
            m_MouseTouch = true;
            return 1;
        }
    }
    return Input::get_touchCount();
}

Touch TouchControlBase::TouchAt(int32_t index)
{
    if (!m_MouseTouch)
        return Input::GetTouch(index);
    Touch touch;
    touch.m_FingerId = 0;
    touch.m_TapCount = 1;
    touch.m_Position = Vector2(m_MousePosition.x, m_MousePosition.y);
    // The mouse never reports Ended. Releasing the button makes GatherTouches fall back to the
    // device count, and a count of 0 does the reset instead.
    touch.m_Phase = Input::GetMouseButtonDown(0) ? TouchPhase::Began : TouchPhase::Moved;
    return touch;
}

void TouchControlBase::CountTap()
{
    // The window runs from the first landing and later ones do not extend it. Landings at 0, 0.1
    // and 0.2 seconds count to 3; one at 0.35 starts again at 1.
    if (tapTimeWindow > 0.0f)
        ++tapCount;
    else
    {
        tapCount = 1;
        tapTimeWindow = tapTimeDelta;
    }
}

void TouchControlBase::Update()
{
    OnInputSourceUpdate();
}

void TouchControlBase::OnInputSourceUpdate()
{
    // Once a frame, whichever of the kit's evaluation and Update comes first.
    const int32_t frame = NuvraEngine::Time::get_frameCount();
    if (frame == m_LastFrame || !NuvraEngine::Object::op_Implicit(gui) || !get_isActiveAndEnabled())
        return;
    // Marked only after the guards pass, so a call turned away while the control was inactive does
    // not use up the frame.
    m_LastFrame = frame;
    if (NuvraEngine::Screen::get_width() != lastScreenWidth)
        LayOut();
    // The window is aged before Step runs, so a finger landing in this frame is never added to a
    // count that has just expired.
    tapTimeWindow -= NuvraEngine::Time::get_deltaTime();
    if (tapTimeWindow <= 0.0f)
    {
        tapTimeWindow = 0.0f;
        tapCount = 0;
    }
    Step();
}

// --- Sticks -----------------------------------------------------------------

void TouchJoystick::Start()
{
    if (!StartControl())
        return;
    FindJoysticks();
    // Needs the defaultRect that StartControl read, and has to come before Reset, which puts the
    // knob back on the rectangle settled here.
    LayOut();
    Reset();
}

void TouchJoystick::FindJoysticks()
{
    // The flag belongs to the instance, not to the shared list, so each stick searches once as it
    // starts and the list takes in sticks that appeared later.
    if (enumeratedJoysticks)
        return;
    try
    {
        joysticks = NuvraEngine::Object::FindObjectsOfType<TouchJoystick>();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        NuvraEngine::Debug::LogError(NewString("Touch joystick: the scene's sticks could not be listed"));
        NuvraEngine::Debug::LogException(raised.GetException());
        throw;
    }
    // Set only on success. A failed search is logged and thrown on, so Start stops before LayOut
    // and the flag stays clear.
    enumeratedJoysticks = true;
}

void TouchJoystick::SetAlpha(float alpha)
{
    NuvraEngine::Color colour = gui->get_color();
    colour.a = alpha;
    gui->set_color(colour);
}

// Leaves tapCount alone, so taps add up across releases until the window runs out. The gui tests
// are there because Reset is public and can be called before StartControl has found the texture.
void TouchJoystick::Reset()
{
    if (NuvraEngine::Object::op_Implicit(gui))
        gui->set_pixelInset(defaultRect);
    lastFingerId = -1;
    position = Vector2(0.0f, 0.0f);
    fingerDownPos = Vector2(0.0f, 0.0f);
    if (touchPad && fadeOnTouch && NuvraEngine::Object::op_Implicit(gui))
        SetAlpha(kRestAlpha);
}

void TouchJoystick::LatchedFinger(int32_t fingerId)
{
    if (lastFingerId == fingerId)
        Reset();
}

void TouchJoystick::Step()
{
    const int32_t count = GatherTouches();
    if (count == 0)
        Reset();
    for (int32_t index = 0; index < count; ++index)
    {
        const Touch touch = TouchAt(index);
        const Vector2 at = touch.get_position();
        const bool inside = touchPad ? touchZone.Contains(at) : gui->HitTest(Vector3(at.x, at.y, 0.0f));
        // No phase is tested, so a finger that slides in latches just as one that lands. Once
        // latched it is followed outside the area too, since the code below goes by its id alone.
        if (inside && lastFingerId != touch.get_fingerId())
        {
            if (touchPad && fadeOnTouch)
                SetAlpha(kHeldAlpha);
            lastFingerId = touch.get_fingerId();
            fingerDownPos = at;
            CountTap();
            // The list holds this stick as well, and resetting it here would drop the finger it
            // has just taken.
            for (int32_t other = 0; joysticks != nullptr && other < joysticks->GetLength(); ++other)
            {
                TouchJoystick* stick = (*joysticks)[other];
                if (stick != this && NuvraEngine::Object::op_Implicit(stick))
                    stick->LatchedFinger(touch.get_fingerId());
            }
        }
        if (lastFingerId != touch.get_fingerId())
            continue;
        // The device may already count more taps than the local window does; the larger number
        // wins.
        tapCount = std::max(tapCount, touch.get_tapCount());
        if (touchPad)
        {
            // Half the zone's size is a full deflection. In a zone 200 wide, a drag of 50 to the
            // right reads 0.5, and 100 or more reads 1.
            const float halfWidth = touchZone.m_Width * 0.5f;
            const float halfHeight = touchZone.m_Height * 0.5f;
            position = Vector2(std::clamp((at.x - fingerDownPos.x) / halfWidth, -1.0f, 1.0f),
                               std::clamp((at.y - fingerDownPos.y) / halfHeight, -1.0f, 1.0f));
        }
        else
        {
            Rect inset = gui->get_pixelInset();
            // Subtracting half the size puts the knob's centre under the finger. With the offset
            // 40 and limits 60 to 140, a finger at 125 gives a left edge of 85, and one at 300
            // stops at 140.
            inset.m_XMin = std::clamp(at.x - guiTouchOffset.x, guiBoundaryMin.x, guiBoundaryMax.x);
            inset.m_YMin = std::clamp(at.y - guiTouchOffset.y, guiBoundaryMin.y, guiBoundaryMax.y);
            gui->set_pixelInset(inset);
        }
        // Comes after the move, so the lifting finger's last position is discarded and the stick
        // reads centred in the same frame.
        if (touch.get_phase() == TouchPhase::Ended || touch.get_phase() == TouchPhase::Canceled)
            Reset();
    }
    if (!touchPad)
    {
        const Rect inset = gui->get_pixelInset();
        // Read back from the texture, so a knob that Reset put back gives 0 without a separate
        // case. A left edge of 85 with offset 40 and centre 140 reads -0.375. The tests avoid
        // dividing by a texture of no size.
        position = Vector2(guiTouchOffset.x > 0.0f ? (inset.m_XMin + guiTouchOffset.x - guiCenter.x) / guiTouchOffset.x : 0.0f,
                           guiTouchOffset.y > 0.0f ? (inset.m_YMin + guiTouchOffset.y - guiCenter.y) / guiTouchOffset.y : 0.0f);
    }
    position.x = ApplyStickDeadZone(position.x, deadZone.x, normalize);
    position.y = ApplyStickDeadZone(position.y, deadZone.y, normalize);
}

// --- Buttons ----------------------------------------------------------------

void TouchButton::Start()
{
    if (!StartControl())
        return;
    LayOut();
    Reset();
}

void TouchButton::Reset()
{
    pressed = false;
    lastFingerId = -1;
    if (NuvraEngine::Object::op_Implicit(gui))
        gui->set_pixelInset(defaultRect);
}

void TouchButton::Step()
{
    const int32_t count = GatherTouches();
    if (count == 0)
        Reset();
    for (int32_t index = 0; index < count; ++index)
    {
        const Touch touch = TouchAt(index);
        const Vector2 at = touch.get_position();
        // The texture matters only for taking the finger. After that a device finger keeps the
        // button pressed wherever it moves, until it ends or no touches are left.
        if (gui->HitTest(Vector3(at.x, at.y, 0.0f)) && lastFingerId != touch.get_fingerId())
        {
            lastFingerId = touch.get_fingerId();
            CountTap();
        }
        if (lastFingerId != touch.get_fingerId())
            continue;
        // Set before the phase test so that Ended or Canceled has the last word: a finger that
        // lands and lifts within one frame leaves pressed false, but its tap is still counted.
        pressed = true;
        tapCount = std::max(tapCount, touch.get_tapCount());
        if (touch.get_phase() == TouchPhase::Ended || touch.get_phase() == TouchPhase::Canceled)
            Reset();
    }
}
} // namespace Game

// Update and the event handler are registered here for both kinds of control. Step has no entry,
// since it is reached by a virtual call from OnInputSourceUpdate.
VORPEX_BEGIN_CLASS(Game::TouchControlBase, "Game", "TouchControlBase", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(useMouse, kFieldPublic)
    VORPEX_FIELD(tapCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastFingerId, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(gui, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnInputSourceUpdate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TouchJoystick, "Game", "TouchJoystick", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(touchPad, kFieldPublic)
    VORPEX_FIELD(fadeOnTouch, kFieldPublic)
    VORPEX_FIELD(deadZone, kFieldPublic)
    VORPEX_FIELD(normalize, kFieldPublic)
    VORPEX_FIELD(touchZone, kFieldPublic)
    VORPEX_FIELD(position, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(joysticks, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Reset)
    VORPEX_METHOD(IsFingerDown)
    VORPEX_METHOD(LatchedFinger)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TouchButton, "Game", "TouchButton", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(pressed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Reset)
VORPEX_END_CLASS()
