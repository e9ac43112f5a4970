/*
 * Keeps a queue of joystick ids that still need a press to be told apart, and shows a window for
 * the first one. Connection events and OnEnable rebuild the queue through Refresh; each OnGUI pass
 * checks for a press, then draws the window if entries remain. An entry leaves by being identified
 * or skipped. Queue changes put a new list in place of the old one, and nextCheckTime holds back
 * the press check after a rebuild or an identification.
 */
#include "Game/Player/Input/Devices/JoystickAssignmentPrompt.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitEvents.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;

namespace
{
constexpr int32_t kWindowId = 0x4a50; // any id no other window of the game takes

// The list without its first entry.
System::Collections::Generic::List<int32_t>* WithoutFirst(System::Collections::Generic::List<int32_t>* list)
{
    auto* rest = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t index = 1; index < list->GetCount(); ++index)
        rest->Add((*list)[index]);
    return rest;
}

// The method is found by its name and its one parameter, so renaming OnJoystickChanged means
// changing this string and the registration below as well.
Joyline::ControllerStatusHandler* Handler(JoystickAssignmentPrompt* prompt)
{
    return static_cast<Joyline::ControllerStatusHandler*>(Nuvra::Vorpex::NewDelegate(
        Joyline::ControllerStatusHandler::VorpexClass(), prompt,
        JoystickAssignmentPrompt::VorpexClass()->FindMethod("OnJoystickChanged", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
}
} // namespace

void JoystickAssignmentPrompt::OnEnable()
{
    // Subscribing comes before Refresh, so a joystick that connects while the queue is being built
    // still triggers a rebuild.
    Joyline::JoylineKit::add_ControllerConnected(Handler(this));
    Joyline::JoylineKit::add_ControllerDisconnected(Handler(this));
    Refresh();
}

void JoystickAssignmentPrompt::OnDisable()
{
    // A delegate matches on target and method, so fresh ones remove ours.
    Joyline::JoylineKit::remove_ControllerConnected(Handler(this));
    Joyline::JoylineKit::remove_ControllerDisconnected(Handler(this));
}

void JoystickAssignmentPrompt::OnJoystickChanged(Joyline::ControllerStatusEventArgs*)
{
    Refresh();
}

void JoystickAssignmentPrompt::Refresh()
{
    // The kit's answers come first: asking may run this frame's evaluation,
    // whose connection events call back in here.
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    const bool needed = manager != nullptr && Joyline::JoylineKit::get_identificationNeeded();
    // Filled locally and published in one assignment. A nested Refresh set off by the calls above
    // has finished by now, and its queue is replaced, not added to. When nothing needs
    // identifying, the list stays empty and the window closes.
    auto* pending = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t index = 0; needed && index < manager->get_joystickCount(); ++index)
        if (Joyline::JoystickController* joystick = manager->GetJoystickAt(index); !joystick->get_isIdentified())
            pending->Add(joystick->get_id());
    queue = pending;
    if (needed)
        nextCheckTime = NuvraEngine::Time::get_unscaledTime() + kCheckDelay;
}

void JoystickAssignmentPrompt::CheckQueue(float now)
{
    // A rebuild at 10.0 allows checks from 11.0 on; a press accepted at 11.4 holds the next entry
    // back until 12.4, which leaves time to let go of the button.
    if (GetQueuedCount() == 0 || now < nextCheckTime)
        return;
    // With a threshold of 0 every resting axis would count as a press and
    // the window would close by itself; a press is a real push.
    if (Joyline::JoylineKit::IdentifyJoystickFromPress((*queue)[0], kPressThreshold, false))
    {
        queue = WithoutFirst(queue);
        nextCheckTime = now + kCheckDelay;
    }
}

void JoystickAssignmentPrompt::SkipFirst()
{
    // The guard keeps WithoutFirst from getting a null queue. The check time is not moved by a
    // skip.
    if (GetQueuedCount() > 0)
        queue = WithoutFirst(queue);
}

void JoystickAssignmentPrompt::OnGUI()
{
    // Checked before the count is read, so identifying the last joystick closes the window in this
    // same pass.
    CheckQueue(NuvraEngine::Time::get_unscaledTime());
    if (GetQueuedCount() == 0)
        return;
    // Centred across the screen, with the top edge 60 above the middle: 1280 by 720 gives left 515
    // and top 300.
    const float left = (static_cast<float>(NuvraEngine::Screen::get_width()) - kWindowWidth) * 0.5f;
    const float top = static_cast<float>(NuvraEngine::Screen::get_height()) * 0.5f - 60.0f;
    auto* draw = static_cast<NuvraEngine::GUI::WindowFunction*>(Nuvra::Vorpex::NewDelegate(
        NuvraEngine::GUI::WindowFunction::VorpexClass(), this,
        VorpexClass()->FindMethod("DrawWindow", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    NuvraEngine::GUI::Window(kWindowId, NuvraEngine::Rect(left, top, kWindowWidth, 0.0f), draw,
                             NewString("Joystick assignment"));
    NuvraEngine::GUI::FocusWindow(kWindowId);
}

void JoystickAssignmentPrompt::DrawWindow(int32_t)
{
    // Runs through the window delegate, so it tests the queue itself before reading the first
    // entry.
    if (GetQueuedCount() == 0)
        return;
    if (labelStyle == nullptr)
    {
        // Made once from the skin's label and then kept; wrapping and font size are set on this
        // style, not on the skin's own.
        labelStyle = NuvraEngine::GUIStyle::New(NuvraEngine::GUI::get_skin()->get_label());
        labelStyle->set_wordWrap(true);
        labelStyle->set_fontSize(kFontSize);
    }
    Joyline::ControllerManager* manager = Joyline::JoylineKit::get_controllers();
    Joyline::JoystickController* joystick = manager != nullptr ? manager->GetJoystick((*queue)[0]) : nullptr;
    // Shown when the kit no longer knows the id or the joystick has no name.
    std::string name = "Joystick";
    if (joystick != nullptr && joystick->get_name() != nullptr)
        name = Nuvra::Vorpex::StringToUtf8(joystick->get_name()).c_str();
    NuvraEngine::GUILayout::Label(NewString("Press any button on the joystick to assign it."), labelStyle, nullptr);
    NuvraEngine::GUILayout::Label(NewString(("Joystick: " + name).c_str()), labelStyle, nullptr);
    // Comes last because SkipFirst replaces the queue whose first entry the labels describe.
    if (NuvraEngine::GUILayout::Button(NewString("Skip"), nullptr))
        SkipFirst();
}
} // namespace Game

// OnJoystickChanged and DrawWindow must stay registered with one parameter, as the delegates above
// look them up by name and count.
VORPEX_BEGIN_CLASS(Game::JoystickAssignmentPrompt, "Game", "JoystickAssignmentPrompt", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(queue, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(labelStyle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnGUI)
    VORPEX_METHOD(OnJoystickChanged)
    VORPEX_METHOD(DrawWindow)
VORPEX_END_CLASS()
