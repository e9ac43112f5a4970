// The keyboard remapping panel's rows, capture, missing-key marks, reset and
// leave rules, over the key capture store.

#include "Game/UI/Panels/Bindings/ControlRemapPanel.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/ConfirmDialog.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Bindings/KeyCapture.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// Asks the engine's own object-to-bool conversion instead of testing the pointer, so the engine
// decides whether a reference still counts.
template <class T> bool Live(T* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// Turns a manager that is not live into nullptr, so callers need only a pointer test.
UiManager* Ui()
{
    UiManager* ui = UiManager::get_Instance();
    return Live(ui) ? ui : nullptr;
}

void Play(const char* sound)
{
    GameAudioManager::PlaySound(NewString(sound));
}

// A gate with a side effect: success starts the transition, so each handler asks once, before it
// changes anything, and drops the click on false. True also means that a manager was found, which
// lets callers use Ui() afterwards without a second test.
bool TransitionStarts()
{
    UiManager* ui = Ui();
    return ui != nullptr && ui->TryStartScreenTransition(-1.0f);
}

// With create false the panel is only looked up. Null covers a missing manager, a panel that is
// not live and a panel without a ConfirmDialog.
ConfirmDialog* Dialog(bool create)
{
    UiManager* ui = Ui();
    if (ui == nullptr)
        return nullptr;
    System::String* name = NewString(Names::kConfirmPanelName);
    Kite::ToolkitPanel* panel = create ? ui->GetOrCreatePanel(name) : ui->FindPanel(name);
    if (!Live(panel))
        return nullptr;
    auto* dialog = panel->get_gameObject()->GetComponent<ConfirmDialog>();
    return Live(dialog) ? dialog : nullptr;
}

void CloseDialog()
{
    if (UiManager* ui = Ui())
        ui->DestroyPanel(NewString(Names::kConfirmPanelName), 1);
}
} // namespace

// captureReady is shared by the rows and is otherwise reopened only by CaptureRoutine. Setting it
// here keeps a capture that never finished from blocking clicks once the panel's rows start again.
void KeyBindingEntry::Begin()
{
    captureReady = true;
}

// Reads the store instead of trusting assignedKey, because binding another row can take this row's
// key away. Code 0 means no key and shows the localized unassigned text. assignedKey is updated
// even without a live label, since RefreshRows decides the marks from it.
void KeyBindingEntry::RefreshKey()
{
    if (binding == nullptr)
        return;
    const int32_t code = KeyCapture::GetPrimaryKey(binding->action);
    System::String* text = code != 0 ? NewString(KeyCapture::KeyName(code).c_str())
                                     : Localization::Get(NewString(kUnassignedKey));
    if (Live(binding->keyLabel))
        binding->keyLabel->SetText(text);
    binding->assignedKey = code;
}

void KeyBindingEntry::OnClick()
{
    if (!captureReady)
        return;
    UiManager* ui = Ui();
    if (ui == nullptr)
        return;
    // Closed only after the manager is known to exist: an earlier return with the flag already
    // false would leave no routine to reopen it, and the rows would ignore clicks.
    captureReady = false;
    Play(kOpenSound);
    ui->CreatePanel(NewString(kCapturePanel));
    StartCoroutine(CaptureRoutine());
}

// Runs in the GUI pass and feeds the same capturedKey as Update. Code 0 is dropped because
// CaptureRoutine reads 0 as still waiting.
void KeyBindingEntry::PollKey()
{
    int32_t code = 0;
    if (capturing && KeyCapture::TryGetPressedKey(code) && code != 0)
        capturedKey = code;
}

// Second source of the captured key. It stands back once capturedKey is set, so a key found by
// PollKey is not overwritten here.
void KeyBindingEntry::Update()
{
    // The release of the click that began the capture is not its key.
    if (!capturing || capturedKey != 0 || NuvraEngine::Time::get_frameCount() == captureFrame)
        return;
    // The keyboard reaches this platform's input state but not its GUI
    // events: the released key is read there, the eight polled codes first.
    for (const int32_t code : KeyCapture::kPolledCodes)
        if (NuvraEngine::Input::GetKeyUpInt(code))
        {
            capturedKey = code;
            return;
        }
    // Starts at 1 because 0 is the value for no key.
    for (int32_t code = 1; code <= KeyCapture::kLastKeyCode; ++code)
        if (NuvraEngine::Input::GetKeyUpInt(code))
        {
            capturedKey = code;
            return;
        }
}

// Runs one capture from click to saved binding. It waits, a frame at a time, until PollKey or
// Update sets capturedKey; nothing after that loop yields, so closing the prompt, binding the key
// and refreshing the rows happen in one go. The panel's own capturing flag is raised meanwhile,
// which stops it from switching to the controller panel under an open prompt.
Nuvra::Vorpex::ManagedEnumerator KeyBindingEntry::CaptureRoutine()
{
    capturing = true;
    captureFrame = NuvraEngine::Time::get_frameCount();
    if (Live(ownerList))
        ownerList->capturing = true;
    // The selection is set aside for the wait and given back below only if the event camera is
    // using a controller and the object is still live.
    NuvraEngine::GameObject* selected = UICamera::get_SelectedObject();
    UICamera::set_SelectedObject(nullptr);
    while (capturedKey == 0)
        co_yield nullptr;
    capturing = false;
    if (Live(ownerList))
        ownerList->capturing = false;
    captureReady = true;
    if (UiManager* ui = Ui())
        ui->DestroyPanel(NewString(kCapturePanel), 1);
    UICamera* camera = UICamera::get_ActiveEventCamera();
    if (Live(camera) && camera->useController && Live(selected))
    {
        UICamera::set_SelectedObject(selected);
        bool on = true;
        UICamera::Notify(selected, kSelectMessage,
                         Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<bool>(), &on));
    }
    // Copied and cleared before any return: a code left in capturedKey would end the next capture
    // at once with the old key.
    const int32_t code = capturedKey;
    capturedKey = 0;
    if (binding == nullptr)
        co_return;
    if (KeyCapture::AssignKey(KeyCapture::current, binding->action, code))
    {
        KeyCapture::SaveBindings();
        RefreshKey();
        // AssignKey may have taken the key from another action, so the other rows' labels and
        // missing-key marks must be read again, not just this one's.
        if (Live(ownerList))
            ownerList->RefreshRows();
        co_return;
    }
    // Escape is the way out: leaving the capture with it is no refusal.
    if (code != KeyCapture::kEscape)
        NuvraEngine::Debug::Log(NewString((std::string(kRefusedPrefix) + KeyCapture::KeyName(code)).c_str()));
}

// Records the pad's state before the first Update, so a pad already in use when the panel opens
// does not count as just picked up.
void ControlRemapPanel::Start()
{
    InputController* input = InputController::get_Instance();
    padWasActive = Live(input) && input->get_GamepadActive();
    StartCoroutine(CollectRowsRoutine());
}

// rows is null until this routine has run; RefreshRows and get_RowCount both allow for that.
Nuvra::Vorpex::ManagedEnumerator ControlRemapPanel::CollectRowsRoutine()
{
    rows = Nuvra::Vorpex::New<RowList>();
    auto* found = GetComponentsInChildren<KeyBindingEntry>(true);
    for (int32_t i = 0; i < found->GetLength(); ++i)
        rows->Add((*found)[i]);
    co_yield nullptr;
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
}

// Acts on the change from no pad to pad, not on the pad being active: states false, true, true
// give one switch, on the second frame.
void ControlRemapPanel::Update()
{
    InputController* input = InputController::get_Instance();
    const bool pad = Live(input) && input->get_GamepadActive();
    if (Live(keyboardOnlyBehaviour))
        keyboardOnlyBehaviour->set_enabled(!pad);
    const bool pickedUp = pad && !padWasActive;
    // Stored before the early return, so a pick-up seen during a capture or while suppressSwitch
    // is set is used up; the pad must go inactive and active again to cause a switch.
    padWasActive = pad;
    if (!pickedUp || suppressSwitch || capturing)
        return;
    if (UiManager* ui = Ui())
    {
        ui->DestroyPanel(NewString(kPanelName), 1);
        ui->CreatePanel(NewString(kControllerPanel));
    }
}

// Brings the rows in line with the store and works out anyUnassigned, which OnBackPressed relies
// on. It must follow any change to the bindings. Rows that are not live or have no binding are
// skipped and do not count as unassigned.
void ControlRemapPanel::RefreshRows()
{
    bool missing = false;
    for (int32_t i = 0; rows != nullptr && i < rows->GetCount(); ++i)
    {
        KeyBindingEntry* row = (*rows)[i];
        if (!Live(row) || row->binding == nullptr)
            continue;
        row->Refresh();
        const bool unassigned = row->binding->assignedKey == 0;
        if (Live(row->binding->missingMark))
            row->binding->missingMark->get_gameObject()->SetActive(unassigned);
        // Accumulates without leaving the loop early, since the remaining rows still need their
        // labels and marks updated.
        missing = missing || unassigned;
    }
    anyUnassigned = missing;
}

void ControlRemapPanel::OnResetPressed()
{
    if (!TransitionStarts())
        return;
    ConfirmDialog* dialog = Dialog(true);
    if (dialog == nullptr)
        return;
    if (Live(dialog->messageLabel))
        dialog->messageLabel->SetText(Localization::Get(NewString(kQuestionKey)));
    // The handlers are given by name, so a rename of OnResetConfirmed or OnResetCancelled must
    // also change these strings and the method registrations below.
    if (Live(dialog->yesButton))
        Kite::EventDelegate::Add(dialog->yesButton->onClick,
                                 Kite::EventDelegate::New(this, NewString("OnResetConfirmed")), false);
    if (Live(dialog->noButton))
        Kite::EventDelegate::Add(dialog->noButton->onClick,
                                 Kite::EventDelegate::New(this, NewString("OnResetCancelled")), false);
}

// If no transition can start, the click is dropped and the dialog stays open with the bindings
// untouched.
void ControlRemapPanel::OnResetConfirmed()
{
    if (!TransitionStarts())
        return;
    Play(kConfirmSound);
    KeyCapture::ResetToDefaults();
    // ResetToDefaults changes and saves only the store; the labels, marks and anyUnassigned still
    // hold the old keys until this call.
    RefreshRows();
    CloseDialog();
}

void ControlRemapPanel::OnResetCancelled()
{
    if (!TransitionStarts())
        return;
    Play(kCancelSound);
    CloseDialog();
}

void ControlRemapPanel::OnBackPressed()
{
    if (suppressSwitch || !TransitionStarts())
        return;
    // This is the result of the last RefreshRows, not a fresh look at the store.
    if (anyUnassigned)
    {
        Play(kRefusalSound);
        return;
    }
    Play(kConfirmSound);
    UiManager* ui = Ui();
    ui->DestroyPanel(NewString(kPanelName), 1);
    ui->ShowPanel(NewString(kReturnPanel));
}

// The gate comes first, so a click that cannot start a transition plays no sound and leaves the
// backdrop alone.
void ControlsPanelButton::OnClick()
{
    if (!TransitionStarts())
        return;
    Play(KeyBindingEntry::kOpenSound);
    UiManager* ui = Ui();
    ui->FadeMenuBackdrop(true, false);
    ui->GetOrCreatePanel(NewString(ControlRemapPanel::kPanelName));
}
} // namespace Game

// Method and field names registered here must follow the classes. The capture state and the
// collected rows are marked not serialized because they only have meaning while the panel runs;
// KeyBinding is registered as a class nested in KeyBindingEntry.
VORPEX_BEGIN_CLASS(Game::ControlsPanelButton, "Game", "ControlsPanelButton",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::KeyBindingEntry::KeyBinding, "", "KeyBinding", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_DECLARED_IN(Game::KeyBindingEntry)
VORPEX_FIELD(keyLabel, kFieldPublic)
VORPEX_FIELD(missingMark, kFieldPublic)
VORPEX_FIELD(action, kFieldPublic)
VORPEX_FIELD(assignedKey, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::KeyBindingEntry, "Game", "KeyBindingEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(ownerList, kFieldPublic)
VORPEX_FIELD(binding, kFieldPublic)
VORPEX_FIELD(capturing, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(capturedKey, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(captureReady, kFieldPublic | kFieldStatic)
VORPEX_METHOD(Start)
VORPEX_METHOD(OnEnable)
VORPEX_METHOD(OnClick)
VORPEX_METHOD(OnGUI)
VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ControlRemapPanel, "Game", "ControlRemapPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(rows, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(keyboardOnlyBehaviour, kFieldPublic)
VORPEX_FIELD(suppressSwitch, kFieldPublic)
VORPEX_FIELD(anyUnassigned, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(capturing, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(padWasActive, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(Start)
VORPEX_METHOD(Update)
VORPEX_METHOD(OnResetPressed)
VORPEX_METHOD(OnResetConfirmed)
VORPEX_METHOD(OnResetCancelled)
VORPEX_METHOD(OnBackPressed)
VORPEX_END_CLASS()
