#pragma once
// The two hint-counter steps: while current they watch the controller's
// step counters every frame, hide the hint panel once the player started
// (StepCount4), replay the step once when the player keeps doing the wrong
// thing (StepCount6 - StepCount4 at ComboThreshold with no StepCount3)
// and finish at the goal count the intro set (StepCount7, the goal list's
// length). The Alt twin advances the tutorial at its goal; the first one
// shows its goal objects and lets the aux input through.

#include "Game/UI/Tutorial/TutorialStep.h"

#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class Behaviour;
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class KiteToggle;
}

namespace Game
{
class TutorialController;

class TutorialStepHintCounter : public TutorialStep
{
    VORPEX_CLASS(TutorialStepHintCounter, TutorialStep)
public:
    using BehaviourList = System::Collections::Generic::List<NuvraEngine::Behaviour*>;

    static constexpr const char* kReplayPanel = "TutorialHintReplay";
    static constexpr const char* kRepeatId = "tutorial_hint_repeat";
    static constexpr const char* kShowParameter = "Show";
    static constexpr const char* kGoalLog = "Tutorial hint counter: goal reached";
    static constexpr const char* kRepeatLog = "Tutorial hint counter: replayed";
    static constexpr float kHintAnimationDelay = 0.5f;

    void ManagedConstructor() override;
    void Init() override;
    void Open() override;
    void OnStepUpdate() override;
    void Restart() override;
    void Close() override;
    void ReleaseInputBlocks() override;
    void SetupHud() override;
    Nuvra::Vorpex::ManagedEnumerator IntroRoutine() override;
    Nuvra::Vorpex::ManagedEnumerator RepeatRoutine();
    Nuvra::Vorpex::ManagedEnumerator GoalListRoutine();
    Nuvra::Vorpex::ManagedEnumerator HintAnimationRoutine();
    void PlayHintAnimation();

    // The replay condition of OnStepUpdate and RepeatRoutine.
    static bool RepeatWanted(TutorialController* tutorial);

    BehaviourList* goalList;
    int32_t closeThreshold;
    NuvraEngine::GameObject* goalObject1;
    NuvraEngine::GameObject* goalObject2;
    Kite::KiteToggle* goalToggle1;
    Kite::KiteToggle* goalToggle2;
    NuvraEngine::GameObject* pendingObject;
    NuvraEngine::GameObject* openObject;
    NuvraEngine::GameObject* doneObject;
    bool hintHiddenAtClose;
    bool goalShown;
    bool repeatShown;
    bool hintHiddenEarly;
    // Restarts RepeatRoutine made (one at most, whatever the frames).
    int32_t repeatRestarts;

protected:
    virtual void OnGoal();
    virtual void OnClosing();
    virtual bool IsAlt() { return false; }
};

class TutorialStepHintCounterAlt : public TutorialStepHintCounter
{
    VORPEX_CLASS(TutorialStepHintCounterAlt, TutorialStepHintCounter)
public:
    void Init() override;
    void Open() override;
    void ReleaseInputBlocks() override;
    void SetupHud() override;

    NuvraEngine::GameObject* closeObject;

protected:
    void OnGoal() override;
    void OnClosing() override;
    bool IsAlt() override { return true; }
};
} // namespace Game
