/*
 * Runs one tutorial step from opening to closing. Init caches the input controller and player,
 * Open starts the intro coroutine and has the controller apply step visibility, and ShowRoutine
 * brings up the panels and may lock play. Close reports the step, destroys its panel and clears
 * the controller's current object. Panel names are built from the controller's current step
 * number, so that number ties creation to destruction.
 */
#include "Game/UI/Tutorial/TutorialStep.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/TutorialPanels.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

namespace
{
// Names carry the controller's step number at the moment of use.
System::String* Numbered(const char* prefix)
{
    return TutorialController::NumberedName(prefix, TutorialController::get_CurrentStep());
}

// Turns an instance that fails the Obj test into a plain nullptr, so callers need only an ordinary
// pointer check.
UiManager* Ui()
{
    UiManager* ui = UiManager::get_Instance();
    return Obj<UiManager>(ui) ? ui : nullptr;
}
} // namespace

void TutorialStep::LogStep(const char* prefix)
{
    // The name is built only when logging is on.
    if (DebugLog)
        NuvraEngine::Debug::Log(Numbered(prefix));
}

void TutorialStep::Init()
{
    Input = InputController::get_Instance();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Player may stay null; LockPlay and UnlockPlay then skip the character but still set the
    // pause state.
    Player = Obj<EntityRegistry>(registry) ? registry->GetPlayer() : nullptr;
}

void TutorialStep::Open()
{
    LogStep(kOpenLog);
    StartCoroutine(IntroRoutine());
    if (TutorialController* tutorial = TutorialController::get_Instance())
        tutorial->ApplyStepVisibility();
}

void TutorialStep::OnStepUpdate() { LogStep(kUpdateLog); }

void TutorialStep::Restart() { LogStep(kRestartLog); }

void TutorialStep::Close()
{
    LogStep(kCloseLog);
    // The number is read here and again for the panel name, so the controller must not advance
    // before Close ends. Moving from 3 to 4 too early would report 4 and leave the panel of step 3
    // in place.
    AnalyticsReporter::ReportStepEvent(TutorialController::get_CurrentStep());
    if (UiManager* ui = Ui())
        ui->DestroyPanel(Numbered(TutorialController::kStepPanelPrefix), 1);
    if (TutorialController* tutorial = TutorialController::get_Instance())
        tutorial->set_CurrentObject(nullptr);
}

void TutorialStep::ClearInputBlocks()
{
    // Falls back to the current instance, for example when Init has not run; the result is not
    // stored in Input.
    InputController* input = Obj<InputController>(Input) ? Input : InputController::get_Instance();
    if (!Obj<InputController>(input))
        return;
    input->SetSecondaryControlsLocked(false, false);
    input->SetUiBlock(false, false);
    input->SetSecondaryActionBlocked(false, false);
}

void TutorialStep::LockPlay()
{
    if (Obj<PlayerCharacter>(Player))
        Player->SetControlsLocked(true, false);
    TutorialController::SetUiPause(true);
    PauseController::set_AllowPause(false);
}

// Mirrors LockPlay value for value; a change to one needs the same change in the other.
void TutorialStep::UnlockPlay()
{
    if (Obj<PlayerCharacter>(Player))
        Player->SetControlsLocked(false, false);
    TutorialController::SetUiPause(false);
    PauseController::set_AllowPause(true);
}

Nuvra::Vorpex::ManagedEnumerator TutorialStep::IntroRoutine()
{
    Busy = false;
    // Makes this a coroutine that finishes without yielding.
    co_return;
}

void TutorialStep::CreateStepPanel()
{
    UiManager* ui = Ui();
    if (ui == nullptr)
        return;
    Kite::ToolkitPanel* overlay = ui->GetOrCreatePanel(NewString(Names::kAnchoredHintPanel));
    NuvraEngine::GameObject* parent = Obj<Kite::ToolkitPanel>(overlay) ? overlay->get_gameObject() : nullptr;
    Kite::ToolkitPanel* panel = ui->InstantiatePanel(Numbered(TutorialController::kStepPanelPrefix), parent);
    // The panel script gets its step only after instantiation; a panel without that component
    // stays unlinked.
    if (Obj<Kite::ToolkitPanel>(panel))
        if (TutorialPanel* script = panel->GetComponent<TutorialPanel>(); Obj<TutorialPanel>(script))
            script->set_Step(this);
}

Nuvra::Vorpex::ManagedEnumerator TutorialStep::ShowRoutine(bool createPanelFirst)
{
    ReleaseInputBlocks();
    if (ShowStepPanel)
    {
        // True shows the panel at once and the delay holds back only what follows; false delays
        // the panel too.
        if (createPanelFirst)
            CreateStepPanel();
        // One timed wait, also for a delay of 0.
        co_yield NuvraEngine::WaitForSeconds::New(PanelDelay);
        // The panel name uses the step number current after the wait.
        if (!createPanelFirst)
            CreateStepPanel();
    }
    if (ShowEndPanel)
        if (UiManager* ui = Ui())
            ui->CreatePanel(Numbered(TutorialController::kEndPanelPrefix));
    // With ShowStepPanel and a PanelDelay of 2, the lock comes two seconds after the input blocks
    // are released; without ShowStepPanel there is no wait.
    if (LockOnShow)
        LockPlay();
}
} // namespace Game

// Input, Player and Busy are runtime state, set by Init and IntroRoutine, hence not serialized.
VORPEX_BEGIN_CLASS(Game::TutorialStep, "Game", "TutorialStep", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(PanelDelay, kFieldPublic)
    VORPEX_FIELD(ShowEndPanel, kFieldPublic)
    VORPEX_FIELD(ShowStepPanel, kFieldPublic)
    VORPEX_FIELD(LockOnShow, kFieldPublic)
    VORPEX_FIELD(DebugLog, kFieldPublic)
    VORPEX_FIELD(Input, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Busy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Init)
    VORPEX_METHOD(Open)
    VORPEX_METHOD(OnStepUpdate)
    VORPEX_METHOD(Restart)
    VORPEX_METHOD(Close)
    VORPEX_METHOD(LockPlay)
    VORPEX_METHOD(UnlockPlay)
    VORPEX_METHOD(ReleaseInputBlocks)
    VORPEX_METHOD(SetupHud)
    VORPEX_METHOD(get_Busy)
    VORPEX_METHOD(set_Busy)
VORPEX_END_CLASS()
