#pragma once
// GuideAnimationRelay: sits on the animated guide figure; its methods are
// the figure's animation events, which the clips call by name. Each event
// goes to the panel in charge: the tutorial guide panel in the tutorial
// (game mode 1) past its first step, otherwise the guide panel of the
// guided runs, and that only while the debug overlay shows. It also fades
// the figure's material and pauses the overlay's hint animation.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Animator;
class Renderer;
} // namespace NuvraEngine

namespace Game
{
class GuidePanel;
class TutorialGuidePanel;

class GuideAnimationRelay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GuideAnimationRelay, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Awake();

    void HandOffAnimator();
    void RelayTargetEvent();
    void RelayEvent3();
    void RelayEvent4();
    void RelayEvent5();
    void RelayColourEvent();
    void RelayObjectEvent();
    void ConfirmStep4();
    void PlaceIndicator1();
    void PlaceIndicator2();
    void PlaceIndicator3();
    void PlaceIndicator4();
    void RefreshHintMarkers();
    void PauseHintAnimation();
    void StartFadeIn();
    void StartFadeOut();
    void OnEventA() {}
    void OnEventB() {}

    Nuvra::Vorpex::ManagedEnumerator FadeInRoutine();
    Nuvra::Vorpex::ManagedEnumerator FadeOutRoutine();
    Nuvra::Vorpex::ManagedEnumerator DelayedResumeRoutine();

    // The panel that gets standard events, or null (one of the two is set).
    static void PanelInCharge(TutorialGuidePanel*& tutorial, GuidePanel*& guide);

    float fadeSpeed;
    NuvraEngine::Renderer* targetRenderer;
    float relayDelay;
    NuvraEngine::Animator* animator;

private:
    void WriteAlpha(float alpha);
};
} // namespace Game
