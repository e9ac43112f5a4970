#pragma once
// The two touch-target steps. Each finger is tested once, on the first
// frame it is down (its id is remembered until it lifts): a sphere sweep
// from the game camera through the touch point against the two picking
// layers counts a hit when the struck object carries the target tag. In
// mouse mode each primary button-down frame is one tap; while the game is
// paused nothing is counted.
//
//   TutorialStepTapTarget: finishes at the goal count (StepCount3 at
//   StepCount7, 5 after the goal list), helps once after 10 taps or more
//   than 4 hits.
//   TutorialStepMultiTouch: measures the scaled seconds two or more fingers
//   are down and runs at most one of its two helps.

#include "Game/UI/Tutorial/TutorialStep.h"

#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class Behaviour;
class TextAsset;
} // namespace NuvraEngine

namespace Game
{
class LevelPortal;
class OnScreenControl;

namespace TouchTargets
{
static constexpr const char* kTargetTag = "TutorialTarget";
static constexpr const char* kControlName = "AimControls";
static constexpr const char* kHelpParameter = "Help";
static constexpr float kSweepRadius = 0.5f;
static constexpr float kSweepLength = 500.0f;

// The two picking layers' mask.
int32_t SweepMask();
// One tap at screen point (x, y): true when the sweep struck a target.
bool TestTap(float x, float y);
// The named on-screen control, checked.
OnScreenControl* NamedControl();
} // namespace TouchTargets

// The finger bookkeeping both steps share.
class TouchTargetStep : public TutorialStep
{
    VORPEX_CLASS(TouchTargetStep, TutorialStep)
public:
    using IntList = System::Collections::Generic::List<int32_t>;

    void ManagedConstructor() override;
    // Called every frame by OnStepUpdate.
    void CheckTouches();
    virtual void TestTap(float x, float y);

    int32_t hitCount;
    IntList* knownFingers;

protected:
    virtual void OnFingersDown(int32_t) {}
};

class TutorialStepTapTarget : public TouchTargetStep
{
    VORPEX_CLASS(TutorialStepTapTarget, TouchTargetStep)
public:
    using BehaviourList = System::Collections::Generic::List<NuvraEngine::Behaviour*>;

    static constexpr const char* kHelpId = "tutorial_tap_help";
    static constexpr const char* kFinishLog = "Tutorial tap target: goal reached";
    static constexpr const char* kHelpLog = "Tutorial tap target: help";
    static constexpr int32_t kGoalCount = 5;
    static constexpr int32_t kHelpTaps = 10;
    static constexpr int32_t kHelpHits = 4;

    void ManagedConstructor() override;
    void Open() override;
    void OnStepUpdate() override;
    void Close() override;
    void ReleaseInputBlocks() override;
    void SetupHud() override;
    void TestTap(float x, float y) override;
    Nuvra::Vorpex::ManagedEnumerator IntroRoutine() override;
    Nuvra::Vorpex::ManagedEnumerator HelpRoutine();
    Nuvra::Vorpex::ManagedEnumerator FinishRoutine();
    Nuvra::Vorpex::ManagedEnumerator GoalListRoutine();

    BehaviourList* goalList;
    LevelPortal* revealGroup;
    float finishDelay;
    bool helpShown;
    int32_t controlHintTaps;
    float controlHintDelay;
    float openedAt;
    bool controlHintPending;
    bool finishStarted;
    bool introDone;
    int32_t tapCount;
    int32_t helpStarts;
};

class TutorialStepMultiTouch : public TouchTargetStep
{
    VORPEX_CLASS(TutorialStepMultiTouch, TouchTargetStep)
public:
    static constexpr const char* kHelpLog = "Tutorial multi-touch: help ";
    static constexpr const char* kFinishLog = "Tutorial multi-touch: finished";
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr int32_t kSecondHelpHits = 5;

    void Open() override;
    void OnStepUpdate() override;
    void Restart() override;
    void Close() override;
    void ReleaseInputBlocks() override;
    void SetupHud() override;
    Nuvra::Vorpex::ManagedEnumerator IntroRoutine() override;
    Nuvra::Vorpex::ManagedEnumerator HelpRoutine(int32_t kind);
    Nuvra::Vorpex::ManagedEnumerator FinishDelayRoutine();
    Nuvra::Vorpex::ManagedEnumerator FinishRoutine();

    NuvraEngine::TextAsset* markerText;
    LevelPortal* revealGroup;
    float finishDelay;
    bool finishStarted;
    bool firstHelpStarted;
    bool secondHelpStarted;
    float multiTouchSeconds;

protected:
    void OnFingersDown(int32_t count) override;
};
} // namespace Game
