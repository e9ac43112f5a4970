/*
 * Runs a modal dialog as a small state machine that waits for one answer at a time. Open records
 * the request, the texts and the callback. Draw hands the engine a delegate that leads back into
 * the owner's content drawer, and the buttons drawn there end in Confirm. Confirm reports to the
 * callback first and clears the state afterwards. Update must run regularly, because both the
 * time-out and the input block expire there and not in the drawing code.
 */
#include "Game/Player/Remap/RemapDialog.h"

#include "Game/Player/Remap/ControlRemapWindow.h"
#include "Game/Player/Remap/RemapKitAdapter.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/GUI/GUILayout.h"

namespace Game::Remap
{
namespace
{
using NuvraEngine::GUI;
using NuvraEngine::GUILayout;
using Nuvra::Vorpex::NewString;

// How long the buttons stay still after the dialog opens and after it closes.
constexpr float kOpenBlockSeconds = 0.25f;
// Shorter than the opening block; CloseWithBlock starts it too, so it also follows a cancel or a
// time-out.
constexpr float kCloseBlockSeconds = 0.1f;

float Now()
{
    return static_cast<float>(RemapKitAdapter::Now());
}

// Restores the GUI's enabled state at the end of a scope when it differs.
struct EnabledScope
{
    // Read when the scope object is constructed, so declare the scope before changing the enabled
    // state.
    bool m_Kept = GUI::get_enabled();
    ~EnabledScope()
    {
        if (GUI::get_enabled() != m_Kept)
            GUI::set_enabled(m_Kept);
    }
};
} // namespace

RemapDialog* RemapDialog::Make(ControlRemapWindow* owner)
{
    auto* dialog = Nuvra::Vorpex::New<RemapDialog>();
    dialog->owner = owner;
    dialog->requestId = -1;
    // The method is looked up by name and parameter count, so renaming DrawWindowContent or
    // changing its parameters means changing this lookup and the registration at the end together.
    // The delegate is made once here and reused by every Draw.
    dialog->windowFunction = static_cast<GUI::WindowFunction*>(Nuvra::Vorpex::NewDelegate(
        GUI::WindowFunction::VorpexClass(), dialog,
        VorpexClass()->FindMethod("DrawWindowContent", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    return dialog;
}

// Type 0 means closed and any other value means open. Either way a fresh input block starts,
// replacing the end time of one that is still running.
void RemapDialog::SetDialogType(int32_t type)
{
    dialogType = type;
    isOpen = type != 0;
    StartInputBlock(isOpen ? kOpenBlockSeconds : kCloseBlockSeconds);
}

void RemapDialog::Open(int32_t forRequest, int32_t type, const DialogWindowSpec& windowSpec,
                       ControlRemapWindow* callback, float timeout, float blockDelay)
{
    requestId = forRequest;
    spec = windowSpec;
    specTitle = windowSpec.title;
    specMessage = windowSpec.message;
    // This starts the default 0.25 second block, so it has to come before the blockDelay check
    // below. With a blockDelay of 1.0 the block end is first set to now + 0.25 and then
    // overwritten with now + 1.0; a delay of 0 ends the block at the next Update.
    SetDialogType(type);
    resultCallback = callback;
    if (timeout > 0.0f)
        StartTimeout(timeout);
    if (blockDelay >= 0.0f)
        StartInputBlock(blockDelay);
}

void RemapDialog::Draw()
{
    if (!isOpen)
        return;
    EnabledScope scope;
    // Queuing a request switches the GUI off for the rest of the pass, so the dialog switches it
    // on for itself; the scope puts the earlier state back on return.
    GUI::set_enabled(true);
    // The returned rectangle is dropped: the dialog stays where it opened.
    GUILayout::Window(spec.windowId, spec.rect, windowFunction, specTitle, nullptr);
    GUI::FocusWindow(spec.windowId);
}

void RemapDialog::DrawWindowContent(int32_t)
{
    if (spec.drawContent != nullptr && owner != nullptr)
        (owner->*spec.drawContent)(specTitle, specMessage);
}

void RemapDialog::Update()
{
    // The time-out goes through Cancel, so the callback receives result 1 just as it does from a
    // cancel button. Cancelling restarts the input block, which is why the check below then sees a
    // new end time and leaves the block on.
    if (timeoutActive && timeoutEnd - Now() <= 0.0f)
        Cancel();
    if (inputBlocked && inputBlockEnd - Now() <= 0.0f)
        inputBlocked = false;
}

void RemapDialog::Confirm(int32_t result)
{
    // Every opener passes a callback; a second answer in one pass finds
    // the dialog closed and does nothing.
    ControlRemapWindow* callback = resultCallback;
    const int32_t answered = requestId;
    if (callback == nullptr)
        return;
    // The callback runs while the dialog still counts as open and still holds its request id. The
    // state is cleared only after it returns, so anything the callback sets on this dialog is
    // overwritten by the close.
    callback->OnDialogResult(answered, result);
    CloseWithBlock();
}

void RemapDialog::CloseWithBlock()
{
    isOpen = false;
    dialogType = 0;
    requestId = -1;
    resultCallback = nullptr;
    timeoutActive = false;
    timeoutEnd = 0.0f;
    StartInputBlock(kCloseBlockSeconds);
}

// The callback is dropped without being told, so the request gets no result from here; the closing
// block still applies.
void RemapDialog::CloseSilently()
{
    CloseWithBlock();
}

// Unlike CloseWithBlock this also lifts the input block, so buttons react at once. The old
// inputBlockEnd may stay, since it is read only while inputBlocked is set.
void RemapDialog::FullReset()
{
    isOpen = false;
    dialogType = 0;
    requestId = -1;
    resultCallback = nullptr;
    timeoutEnd = 0.0f;
    timeoutActive = false;
    inputBlocked = false;
}

bool RemapDialog::ButtonPressed(System::String* text)
{
    EnabledScope scope;
    if (inputBlocked)
        GUI::set_enabled(false);
    // While blocked the button is still drawn, but disabled, so the layout does not shift when the
    // block ends. The scope restores the enabled state after the button has returned its value.
    return GUILayout::Button(text, nullptr);
}

void RemapDialog::ConfirmButton(System::String* text)
{
    if (ButtonPressed(text))
        Confirm(0);
}

void RemapDialog::ConfirmButton()
{
    ConfirmButton(NewString("OK"));
}

void RemapDialog::ChoiceButton(int32_t result, System::String* text)
{
    if (ButtonPressed(text))
        Confirm(result);
}

void RemapDialog::CancelButton(System::String* text)
{
    if (ButtonPressed(text))
        Cancel();
}

void RemapDialog::CancelButton()
{
    CancelButton(NewString("Cancel"));
}

void RemapDialog::StartTimeout(float seconds)
{
    timeoutEnd = Now() + seconds;
    timeoutActive = true;
}

void RemapDialog::StartInputBlock(float seconds)
{
    inputBlockEnd = Now() + seconds;
    inputBlocked = true;
}

// Gives 0 both when no time-out runs and when one has passed but Update has not handled it yet.
// With 5 seconds started at 100.0, it gives 1.5 at 103.5 and 0 at 105.2.
float RemapDialog::GetRemainingTimeout() const
{
    if (!timeoutActive)
        return 0.0f;
    const float left = timeoutEnd - Now();
    return left > 0.0f ? left : 0.0f;
}

float RemapDialog::GetRemainingInputBlock() const
{
    if (!inputBlocked)
        return 0.0f;
    const float left = inputBlockEnd - Now();
    return left > 0.0f ? left : 0.0f;
}
} // namespace Game::Remap

// The spec member is not listed here; its two strings are held through specTitle and specMessage,
// which are. DrawWindowContent has to stay registered for the lookup in Make.
VORPEX_BEGIN_CLASS(Game::Remap::RemapDialog, "Game", "RemapDialog", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(dialogType, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isOpen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(timeoutEnd, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(timeoutActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(inputBlockEnd, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(inputBlocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(windowFunction, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(specTitle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(specMessage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(requestId, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(resultCallback, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(owner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(DrawWindowContent)
VORPEX_END_CLASS()
