#pragma once
// The remapping window's one modal dialog: a layouted window drawn after
// the main window in every open GUI pass, answering one queued request
// through the window's result callback. A time-out cancels it by itself;
// an input block keeps its buttons, the listening poll and the main window
// still for a moment after it opens and after it closes, so the click or
// key that opened or answered a dialog cannot also act on what appears
// beneath it. Times are the kit's unscaled clock, untouched by the game's
// time scale and pause.
//
//   dialog->Open(request->get_id(), kPlainDialog, spec, window, 5.0f, -1.0f);
//   ... in the drawer:  dialog->ConfirmButton(text);  dialog->CancelButton();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game::Remap
{
class ControlRemapWindow;

// A content drawer of the window: takes the title and the message.
using RemapContentDrawer = void (ControlRemapWindow::*)(System::String* title, System::String* message);

struct DialogWindowSpec
{
    int32_t windowId = 0;
    NuvraEngine::Rect rect;
    RemapContentDrawer drawContent = nullptr;
    System::String* title = nullptr;
    System::String* message = nullptr;
};

class RemapDialog : public System::Object
{
    VORPEX_CLASS(RemapDialog, System::Object)
    // The window the content drawers and the result callback belong to.
    static RemapDialog* Make(ControlRemapWindow* owner);

    // A timeout of 0 or less starts no time-out; a blockDelay below 0
    // keeps the open's own block.
    void Open(int32_t forRequest, int32_t type, const DialogWindowSpec& windowSpec, ControlRemapWindow* callback,
              float timeout = 0.0f, float blockDelay = -1.0f);
    void Draw();
    void Update();
    void Confirm(int32_t result);
    void Cancel() { Confirm(1); }
    void CloseSilently();
    void FullReset();

    void ConfirmButton(System::String* text);
    void ConfirmButton();
    void ChoiceButton(int32_t result, System::String* text);
    void CancelButton(System::String* text);
    void CancelButton();

    void StartTimeout(float seconds);
    void StartInputBlock(float seconds);
    float GetRemainingTimeout() const;
    float GetRemainingInputBlock() const;
    int32_t GetDialogType() const { return dialogType; }
    void SetDialogType(int32_t type);
    bool get_isOpen() const { return isOpen; }
    bool get_inputBlocked() const { return inputBlocked; }
    int32_t get_requestId() const { return requestId; }
    bool HasCallback() const { return resultCallback != nullptr; }

    // The engine's window function: runs the spec's content drawer.
    void DrawWindowContent(int32_t windowId);

    int32_t dialogType;
    bool isOpen;
    float timeoutEnd;
    bool timeoutActive;
    float inputBlockEnd;
    bool inputBlocked;
    NuvraEngine::GUI::WindowFunction* windowFunction;
    DialogWindowSpec spec;
    System::String* specTitle; // the spec's texts, held where the collector sees them
    System::String* specMessage;
    int32_t requestId;
    ControlRemapWindow* resultCallback;
    ControlRemapWindow* owner;

private:
    void CloseWithBlock();
    bool ButtonPressed(System::String* text);
};
} // namespace Game::Remap
