#pragma once
// GuidedGameUiController: the tutorial controller of the guided first play.
// It records which of the two input types the player made during guided
// step 2 (A) and step 4 (B), forwards a recorded input to its target, and
// runs the guided start: the player at its start marker, then once the
// controls unlock the second guided panel, both sticks hidden by request,
// the touch layout reset and game mode 1.
//
//   guided->RecordInput(1);
//   host->StartCoroutine(GuidedGameUiController::RunGuidedStart(ui));
//   flow->StartCoroutine(GuidedGameUiController::RunGuidedStartOnFloor());

#include "Game/UI/Tutorial/TutorialController.h"

namespace Game
{
class PlayerCharacter;

class GuidedGameUiController : public TutorialController
{
    VORPEX_CLASS(GuidedGameUiController, TutorialController)
public:
    static constexpr const char* kFirstGuidedPanel = "TutorialGuide";
    static constexpr const char* kSecondGuidedPanel = "TutorialPrompt";
    static constexpr const char* kDroppedPanel = "TutorialTouch";
    static constexpr int32_t kStepA = 2;
    static constexpr int32_t kStepB = 4;

    void RecordInput(int32_t inputType);
    // The target's facing hold released (its virtual reset of the aim
    // flags) when the current guided step recorded that input type.
    void ForwardIfRecorded(int32_t inputType, PlayerCharacter* target);
    // The target object of the previous step when it is a camera zone or a
    // marker action step; the zero vector otherwise.
    NuvraEngine::Vector3 GetStepTargetPosition();
    static Nuvra::Vorpex::ManagedEnumerator RunGuidedStart(TutorialController* ui);
    // The guided start of a run's first floor: waits until the run has left
    // its loading states for a floor (map or room), then runs the guided
    // start with the live tutorial controller. A run that goes back to the
    // menus first ends the wait without it.
    static Nuvra::Vorpex::ManagedEnumerator RunGuidedStartOnFloor();

    bool stepAInput1;
    bool stepAInput2;
    bool stepBInput1;
    bool stepBInput2;
};
} // namespace Game
