#pragma once
// The keyboard remapping panel and its rows. Each row (KeyBindingEntry)
// shows the key bound to one action in the key capture store and, when
// clicked, captures the next key or mouse button the player releases and
// binds it. The panel keeps the rows' missing-key marks, refuses Back while
// an action has no key, and resets every binding after a confirmation.
//
//   ui->GetOrCreatePanel(NewString("ControlRemap"));   // rows known from the next frame on

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class ControlRemapPanel;
class UILabel;

class KeyBindingEntry : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KeyBindingEntry, NuvraEngine::ScriptBehaviour)
public:
    // What a row shows and holds: the label of the key, the missing-key
    // mark, the action's name in the key capture store and the key bound
    // to it. (The keyboard table's own KeyBinding is a plain native pair.)
    class KeyBinding : public System::Object
    {
        VORPEX_CLASS(KeyBinding, System::Object)
    public:
        System::String* GetDisplayName() { return action; }

        UILabel* keyLabel;
        NuvraEngine::Component* missingMark;
        System::String* action;
        int32_t assignedKey;
    };

    static constexpr const char* kCapturePanel = "KeyCapturePrompt";
    static constexpr const char* kUnassignedKey = "remap_unassigned";
    static constexpr const char* kSelectMessage = "OnSelect";
    static constexpr const char* kRefusedPrefix = "Key binding refused: ";
    static constexpr const char* kOpenSound = "ui_panel_open";

    void Start() { Begin(); }
    void Begin();
    void OnEnable() { Show(); }
    void Show() { RefreshKey(); }
    // The label and assignedKey from the store (the list's row refresh).
    void RefreshKey();
    void Refresh() { RefreshKey(); }
    void OnClick();
    void OnGUI() { PollKey(); }
    // A key released in the GUI event pass, during a capture.
    void PollKey();
    // A key released in the input state, during a capture.
    void Update();
    Nuvra::Vorpex::ManagedEnumerator CaptureRoutine();

    ControlRemapPanel* ownerList;
    KeyBinding* binding;
    bool capturing;
    int32_t capturedKey;
    int32_t captureFrame;

    // True while no capture runs: one capture at a time across the rows.
    static inline bool captureReady = true;
};

class ControlRemapPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ControlRemapPanel, NuvraEngine::ScriptBehaviour)
public:
    using RowList = System::Collections::Generic::List<KeyBindingEntry*>;

    static constexpr const char* kPanelName = "ControlRemap";
    // The main menu, whose options open this panel.
    static constexpr const char* kReturnPanel = "MainMenu";
    static constexpr const char* kQuestionKey = "remap_reset_question";
    static constexpr const char* kConfirmSound = "ui_confirm";
    static constexpr const char* kCancelSound = "ui_back";
    static constexpr const char* kRefusalSound = "UiRefused";
    static constexpr const char* kControllerPanel = "ControllerRemap";

    void Start();
    void Update();
    Nuvra::Vorpex::ManagedEnumerator CollectRowsRoutine();
    void RefreshRows();
    void OnResetPressed();
    void OnResetConfirmed();
    void OnResetCancelled();
    void OnBackPressed();
    bool get_AnyUnassigned() const { return anyUnassigned; }
    int32_t get_RowCount() const { return rows != nullptr ? rows->GetCount() : 0; }

    RowList* rows;
    NuvraEngine::Behaviour* keyboardOnlyBehaviour;
    bool suppressSwitch;
    bool anyUnassigned;
    // A row is capturing a key.
    bool capturing;
    // The pad was in use last frame: picking it up hands over to the
    // controller's own remapping panel.
    bool padWasActive;
};
// The controls entry: brings up the remapping panel over the menu backdrop.
class ControlsPanelButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ControlsPanelButton, NuvraEngine::ScriptBehaviour)
public:
    void OnClick();
};
} // namespace Game
