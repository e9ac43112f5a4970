#pragma once
// The control-remapping window: a scene component drawn with the
// immediate-mode GUI from its OnGUI that shows which controller element
// drives each action of the input kit and lets the player change it, hand
// the mouse and joysticks to players, identify look-alike joysticks and
// calibrate joystick axes. It works on the kit's own players, controllers
// and maps (through RemapKitAdapter and the kit objects it hands out).
// Every change that needs a decision or new input is queued as a request
// and answered through the one modal dialog; bindings, input behaviours
// and calibrations are kept in the player preferences across launches.
//
// The window opens and closes with a button action of the kit's data
// (toggleActionName) read on the kit's system player; closing that way
// stores every map, Close stores nothing. A frame has several GUI passes
// and the action reads pressed in all of them, so the window toggles at
// most once per frame.
//
// Main thread only, kit event handlers included.

#include "Game/Player/Remap/ControllerPick.h"
#include "Game/Player/Remap/RemapDialog.h"
#include "Game/Player/Remap/RemapRequest.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NuvraEngine
{
class GUIStyle;
}
namespace Joyline
{
class ActionElementMap;
class ControllerStatusEventArgs;
class KitAction;
class KitController;
} // namespace Joyline

namespace Game::Remap
{
class ControlRemapWindow : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ControlRemapWindow, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void Initialize();
    void OnGUI();
    // The closed prompt shows on the title only (or with no flow at all).
    static bool PromptBelongsHere();

    void Open() { isOpen = true; }
    void Close();
    void ShutDown();
    void ClearControllerPick();
    void ClearMapPick();
    void ResetState();
    // Null is ignored. Switches the GUI off for the rest of the pass, so
    // no second control fires in the pass that queued.
    void EnqueueRequest(RemapRequest* request);
    static NuvraEngine::Rect CenteredRect(float width, float height);

    void OnControllerConnected(Joyline::ControllerStatusEventArgs* args);
    void OnControllerPreDisconnect(Joyline::ControllerStatusEventArgs* args);
    void OnControllerDisconnected(Joyline::ControllerStatusEventArgs* args);

    // --- Requests -------------------------------------------------------------
    void ProcessRequests();
    // The result callback of every dialog.
    void OnDialogResult(int32_t forRequest, int32_t result);

    // --- Joysticks and storage -------------------------------------------------
    void IdentifyAllJoysticks();
    void LoadAllMaps();
    void SaveAllMaps();
    void LoadJoystickMaps(int32_t joystickId);
    void SaveJoystickMaps(int32_t joystickId);

    bool get_isOpen() const { return isOpen; }
    bool get_initialized() const { return initialized; }
    RemapDialog* get_dialog() const { return dialog; }
    RemapRequestQueue* get_requests() const { return requests; }
    const ControllerPick& get_controllerPick() const { return controllerPick; }
    int32_t get_selectedCategoryId() const { return selectedCategoryId; }
    Joyline::KitPlayer* get_selectedPlayer() const { return selectedPlayer; }
    Joyline::ControllerMap* get_currentMap() const { return currentMap; }

    // The kit action that opens and closes the window (serialized).
    System::String* toggleActionName;

    RemapDialog* dialog;
    bool passEnabled;
    bool queuedThisPass;
    bool mainInteractive;
    Joyline::KitPlayer* selectedPlayer;
    int32_t selectedCategoryId;
    ControllerPick controllerPick;
    Joyline::ControllerMap* currentMap;
    bool isOpen;
    NuvraEngine::Vector2 mainScroll;
    NuvraEngine::Vector2 calibrationScroll;
    RemapRequestQueue* requests;
    bool stylesReady;
    bool initialized;
    NuvraEngine::GUIStyle* wrapLabelStyle;
    NuvraEngine::GUIStyle* centeredBoxStyle;
    // The frame the window last toggled in; -1 before the first toggle.
    int32_t lastToggleFrame;
    // The frame the dialog was last seen open in; -1 before.
    int32_t lastDialogFrame;

    // --- Content drawers --------------------------------------------------------
    void DrawConfirmContent(System::String* title, System::String* message);
    void DrawEditContent(System::String* title, System::String* message);
    void DrawListenContent(System::String* title, System::String* message);
    void DrawConflictContent(System::String* title, System::String* message);
    void DrawProtectedConflictContent(System::String* title, System::String* message);
    void DrawIdentifyContent(System::String* title, System::String* message);
    void DrawCalibrationContent(System::String* title, System::String* message);

private:
    void CheckToggleAction();
    void BeginGuiPass();
    void EndGuiPass();
    void SetUpStyles();

    // Drawing.
    void DrawClosedPrompt();
    void DrawMainWindow();
    void DrawPlayerRow();
    void DrawJoystickRow();
    void DrawMouseRow();
    void DrawControllerRow();
    void DrawCalibrateButton();
    void DrawCategoryRow();
    void DrawBindingGrid();
    void DrawActionRows(Joyline::KitAction* action);
    void DrawGridRow(Joyline::KitAction* action, System::String* label, int32_t pole, bool wholeAxis,
                     int32_t rowKind);
    void DrawAddButton(Joyline::KitAction* action, int32_t pole, bool wholeAxis);
    void DrawElementButton(Joyline::KitAction* action, Joyline::ActionElementMap* record, int32_t pole,
                           bool wholeAxis);
    void DrawInvertToggle(Joyline::ActionElementMap* record);
    void PickController(int32_t id, int32_t type);
    NuvraEngine::GUIStyle* ToggleStyle() const;
    void RestoreEnabled(bool kept) const;

    // Requests (done: true; wait: false).
    bool ProcessJoystickAssign(JoystickAssignRequest* request);
    bool ProcessElementBind(ElementBindRequest* request);
    bool ProcessEditElement(ElementBindRequest* request);
    bool ProcessRemoveElement(ElementBindRequest* request);
    bool ProcessListen(ElementBindRequest* request);
    bool ProcessConflict(ElementBindRequest* request);
    bool ProcessJoystickIdentify(JoystickIdentifyRequest* request);
    bool ProcessCalibration(AxisCalibrationRequest* request);
    void OpenDialog(RemapRequest* request, int32_t type, RemapContentDrawer drawer, System::String* title,
                    System::String* message, float timeout = 0.0f, float blockDelay = -1.0f,
                    NuvraEngine::Rect rect = CenteredRect(250.0f, 200.0f));
    void DrawMessage(System::String* message);
    // Whether the head of the queue is still a request of the class; when
    // not, the dialog is cancelled.
    bool HeadIs(int32_t kind);

    // Listening and conflicts.
    void PollForElement(ElementBindRequest* request);
    void PollKeyboard(ElementBindRequest* request);
    void PollController(ElementBindRequest* request);
    int32_t GetAxisRange(ElementBindRequest* request) const;
    void Apply(ElementBindRequest* request);
    System::String* GetElementText(ElementBindRequest* request) const;
    void DrawConflictChoices(System::String* message, bool offerReplace);

    // Storage.
    // The non-empty stored map texts of the controller, category by
    // category and layout by layout in the kit's order.
    std::vector<std::string> LoadMapTexts(Joyline::KitPlayer* player, bool userAssignableOnly, int32_t controllerType,
                                          Joyline::KitController* controller);
};
} // namespace Game::Remap
