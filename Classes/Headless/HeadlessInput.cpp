/*
 * Feeds replay events into the engine's input paths in place of real devices. The constructor puts
 * its own root view, accelerometer, controller source and density service into the engine's global
 * slots and remembers the earlier ones, which the destructor puts back. Dispatch routes an event
 * by its kind; its result says whether the kind was an input, not whether anything used it.
 * Touches pass through DispatchTouch, which keeps the fingers that are down between events, since
 * the engine is given the whole set and each touch carries its previous position.
 */
#include "Classes/Headless/HeadlessInput.h"

#include "Classes/Video/FullScreenVideo.h"
#include "Classes/Video/ShellViews.h"

#include "Platform/Social/Service/SocialService.h"
#include "Runtime/Platform/Keyboard.h"
#include "Runtime/Player/InputManager.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr int64_t kEscapeKeyCode = 27;
}

// The clock is held by reference and must outlive this object. The root view gets its size before
// it is installed, so no touch is mapped against an unsized view.
HeadlessInput::HeadlessInput(const ShellScreen& screen, float dpi, const PlayerClock& clock)
    : m_DPI(dpi), m_Clock(clock)
{
    m_Root.m_Width = screen.m_Width;
    m_Root.m_Height = screen.m_Height;
    m_PreviousRoot = GetTouchRootView();
    SetTouchRootView(&m_Root);
    m_PreviousAccelerometer = GetAccelerometerSource();
    SetAccelerometerSource(&m_Accelerometer);
    m_PreviousControllers = SetGameControllerSource(&m_Controllers);
    m_PreviousDensity = SetScreenDensityServices(this);
}

// Instances that overlap must end in the reverse order of their making, or a slot is given back a
// source that is already gone.
HeadlessInput::~HeadlessInput()
{
    // The sampler must not outlive the source it reads.
    if (GetAccelerometerSource() == &m_Accelerometer)
        StopMotionSensors();
    SetScreenDensityServices(m_PreviousDensity);
    SetGameControllerSource(m_PreviousControllers);
    SetAccelerometerSource(m_PreviousAccelerometer);
    SetTouchRootView(m_PreviousRoot);
}

// A finger that began at (10, 20) and moves to (15, 20) is sent with the previous point (10, 20)
// and the new point (15, 20).
void HeadlessInput::DispatchTouch(const ReplayInput& input)
{
    const uint64_t identity = static_cast<uint64_t>(input.m_Index);
    auto down = std::find_if(m_Down.begin(), m_Down.end(),
                             [identity](const PlatformTouch& touch) { return touch.m_Identity == identity; });
    PlatformTouch touch;
    if (down != m_Down.end() && input.m_Phase != kTouchBegan)
    {
        touch = *down;
        touch.m_PreviousX = touch.m_X;
        touch.m_PreviousY = touch.m_Y;
    }
    else
    {
        // Also taken by a move or an end whose finger is not listed, and by a second begin of one
        // that is. The previous point equals the current one, so the touch starts with no
        // movement.
        touch.m_Identity = identity;
        touch.m_View = &m_Root;
        touch.m_PreviousX = static_cast<float>(input.m_X);
        touch.m_PreviousY = static_cast<float>(input.m_Y);
        touch.m_TapCount = 1;
    }
    touch.m_Phase = input.m_Phase;
    touch.m_X = static_cast<float>(input.m_X);
    touch.m_Y = static_cast<float>(input.m_Y);
    touch.m_Timestamp = m_Clock.GetSeconds();
    // The shell's views over the game (full-screen video) see touches
    // first; one they take never reaches the game.
    if (DeliverTouchToShellViews(touch))
    {
        // A move taken by the views leaves the stored entry alone, so the game's next move is
        // measured from the last point the game saw.
        if (down != m_Down.end() && (input.m_Phase == kTouchEnded || input.m_Phase == kTouchCancelled))
            m_Down.erase(down);
        return;
    }
    if (down != m_Down.end())
        *down = touch;
    else
        m_Down.push_back(touch);
    // Every finger down is in the event's set, the changed one included.
    ProcessTouchEvents({&touch, 1}, m_Down);
    // Removed only after the engine has seen the set with the finger in its final phase. The
    // search runs again by identity because push_back may have invalidated the iterator.
    if (input.m_Phase == kTouchEnded || input.m_Phase == kTouchCancelled)
        m_Down.erase(std::remove_if(m_Down.begin(), m_Down.end(),
                                    [identity](const PlatformTouch& each) { return each.m_Identity == identity; }),
                     m_Down.end());
}

bool HeadlessInput::Dispatch(const ReplayEvent& event)
{
    const ReplayInput& input = event.m_Input;
    const int32_t index = static_cast<int32_t>(input.m_Index);
    switch (event.m_Kind)
    {
    case ReplayEventKind::kTouch:
        DispatchTouch(input);
        return true;
    case ReplayEventKind::kAccelerometer:
        m_Accelerometer.SetSample({input.m_X, input.m_Y, input.m_Z, m_Clock.GetSeconds()});
        return true;
    case ReplayEventKind::kControllerConnect:
    {
        // The wired flag is read by kind: attached for a controller, pressed for a key or a mouse
        // button.
        ControllerState state;
        state.m_Profile = static_cast<ControllerProfile>(input.m_Profile);
        state.m_VendorName = input.m_Text;
        state.m_Attached = input.m_Wired;
        m_Controllers.Connect(state);
        return true;
    }
    case ReplayEventKind::kControllerDisconnect:
        m_Controllers.Disconnect(index);
        return true;
    case ReplayEventKind::kControllerElement:
        m_Controllers.SetElement(index, input.m_Element, static_cast<float>(input.m_X));
        return true;
    case ReplayEventKind::kControllerPause:
        m_Controllers.PressPause(index);
        return true;
    case ReplayEventKind::kKeyboardText:
        // Without a keyboard made earlier the text is dropped; the replay does not create one.
        if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfMade())
            keyboard->TypeText(input.m_Text.c_str());
        return true;
    case ReplayEventKind::kKeyboardDone:
        if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfMade(); keyboard && keyboard->IsFirstResponder())
            keyboard->textInputDone();
        return true;
    case ReplayEventKind::kKey:
        // Escape ends a social-service screen that is up; the game does not see it.
        if (index == kEscapeKeyCode && input.m_Wired && Social::GetSocialService().IsScreenPresented())
        {
            Social::GetSocialService().DismissScreen();
            return true;
        }
        // Escape is the Done button of a full-screen video's controls.
        if (index == kEscapeKeyCode && input.m_Wired && PressFullScreenVideoDone())
            return true;
        // The release of Escape arrives here even when its press was taken above, since both
        // checks ask for a press.
        if (InputManager* keys = GetInputManagerPtr())
            keys->SetKeyState(index, input.m_Wired);
        return true;
    case ReplayEventKind::kMouse:
        if (InputManager* mouse = GetInputManagerPtr())
        {
            // In the touches' own coordinates, so a click and a tap at one
            // place are at one place for the scripts too.
            float x = 0.0f;
            float y = 0.0f;
            ViewPointToScreen(static_cast<float>(input.m_X), static_cast<float>(input.m_Y), m_Root, x, y);
            mouse->SetMousePosition(x, y);
            // A negative element is a plain move. Element 1 addresses the key after
            // kFirstMouseButtonKey.
            if (input.m_Element >= 0)
                mouse->SetKeyState(kFirstMouseButtonKey + input.m_Element, input.m_Wired);
        }
        return true;
    case ReplayEventKind::kKeyboardCancel:
        if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfMade(); keyboard && keyboard->IsFirstResponder())
            keyboard->textInputCancel();
        return true;
    // Leaves the application and display events to the caller.
    default:
        return false;
    }
}
} // namespace Nuvra
