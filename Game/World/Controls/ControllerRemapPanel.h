#pragma once
// The controller remapping screen: one ControllerBindingRow per action of
// the input layer's table shows the pad element bound to it and, when
// clicked, listens for the next element pressed on the pad and binds it,
// swapping with any action that already used that element. A group toggle
// enables or disables three related bindings at once; the panel refuses
// Back while an action has no binding and resets the pad's default maps
// after a confirmation. Every change is saved with the pad's maps.
//
//   ui->GetOrCreatePanel(NewString(ControllerRemapPanel::kPanelName));

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Coroutine;
class GameObject;
} // namespace NuvraEngine
namespace Joyline
{
class ActionElementMap;
class ControllerMap;
class KitAction;
class KitPlayer;
class PollingInfo;
} // namespace Joyline
namespace Kite
{
class KiteToggle;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class ControllerRemapPanel;
class InputController;
class UILabel;

class ControllerBindingRow : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ControllerBindingRow, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kUnboundKey = "controller_remap_unbound";
    static constexpr const char* kPromptKey = "controller_remap_prompt";
    // The named map a row with useNamedMap binds in.
    static constexpr const char* kNamedCategory = "Default";
    static constexpr const char* kNamedLayout = "Default";
    static constexpr float kListenSeconds = 5.0f;
    static constexpr float kFeedbackSeconds = 3.0f;
    // The key that closes the screen (a pad's eighth button as a key).
    static constexpr int32_t kCloseKey = 305;

    void Awake();
    void Start();
    void Update();
    void OnDisable();
    void Refresh();
    void RefreshToggle();
    bool HasBinding();
    void OnClick();
    void StartFeedback();
    void StopFeedback();
    bool get_ToggleValue();
    void set_ToggleValue(bool value);
    bool get_Listening() const { return listening; }
    void set_Listening(bool value) { listening = value; }
    // The action's element map after the pad's defaults are back; null,
    // with an error logged, when no pad is attached.
    Joyline::ActionElementMap* RestoreDefaultBinding();
    Joyline::ActionElementMap* CurrentBinding();
    Nuvra::Vorpex::ManagedEnumerator ListenRoutine();
    Nuvra::Vorpex::ManagedEnumerator FeedbackRoutine();

    int32_t actionIndex;
    UILabel* elementLabel;
    Kite::ToolkitWidget* feedback;
    Kite::KiteToggle* enabledToggle;
    bool useNamedMap;
    InputController* input;
    Joyline::KitPlayer* player;
    Joyline::KitAction* action;
    ControllerRemapPanel* panel;
    bool cancelRequested;
    NuvraEngine::Coroutine* feedbackRoutine;
    bool listening;

private:
    // What listening took away and gives back on every way out.
    void TakeInput();
    void GiveInputBack();
    // Binds the polled element; false (nothing changed) when the pad's map is gone.
    bool Bind(Joyline::PollingInfo* polled, Joyline::ActionElementMap* old);
    NuvraEngine::GameObject* savedSelection;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* savedModals;
    bool inputTaken;
};

class ControllerBindingGroupToggle : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ControllerBindingGroupToggle, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void Start();
    void Refresh();
    void OnToggle();

    bool variant;
    Kite::KiteToggle* toggle;
    InputController* input;
    Joyline::KitPlayer* player;
    Joyline::KitAction* actionA;
    Joyline::KitAction* actionB;
    Joyline::KitAction* actionC;
};

class ControllerRemapPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ControllerRemapPanel, NuvraEngine::ScriptBehaviour)
public:
    using RowList = System::Collections::Generic::List<ControllerBindingRow*>;
    using ToggleList = System::Collections::Generic::List<ControllerBindingGroupToggle*>;

    static constexpr const char* kPanelName = "ControllerRemap";
    static constexpr const char* kReturnPanel = "MainMenu";
    static constexpr const char* kAlternateReturnPanel = "ControlRemap";
    // The linked panel: the keyboard's remapping screen.
    static constexpr const char* kLinkedPanel = "ControlRemap";
    static constexpr const char* kQuestionKey = "controller_remap_reset_question";

    void Awake();
    bool AnyListening();
    bool NoneListening() { return !AnyListening(); }
    void RefreshAll();
    void StopAllFeedback();
    ControllerBindingRow* FindRowForAction(int32_t actionId);
    void ResetBindings(bool refresh);
    void Back();
    void AskReset();
    void ConfirmReset();
    void CancelReset();
    void OpenLinkedPanel();
    int32_t get_JoystickId() const { return joystickId; }
    void set_JoystickId(int32_t value) { joystickId = value; }
    bool get_AnyActionUnbound() const { return anyActionUnbound; }

    bool swapConflicts;
    RowList* rows;
    ToggleList* groupToggles;
    bool anyActionUnbound;
    bool confirmOpen;
    bool returnToAlternatePanel;
    int32_t joystickId;
};
} // namespace Game
