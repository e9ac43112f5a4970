/*
 * Shows and hides in-run hints on the shared AnchoredHintPanel and runs a HUD drawer that does
 * without that overlay. In both stations RequestShown filters the call, SetShown changes locks,
 * overlay and backdrop, and AfterShown finishes from the stored shown flag. SetShown looks the
 * overlay up on each call and changes nothing while it is absent. Hiding reads a guided station's
 * kind and reactsToPause again, so both have to stay the same while it is shown. Close only gives
 * back controls, drops the busy hold and, at one tutorial step, destroys the guide panel; it does
 * not hide the bubble.
 */
#include "Game/UI/Panels/Guidance/HintStations.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/GuidanceSupport.h"
#include "Game/UI/Panels/Guidance/GuideAnimationRelay.h"
#include "Game/UI/Panels/Guidance/GuidePanels.h"
#include "Game/UI/Panels/LaterPanels.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
using Guidance::Backdrop;
using Guidance::PlaceBubble;
using Guidance::PlayBubble;
using Guidance::StartHintAnimation;
constexpr const char* kParameterP1 = "hintMove";
constexpr const char* kParameterP2 = "hintAttack";
constexpr const char* kParameterP3 = "hintDash";
constexpr float kBusyTime = 0.5f;
constexpr float kControlsReturnTime = 1.0f;
// The tutorial step at which Close destroys the guided intro panel and at which hiding a guided
// station also stops that panel's routines.
constexpr int32_t kGuideStep = 4;
constexpr int32_t kDestroyNow = 1;
constexpr int32_t kOpenDrawerDepth = 16;
constexpr int32_t kClosedDrawerDepth = 1;
constexpr const char* kDrawerOpenSound = "ui_drawer_open";
constexpr const char* kDrawerCloseSound = "ui_drawer_close";
// The input kit's menu-back action closes an open drawer.
constexpr int32_t kCloseAction = 8;

void SecondaryControlsHidden(bool hidden)
{
    // Without an input controller nothing happens, so the flags the stations keep record what was
    // asked for and not the state of the controls.
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
        input->SetSecondaryControlsHidden(hidden, false);
}


float OverlayAlpha(AnchoredHintPanel* overlay)
{
    // A missing fade target reads as alpha 0, so the hide branches, which test for more than 0,
    // skip their overlay change.
    return Obj<Kite::ToolkitRect>(overlay->fadeTarget) ? overlay->fadeTarget->get_Alpha() : 0.0f;
}

void SetOverlayAlpha(AnchoredHintPanel* overlay, float alpha)
{
    if (Obj<Kite::ToolkitRect>(overlay->fadeTarget))
        overlay->fadeTarget->set_Alpha(alpha);
}

// The animated object's bool off and the object hidden, when it shows in
// the hierarchy; true when it did.
bool StopHintAnimation(GameObject* animated, const char* parameter)
{
    // An object already hidden, by itself or through a parent, counts as not animated: its
    // parameter stays untouched, and the false result keeps GuidedHintStation from destroying the
    // indicators.
    if (!Obj<GameObject>(animated) || !animated->get_activeInHierarchy())
        return false;
    NuvraEngine::Animator* animator = animated->GetComponent<NuvraEngine::Animator>();
    // The parameter is cleared while the object is still active. An object without an animator is
    // hidden all the same.
    if (Obj<NuvraEngine::Animator>(animator))
        animator->SetBool(NewString(parameter), false);
    animated->SetActive(false);
    return true;
}

// Shown: the bubble activated, then its tweeners played; hidden: played back.
void OpenBubble(GameObject* bubble, bool show)
{
    // Activation comes first so that the tweeners play on an active bubble. Hiding leaves the
    // object on here; AfterShown turns it off.
    if (show && Obj<GameObject>(bubble))
        bubble->SetActive(true);
    PlayBubble(bubble, show);
}

// The hidden branch shared by both stations: the pointer layer off, the
// guide's routines stopped and the figure relayed.
void HideGuidance(AnchoredHintPanel* overlay, bool stopGuide)
{
    TutorialController::SetPointerLayerShown(false);
    UiManager* ui = UiManager::get_Instance();
    // The intro panel may not exist, so each lookup is tested before the next. Stopping its
    // coroutines keeps a pending resume or pause of the figure's animator from acting after the
    // hint is gone.
    if (stopGuide && Obj<UiManager>(ui))
        if (Kite::ToolkitPanel* intro = ui->FindPanel(NewString(Names::kGuidedIntroPanel));
            Obj<Kite::ToolkitPanel>(intro))
            if (auto* guide = intro->GetComponent<TutorialGuidePanel>(); Obj<TutorialGuidePanel>(guide))
                guide->StopAllCoroutines();
    GameObject* figure = Obj<AnchoredHintPanel>(overlay) ? overlay->pointerObject : nullptr;
    if (Obj<GameObject>(figure))
        if (auto* relay = figure->GetComponent<GuideAnimationRelay>(); Obj<GuideAnimationRelay>(relay))
            relay->RelayColourEvent();
}
} // namespace

// --- GuidedHintStation ------------------------------------------------------

const char* GuidedHintStation::ParameterOf(int32_t kind)
{
    // Kinds 0 and 4 share a parameter. A null result means no pointer animation: showing kind 3 on
    // a station that reacts to pause still locks play and turns the backdrop on, but leaves the
    // overlay's alpha and animated object alone.
    switch (kind)
    {
    case 0:
    case 4: return kParameterP1;
    case 1: return kParameterP2;
    case 2: return kParameterP3;
    default: return nullptr;
    }
}

// Stations react to pause by default. The flag governs more than pausing: with it off, SetShown
// also skips the step lock, the overlay changes and the backdrop.
void GuidedHintStation::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    reactsToPause = true;
}

// Tick treats the depth read here as the one to return to, so it has to be read before a pause has
// dropped the panel to 0. With no panel on the direct parent, Tick skips its pause handling.
void GuidedHintStation::Begin()
{
    NuvraEngine::Transform* parent = get_transform()->get_parent();
    parentPanel = Obj<NuvraEngine::Transform>(parent) ? parent->GetComponent<Kite::ToolkitPanel>() : nullptr;
    panelDepth = Obj<Kite::ToolkitPanel>(parentPanel) ? parentPanel->get_Depth() : 0;
}

void GuidedHintStation::Tick()
{
    if (DebugOverlay::IsVisible())
    {
        // Gives the controls back once a hide request has lasted 1 s of unscaled time. At 0.25 s a
        // frame the fourth frame reaches 1.0; the request flag stays set, so the release is
        // repeated each frame until the request is dropped. The timer moves and resets only while
        // the debug overlay is visible.
        if (hideControlsRequested)
        {
            requestTimer += UnscaledClock::GetDeltaTime();
            if (requestTimer >= kControlsReturnTime)
                SecondaryControlsHidden(false);
        }
        else
            requestTimer = 0.0f;
    }
    if (!reactsToPause || !Obj<Kite::ToolkitPanel>(parentPanel))
        return;
    const bool paused = PauseController::get_IsPaused();
    // With a stored depth of 7, pausing sets the panel to 0 and disables the collider once; later
    // paused frames already match and do nothing, and resuming restores 7 and the collider. As the
    // comparison runs every frame, a depth set elsewhere is put back on the next Tick.
    const int32_t depth = paused ? 0 : panelDepth;
    if (parentPanel->get_Depth() != depth)
    {
        parentPanel->set_Depth(depth);
        if (auto* collider = GetComponent<NuvraEngine::Collider>(); Obj<NuvraEngine::Collider>(collider))
            collider->set_enabled(!paused);
    }
}

// Two flags follow the request: controlsHiddenByStation tells Close that there is something to
// give back, and hideControlsRequested drives the timer in Tick.
void GuidedHintStation::SetControlsHidden(bool hidden)
{
    controlsHiddenByStation = hidden;
    SecondaryControlsHidden(hidden);
    hideControlsRequested = hidden;
}

void GuidedHintStation::Close()
{
    // Controls are given back only if this station hid them, so closing it does not reveal
    // controls hidden by something else.
    if (controlsHiddenByStation)
    {
        controlsHiddenByStation = false;
        SecondaryControlsHidden(false);
    }
    busy = false;
    if (TutorialController::get_CurrentStep() == kGuideStep)
        if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
            ui->DestroyPanel(NewString(Names::kGuidedIntroPanel), kDestroyNow);
}

// Pause and the busy hold refuse only showing, so a hide request still gets through them. An
// active blocker or external control refuses both directions; a direct SetShown call bypasses all
// of these checks.
void GuidedHintStation::RequestShown(bool show)
{
    if (show && reactsToPause && PauseController::get_IsPaused())
        return;
    if (show && busy)
        return;
    if (reactsToPause && Obj<GameObject>(blocker) && blocker->get_activeSelf())
        return;
    if (externallyControlled)
        return;
    SetShown(show);
}

void GuidedHintStation::SetShown(bool show)
{
    if (show == shown)
        return;
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    // Returning before shown changes lets a later call with the same value try again once the
    // overlay exists.
    if (!Obj<AnchoredHintPanel>(overlay))
        return;
    const char* parameter = ParameterOf(kind);
    if (reactsToPause)
    {
        TutorialStep* step = TutorialController::CurrentStepObject();
        if (show)
        {
            // Kind 0 opens without locking play. The hide branch repeats this test so that every
            // unlock answers a lock.
            if (kind != 0 && Obj<TutorialStep>(step))
                step->LockPlay();
            if (parameter != nullptr)
                SetOverlayAlpha(overlay, 0.0f);
            if (kind == 2)
                overlay->RefreshMarkers();
        }
        else
        {
            if (kind != 0 && Obj<TutorialStep>(step))
                step->UnlockPlay();
            // The indicators go only when the pointer animation was really showing, which is what
            // the helper's result reports.
            if (parameter != nullptr && StopHintAnimation(overlay->pointerObject, parameter))
                overlay->DestroyIndicators();
            if (kind == 2)
                overlay->ClearMarkers();
            if (OverlayAlpha(overlay) > 0.0f)
                overlay->FadeOverlay(false);
        }
        Backdrop(show);
    }
    OpenBubble(bubble, show);
    // AfterShown takes its branch from this flag, so it has to be stored before the call.
    shown = show;
    AfterShown();
}

void GuidedHintStation::AfterShown()
{
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    const char* parameter = ParameterOf(kind);
    if (shown)
    {
        if (parameter != nullptr && Obj<AnchoredHintPanel>(overlay))
            StartHintAnimation(overlay->pointerObject, parameter);
        // RequestShown refuses under external control, so calls that bypass it lead here: the
        // pointer animation runs, but the bubble SetShown has just opened is switched off again.
        if (externallyControlled)
        {
            if (Obj<GameObject>(bubble))
                bubble->SetActive(false);
        }
        else
            PlaceBubble(bubble, true);
        return;
    }
    if (Obj<GameObject>(bubble))
        bubble->SetActive(false);
    const int32_t step = TutorialController::get_CurrentStep();
    // Steps 0 and 4 both switch the pointer layer off and relay the figure, but only step 4 stops
    // the guide's routines. At step 2, for example, none of this happens.
    if (step == kGuideStep || step == 0)
        HideGuidance(overlay, step == kGuideStep);
    PlaceBubble(bubble, false);
}

// Close clears busy, so a caller that wants the hold to outlast closing has to call this after
// Close, not before.
void GuidedHintStation::StartBusy() { StartCoroutine(BusyRoutine()); }

Nuvra::Vorpex::ManagedEnumerator GuidedHintStation::BusyRoutine()
{
    busy = true;
    co_yield NuvraEngine::WaitForSeconds::New(kBusyTime);
    busy = false;
}

// --- SimpleHintStation ------------------------------------------------------

void SimpleHintStation::Start()
{
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    hintAnimator = Obj<AnchoredHintPanel>(overlay) ? overlay->PointerAnimator() : nullptr;
}

// An animator left at speed 0 is set running again on the next frame while the hint shows; other
// speeds are kept. The animator is fetched once in Start, so without an overlay at that time this
// does nothing.
void SimpleHintStation::Update()
{
    if (shown && Obj<NuvraEngine::Animator>(hintAnimator) && hintAnimator->get_speed() == 0.0f)
        hintAnimator->set_speed(1.0f);
}

// Unlike the guided station, this one looks at neither pause nor a blocker, and a hide request is
// not refused here.
void SimpleHintStation::RequestShown(bool show)
{
    if (show && busy)
        return;
    SetShown(show);
}

void SimpleHintStation::SetShown(bool show)
{
    if (show == shown)
        return;
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    if (!Obj<AnchoredHintPanel>(overlay))
        return;
    // The HUD group mode is set to 0 in both directions, while the UI pause follows show, so each
    // show needs its hide to lift the pause.
    TutorialController::SetHudGroupMode(0);
    TutorialController::SetUiPause(show);
    if (show)
        SetOverlayAlpha(overlay, 0.0f);
    else
    {
        // The helper's result is ignored here: the indicators are destroyed even if the animation
        // was not showing, and the alpha drops to 0 at once instead of fading.
        StopHintAnimation(overlay->pointerObject, kParameterP1);
        overlay->DestroyIndicators();
        if (OverlayAlpha(overlay) > 0.0f)
            SetOverlayAlpha(overlay, 0.0f);
    }
    Backdrop(show);
    OpenBubble(bubble, show);
    shown = show;
    AfterShown();
}

void SimpleHintStation::AfterShown()
{
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    if (shown)
    {
        if (Obj<AnchoredHintPanel>(overlay))
            StartHintAnimation(overlay->pointerObject, kParameterP1);
        PlaceBubble(bubble, true);
        return;
    }
    if (Obj<GameObject>(bubble))
        bubble->SetActive(false);
    // The guide's routines are stopped whatever the tutorial step, where the guided station does
    // so at step 4 alone.
    HideGuidance(overlay, true);
    PlaceBubble(bubble, false);
}

void SimpleHintStation::Close()
{
    if (controlsHidden)
    {
        controlsHidden = false;
        SecondaryControlsHidden(false);
    }
    busy = false;
}

void SimpleHintStation::StartBusy() { StartCoroutine(BusyRoutine()); }

Nuvra::Vorpex::ManagedEnumerator SimpleHintStation::BusyRoutine()
{
    busy = true;
    co_yield NuvraEngine::WaitForSeconds::New(kBusyTime);
    busy = false;
}

// --- DrawerToggle -----------------------------------------------------------

bool DrawerToggle::CloseActionDown()
{
    // The kit is asked for its player only once it is ready; until then the action reads as not
    // pressed, and Escape still closes the drawer.
    Joyline::KitPlayer* kit = Joyline::JoylineKit::get_isReady() ? Joyline::JoylineKit::GetPlayer(0) : nullptr;
    return kit != nullptr && kit->GetButtonDown(InputController::GetActionName(kCloseAction));
}

void DrawerToggle::Tick()
{
    // Testing open first means that a key press can close the drawer but never open it.
    if (open && (NuvraEngine::Input::GetKeyDown(NuvraEngine::KeyCode::Escape) || CloseActionDown()))
        Toggle();
}

void DrawerToggle::Toggle()
{
    UiManager* ui = UiManager::get_Instance();
    // A refused transition returns before the flag flips, so drawer, backdrop and pause permission
    // stay in step. Without a UI manager the toggle goes ahead.
    if (Obj<UiManager>(ui) && !ui->TryStartScreenTransition(-1.0f))
        return;
    open = !open;
    if (Obj<NuvraEngine::Collider>(blockCollider))
        blockCollider->set_enabled(open);
    // The tweeners' direction is kept apart from open, so they are played only when it really
    // changes. Without a bubble the stored direction stays as it was.
    if (open != tweenersForward && Obj<GameObject>(bubble))
    {
        if (auto* tweeners = bubble->GetComponents<Kite::KiteTweener>())
            for (int32_t i = 0; i < tweeners->GetLength(); ++i)
                (*tweeners)[i]->Play(open);
        tweenersForward = open;
    }
    Backdrop(open);
    if (Obj<Kite::ToolkitPanel>(drawerPanel))
        drawerPanel->set_Depth(open ? kOpenDrawerDepth : kClosedDrawerDepth);
    PauseController::set_AllowPause(!open);
    GameAudioManager::PlaySound(NewString(open ? kDrawerOpenSound : kDrawerCloseSound));
}

// Makes the drawer's objects visible without opening it: open, the collider and the pause
// permission are left alone.
void DrawerToggle::Reveal()
{
    get_gameObject()->SetActive(true);
    if (Obj<GameObject>(bubble))
        bubble->SetActive(true);
}

void DrawerToggle::SetControlsHidden(bool hidden) { SecondaryControlsHidden(hidden); }
} // namespace Game

// Start and Update are registered, while Begin and Tick, which they forward to, are not.
// AfterShown and BusyRoutine are also left out; SetShown and StartBusy lead to them.
VORPEX_BEGIN_CLASS(Game::GuidedHintStation, "Game", "GuidedHintStation", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(bubble, kFieldPublic)
    VORPEX_FIELD(blocker, kFieldPublic)
    VORPEX_FIELD(reactsToPause, kFieldPublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(controlsHiddenByStation, kFieldPublic)
    VORPEX_FIELD(busy, kFieldPublic)
    VORPEX_FIELD(parentPanel, kFieldPublic)
    VORPEX_FIELD(panelDepth, kFieldPublic)
    VORPEX_FIELD(hideControlsRequested, kFieldPublic)
    VORPEX_FIELD(shown, kFieldPublic)
    VORPEX_FIELD(externallyControlled, kFieldPublic)
    VORPEX_FIELD(requestTimer, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SetControlsHidden)
    VORPEX_METHOD(Close)
    VORPEX_METHOD(RequestShown)
    VORPEX_METHOD(SetShown)
    VORPEX_METHOD(StartBusy)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SimpleHintStation, "Game", "SimpleHintStation", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(bubble, kFieldPublic)
    VORPEX_FIELD(controlsHidden, kFieldPublic)
    VORPEX_FIELD(shown, kFieldPublic)
    VORPEX_FIELD(busy, kFieldPublic)
    VORPEX_FIELD(hintAnimator, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(RequestShown)
    VORPEX_METHOD(SetShown)
    VORPEX_METHOD(Close)
    VORPEX_METHOD(StartBusy)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DrawerToggle, "Game", "DrawerToggle", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(bubble, kFieldPublic)
    VORPEX_FIELD(blockCollider, kFieldPublic)
    VORPEX_FIELD(drawerPanel, kFieldPublic)
    VORPEX_FIELD(tweenersForward, kFieldPublic)
    VORPEX_FIELD(open, kFieldPublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Toggle)
    VORPEX_METHOD(Reveal)
VORPEX_END_CLASS()
