/*
 * Runs the two guide panels that answer the figure's animation events: they slide content in, show
 * prompts, and stop and restart the figure's animator. Timed steps are coroutines built on the
 * shared WaitUnscaled and SlideIn, which count unscaled time. The tutorial panel also watches the
 * pointer mode every frame, and a change while its guide object shows calls Finish. Finish hands
 * control back in a fixed order: station, backdrop and pause, input, then HUD, overlay and play.
 * The guide panel is a smaller version with one slide and no such watch.
 */
#include "Game/UI/Panels/Guidance/GuidePanels.h"

#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/GuidanceSupport.h"
#include "Game/UI/Panels/Guidance/GuideAnimationRelay.h"
#include "Game/UI/Panels/Guidance/HintStations.h"
#include "Game/UI/Panels/LaterPanels.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
using Guidance::SetActive;
using Guidance::Backdrop;
// How far above its resting place a slide starts, in the content's local units.
constexpr float kSlideHeight = 200.0f;
// Seconds that slide B waits after the call that starts both slides.
constexpr float kSecondSlideDelay = 1.0f;
constexpr const char* kResumeSound = "ui_resume";


void SetSpeed(NuvraEngine::Animator* animator, float speed)
{
    if (Obj<NuvraEngine::Animator>(animator))
        animator->set_speed(speed);
}

} // namespace

Nuvra::Vorpex::ManagedEnumerator WaitUnscaled(float seconds)
{
    // A time of 0 or less ends the routine without a single yield.
    for (float waited = 0.0f; waited < seconds; waited += UnscaledClock::GetDeltaTime())
        co_yield nullptr;
}

Nuvra::Vorpex::ManagedEnumerator SlideIn(Kite::ToolkitPanel* panel, GameObject* content, float speed, float delay)
{
    for (float waited = 0.0f; waited < delay; waited += UnscaledClock::GetDeltaTime())
        co_yield nullptr;
    // Tested after the delay rather than before it, because the panel or its content may have gone
    // during the wait.
    if (!Obj<Kite::ToolkitPanel>(panel) || !Obj<GameObject>(content))
        co_return;
    // The panel stays as it was through the delay. The loop's first pass then moves the content to
    // its start before yielding, so with a positive speed it does not flash at its resting place.
    panel->get_gameObject()->SetActive(true);
    NuvraEngine::Transform* transform = content->get_transform();
    // A speed of 0 or less would never arrive: it lands at once.
    for (float t = 0.0f; t < 1.0f && speed > 0.0f; t += speed * UnscaledClock::GetDeltaTime())
    {
        // The height falls evenly from 200 to 0. With speed 4 and frames of 1/16 s, t grows by
        // 0.25 and the heights are 200, 150, 100 and 50.
        transform->set_localPosition(Vector3(0.0f, kSlideHeight * (1.0f - t), 0.0f));
        panel->SetDirty();
        co_yield nullptr;
    }
    // The loop ends once t reaches 1 without writing that position, so the exact resting place is
    // set here.
    transform->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    panel->SetDirty();
}

// Makes the figure fully clear in one step, whatever alpha a fade last wrote. Both panels'
// ResetAndHide end with it.
void ClearRelayAlpha(GuideAnimationRelay* relay)
{
    if (!Obj<GuideAnimationRelay>(relay) || !Obj<NuvraEngine::Renderer>(relay->targetRenderer))
        return;
    NuvraEngine::Material* material = relay->targetRenderer->get_material();
    NuvraEngine::Color colour = material->get_color();
    colour.a = 0.0f;
    material->set_color(colour);
}

// --- TutorialGuidePanel -----------------------------------------------------

void TutorialGuidePanel::Begin() { lastControllerPointer = UiManager::ControllerMode(); }

void TutorialGuidePanel::Update()
{
    // Begin stores the mode at the start, so a change here means the mode has switched since then
    // or since the last frame.
    const bool now = UiManager::ControllerMode();
    if (now == lastControllerPointer)
    {
        // Applied every frame while the mode holds: controller mode keeps the guide object and
        // station part hidden, and the other mode keeps the station part shown.
        if (now)
        {
            SetActive(guideObject, false);
            SetActive(stationPart, false);
        }
        else
            SetActive(stationPart, true);
        return;
    }
    lastControllerPointer = now;
    if (Obj<GameObject>(guideObject) && guideObject->get_activeInHierarchy())
    {
        Finish();
        // Has to follow Finish, which switches the station part on. If the new mode is not
        // controller mode, the next Update shows it again.
        SetActive(stationPart, false);
    }
}

void TutorialGuidePanel::Finish()
{
    // Fetched once at the top because the station is needed twice: to be released now and told at
    // the very end.
    GuidedHintStation* station =
        Obj<NuvraEngine::Component>(stationPart) ? stationPart->GetComponent<GuidedHintStation>() : nullptr;
    if (Obj<GuidedHintStation>(station))
    {
        station->SetShown(false);
        // From here on ShowTimedPrompt(true) starts nothing, since it requires an externally
        // controlled station.
        station->set_ExternallyControlled(false);
    }
    Backdrop(false);
    SetActive(stationPart, true);
    TutorialController::SetUiPause(false);
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
    {
        // Both input holds are lifted here, the hidden secondary controls and the UI block;
        // lifting just one would leave the other in force.
        input->SetSecondaryControlsHidden(false, false);
        input->SetUiBlock(false, false);
    }
    GameAudioManager::PlaySound(NewString(kResumeSound));
    ShowTimedPrompt(false);
    if (Obj<TutorialStep>(step))
        step->SetupHud();
    if (AnchoredHintPanel* overlay = AnchoredHintPanel::Find(); Obj<AnchoredHintPanel>(overlay))
        overlay->SetShown(true);
    // Play is unlocked only after the HUD is set up and the hint overlay is back.
    if (Obj<TutorialStep>(step))
        step->UnlockPlay();
    if (Obj<GuidedHintStation>(station))
        station->AfterShown();
}

void TutorialGuidePanel::ResumeAnimatorLater(NuvraEngine::Animator* animator)
{
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    // An overlay that is already clear gets no fade. The routine is started on the overlay itself,
    // not on this panel.
    if (Obj<AnchoredHintPanel>(overlay) && Obj<Kite::ToolkitRect>(overlay->fadeTarget) &&
        overlay->fadeTarget->get_Alpha() > 0.0f)
        overlay->StartCoroutine(overlay->FadeRoutine(false));
    // Slide B goes at once, while slide A stays up until its HideSlideRoutine ends.
    if (Obj<Kite::ToolkitPanel>(slidePanelB))
        slidePanelB->get_gameObject()->SetActive(false);
    StartCoroutine(ResumeRoutine(animator));
}

Nuvra::Vorpex::ManagedEnumerator TutorialGuidePanel::ResumeRoutine(NuvraEngine::Animator* animator)
{
    co_yield StartCoroutine(WaitUnscaled(resumeDelay));
    SetSpeed(animator, 1.0f);
    // Both hide timers run side by side and count from the restart, not from the event. With
    // resumeDelay 1 and slideAShowTime 2, slide A goes about 3 seconds after the event.
    StartCoroutine(HideSlideRoutine(slideAShowTime, slideContentA, slidePanelA));
    StartCoroutine(HideSlideRoutine(slideBShowTime, slideContentB, slidePanelB));
}

Nuvra::Vorpex::ManagedEnumerator TutorialGuidePanel::HideSlideRoutine(float showTime, GameObject* content,
                                                                      Kite::ToolkitPanel* panel)
{
    co_yield StartCoroutine(WaitUnscaled(showTime));
    // Content and panel are tested separately after the wait, so losing one still lets the other
    // be hidden.
    if (Obj<GameObject>(content))
        Kite::KiteTools::SetActive(content, false);
    if (Obj<Kite::ToolkitPanel>(panel))
        panel->get_gameObject()->SetActive(false);
}

void TutorialGuidePanel::PauseAnimatorFor(NuvraEngine::Animator* animator)
{
    StartCoroutine(PauseRoutine(animator));
}

Nuvra::Vorpex::ManagedEnumerator TutorialGuidePanel::PauseRoutine(NuvraEngine::Animator* animator)
{
    SetSpeed(animator, 0.0f);
    co_yield StartCoroutine(WaitUnscaled(pauseDuration));
    // SetSpeed tests the animator again, so a figure that went away during the pause is skipped.
    SetSpeed(animator, 1.0f);
}

void TutorialGuidePanel::ShowSlides()
{
    // Slide B is started first but waits a second, so A moves first. With slideSpeed 2, A takes
    // half a second and has landed before B appears.
    StartCoroutine(SlideIn(slidePanelB, slideContentB, slideSpeed, kSecondSlideDelay));
    StartCoroutine(SlideIn(slidePanelA, slideContentA, slideSpeed, 0.0f));
}

void TutorialGuidePanel::ShowExtra() { SetActive(extraObject, true); }

void TutorialGuidePanel::HideSlides()
{
    // Slide B is not touched here; ResumeAnimatorLater and its hide routine take that one down.
    if (Obj<Kite::ToolkitPanel>(slidePanelA))
        slidePanelA->get_gameObject()->SetActive(false);
    SetActive(extraPartA, false);
}

void TutorialGuidePanel::HideExtra() { SetActive(extraObject, false); }

void TutorialGuidePanel::ResetAndHide(GuideAnimationRelay* relay)
{
    HideSlides();
    HideExtra();
    ClearRelayAlpha(relay);
}

void TutorialGuidePanel::ShowTimedPrompt(bool show)
{
    // Hiding is immediate and unconditional. Showing goes through a delay, and only while the
    // station is externally controlled.
    if (!show)
    {
        SetActive(timedPrompt, false);
        return;
    }
    GuidedHintStation* station =
        Obj<NuvraEngine::Component>(stationPart) ? stationPart->GetComponent<GuidedHintStation>() : nullptr;
    if (Obj<GuidedHintStation>(station) && station->get_ExternallyControlled())
        StartCoroutine(TimedPromptRoutine());
}

Nuvra::Vorpex::ManagedEnumerator TutorialGuidePanel::TimedPromptRoutine()
{
    // This wait goes through ScreenTimeUtil, unlike the panel's other waits, which count unscaled
    // time.
    co_yield ScreenTimeUtil::WaitGameSeconds(timedPromptDelay);
    SetActive(timedPromptExtra, true);
    SetActive(timedPrompt, true);
}

void TutorialGuidePanel::FadeInOverlay()
{
    // The counterpart of the fade started in ResumeAnimatorLater: true brings the overlay in,
    // false takes it out.
    if (AnchoredHintPanel* overlay = AnchoredHintPanel::Find(); Obj<AnchoredHintPanel>(overlay))
        overlay->StartCoroutine(overlay->FadeRoutine(true));
}

// --- GuidePanel -------------------------------------------------------------

void GuidePanel::ResumeAnimatorLater(NuvraEngine::Animator* animator) { StartCoroutine(ResumeRoutine(animator)); }

Nuvra::Vorpex::ManagedEnumerator GuidePanel::ResumeRoutine(NuvraEngine::Animator* animator)
{
    // Only the figure restarts here. Unlike the tutorial panel, no hide timer follows, so the
    // slide stays until ResetAndHide.
    co_yield StartCoroutine(WaitUnscaled(resumeDelay));
    SetSpeed(animator, 1.0f);
}

void GuidePanel::PauseAnimatorFor(NuvraEngine::Animator* animator) { StartCoroutine(PauseRoutine(animator)); }

Nuvra::Vorpex::ManagedEnumerator GuidePanel::PauseRoutine(NuvraEngine::Animator* animator)
{
    SetSpeed(animator, 0.0f);
    co_yield StartCoroutine(WaitUnscaled(pauseDuration));
    SetSpeed(animator, 1.0f);
}

void GuidePanel::ShowPrompt() { SetActive(prompt, true); }

// There is one slide here, so it starts without a delay.
void GuidePanel::ShowSlides() { StartCoroutine(SlideIn(slidePanel, slideContent, slideSpeed, 0.0f)); }

void GuidePanel::ShowExtra() { SetActive(extraObject, true); }

void GuidePanel::ResetAndHide(GuideAnimationRelay* relay)
{
    // Undoes ShowPrompt, ShowExtra and ShowSlides, each target tested on its own so that a missing
    // one does not keep the rest on screen.
    SetActive(prompt, false);
    SetActive(extraObject, false);
    if (Obj<Kite::ToolkitPanel>(slidePanel))
        slidePanel->get_gameObject()->SetActive(false);
    ClearRelayAlpha(relay);
}
} // namespace Game

// The methods that take an animator or a relay are not listed: GuideAnimationRelay calls them
// directly on the panel it finds.
VORPEX_BEGIN_CLASS(Game::TutorialGuidePanel, "Game", "TutorialGuidePanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(stationPart, kFieldPublic)
    VORPEX_FIELD(guideObject, kFieldPublic)
    VORPEX_FIELD(step, kFieldPublic)
    VORPEX_FIELD(timedPrompt, kFieldPublic)
    VORPEX_FIELD(timedPromptExtra, kFieldPublic)
    VORPEX_FIELD(slideSpeed, kFieldPublic)
    VORPEX_FIELD(resumeDelay, kFieldPublic)
    VORPEX_FIELD(pauseDuration, kFieldPublic)
    VORPEX_FIELD(slidePanelA, kFieldPublic)
    VORPEX_FIELD(slideAShowTime, kFieldPublic)
    VORPEX_FIELD(slideContentA, kFieldPublic)
    VORPEX_FIELD(extraPartA, kFieldPublic)
    VORPEX_FIELD(slidePanelB, kFieldPublic)
    VORPEX_FIELD(slideBShowTime, kFieldPublic)
    VORPEX_FIELD(slideContentB, kFieldPublic)
    VORPEX_FIELD(extraObject, kFieldPublic)
    VORPEX_FIELD(timedPromptDelay, kFieldPublic)
    VORPEX_FIELD(lastControllerPointer, kFieldPublic)
    VORPEX_METHOD(Begin)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Finish)
    VORPEX_METHOD(ShowSlides)
    VORPEX_METHOD(ShowExtra)
    VORPEX_METHOD(HideSlides)
    VORPEX_METHOD(HideExtra)
    VORPEX_METHOD(ShowTimedPrompt)
    VORPEX_METHOD(FadeInOverlay)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::GuidePanel, "Game", "GuidePanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(prompt, kFieldPublic)
    VORPEX_FIELD(slideSpeed, kFieldPublic)
    VORPEX_FIELD(resumeDelay, kFieldPublic)
    VORPEX_FIELD(pauseDuration, kFieldPublic)
    VORPEX_FIELD(slidePanel, kFieldPublic)
    VORPEX_FIELD(slideContent, kFieldPublic)
    VORPEX_FIELD(extraObject, kFieldPublic)
    VORPEX_METHOD(ShowPrompt)
    VORPEX_METHOD(ShowSlides)
    VORPEX_METHOD(ShowExtra)
    VORPEX_METHOD(OnResume)
VORPEX_END_CLASS()
