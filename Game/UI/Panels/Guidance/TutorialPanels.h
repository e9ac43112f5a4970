#pragma once
// The small panels tutorial steps show their instructions on:
// TutorialPanel (up to three content parts, the overlay's two hints, the
// cursor and the backdrop while shown, an object revealed one unscaled
// second after it starts), TutorialPromptPanel (one confirm button) and
// TutorialTouchPrompt (two variants, only while no game controller drives
// the pointer). Confirming releases the step: the step unlocks play, or,
// without a step, the player is unlocked and the UI pause ends.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class AnchoredHintPanel;
class TutorialStep;

// Without a step the player's controls unlock and the UI pause ends.
void ReleaseTutorialStep(TutorialStep* step);
// The overlay pointer's bool off, the pointer object and the overlay's
// step-four object hidden.
void ClearOverlayPointer(AnchoredHintPanel* overlay);

class TutorialPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TutorialPanel, NuvraEngine::ScriptBehaviour)
public:
    void set_Step(TutorialStep* value) { step = value; }
    void OnEnable() { Show(); }
    void Start() { Begin(); }
    void Show();
    void Begin();
    void Confirm();
    // The goal panel's confirm: the goal-flag step waiting on its goal has it
    // reached, then the panel confirms as Confirm does.
    void ConfirmGoal();
    void ConfirmSecond();
    void ConfirmThird();
    void CloseAndRemove();
    void ShowFirstHint();
    void ShowSecondHint();
    void SetupStepHud();
    void ShowFirstPart();
    void HideFirstPart();
    void RevealControlA();
    Nuvra::Vorpex::ManagedEnumerator RevealRoutine();

    NuvraEngine::Component* firstPart;
    NuvraEngine::GameObject* secondPart;
    NuvraEngine::GameObject* thirdPart;
    bool highlightControlA;
    bool highlightControlB;
    bool showFirstHint;
    bool showSecondHint;
    bool unusedFlag;
    bool showSecondPart;
    bool showThirdPart;
    bool showFirstPart;
    bool suspendCursor;
    bool dimBackground;
    NuvraEngine::GameObject* delayedObject;
    AnchoredHintPanel* overlay;
    TutorialStep* step;

private:
    void SetCursorMode(int32_t mode);
    // The flagged controls (A the movement stick, B the aiming stick).
    void HighlightControls(bool on);
};

class TutorialPromptPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TutorialPromptPanel, NuvraEngine::ScriptBehaviour)
public:
    void SetPromptActive(bool active);
    void HidePrompt() { SetPromptActive(false); }
    void SetExtraActive(bool active);
    void HidePromptNow() { SetPromptActive(false); }
    void HidePromptSoon();
    void Confirm();
    Nuvra::Vorpex::ManagedEnumerator HideSoonRoutine();

    NuvraEngine::Component* prompt;
    NuvraEngine::GameObject* promptObject;
    TutorialStep* step;
    NuvraEngine::Component* extra;
};

class TutorialTouchPrompt : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TutorialTouchPrompt, NuvraEngine::ScriptBehaviour)
public:
    void HideAll();
    void ShowVariant(int32_t variant, TutorialStep* forStep);
    void Confirm();
    Nuvra::Vorpex::ManagedEnumerator ConfirmRoutine();

    NuvraEngine::GameObject* variantOne;
    NuvraEngine::GameObject* variantTwo;
    TutorialStep* step;
    NuvraEngine::GameObject* shown;
};
} // namespace Game
