// The window's model, lifecycle and GUI pass; its drawing, requests,
// listening, joystick dialogs and storage each have a file of their own.

#include "Game/Player/Remap/ControlRemapWindow.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/Remap/RemapKitAdapter.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitEvents.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game::Remap
{
using NuvraEngine::GUI;

void ControlRemapWindow::Awake()
{
    Initialize();
}

// The order matters: dialog and request queue are created first so that ResetState can clear them,
// and initialized is set last before the maps load, because OnGUI does nothing until then.
void ControlRemapWindow::Initialize()
{
    dialog = RemapDialog::Make(this);
    requests = Nuvra::Vorpex::New<RemapRequestQueue>();
    controllerPick.Clear();
    // Frame counts are not negative, so -1 matches no real frame and the first toggle is not
    // mistaken for a repeat.
    lastToggleFrame = -1;
    lastDialogFrame = -1;
    using Joyline::ControllerStatusHandler;
    // Looks up a one-parameter instance method by its name at run time. The strings passed below
    // must match methods registered at the end of the file; a rename in only one place still
    // compiles.
    const auto handler = [this](const char* method) {
        return static_cast<ControllerStatusHandler*>(Nuvra::Vorpex::NewDelegate(
            ControllerStatusHandler::VorpexClass(), this,
            VorpexClass()->FindMethod(method, 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    };
    Joyline::JoylineKit::add_ControllerConnected(handler("OnControllerConnected"));
    Joyline::JoylineKit::add_ControllerPreDisconnect(handler("OnControllerPreDisconnect"));
    Joyline::JoylineKit::add_ControllerDisconnected(handler("OnControllerDisconnected"));
    ResetState();
    isOpen = false;
    initialized = true;
    LoadAllMaps();
    if (Joyline::JoylineKit::get_identificationNeeded())
        IdentifyAllJoysticks();
}

// Runs several times a frame, once for each GUI event. Requests are processed before the window is
// drawn, so one queued while drawing waits for a later pass.
void ControlRemapWindow::OnGUI()
{
    if (!initialized)
        return;
    SetUpStyles();
    // Checked before the isOpen test, since this is also how a closed window gets opened.
    CheckToggleAction();
    if (!isOpen)
    {
        if (PromptBelongsHere())
            DrawClosedPrompt();
        return;
    }
    BeginGuiPass();
    ProcessRequests();
    DrawMainWindow();
    dialog->Draw();
    dialog->Update();
    EndGuiPass();
    queuedThisPass = false;
}

bool ControlRemapWindow::PromptBelongsHere()
{
    // The prompt is the title's: once the flow has left the title (menus,
    // loading, play) the window stays quiet until it is opened.
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(flow) || flow->get_CurrentState() == nullptr)
        return true;
    return dynamic_cast<TitleState*>(flow->get_CurrentState()) != nullptr;
}

void ControlRemapWindow::CheckToggleAction()
{
    // A key a dialog took in this frame (a binding, an answer) must not
    // also toggle the window in a later pass of the same frame.
    const int32_t frame = NuvraEngine::Time::get_frameCount();
    // If a dialog is open in one pass of frame 120 and closes during it, the next pass of frame
    // 120 still returns below; frame 121 can toggle again.
    if (dialog->get_isOpen())
        lastDialogFrame = frame;
    if (frame == lastDialogFrame || !RemapKitAdapter::IsReady() || IsEmptyText(toggleActionName))
        return;
    Joyline::KitPlayer* player = RemapKitAdapter::SystemPlayer();
    if (player == nullptr || !player->GetButtonDown(toggleActionName))
        return;
    // The action reads pressed in every pass of its frame: one toggle only.
    if (frame == lastToggleFrame)
        return;
    // For a press in frame 50, the first pass opens the window and stores 50; a second pass still
    // sees the button down but stops at the comparison above.
    lastToggleFrame = frame;
    if (isOpen)
    {
        // Saving comes before the reset, which drops the selected map. Close and ShutDown skip
        // this save.
        SaveAllMaps();
        ResetState();
        isOpen = false;
    }
    else
    {
        isOpen = true;
    }
}

void ControlRemapWindow::BeginGuiPass()
{
    passEnabled = true;
    // True here when a request was queued after the last pass ended; the whole pass is then drawn
    // disabled.
    if (queuedThisPass)
    {
        passEnabled = false;
        mainInteractive = false;
    }
    else
    {
        // An open dialog, or one that blocks input, makes the main window inactive while the GUI
        // itself stays enabled so the dialog can respond.
        mainInteractive = !dialog->get_isOpen() && !dialog->get_inputBlocked();
    }
    if (GUI::get_enabled() != passEnabled)
        GUI::set_enabled(passEnabled);
}

// GUI enabled is shared state, and EnqueueRequest may have switched it off, so it is restored for
// whatever draws next.
void ControlRemapWindow::EndGuiPass()
{
    passEnabled = true;
    if (!GUI::get_enabled())
        GUI::set_enabled(true);
}

void ControlRemapWindow::Close()
{
    ResetState();
    isOpen = false;
}

void ControlRemapWindow::ShutDown()
{
    ResetState();
    initialized = false;
    isOpen = false;
}

// The map pick depends on the controller pick, so clearing the controller clears the map too.
void ControlRemapWindow::ClearControllerPick()
{
    controllerPick.Clear();
    ClearMapPick();
}

void ControlRemapWindow::ClearMapPick()
{
    selectedCategoryId = -1;
    currentMap = nullptr;
}

// Leaves isOpen alone, so an open window can be reset and stay open. The null tests allow a call
// before Initialize has created the dialog and queue.
void ControlRemapWindow::ResetState()
{
    selectedPlayer = nullptr;
    ClearControllerPick();
    mainScroll = NuvraEngine::Vector2(0.0f, 0.0f);
    if (dialog != nullptr)
        dialog->FullReset();
    if (requests != nullptr)
        requests->Clear();
    queuedThisPass = false;
}

void ControlRemapWindow::EnqueueRequest(RemapRequest* request)
{
    if (request == nullptr)
        return;
    queuedThisPass = true;
    // Controls drawn later in this pass take no input, so one pass does not collect a second click
    // on top of this request.
    GUI::set_enabled(false);
    requests->Add(request);
}

NuvraEngine::Rect ControlRemapWindow::CenteredRect(float width, float height)
{
    const float screenWidth = static_cast<float>(NuvraEngine::Screen::get_width());
    const float screenHeight = static_cast<float>(NuvraEngine::Screen::get_height());
    // On a 1920 by 1080 screen, a 400 by 300 window gets x = 960 - 200 = 760 and y = 540 - 150 =
    // 390. A window wider than the screen gets a negative x.
    return NuvraEngine::Rect(screenWidth * 0.5f - width * 0.5f, screenHeight * 0.5f - height * 0.5f, width, height);
}

void ControlRemapWindow::OnControllerConnected(Joyline::ControllerStatusEventArgs* args)
{
    LoadJoystickMaps(args->get_controllerId());
    if (Joyline::JoylineKit::get_identificationNeeded())
        IdentifyAllJoysticks();
}

void ControlRemapWindow::OnControllerPreDisconnect(Joyline::ControllerStatusEventArgs* args)
{
    // The grid lets go of the leaving joystick before its maps are stored.
    if (controllerPick.HasPick() && controllerPick.GetType() == args->get_controllerType() &&
        controllerPick.GetId() == args->get_controllerId())
        ClearControllerPick();
    // Maps are stored only while the window is open, the time when they can be edited here.
    if (isOpen)
        SaveJoystickMaps(args->get_controllerId());
}

void ControlRemapWindow::OnControllerDisconnected(Joyline::ControllerStatusEventArgs*)
{
    // Drops the player pick, any dialog and waiting requests, as they may refer to the controller
    // that left; the window remains open.
    if (isOpen)
        ResetState();
    if (Joyline::JoylineKit::get_identificationNeeded())
        IdentifyAllJoysticks();
}
} // namespace Game::Remap

// Initialize finds the three controller handlers through this table, so their entries must stay
// even though no direct call to them appears above.
VORPEX_BEGIN_CLASS(Game::Remap::ControlRemapWindow, "Game", "ControlRemapWindow", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(toggleActionName, kFieldPublic)
    VORPEX_FIELD(dialog, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(passEnabled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(queuedThisPass, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mainInteractive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(selectedPlayer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(selectedCategoryId, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentMap, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isOpen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mainScroll, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(calibrationScroll, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(requests, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stylesReady, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(initialized, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(wrapLabelStyle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(centeredBoxStyle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastToggleFrame, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastDialogFrame, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnGUI)
    VORPEX_METHOD(OnControllerConnected)
    VORPEX_METHOD(OnControllerPreDisconnect)
    VORPEX_METHOD(OnControllerDisconnected)
VORPEX_END_CLASS()
