/*
 * Runs the tutorial's panels and prompts, from setting up their parts to handing control back to
 * the player. A TutorialPanel sets its parts, highlights and overlay hints from its flags in
 * Begin, and one of its confirm methods or CloseAndRemove ends it. The confirm paths release the
 * tutorial step that holds play locked; CloseAndRemove instead undoes the highlights, hints and
 * cursor mode. The two prompt classes lift the UI pause themselves and then unlock their step if
 * they have one. All three share the backdrop, and Confirm in each of them clears the overlay's
 * pointer object.
 */
#include "Game/UI/Panels/Guidance/TutorialPanels.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/GuidanceSupport.h"
#include "Game/UI/Panels/LaterPanels.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Tutorial/Steps/StepFamily.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
using Guidance::SetActive;
using Guidance::Backdrop;
using Guidance::Player;
constexpr int32_t kCursorSuspended = 4;
constexpr int32_t kCursorRestored = 5;
constexpr const char* kPointerParameter = "pointing";
constexpr const char* kPanelOpenSound = "ui_panel_open";
constexpr const char* kClickSound = "ui_click";
constexpr const char* kConfirmSound = "ui_confirm";
constexpr const char* kResumeSound = "ui_resume";




// Controls A and B of the step panels: the movement and the aiming stick.
OnScreenControl* NamedControl(const char* name)
{
    // Yields null when the registry, the named object or its control is missing, so callers need a
    // single test and skip a control that is absent.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* object = Obj<EntityRegistry>(registry) ? registry->FindNamedObject(NewString(name)) : nullptr;
    OnScreenControl* control = Obj<GameObject>(object) ? object->GetComponent<OnScreenControl>() : nullptr;
    return Obj<OnScreenControl>(control) ? control : nullptr;
}

// The object's buttons answer again.
void EnableButtons(GameObject* object)
{
    if (!Obj<GameObject>(object))
        return;
    if (auto* buttons = object->GetComponentsInChildren<Kite::KiteButton>(true))
        for (int32_t i = 0; i < buttons->GetLength(); ++i)
            (*buttons)[i]->set_enabled(true);
}
} // namespace

// A given step undoes its own lock and nothing else is touched. Without one, the player's controls
// and the UI pause are released directly, so that a panel with no step does not leave the game
// held.
void ReleaseTutorialStep(TutorialStep* step)
{
    if (Obj<TutorialStep>(step))
    {
        step->UnlockPlay();
        return;
    }
    if (PlayerCharacter* player = Player())
        player->SetControlsLocked(false, false);
    TutorialController::SetUiPause(false);
}

// Accepts a null overlay, so callers can pass the result of a lookup untested. The pointer's
// parameter is cleared before its object is switched off.
void ClearOverlayPointer(AnchoredHintPanel* overlay)
{
    if (!Obj<AnchoredHintPanel>(overlay))
        return;
    if (NuvraEngine::Animator* animator = overlay->PointerAnimator(); Obj<NuvraEngine::Animator>(animator))
        animator->SetBool(NewString(kPointerParameter), false);
    SetActive(overlay->pointerObject, false);
    SetActive(overlay->stepFourObject, false);
}

// --- TutorialPanel ----------------------------------------------------------

void TutorialPanel::SetCursorMode(int32_t mode)
{
    // The cursor controller is reached through the registered game camera; if any link is missing
    // the cursor mode stays as it is.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* rig = Obj<EntityRegistry>(registry) ? registry->get_GameCamera() : nullptr;
    if (Obj<GameCamera>(rig) && Obj<CursorController>(rig->cursorController))
        rig->cursorController->SetCursorMode(mode);
}

void TutorialPanel::Show()
{
    if (suspendCursor)
        SetCursorMode(kCursorSuspended);
    if (dimBackground)
        Backdrop(true);
}

void TutorialPanel::Begin()
{
    // Each part is set on or off from its flag, so whatever state it was in before does not
    // matter.
    SetActive(firstPart, showFirstPart);
    SetActive(secondPart, showSecondPart);
    SetActive(thirdPart, showThirdPart);
    if (showSecondPart)
    {
        Backdrop(true);
        GameAudioManager::PlaySound(NewString(kPanelOpenSound));
    }
    // The overlay is sought among the parents and kept for the later hint calls. It has to be set
    // before the two hint flags are applied just below.
    overlay = GetComponentInParent<AnchoredHintPanel>();
    HighlightControls(true);
    if (Obj<AnchoredHintPanel>(overlay))
    {
        if (showFirstHint)
            overlay->SetShown(true);
        if (showSecondHint)
            overlay->SetSecondShown(true);
    }
    StartCoroutine(RevealRoutine());
}

// Reveals delayedObject after 1 s of unscaled time, so the wait also runs out while the game is
// paused. At 0.25 s a frame it yields at 0, 0.25, 0.5 and 0.75, then activates the object. With no
// object it ends at once.
Nuvra::Vorpex::ManagedEnumerator TutorialPanel::RevealRoutine()
{
    if (!Obj<GameObject>(delayedObject))
        co_return;
    for (float waited = 0.0f; waited < 1.0f; waited += UnscaledClock::GetDeltaTime())
        co_yield nullptr;
    delayedObject->SetActive(true);
}

// Ends the panel and gives play back. Highlights, overlay hints and the cursor mode are not
// touched here, as CloseAndRemove handles those.
void TutorialPanel::Confirm()
{
    if (TutorialController* tutorial = TutorialController::get_Instance())
        tutorial->CursorAllowed = true;
    GameAudioManager::PlaySound(NewString(kClickSound));
    Backdrop(false);
    SetActive(secondPart, false);
    // Begin finds an overlay only among the parents; the general lookup covers a panel placed
    // outside it.
    if (!Obj<AnchoredHintPanel>(overlay))
        overlay = AnchoredHintPanel::Find();
    if (Obj<AnchoredHintPanel>(overlay))
        SetActive(overlay->pointerObject, false);
    // Play is released and pausing allowed again before the panel removes itself.
    ReleaseTutorialStep(step);
    PauseController::set_AllowPause(true);
    Guidance::RemoveOwnPanel(this);
    if (dimBackground)
        Backdrop(false);
}

void TutorialPanel::ConfirmGoal()
{
    // The goal step locks play under this panel and waits for its goal; the
    // panel's confirmation is the player's answer to it. The step may no
    // longer be current (an advance zone can move the tutorial on during the
    // routine's first second), so the waiting one is looked for by its state.
    TutorialController* tutorial = TutorialController::get_Instance();
    // A missing controller or an empty list skips the search, and the panel is still confirmed
    // below.
    auto* steps = Obj<TutorialController>(tutorial) ? tutorial->Steps : nullptr;
    for (int32_t at = 0; steps != nullptr && at < steps->GetCount(); ++at)
    {
        auto* goal = dynamic_cast<TutorialStepGoalFlag*>((*steps)[at]);
        // Passes over steps of another type, goals not yet started and goals already done. The
        // loop does not stop at a match, so every waiting goal is marked as reached.
        if (!Obj<TutorialStepGoalFlag>(goal) || !goal->goalStarted || goal->goalDone)
            continue;
        goal->set_GoalReached(true);
        NuvraEngine::Debug::Log(NewString("Tutorial: goal panel confirmed, the goal reached"));
        // A panel without a step of its own adopts the first waiting goal, so that Confirm unlocks
        // that step instead of taking the route for no step. A step already set is kept.
        if (!Obj<TutorialStep>(step))
            step = goal;
    }
    Confirm();
}

// Moves on from the second part to the first and releases play, but keeps the panel alive, unlike
// Confirm.
void TutorialPanel::ConfirmSecond()
{
    GameAudioManager::PlaySound(NewString(kConfirmSound));
    Backdrop(false);
    SetActive(secondPart, false);
    SetActive(firstPart, true);
    ReleaseTutorialStep(step);
}

// Closes just the third part; the panel stays, and no other part is opened in its place.
void TutorialPanel::ConfirmThird()
{
    GameAudioManager::PlaySound(NewString(kConfirmSound));
    Backdrop(false);
    SetActive(thirdPart, false);
    ReleaseTutorialStep(step);
}

// Begin and CloseAndRemove call this with opposite values. The same flags pick the controls both
// times, so they must not change in between or a highlight would stay on.
void TutorialPanel::HighlightControls(bool on)
{
    if (highlightControlA)
        if (OnScreenControl* control = NamedControl(Names::kMovementControlsObject))
            control->SetHighlight(on);
    if (highlightControlB)
        if (OnScreenControl* control = NamedControl(Names::kAimControlsObject))
            control->SetHighlight(on);
}

// Undoes what the flags switched on. The panel removes itself last, after the overlay, controls
// and cursor have been put back.
void TutorialPanel::CloseAndRemove()
{
    HighlightControls(false);
    if (Obj<AnchoredHintPanel>(overlay))
    {
        if (showFirstHint)
            overlay->SetShown(false);
        if (showSecondHint)
            overlay->SetSecondShown(false);
    }
    if (suspendCursor)
        SetCursorMode(kCursorRestored);
    Guidance::RemoveOwnPanel(this);
}

// Works whatever showFirstHint says, but needs the overlay stored by Begin or Confirm; without it
// the call does nothing.
void TutorialPanel::ShowFirstHint()
{
    if (Obj<AnchoredHintPanel>(overlay))
        overlay->SetShown(true);
}

void TutorialPanel::ShowSecondHint()
{
    if (Obj<AnchoredHintPanel>(overlay))
        overlay->SetSecondShown(true);
}

void TutorialPanel::SetupStepHud() { TutorialController::SetupStepHud(); }
void TutorialPanel::ShowFirstPart() { SetActive(firstPart, true); }
void TutorialPanel::HideFirstPart() { SetActive(firstPart, false); }

// The request that hid the control is withdrawn before it is shown, and the highlight follows. The
// panel's highlightControlA flag is not consulted.
void TutorialPanel::RevealControlA()
{
    if (OnScreenControl* control = NamedControl(Names::kMovementControlsObject))
    {
        control->set_HiddenByRequest(false);
        control->Show(false);
        control->SetHighlight(true);
    }
}

// --- TutorialPromptPanel ----------------------------------------------------

void TutorialPromptPanel::SetPromptActive(bool active) { SetActive(promptObject, active); }
void TutorialPromptPanel::SetExtraActive(bool active) { SetActive(extra, active); }
void TutorialPromptPanel::HidePromptSoon() { StartCoroutine(HideSoonRoutine()); }

// Keeps the prompt up for another 0.1 s before hiding promptObject; prompt and extra are not
// affected.
Nuvra::Vorpex::ManagedEnumerator TutorialPromptPanel::HideSoonRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(0.1f);
    SetPromptActive(false);
}

// Resumes play from the prompt. The buttons of promptObject are enabled again while prompt, a
// separate object, is activated. The step is unlocked last, after the pause is lifted and the
// overlay cleared, and a prompt without a step just skips the unlock.
void TutorialPromptPanel::Confirm()
{
    Backdrop(false);
    EnableButtons(promptObject);
    SetActive(prompt, true);
    TutorialController::SetUiPause(false);
    SetActive(extra, false);
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    ClearOverlayPointer(overlay);
    GameAudioManager::PlaySound(NewString(kResumeSound));
    if (Obj<AnchoredHintPanel>(overlay))
        overlay->ClearMarkers();
    if (Obj<TutorialStep>(step))
        step->UnlockPlay();
}

// --- TutorialTouchPrompt ----------------------------------------------------

void TutorialTouchPrompt::HideAll()
{
    SetActive(variantOne, false);
    SetActive(variantTwo, false);
}

// In controller mode this returns before anything changes, so the backdrop stays as it was and
// forStep is not stored.
void TutorialTouchPrompt::ShowVariant(int32_t variant, TutorialStep* forStep)
{
    if (UiManager::ControllerMode())
        return;
    Backdrop(true);
    step = forStep;
    // Variants 1 and 2 pick their object; any other number, such as 3, picks none. The backdrop
    // and step are set even then, and ConfirmRoutine copes with shown being null because
    // EnableButtons returns early.
    GameObject* chosen = variant == 2 ? variantTwo : variant == 1 ? variantOne : nullptr;
    SetActive(chosen, true);
    shown = chosen;
}

void TutorialTouchPrompt::Confirm() { StartCoroutine(ConfirmRoutine()); }

// Spreads the closing over time: the backdrop and pointer go at once, the variants after 0.1 s,
// and play resumes a further 0.2 s later, about 0.3 s after the confirmation. The step must stay
// set until then, as it is read at the very end.
Nuvra::Vorpex::ManagedEnumerator TutorialTouchPrompt::ConfirmRoutine()
{
    Backdrop(false);
    EnableButtons(shown);
    ClearOverlayPointer(AnchoredHintPanel::Find());
    co_yield ScreenTimeUtil::WaitGameSeconds(0.1f);
    HideAll();
    co_yield ScreenTimeUtil::WaitGameSeconds(0.2f);
    TutorialController::SetUiPause(false);
    GameAudioManager::PlaySound(NewString(kResumeSound));
    if (Obj<TutorialStep>(step))
        step->UnlockPlay();
}
} // namespace Game

// The coroutines are not registered in these tables; they are started through Begin,
// HidePromptSoon and the touch prompt's Confirm.
VORPEX_BEGIN_CLASS(Game::TutorialPanel, "Game", "TutorialPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(firstPart, kFieldPublic)
    VORPEX_FIELD(secondPart, kFieldPublic)
    VORPEX_FIELD(thirdPart, kFieldPublic)
    VORPEX_FIELD(highlightControlA, kFieldPublic)
    VORPEX_FIELD(highlightControlB, kFieldPublic)
    VORPEX_FIELD(showFirstHint, kFieldPublic)
    VORPEX_FIELD(showSecondHint, kFieldPublic)
    VORPEX_FIELD(unusedFlag, kFieldPublic)
    VORPEX_FIELD(showSecondPart, kFieldPublic)
    VORPEX_FIELD(showThirdPart, kFieldPublic)
    VORPEX_FIELD(showFirstPart, kFieldPublic)
    VORPEX_FIELD(suspendCursor, kFieldPublic)
    VORPEX_FIELD(dimBackground, kFieldPublic)
    VORPEX_FIELD(delayedObject, kFieldPublic)
    VORPEX_FIELD(overlay, kFieldPublic)
    VORPEX_FIELD(step, kFieldPublic)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Confirm)
    VORPEX_METHOD(ConfirmGoal)
    VORPEX_METHOD(ConfirmSecond)
    VORPEX_METHOD(ConfirmThird)
    VORPEX_METHOD(CloseAndRemove)
    VORPEX_METHOD(ShowFirstHint)
    VORPEX_METHOD(ShowSecondHint)
    VORPEX_METHOD(SetupStepHud)
    VORPEX_METHOD(ShowFirstPart)
    VORPEX_METHOD(HideFirstPart)
    VORPEX_METHOD(RevealControlA)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialPromptPanel, "Game", "TutorialPromptPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(prompt, kFieldPublic)
    VORPEX_FIELD(promptObject, kFieldPublic)
    VORPEX_FIELD(step, kFieldPublic)
    VORPEX_FIELD(extra, kFieldPublic)
    VORPEX_METHOD(SetPromptActive)
    VORPEX_METHOD(HidePrompt)
    VORPEX_METHOD(SetExtraActive)
    VORPEX_METHOD(HidePromptNow)
    VORPEX_METHOD(HidePromptSoon)
    VORPEX_METHOD(Confirm)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialTouchPrompt, "Game", "TutorialTouchPrompt", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(variantOne, kFieldPublic)
    VORPEX_FIELD(variantTwo, kFieldPublic)
    VORPEX_FIELD(step, kFieldPublic)
    VORPEX_FIELD(shown, kFieldPublic)
    VORPEX_METHOD(HideAll)
    VORPEX_METHOD(ShowVariant)
    VORPEX_METHOD(Confirm)
VORPEX_END_CLASS()
