// The window's request queue: one request at a time at the start of each
// open pass, each finishing at once or opening the dialog and waiting for
// its answer; and the joystick-assignment, edit and removal flows.

#include "Game/Player/Remap/ControlRemapWindow.h"

#include "Game/Player/Remap/RemapKitAdapter.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitPlayer.h"
#include "ScriptingAPI/GUI/GUILayout.h"

namespace Game::Remap
{
using NuvraEngine::GUILayout;

// Leaves the queue alone while the dialog is open, while queuedThisPass is set or while the kit is
// not ready. Otherwise it works from the head until a request reports that it is not done.
// Requests that finish at once are handled in the same pass, so an answered edit and the replace
// it queues can follow each other without a pause.
void ControlRemapWindow::ProcessRequests()
{
    if (dialog->get_isOpen() || queuedThisPass || !RemapKitAdapter::IsReady())
        return;
    // The head is read again each round, since removing one request brings up the next, which may
    // have been added by the one just finished.
    while (RemapRequest* head = requests->Head())
    {
        bool done = false;
        switch (head->get_kind())
        {
        case kJoystickAssign:
            done = ProcessJoystickAssign(static_cast<JoystickAssignRequest*>(head));
            break;
        case kElementBind:
            done = ProcessElementBind(static_cast<ElementBindRequest*>(head));
            break;
        case kJoystickIdentify:
            done = ProcessJoystickIdentify(static_cast<JoystickIdentifyRequest*>(head));
            break;
        case kAxisCalibration:
            done = ProcessCalibration(static_cast<AxisCalibrationRequest*>(head));
            break;
        default:
            return;
        }
        if (!done)
            return;
        // New requests join at the back, so the head is still the one that was just processed.
        requests->RemoveHead();
    }
}

// Only records the reply on the request; the work is done when ProcessRequests next reaches it.
// Any result other than cancel is kept as the response, which is how a second choice stays
// distinct from a confirm. An id no longer in the queue is ignored.
void ControlRemapWindow::OnDialogResult(int32_t forRequest, int32_t result)
{
    RemapRequest* request = requests->Find(forRequest);
    if (request == nullptr)
        return;
    if (result == kResultCancel)
        request->MarkCancelled();
    else
        request->Answer(result);
}

// Ties the dialog to the request by id and passes this window along to receive the result. Callers
// return false afterwards, which keeps the request at the head until the reply arrives.
void ControlRemapWindow::OpenDialog(RemapRequest* request, int32_t type, RemapContentDrawer drawer,
                                    System::String* title, System::String* message, float timeout, float blockDelay,
                                    NuvraEngine::Rect rect)
{
    DialogWindowSpec spec;
    spec.windowId = 0;
    spec.rect = rect;
    spec.drawContent = drawer;
    spec.title = title;
    spec.message = message;
    dialog->Open(request->get_id(), type, spec, this, timeout, blockDelay);
}

// Guards the drawers that cast the head to one kind of request. If the queue is empty or another
// kind is in front, the dialog no longer matches it and is cancelled; the drawer must then return
// without using the head.
bool ControlRemapWindow::HeadIs(int32_t kind)
{
    RemapRequest* head = requests->Head();
    if (head != nullptr && head->get_kind() == kind)
        return true;
    dialog->Cancel();
    return false;
}

// The flexible space at the end pushes whatever the caller draws next to the bottom of the dialog.
void ControlRemapWindow::DrawMessage(System::String* message)
{
    GUILayout::Space(5.0f);
    GUILayout::Label(message, wrapLabelStyle, nullptr);
    GUILayout::FlexibleSpace();
}

// Shared by the joystick-assignment and removal questions. It needs no HeadIs check, as it never
// looks at the request.
void ControlRemapWindow::DrawConfirmContent(System::String*, System::String* message)
{
    DrawMessage(message);
    GUILayout::BeginHorizontal(nullptr);
    GUILayout::FlexibleSpace();
    dialog->ConfirmButton(Text("Yes"));
    GUILayout::FlexibleSpace();
    dialog->CancelButton();
    GUILayout::FlexibleSpace();
    GUILayout::EndHorizontal();
}

// Remove is the cancel button under another label, so choosing it marks the request as cancelled.
// ProcessEditElement relies on this and reads a cancel as the wish to remove.
void ControlRemapWindow::DrawEditContent(System::String*, System::String* message)
{
    DrawMessage(message);
    GUILayout::BeginHorizontal(nullptr);
    GUILayout::FlexibleSpace();
    dialog->ConfirmButton(Text("Replace"));
    GUILayout::FlexibleSpace();
    dialog->CancelButton(Text("Remove"));
    GUILayout::FlexibleSpace();
    GUILayout::EndHorizontal();
}

// Assigning asks first only if the joystick is already assigned and this player does not have it;
// a free joystick is given at once, and taking one away asks nothing. A cancel or an unknown
// player ends the request with no change.
bool ControlRemapWindow::ProcessJoystickAssign(JoystickAssignRequest* request)
{
    if (request->get_state() == kCancelled)
        return true;
    Joyline::KitPlayer* player = RemapKitAdapter::PlayerById(request->playerId);
    if (player == nullptr)
        return true;
    Joyline::PlayerControllers* controllers = player->get_controllers();
    if (request->assign)
    {
        // Tested before the question, so a player who already holds the joystick is not asked
        // about it.
        if (controllers->ContainsController(kJoystick, request->joystickId))
            return true;
        Joyline::ControllerManager* kit = RemapKitAdapter::Controllers();
        // The state test lets the request through once the user has said yes; without it the same
        // question would open again on each pass.
        if (kit != nullptr && kit->IsJoystickAssigned(request->joystickId) && request->get_state() != kAnswered)
        {
            OpenDialog(request, kPlainDialog, &ControlRemapWindow::DrawConfirmContent, Text("Assign joystick"),
                       JoinText({Text("Give this joystick to "), RemapKitAdapter::PlayerLabel(player),
                                 Text("? Another player holds it now.")}));
            return false;
        }
        controllers->AddController(kJoystick, request->joystickId, true);
    }
    else
    {
        controllers->RemoveController(kJoystick, request->joystickId);
    }
    // Reached only after a controller was added or removed; the early returns above keep the
    // current map pick.
    ClearMapPick();
    return true;
}

// Adding and replacing share the listening step, and the elementMapId in the request goes into the
// assignment either way. An unknown change counts as done, so it is dropped and does not hold up
// the queue.
bool ControlRemapWindow::ProcessElementBind(ElementBindRequest* request)
{
    switch (request->change)
    {
    case kAdd:
    case kReplace:
        return ProcessListen(request);
    case kRemove:
        return ProcessRemoveElement(request);
    case kEdit:
        return ProcessEditElement(request);
    case kResolveConflict:
        return ProcessConflict(request);
    default:
        return true;
    }
}

// The first call opens the dialog, and the call after the reply queues the follow-up. Both copies
// keep the map and elementMapId, so the next step works on the same binding.
bool ControlRemapWindow::ProcessEditElement(ElementBindRequest* request)
{
    if (request->map == nullptr)
        return true;
    // An edit changes nothing itself: it becomes a replace or a remove,
    // queued behind whatever waits already.
    if (request->get_state() == kAnswered)
    {
        requests->Add(ElementBindRequest::Copy(request, kReplace));
        return true;
    }
    if (request->get_state() == kCancelled)
    {
        // The kRemove copy starts out waiting, so ProcessRemoveElement still asks for confirmation
        // before anything is deleted.
        requests->Add(ElementBindRequest::Copy(request, kRemove));
        return true;
    }
    OpenDialog(request, kBindingDialog, &ControlRemapWindow::DrawEditContent, Text("Edit binding"),
               Text("Replace this binding with a new element, or remove it?"));
    return false;
}

// Here a cancel really means no: the binding stays. Only a confirmed request reaches
// DeleteElementMap, and a missing map ends the request before it is used.
bool ControlRemapWindow::ProcessRemoveElement(ElementBindRequest* request)
{
    if (request->map == nullptr || request->get_state() == kCancelled)
        return true;
    if (request->get_state() == kAnswered)
    {
        request->map->DeleteElementMap(request->elementMapId);
        return true;
    }
    OpenDialog(request, kRemovalDialog, &ControlRemapWindow::DrawConfirmContent, Text("Remove binding"),
               Text("Remove this binding?"));
    return false;
}
} // namespace Game::Remap
