// The two request kinds that serve joysticks rather than bindings: telling
// look-alike joysticks apart by a press on each, and calibrating an axis of
// the picked joystick live in its calibration record.

#include "Game/Player/Remap/ControlRemapWindow.h"

#include "Game/Player/Remap/RemapKitAdapter.h"
#include "Game/Player/Remap/RemapLayout.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Kits/Joyline/KitControllers.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUILayout.h"

#include <algorithm>
#include <cstdio>

namespace Game::Remap
{
namespace
{
using NuvraEngine::GUI;
using NuvraEngine::GUILayout;

// How hard an axis must move, raw, to count as the press that identifies.
constexpr float kIdentifyThreshold = 0.8f;
// Replaces the dialog's usual 0.25 second opening block. The press that identified one joystick
// thus has a full second to be released before the dialog for the next one starts to poll.
constexpr float kIdentifyBlockSeconds = 1.0f;

// The format must contain exactly one floating-point conversion. Text beyond 63 characters is cut
// off, not overrun. For example, "Zero: %.2f" with 0.127 gives "Zero: 0.13".
System::String* Value(const char* format, float value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, static_cast<double>(value));
    return Text(text);
}

} // namespace

// Queues one request per connected joystick, in the kit's order, so the dialogs come up one after
// another. With no joystick connected it returns before the reset and leaves the window as it was.
void ControlRemapWindow::IdentifyAllJoysticks()
{
    Joyline::ControllerManager* controllers = RemapKitAdapter::Controllers();
    if (controllers == nullptr || controllers->get_joystickCount() < 1)
        return;
    // The reset comes before the window is opened and the queue filled, so that it cannot undo
    // either.
    ResetState();
    isOpen = true;
    System::ArrayOf<Joyline::JoystickController*>* joysticks = controllers->get_joysticks();
    // Added straight to the queue and not through EnqueueRequest, so the GUI is not switched off
    // between the entries.
    for (int32_t i = 0; joysticks != nullptr && i < joysticks->GetLength(); ++i)
        requests->Add(JoystickIdentifyRequest::Make((*joysticks)[i]->get_id(), (*joysticks)[i]->get_name()));
}

bool ControlRemapWindow::ProcessJoystickIdentify(JoystickIdentifyRequest* request)
{
    // Any state other than waiting means the dialog has been answered, and true then reports the
    // request as done.
    if (request->get_state() != kWaiting)
        return true;
    OpenDialog(request, kPlainDialog, &ControlRemapWindow::DrawIdentifyContent, Text("Identify joysticks"),
               Text("Some joysticks look alike. Press a button on each in turn to tell them apart."), 0.0f,
               kIdentifyBlockSeconds);
    return false;
}

void ControlRemapWindow::DrawIdentifyContent(System::String*, System::String* message)
{
    // The cast below relies on this check: only a head of the identify kind is a
    // JoystickIdentifyRequest. On a mismatch HeadIs has already cancelled the dialog, so nothing
    // more is drawn.
    if (!HeadIs(kJoystickIdentify))
        return;
    auto* request = static_cast<JoystickIdentifyRequest*>(requests->Head());
    GUILayout::Space(5.0f);
    GUILayout::Label(message, wrapLabelStyle, nullptr);
    GUILayout::Label(JoinText({Text("Press a button on "), request->joystickName, Text(" now.")}), wrapLabelStyle,
                     nullptr);
    GUILayout::FlexibleSpace();
    // A plain button: skipping never waits for the block.
    const bool skipped = GUILayout::Button(Text("Skip"), nullptr);
    if (skipped)
        dialog->Cancel();
    // Polled on every pass in which this drawer runs. A skip has already answered the request, so
    // it must not be followed by a second answer, and presses during the opening block are
    // ignored.
    if (!skipped && !dialog->get_inputBlocked() &&
        Joyline::JoylineKit::IdentifyJoystickFromPress(request->joystickId, kIdentifyThreshold, false))
        dialog->Confirm(kResultConfirm);
}

bool ControlRemapWindow::ProcessCalibration(AxisCalibrationRequest* request)
{
    if (request->get_state() != kWaiting)
        return true;
    // The joystick's name is read here, so the request must carry a joystick. The delay of -1
    // keeps the dialog's default opening block, and the larger rectangle makes room for two
    // columns of 200 side by side.
    OpenDialog(request, kPlainDialog, &ControlRemapWindow::DrawCalibrationContent, Text("Calibrate"),
               JoinText({Text("Pick an axis of "), request->joystick->get_name(), Text(" and calibrate it.")}), 0.0f,
               -1.0f, CenteredRect(450.0f, 480.0f));
    return false;
}

// Edits the calibration record directly, so each change takes effect at once and Done merely
// closes the dialog. The pass reads the picked axis and the recording flag from the request, which
// keeps them from one pass to the next.
void ControlRemapWindow::DrawCalibrationContent(System::String*, System::String* message)
{
    if (!HeadIs(kAxisCalibration))
        return;
    auto* request = static_cast<AxisCalibrationRequest*>(requests->Head());
    Joyline::JoystickController* joystick = request->joystick;
    // Controls are disabled in several places below while a range is recorded; each time the state
    // goes back to this value, not simply to enabled.
    const bool kept = GUI::get_enabled();
    const auto restore = [kept] {
        if (GUI::get_enabled() != kept)
            GUI::set_enabled(kept);
    };
    GUILayout::Space(5.0f);
    GUILayout::Label(message, wrapLabelStyle, nullptr);
    GUILayout::Space(20.0f);
    GUILayout::BeginHorizontal(nullptr);

    // The axis list; nothing else is picked while a range is recorded.
    GUILayout::BeginVertical(GUILayout::Options({GUILayout::Width(200.0f)}));
    calibrationScroll = GUILayout::BeginScrollArea(calibrationScroll, nullptr);
    if (request->recording)
        GUI::set_enabled(false);
    for (int32_t axis = 0; axis < joystick->get_axisCount(); ++axis)
    {
        const bool on = axis == request->pickedAxis;
        // A toggle returns its new state, so testing for on and not previously on reacts only to
        // the click that picks another axis. With axis 1 picked, a click on axis 2 stores 2, while
        // a click on axis 1 itself returns false and the pick stays.
        if (GUILayout::Toggle(on, joystick->GetElementName(kAxisElement, axis), ToggleStyle(), NoExpandWidth()) && !on)
            request->pickedAxis = axis;
    }
    restore();
    GUILayout::EndScrollArea();
    GUILayout::EndVertical();

    GUILayout::BeginVertical(GUILayout::Options({GUILayout::Width(200.0f)}));
    // No pick is a negative index. The calibration map has its own numbering, so the axis index is
    // translated before the lookup; a null result just shows the hint to pick an axis.
    Joyline::CalibrationAxis* calibration =
        request->pickedAxis >= 0 && request->calibrationMap != nullptr
            ? request->calibrationMap->GetAxis(joystick->GetCalibrationIndex(request->pickedAxis))
            : nullptr;
    if (calibration == nullptr)
    {
        GUILayout::Label(Text("Pick an axis to calibrate."), nullptr);
    }
    else
    {
        // Read once per pass, so the value shown, the recorded range and the zero and dead zone
        // buttons all use the same sample.
        const float raw = joystick->GetAxisRaw(request->pickedAxis);
        GUILayout::Label(JoinText({Text("Raw: "), Value("%.2f", raw)}), nullptr);
        GUILayout::Label(Value("Calibrated: %.2f", joystick->GetAxisCalibrated(request->pickedAxis)), nullptr);
        GUILayout::Label(Value("Zero: %.2f", calibration->get_zero()), nullptr);
        GUILayout::Label(Value("Minimum: %.2f", calibration->get_min()), nullptr);
        GUILayout::Label(Value("Maximum: %.2f", calibration->get_max()), nullptr);
        GUILayout::Label(Value("Dead zone: %.2f", calibration->get_deadZone()), nullptr);
        GUILayout::Space(15.0f);
        const bool enabled = calibration->get_enabled();
        const bool nowEnabled = GUILayout::Toggle(enabled, Text("Enabled"), ToggleStyle(), NoExpandWidth());
        // Written only when the toggle was clicked, so merely drawing the dialog does not touch
        // the record.
        if (nowEnabled != enabled)
            calibration->set_enabled(nowEnabled);
        GUILayout::Space(10.0f);
        const bool recording = GUILayout::Toggle(request->recording, Text("Record the range"), ToggleStyle(), NoExpandWidth());
        if (recording && !request->recording)
        {
            // A new recording starts from nothing and widens with the axis.
            calibration->set_max(0.0f);
            calibration->set_min(0.0f);
        }
        request->recording = recording;
        if (request->recording)
        {
            // Both ends start at 0 and only move outwards. Raw samples of 0.1, -0.7 and 0.4 leave
            // a minimum of -0.7 and a maximum of 0.4; if the axis only moves to positive values,
            // the minimum stays 0. Repeating the same sample in another pass changes nothing.
            calibration->set_min(std::min(calibration->get_min(), raw));
            calibration->set_max(std::max(calibration->get_max(), raw));
            // The recording toggle has been drawn by now and stays usable, as it is the way to end
            // the recording. The controls after it are disabled until then.
            GUI::set_enabled(false);
        }
        if (GUILayout::Button(Text("Set zero"), NoExpandWidth()))
            calibration->set_zero(raw);
        if (GUILayout::Button(Text("Set dead zone"), NoExpandWidth()))
            calibration->set_deadZone(raw);
        const bool invert = calibration->get_invert();
        const bool nowInvert = GUILayout::Toggle(invert, Text("Invert"), ToggleStyle(), NoExpandWidth());
        if (nowInvert != invert)
            calibration->set_invert(nowInvert);
        GUILayout::Space(10.0f);
        if (GUILayout::Button(Text("Reset"), NoExpandWidth()))
            calibration->Reset();
        restore();
    }
    GUILayout::EndVertical();
    GUILayout::EndHorizontal();
    GUILayout::FlexibleSpace();
    // The restore at the end of the column switched the GUI back on, so Done has to be disabled
    // again. The dialog therefore cannot be finished with Done in the middle of a recording.
    if (request->recording)
        GUI::set_enabled(false);
    if (GUILayout::Button(Text("Done"), nullptr))
    {
        // The scroll position belongs to the window and outlives the dialog, so it is cleared for
        // the next calibration to start at the top of the axis list.
        calibrationScroll = NuvraEngine::Vector2(0.0f, 0.0f);
        dialog->Confirm(kResultConfirm);
    }
    restore();
}
} // namespace Game::Remap
