/*
 * Runs a pair of timed hint elements and an animator pause as coroutines started on this panel.
 * Public calls return at once; the routines then wait and move frame by frame, counting unscaled
 * time. An element gets two routines side by side: one shows it and slides its body down, the
 * other hides both when its time is up. Closing is separate: it switches the blocker's toggle off
 * and its object on, and gives the controls back.
 */
#include "Game/UI/Menus/HintOverlayPanel.h"

#include "Game/Player/InputController.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Popups/BlockerToggle.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRect.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Element 2 slides in a second after it is asked to.
constexpr float kElementTwoWait = 1.0f;
// Start offset of a body above its resting place, in local units.
constexpr float kSlideHeight = 200.0f;

// Yields once a frame until the unscaled frame times add up to seconds. With 1 s and frames of
// 0.25 s it yields four times; with 0 or less it ends without yielding.
Nuvra::Vorpex::ManagedEnumerator WaitUnscaled(float seconds)
{
    for (float waited = 0.0f; waited < seconds; waited += NuvraEngine::Time::get_unscaledDeltaTime())
        co_yield nullptr;
}

void SetComponentActive(NuvraEngine::Component* component, bool active)
{
    Obj<NuvraEngine::Component>(component)->get_gameObject()->SetActive(active);
}
} // namespace

// Element 1 is shown right away and a second time by ResumeRoutine, which also sets the animator's
// speed back to 1.
void HintOverlayPanel::Begin(NuvraEngine::Animator* animator)
{
    // The other hint panel may be absent or already faded out; its overlay is faded only while its
    // alpha is above 0.
    AnchoredHintPanel* hints = AnchoredHintPanel::Find();
    if (Obj<AnchoredHintPanel>(hints) && Obj<Kite::ToolkitRect>(hints->fadeTarget) && hints->fadeTarget->get_Alpha() > 0.0f)
        hints->FadeOverlay(false);
    StartCoroutine(ResumeRoutine(animator));
    StartCoroutine(SlideIn(element1, element1Body, 0.0f));
    StartCoroutine(ElementTimer(element1, element1Body, element1Time));
}

Nuvra::Vorpex::ManagedEnumerator HintOverlayPanel::ResumeRoutine(NuvraEngine::Animator* animator)
{
    // Waits on the nested routine, so the speed and the second showing come only after
    // resumeDelay.
    co_yield StartCoroutine(WaitUnscaled(resumeDelay));
    Obj<NuvraEngine::Animator>(animator)->set_speed(1.0f);
    StartCoroutine(SlideIn(element1, element1Body, 0.0f));
    StartCoroutine(ElementTimer(element1, element1Body, element1Time));
}

void HintOverlayPanel::PauseAnimator(NuvraEngine::Animator* animator)
{
    StartCoroutine(PauseRoutine(animator));
}

// The speed comes back as exactly 1, not as the value it had before the pause.
Nuvra::Vorpex::ManagedEnumerator HintOverlayPanel::PauseRoutine(NuvraEngine::Animator* animator)
{
    Obj<NuvraEngine::Animator>(animator)->set_speed(0.0f);
    // Unscaled time keeps this wait running even at time scale 0.
    co_yield StartCoroutine(WaitUnscaled(pauseTime));
    Obj<NuvraEngine::Animator>(animator)->set_speed(1.0f);
}

// Shows the element after wait seconds and lowers its body from kSlideHeight towards 0. slideRate
// is the share of the slide done per second and must be above 0, or the loop never ends.
Nuvra::Vorpex::ManagedEnumerator HintOverlayPanel::SlideIn(Kite::ToolkitPanel* element, GameObject* body, float wait)
{
    if (wait > 0.0f)
        co_yield StartCoroutine(WaitUnscaled(wait));
    // Switched on only after the wait, so the element stays hidden until its slide begins.
    Obj<Kite::ToolkitPanel>(element)->get_gameObject()->SetActive(true);
    float progress = 0.0f;
    // The body ends at the last step short of 1, as the slide is sampled
    // before each advance.
    while (progress < 1.0f)
    {
        // With slideRate 2 and frames of 0.125 s, progress grows by 0.25 a frame and the heights
        // are 200, 150, 100 and 50.
        const float height = kSlideHeight * (1.0f - progress);
        // Sets the whole local position, so the body's x and z become 0.
        Obj<GameObject>(body)->get_transform()->set_localPosition(Vector3(0.0f, height, 0.0f));
        progress += slideRate * NuvraEngine::Time::get_unscaledDeltaTime();
        Obj<Kite::ToolkitPanel>(element)->SetDirty();
        co_yield nullptr;
    }
}

// The seconds count from the start of this routine, not from the end of the slide, so the slide
// uses up part of them.
Nuvra::Vorpex::ManagedEnumerator HintOverlayPanel::ElementTimer(Kite::ToolkitPanel* element, GameObject* body,
                                                                float seconds)
{
    co_yield StartCoroutine(WaitUnscaled(seconds));
    Obj<GameObject>(body)->SetActive(false);
    Obj<Kite::ToolkitPanel>(element)->get_gameObject()->SetActive(false);
}

void HintOverlayPanel::ShowElementOneExtra()
{
    SetComponentActive(element1Extra, true);
}

void HintOverlayPanel::ShowElementTwoExtra()
{
    SetComponentActive(element2Extra, true);
}

// Hides the extra too, which ElementTimer leaves alone.
void HintOverlayPanel::HideElementOne()
{
    Obj<Kite::ToolkitPanel>(element1)->get_gameObject()->SetActive(false);
    SetComponentActive(element1Extra, false);
}

void HintOverlayPanel::HideElementTwo()
{
    Obj<Kite::ToolkitPanel>(element2)->get_gameObject()->SetActive(false);
    SetComponentActive(element2Extra, false);
}

void HintOverlayPanel::ShowElementTwo()
{
    // The timer starts together with this wait: with element2Time at 4, the first second passes
    // before the slide and 3 remain for showing.
    StartCoroutine(SlideIn(element2, element2Body, kElementTwoWait));
    StartCoroutine(ElementTimer(element2, element2Body, element2Time));
}

// Besides both elements, makes the holder's material fully transparent; the holder needs a
// Renderer.
void HintOverlayPanel::HideAll(NuvraEngine::Component* holder)
{
    HideElementOne();
    HideElementTwo();
    NuvraEngine::Renderer* renderer = Obj<NuvraEngine::Component>(holder)->GetComponent<NuvraEngine::Renderer>();
    NuvraEngine::Material* material = Obj<NuvraEngine::Renderer>(renderer)->get_material();
    NuvraEngine::Color color = Obj<NuvraEngine::Material>(material)->get_color();
    // color is a local copy, so the new alpha takes effect only through set_color below.
    color.a = 0.0f;
    material->set_color(color);
}

// Needs a blocker with a BlockerToggle and a live InputController; only the UI manager may be
// absent.
void HintOverlayPanel::Close()
{
    BlockerToggle* toggle = Obj<NuvraEngine::Component>(blocker)->GetComponent<BlockerToggle>();
    Obj<BlockerToggle>(toggle)->SwitchOff(false);
    toggle->set_Flag(false);
    if (UiManager* manager = UiManager::get_Instance(); Obj<UiManager>(manager))
        manager->FadeMenuBackdrop(false, false);
    blocker->get_gameObject()->SetActive(true);
    TutorialController::UpdateSlotVisibility(false);
    InputController* input = Obj<InputController>(InputController::get_Instance()).operator->();
    input->SetSecondaryControlsHidden(false, false);
    input->SetUiBlock(false, false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HintOverlayPanel, "Game", "HintOverlayPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(blocker, kFieldPublic)
    VORPEX_FIELD(slideRate, kFieldPublic)
    VORPEX_FIELD(resumeDelay, kFieldPublic)
    VORPEX_FIELD(pauseTime, kFieldPublic)
    VORPEX_FIELD(element1, kFieldPublic)
    VORPEX_FIELD(element1Time, kFieldPublic)
    VORPEX_FIELD(element1Body, kFieldPublic)
    VORPEX_FIELD(element1Extra, kFieldPublic)
    VORPEX_FIELD(element2, kFieldPublic)
    VORPEX_FIELD(element2Time, kFieldPublic)
    VORPEX_FIELD(element2Body, kFieldPublic)
    VORPEX_FIELD(element2Extra, kFieldPublic)
    VORPEX_METHOD(Begin)
    VORPEX_METHOD(PauseAnimator)
    VORPEX_METHOD(ShowElementOneExtra)
    VORPEX_METHOD(ShowElementTwoExtra)
    VORPEX_METHOD(HideElementOne)
    VORPEX_METHOD(HideElementTwo)
    VORPEX_METHOD(ShowElementTwo)
    VORPEX_METHOD(HideAll)
    VORPEX_METHOD(Close)
VORPEX_END_CLASS()
