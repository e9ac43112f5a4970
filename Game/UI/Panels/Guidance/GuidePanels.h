#pragma once
// The two panels the guide figure's animation events reach (through
// GuideAnimationRelay): TutorialGuidePanel in the tutorial, GuidePanel in
// the guided runs. Both offer the same numbered hooks: 1 resume the figure's
// animator later, 2 pause it for a while, 3 a prompt, 4 the slides, 5 the
// extra object, 6 reset and hide (the relay's material goes transparent).
//
// TutorialGuidePanel's slides come in from 200 units above on unscaled time
// (they move while the game is paused) and end exactly at the origin; its
// timed prompt waits for game time. Switching between touch and a game
// controller while the guide shows finishes the step.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class ToolkitPanel;
}

namespace Game
{
class GuideAnimationRelay;
class TutorialStep;

// Slides `content` from (0, 200, 0) to the origin on unscaled time,
// refreshing `panel` each frame.
Nuvra::Vorpex::ManagedEnumerator SlideIn(Kite::ToolkitPanel* panel, NuvraEngine::GameObject* content, float speed,
                                         float delay);
// Waits `seconds` of unscaled time.
Nuvra::Vorpex::ManagedEnumerator WaitUnscaled(float seconds);
// Sets the relay renderer's main colour alpha to 0.
void ClearRelayAlpha(GuideAnimationRelay* relay);

class TutorialGuidePanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TutorialGuidePanel, NuvraEngine::ScriptBehaviour)
public:
    void Begin();
    void Start() { Begin(); }
    void Update();
    void Finish();
    void ResumeAnimatorLater(NuvraEngine::Animator* animator);
    void PauseAnimatorFor(NuvraEngine::Animator* animator);
    void Hook3() {}
    void ShowSlides();
    void ShowExtra();
    void HideSlides();
    void HideExtra();
    void ResetAndHide(GuideAnimationRelay* relay);
    void ShowTimedPrompt(bool show);
    void FadeInOverlay();

    Nuvra::Vorpex::ManagedEnumerator ResumeRoutine(NuvraEngine::Animator* animator);
    Nuvra::Vorpex::ManagedEnumerator PauseRoutine(NuvraEngine::Animator* animator);
    Nuvra::Vorpex::ManagedEnumerator HideSlideRoutine(float showTime, NuvraEngine::GameObject* content,
                                                      Kite::ToolkitPanel* panel);
    Nuvra::Vorpex::ManagedEnumerator TimedPromptRoutine();

    NuvraEngine::Component* stationPart;
    NuvraEngine::GameObject* guideObject;
    TutorialStep* step;
    NuvraEngine::Component* timedPrompt;
    NuvraEngine::GameObject* timedPromptExtra;
    float slideSpeed;
    float resumeDelay;
    float pauseDuration;
    Kite::ToolkitPanel* slidePanelA;
    float slideAShowTime;
    NuvraEngine::GameObject* slideContentA;
    NuvraEngine::Component* extraPartA;
    Kite::ToolkitPanel* slidePanelB;
    float slideBShowTime;
    NuvraEngine::GameObject* slideContentB;
    NuvraEngine::Component* extraObject;
    float timedPromptDelay;
    bool lastControllerPointer;
};

class GuidePanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GuidePanel, NuvraEngine::ScriptBehaviour)
public:
    void ResumeAnimatorLater(NuvraEngine::Animator* animator);
    void PauseAnimatorFor(NuvraEngine::Animator* animator);
    void ShowPrompt();
    void ShowSlides();
    void ShowExtra();
    void ResetAndHide(GuideAnimationRelay* relay);
    void OnResume() {}

    Nuvra::Vorpex::ManagedEnumerator ResumeRoutine(NuvraEngine::Animator* animator);
    Nuvra::Vorpex::ManagedEnumerator PauseRoutine(NuvraEngine::Animator* animator);

    NuvraEngine::GameObject* prompt;
    float slideSpeed;
    float resumeDelay;
    float pauseDuration;
    Kite::ToolkitPanel* slidePanel;
    NuvraEngine::GameObject* slideContent;
    NuvraEngine::GameObject* extraObject;
};
} // namespace Game
