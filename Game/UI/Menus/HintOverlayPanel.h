#pragma once
// HintOverlayPanel: two hint elements that slide in from above, stay for
// their time and hide again, a blocker shown when the panel closes, and a
// timed pause of an animator. Every step runs on unscaled time, so the
// hints also move while the game is paused.
//
//   overlay->Begin(animator);            // element 1 now and after the resume delay
//   overlay->PauseAnimator(animator);    // speed 0 for pauseTime seconds

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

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
class HintOverlayPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HintOverlayPanel, NuvraEngine::ScriptBehaviour)
public:
    void Begin(NuvraEngine::Animator* animator);
    void PauseAnimator(NuvraEngine::Animator* animator);
    void ShowElementOneExtra();
    void ShowElementTwoExtra();
    void HideElementOne();
    void HideElementTwo();
    void ShowElementTwo();
    void HideAll(NuvraEngine::Component* holder);
    void Close();

    // Serialized, in this order.
    NuvraEngine::Component* blocker;
    float slideRate;
    float resumeDelay;
    float pauseTime;
    Kite::ToolkitPanel* element1;
    float element1Time;
    NuvraEngine::GameObject* element1Body;
    NuvraEngine::Component* element1Extra;
    Kite::ToolkitPanel* element2;
    float element2Time;
    NuvraEngine::GameObject* element2Body;
    NuvraEngine::Component* element2Extra;

private:
    Nuvra::Vorpex::ManagedEnumerator SlideIn(Kite::ToolkitPanel* element, NuvraEngine::GameObject* body, float wait);
    Nuvra::Vorpex::ManagedEnumerator ElementTimer(Kite::ToolkitPanel* element, NuvraEngine::GameObject* body,
                                                  float seconds);
    Nuvra::Vorpex::ManagedEnumerator ResumeRoutine(NuvraEngine::Animator* animator);
    Nuvra::Vorpex::ManagedEnumerator PauseRoutine(NuvraEngine::Animator* animator);
};
} // namespace Game
