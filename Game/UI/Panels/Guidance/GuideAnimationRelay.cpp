/*
 * Turns the guide figure's animation events into calls on one of two panels. Most events hand
 * Relay a pair of lambdas; it asks PanelInCharge which panel applies and runs one lambda at most.
 * A few events depend on the exact tutorial step and make that choice themselves. Panels are
 * looked up by name at each event and never stored, so a panel that has been replaced is picked
 * up. Waits and fades run as coroutines on unscaled time.
 */
#include "Game/UI/Panels/Guidance/GuideAnimationRelay.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/GuidePanels.h"
#include "Game/UI/Panels/LaterPanels.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

namespace
{
constexpr int32_t kTutorialMode = 1;
constexpr int32_t kGuideStep = 4;

// With no flow controller this gives 0, which is not the tutorial mode, so the caller goes on to
// its debug overlay test.
int32_t GameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) ? flow->get_GameMode() : 0;
}

// Manager, panel and component are each tested before the next step, so the result is either
// usable or a plain null that callers can compare directly.
template <class T>
T* PanelOf(const char* name)
{
    UiManager* ui = UiManager::get_Instance();
    Kite::ToolkitPanel* panel = Obj<UiManager>(ui) ? ui->GetOrCreatePanel(NewString(name)) : nullptr;
    T* component = Obj<Kite::ToolkitPanel>(panel) ? panel->GetComponent<T>() : nullptr;
    return Obj<T>(component) ? component : nullptr;
}

// Runs `tutorial` on the tutorial guide panel or `guide` on the guide
// panel, whichever is in charge.
template <class OnTutorial, class OnGuide>
void Relay(OnTutorial tutorial, OnGuide guide)
{
    // PanelInCharge sets at most one of these. When both stay null the event is dropped.
    TutorialGuidePanel* tutorialPanel = nullptr;
    GuidePanel* guidePanel = nullptr;
    GuideAnimationRelay::PanelInCharge(tutorialPanel, guidePanel);
    if (tutorialPanel != nullptr)
        tutorial(tutorialPanel);
    else if (guidePanel != nullptr)
        guide(guidePanel);
}
} // namespace

void GuideAnimationRelay::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // The starting value, in seconds of unscaled time, for the wait in DelayedResumeRoutine.
    relayDelay = 2.0f;
}

void GuideAnimationRelay::Awake() { animator = GetComponent<NuvraEngine::Animator>(); }

void GuideAnimationRelay::PanelInCharge(TutorialGuidePanel*& tutorial, GuidePanel*& guide)
{
    tutorial = nullptr;
    guide = nullptr;
    // The route is chosen before the panel is looked up, so a missing tutorial panel does not fall
    // back to the guide panel. Mode 1 at step 2 goes to the tutorial panel; mode 1 at step 0 goes
    // to the guide panel, if the debug overlay shows.
    if (GameMode() == kTutorialMode && TutorialController::get_CurrentStep() != 0)
        tutorial = PanelOf<TutorialGuidePanel>(Names::kTutorialGuidePanel);
    else if (DebugOverlay::IsVisible())
        guide = PanelOf<GuidePanel>(Names::kGuidePanel);
}

void GuideAnimationRelay::HandOffAnimator()
{
    // The figure stops here at once; the panel in charge sets its speed back to 1 after its own
    // resumeDelay. The restart therefore depends on a panel being found.
    if (Obj<NuvraEngine::Animator>(animator))
        animator->set_speed(0.0f);
    // The lambdas capture this local by reference, which holds because Relay runs them before it
    // returns. The panel gets the pointer by value for its coroutine.
    NuvraEngine::Animator* figure = animator;
    Relay([&](TutorialGuidePanel* panel) { panel->ResumeAnimatorLater(figure); },
          [&](GuidePanel* panel) { panel->ResumeAnimatorLater(figure); });
}

void GuideAnimationRelay::RelayTargetEvent()
{
    NuvraEngine::Animator* figure = animator;
    // Unlike HandOffAnimator, nothing is stopped here: the panel's PauseRoutine both stops the
    // figure and restarts it.
    Relay([&](TutorialGuidePanel* panel) { panel->PauseAnimatorFor(figure); },
          [&](GuidePanel* panel) { panel->PauseAnimatorFor(figure); });
}

void GuideAnimationRelay::RelayEvent3()
{
    Relay([](TutorialGuidePanel* panel) { panel->Hook3(); }, [](GuidePanel* panel) { panel->ShowPrompt(); });
}

void GuideAnimationRelay::RelayEvent4()
{
    Relay([](TutorialGuidePanel* panel) { panel->ShowSlides(); }, [](GuidePanel* panel) { panel->ShowSlides(); });
}

void GuideAnimationRelay::RelayEvent5()
{
    Relay([](TutorialGuidePanel* panel) { panel->ShowExtra(); }, [](GuidePanel* panel) { panel->ShowExtra(); });
}

void GuideAnimationRelay::RelayColourEvent()
{
    // The relay passes itself so that the panel can reach targetRenderer and clear the figure's
    // alpha.
    Relay([this](TutorialGuidePanel* panel) { panel->ResetAndHide(this); },
          [this](GuidePanel* panel) { panel->ResetAndHide(this); });
}

void GuideAnimationRelay::RelayObjectEvent()
{
    // Chosen by step alone, without the game mode: step 4 goes to the tutorial panel and step 0 to
    // the guide panel while the debug overlay shows. Other steps do nothing.
    const int32_t step = TutorialController::get_CurrentStep();
    if (step == kGuideStep)
        if (TutorialGuidePanel* panel = PanelOf<TutorialGuidePanel>(Names::kTutorialGuidePanel))
            panel->ResetAndHide(this);
    if (step == 0 && DebugOverlay::IsVisible())
        if (GuidePanel* panel = PanelOf<GuidePanel>(Names::kGuidePanel))
            panel->ResetAndHide(this);
}

void GuideAnimationRelay::ConfirmStep4()
{
    if (GameMode() != kTutorialMode || TutorialController::get_CurrentStep() != kGuideStep)
        return;
    // This only asks for the prompt: the panel starts its timer if the hint station is externally
    // controlled at that moment.
    if (TutorialGuidePanel* panel = PanelOf<TutorialGuidePanel>(Names::kTutorialGuidePanel))
        panel->ShowTimedPrompt(true);
}

void GuideAnimationRelay::PlaceIndicator1() { TutorialController::PointAtFirst(); }
// The numbers cross here: indicator 2 points at the third target and indicator 3 at the second.
void GuideAnimationRelay::PlaceIndicator2() { TutorialController::PointAtThird(); }
void GuideAnimationRelay::PlaceIndicator3() { TutorialController::PointAtSecond(); }
void GuideAnimationRelay::PlaceIndicator4() { TutorialController::PointAtFourthAndFifth(); }

void GuideAnimationRelay::RefreshHintMarkers()
{
    if (AnchoredHintPanel* overlay = AnchoredHintPanel::Find(); Obj<AnchoredHintPanel>(overlay))
        overlay->RefreshMarkers();
}

void GuideAnimationRelay::PauseHintAnimation()
{
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    NuvraEngine::Animator* hint = Obj<AnchoredHintPanel>(overlay) ? overlay->PointerAnimator() : nullptr;
    if (Obj<NuvraEngine::Animator>(hint))
        hint->set_speed(0.0f);
    // Started even when no hint animator was found, since the routine also tells the panels to
    // carry on.
    StartCoroutine(DelayedResumeRoutine());
}

Nuvra::Vorpex::ManagedEnumerator GuideAnimationRelay::DelayedResumeRoutine()
{
    // The time is tested before each yield, so a delay of 0 goes on without losing a frame. With a
    // delay of 2 and frames of 0.5 s it yields four times.
    for (float waited = 0.0f; waited < relayDelay; waited += UnscaledClock::GetDeltaTime())
        co_yield nullptr;
    // Mode and step are read after the wait, so a step that changed meanwhile decides the route.
    if (GameMode() == kTutorialMode && TutorialController::get_CurrentStep() == kGuideStep)
    {
        if (TutorialGuidePanel* panel = PanelOf<TutorialGuidePanel>(Names::kTutorialGuidePanel))
            panel->FadeInOverlay();
        // The fourth step's own hint animation comes with the tutorial's
        // step list.
    }
    else if (DebugOverlay::IsVisible())
    {
        if (GuidePanel* panel = PanelOf<GuidePanel>(Names::kGuidePanel))
            panel->OnResume();
        if (HudPresenter* presenter = HudPresenter::get_Instance(); Obj<HudPresenter>(presenter))
            presenter->ResumeHintAnimation();
    }
}

void GuideAnimationRelay::WriteAlpha(float alpha)
{
    if (!Obj<NuvraEngine::Renderer>(targetRenderer))
        return;
    // The colour is read back and only its alpha replaced, so the material keeps its red, green
    // and blue.
    NuvraEngine::Material* material = targetRenderer->get_material();
    NuvraEngine::Color colour = material->get_color();
    colour.a = alpha;
    material->set_color(colour);
}

void GuideAnimationRelay::StartFadeIn() { StartCoroutine(FadeInRoutine()); }
void GuideAnimationRelay::StartFadeOut() { StartCoroutine(FadeOutRoutine()); }

Nuvra::Vorpex::ManagedEnumerator GuideAnimationRelay::FadeInRoutine()
{
    // The last alpha written is the last value below 1; 1 itself never is.
    for (float value = 0.0f; value < 1.0f; value += fadeSpeed * UnscaledClock::GetDeltaTime())
    {
        // Written before the yield, so the first value shows in the frame the fade starts. With
        // fadeSpeed 2 and frames of 0.125 s the values are 0, 0.25, 0.5 and 0.75.
        WriteAlpha(value);
        co_yield nullptr;
    }
}

Nuvra::Vorpex::ManagedEnumerator GuideAnimationRelay::FadeOutRoutine()
{
    // Runs the other way and stops short of 0: the same speed and frames give 1, 0.75, 0.5 and
    // 0.25. ClearRelayAlpha is what writes an exact 0. The loop ends only with a fadeSpeed above
    // 0.
    for (float value = 1.0f; value > 0.0f; value -= fadeSpeed * UnscaledClock::GetDeltaTime())
    {
        WriteAlpha(value);
        co_yield nullptr;
    }
}
} // namespace Game

// The clips find their events by these names, so renaming a method here breaks the clips that call
// it. OnEventA and OnEventB have empty bodies but are listed like the rest. The coroutines are not
// listed: the methods above start them directly.
VORPEX_BEGIN_CLASS(Game::GuideAnimationRelay, "Game", "GuideAnimationRelay", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(fadeSpeed, kFieldPublic)
    VORPEX_FIELD(targetRenderer, kFieldPublic)
    VORPEX_FIELD(relayDelay, kFieldPublic)
    VORPEX_FIELD(animator, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(HandOffAnimator)
    VORPEX_METHOD(RelayTargetEvent)
    VORPEX_METHOD(RelayEvent3)
    VORPEX_METHOD(RelayEvent4)
    VORPEX_METHOD(RelayEvent5)
    VORPEX_METHOD(RelayColourEvent)
    VORPEX_METHOD(RelayObjectEvent)
    VORPEX_METHOD(ConfirmStep4)
    VORPEX_METHOD(PlaceIndicator1)
    VORPEX_METHOD(PlaceIndicator2)
    VORPEX_METHOD(PlaceIndicator3)
    VORPEX_METHOD(PlaceIndicator4)
    VORPEX_METHOD(RefreshHintMarkers)
    VORPEX_METHOD(PauseHintAnimation)
    VORPEX_METHOD(StartFadeIn)
    VORPEX_METHOD(StartFadeOut)
    VORPEX_METHOD(OnEventA)
    VORPEX_METHOD(OnEventB)
VORPEX_END_CLASS()
