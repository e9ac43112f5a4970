// Listening for a new element: the listening dialog polls the picked
// controller in every pass until an element is pressed or five seconds go
// by without input; the keyboard's modifier keys either join the key they
// are held with or, held alone for over a second, become the binding. The
// new binding is then checked against the player's others and written, or
// the conflict dialog asks how to resolve it.

#include "Game/Player/Remap/ControlRemapWindow.h"

#include "Game/Player/Remap/RemapKitAdapter.h"
#include "Kits/Joyline/KitAssignments.h"
#include "Kits/Joyline/KitPlayer.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/GUI/GUILayout.h"

#include <cmath>
#include <string>

namespace Game::Remap
{
namespace
{
using NuvraEngine::GUILayout;
using Joyline::KeyboardPoll;
using Joyline::PollingInfo;

// The dialog's timeout in seconds; PollKeyboard hands the same value to StartTimeout again while
// modifiers are held, so a held modifier does not run into it.
constexpr float kListenSeconds = 5.0f;
// A modifier held alone this long is the element itself.
constexpr float kLoneModifierSeconds = 1.0f;
// The AltGr key in the engine's key numbering: never a binding.
constexpr int32_t kAltGrKeyCode = 313;

// Describes the new binding to the kit in one value: the element from the poll, the action side
// from the request. It reads request->polled unchecked, so it may be called only once a poll has
// stored an element there. The elementMapId goes in as the request carries it, for
// ReplaceOrCreateElementMap to work with.
Joyline::ElementAssignment* MakeAssignment(ElementBindRequest* request, int32_t axisRange)
{
    PollingInfo* polled = request->polled;
    return Joyline::ElementAssignment::Make(request->controllerType, polled->get_elementType(),
                                            polled->get_elementIdentifierId(), axisRange, polled->get_keyCode(),
                                            request->modifierFlags, request->actionId, request->pole,
                                            request->invert, request->elementMapId);
}

// Describes the same binding as MakeAssignment, plus where it would go: player, controller and map
// id. The two must stay in step, or the check would be made for a different binding than the one
// Apply writes. Both map and polled must be set; the callers test the map first.
Joyline::ConflictCheck* MakeConflictQuery(ElementBindRequest* request, int32_t axisRange)
{
    PollingInfo* polled = request->polled;
    return Joyline::ConflictCheck::Make(request->playerId, request->controllerType, request->controllerId,
                                        request->map->get_id(), polled->get_elementType(),
                                        polled->get_elementIdentifierId(), axisRange, polled->get_keyCode(),
                                        request->modifierFlags, request->actionId, request->pole, request->invert,
                                        request->elementMapId);
}

// The prompt depends on the controller type, with the keyboard as the fall-through case. Modifiers
// are mentioned only on the desktop platforms, and inside the editor a note is joined to whichever
// keyboard prompt was picked.
System::String* ListenMessage(int32_t controllerType)
{
    if (controllerType == kMouse)
        return Text("Move the mouse or press one of its buttons.");
    if (controllerType == kJoystick)
        return Text("Press a button or move an axis of the joystick.");
    // Desktop platforms (0, 1 and 3) have keys a handheld's keyboard lacks.
    const int32_t platform = static_cast<int32_t>(NuvraEngine::Application::get_platform());
    System::String* keys = platform == 0 || platform == 1 || platform == 3
                               ? Text("Press a key, with modifiers if you like.")
                               : Text("Press a key.");
    return NuvraEngine::Application::get_isEditor() ? JoinText({keys, Text(" Keys the editor uses are not seen.")})
                                                    : keys;
}
} // namespace

// Turns the polled element into the range of the axis the binding covers. A button, or no
// successful poll, counts as positive. An axis gives its full range only to an axis action bound
// as a whole; otherwise the side it was pushed to decides, so a stick pushed to its negative pole
// for a button action yields kNegativeRange.
int32_t ControlRemapWindow::GetAxisRange(ElementBindRequest* request) const
{
    PollingInfo* polled = request->polled;
    if (polled == nullptr || !polled->get_success() || polled->get_elementType() == kButtonElement)
        return kPositiveRange;
    if (request->actionType == kAxisAction && request->wholeAxis)
        return kFullRange;
    return polled->get_axisPole() == kNegativePole ? kNegativeRange : kPositiveRange;
}

// Works out the range again from the request, which gives the same answer as the range the
// conflict query was built with, since neither polled nor the action fields change in between.
void ControlRemapWindow::Apply(ElementBindRequest* request)
{
    request->map->ReplaceOrCreateElementMap(MakeAssignment(request, GetAxisRange(request)));
}

// Names the picked element for the conflict message, with the held modifiers in front for a
// keyboard binding. Nothing polled gives an empty text and not null, because JoinText counts a
// null part as empty.
System::String* ControlRemapWindow::GetElementText(ElementBindRequest* request) const
{
    System::String* name = request->polled != nullptr ? request->polled->get_elementIdentifierName() : nullptr;
    if (request->controllerType == kKeyboard && request->modifierFlags != 0)
        return JoinText({KeyboardPoll::GetModifierFlagsText(request->modifierFlags), Text(" + "), name});
    return JoinText({name});
}

// Runs more than once for the same request: first while it waits, when it opens the dialog and
// returns false to stay at the head, then after the dialog has recorded an answer or a cancel. A
// cancelled request, a missing player or a missing map ends it without touching any binding.
bool ControlRemapWindow::ProcessListen(ElementBindRequest* request)
{
    if (RemapKitAdapter::PlayerById(request->playerId) == nullptr || request->map == nullptr ||
        request->get_state() == kCancelled)
        return true;
    if (request->get_state() == kAnswered)
    {
        // The map changes only where layout and drawing both see it.
        if (!RemapKitAdapter::IsLayoutEvent())
            return false;
        const int32_t range = GetAxisRange(request);
        // Without a conflict the binding is written here. With one, a copy that still carries the
        // polled element and modifiers goes to the back of the queue as kResolveConflict, and this
        // request ends, so ProcessConflict decides in its place.
        if (!Joyline::ConflictChecker::DoesElementAssignmentConflict(MakeConflictQuery(request, range)))
            Apply(request);
        else
            requests->Add(ElementBindRequest::Copy(request, kResolveConflict));
        return true;
    }
    OpenDialog(request, kBindingDialog, &ControlRemapWindow::DrawListenContent, Text("Listening"),
               ListenMessage(request->controllerType), kListenSeconds);
    return false;
}

// Polling happens while the dialog draws. HeadIs must come before the cast, as only it shows that
// the head is an ElementBindRequest. The countdown is read after the poll, so a timeout restarted
// by held modifiers shows at once.
void ControlRemapWindow::DrawListenContent(System::String*, System::String* message)
{
    DrawMessage(message);
    if (!HeadIs(kElementBind))
        return;
    PollForElement(static_cast<ElementBindRequest*>(requests->Head()));
    // Rounded up, so 4.2 seconds left reads as 5 and the last fraction of a second still reads as
    // 1.
    const int32_t seconds = static_cast<int32_t>(std::ceil(dialog->GetRemainingTimeout()));
    GUILayout::Label(JoinText({Text("Waiting "), Text(std::to_string(seconds).c_str()), Text(" s")}), wrapLabelStyle,
                     nullptr);
}

void ControlRemapWindow::PollForElement(ElementBindRequest* request)
{
    // Whatever was held as the dialog opened is not a choice.
    if (dialog->get_inputBlocked())
        return;
    if (request->controllerType == kKeyboard)
        PollKeyboard(request);
    else if (request->controllerType == kMouse || request->controllerType == kJoystick)
        PollController(request);
}

// Stores each pass's result in request->polled, even an unsuccessful one, and confirms only on
// success. A player that can no longer be found cancels the dialog, since there is nobody to bind
// for.
void ControlRemapWindow::PollController(ElementBindRequest* request)
{
    Joyline::KitPlayer* player = RemapKitAdapter::PlayerById(request->playerId);
    if (player == nullptr)
    {
        dialog->Cancel();
        return;
    }
    request->polled = player->PollControllerForFirstElementDown(request->controllerType, request->controllerId);
    if (request->polled != nullptr && request->polled->get_success())
        dialog->Confirm(kResultConfirm);
}

// Sorts the pressed keys into modifiers and others, then picks one of three outcomes: an ordinary
// key is taken at once with the modifiers held, a lone modifier is taken after a long enough hold,
// and several modifiers just go on waiting for a key. With two modifiers and a letter down, polled
// is the letter and modifierFlags holds both flags.
void ControlRemapWindow::PollKeyboard(ElementBindRequest* request)
{
    System::ArrayOf<PollingInfo*>* keys = KeyboardPoll::PollForAllKeys();
    PollingInfo* firstModifier = nullptr;
    PollingInfo* firstKey = nullptr;
    int32_t flags = 0;
    int32_t modifiers = 0;
    for (int32_t i = 0; keys != nullptr && i < keys->GetLength(); ++i)
    {
        PollingInfo* key = (*keys)[i];
        const int32_t code = key->get_keyCode();
        // Skipped before the sorting, so AltGr neither adds a flag, nor becomes the key, nor
        // restarts the wait.
        if (code == kAltGrKeyCode)
            continue;
        if (KeyboardPoll::IsModifierKey(code))
        {
            if (firstModifier == nullptr)
                firstModifier = key;
            flags |= KeyboardPoll::GetModifierKeyFlag(code);
            ++modifiers;
        }
        else if (firstKey == nullptr)
        {
            // If several ordinary keys are down in the same pass, the first in the poll's order
            // wins.
            firstKey = key;
        }
    }
    if (firstKey != nullptr)
    {
        request->polled = firstKey;
        // Without modifiers the flags keep the zero that Make gave them.
        if (modifiers > 0)
            request->modifierFlags = flags;
        dialog->Confirm(kResultConfirm);
        return;
    }
    // No usable key is down, so the timeout is left to run on.
    if (modifiers == 0)
        return;
    // Held modifiers are input: the wait starts again.
    dialog->StartTimeout(kListenSeconds);
    if (modifiers == 1)
    {
        const int32_t code = firstModifier->get_keyCode();
        // The hold must exceed one second; until then the modifier may still turn out to be part
        // of a combination.
        if (KeyboardPoll::GetKeyTimePressed(code) > kLoneModifierSeconds)
        {
            // The modifier is now the element and not a flag: modifierFlags stays untouched, so
            // the binding is not recorded as a modifier held with itself.
            request->polled = firstModifier;
            dialog->Confirm(kResultConfirm);
            return;
        }
        GUILayout::Label(KeyboardPoll::GetModifierKeyName(KeyboardPoll::GetModifierKeyFlag(code)), wrapLabelStyle,
                         nullptr);
        return;
    }
    GUILayout::Label(KeyboardPoll::GetModifierFlagsText(flags), wrapLabelStyle, nullptr);
}

// Second step of a bind that met a conflict, working on the copy ProcessListen queued. While
// waiting it looks at the conflicts only to choose the dialog; once answered it acts on the
// response. Cancelling leaves both the old bindings and the map as they were.
bool ControlRemapWindow::ProcessConflict(ElementBindRequest* request)
{
    if (RemapKitAdapter::PlayerById(request->playerId) == nullptr || request->map == nullptr ||
        request->get_state() == kCancelled)
        return true;
    const int32_t range = GetAxisRange(request);
    if (request->get_state() == kAnswered)
    {
        if (request->get_response() == kResultConfirm)
        {
            // Removal comes before the write, so the new binding is not yet in the map when the
            // conflicting ones are taken out.
            Joyline::ConflictChecker::RemoveElementAssignmentConflicts(MakeConflictQuery(request, range));
            Apply(request);
        }
        else if (request->get_response() == kResultSecondChoice)
        {
            // Adding writes the binding and leaves the conflicting ones in place.
            Apply(request);
        }
        return true;
    }
    bool isProtected = false;
    System::ArrayOf<Joyline::ConflictInfo*>* conflicts =
        Joyline::ConflictChecker::ElementAssignmentConflicts(MakeConflictQuery(request, range));
    // One binding the user may not change is enough to withdraw the Replace choice, so the search
    // stops at the first.
    for (int32_t i = 0; conflicts != nullptr && i < conflicts->GetLength() && !isProtected; ++i)
        isProtected = !(*conflicts)[i]->get_isUserAssignable();
    System::String* message =
        JoinText({GetElementText(request), isProtected ? Text(" is bound to an action that cannot be changed.")
                                                       : Text(" is bound to another action already.")});
    OpenDialog(request, kBindingDialog,
               isProtected ? &ControlRemapWindow::DrawProtectedConflictContent
                           : &ControlRemapWindow::DrawConflictContent,
               Text("Binding conflict"), message);
    return false;
}

// A content drawer receives only title and message, so whether Replace is offered is settled by
// which of two drawers the dialog is opened with.
void ControlRemapWindow::DrawConflictContent(System::String*, System::String* message)
{
    DrawConflictChoices(message, true);
}

void ControlRemapWindow::DrawProtectedConflictContent(System::String*, System::String* message)
{
    // A protected binding is never removed: adding beside it is the only choice.
    DrawConflictChoices(message, false);
}

// The buttons' result values are what ProcessConflict later reads as the response: kResultConfirm
// replaces, kResultSecondChoice adds. The early return comes before BeginHorizontal, so the layout
// group is never left open.
void ControlRemapWindow::DrawConflictChoices(System::String* message, bool offerReplace)
{
    DrawMessage(message);
    if (!HeadIs(kElementBind))
        return;
    GUILayout::BeginHorizontal(nullptr);
    GUILayout::FlexibleSpace();
    if (offerReplace)
    {
        dialog->ChoiceButton(kResultConfirm, Text("Replace"));
        GUILayout::FlexibleSpace();
    }
    dialog->ChoiceButton(kResultSecondChoice, Text("Add"));
    GUILayout::FlexibleSpace();
    dialog->CancelButton();
    GUILayout::FlexibleSpace();
    GUILayout::EndHorizontal();
}
} // namespace Game::Remap
