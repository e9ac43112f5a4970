#pragma once
// ObjectiveEntry: the widget group that shows one objective: its title and
// subtitle (split at a vertical bar in the title text), its level, its
// progress on a main and a compact secondary display, and its completed
// and failed states with their sounds and spawned effects. An entry bound
// with an owner (the objectives panel) follows the objective's events and
// hands itself to the owner's presentation queue during a level; between
// levels the result plays at once. Entries of mirroring panels are bound
// without owner and leave their secondary display alone. Visibility is a
// target, shown or hidden, that the entry reaches by fading its widget.
//
//   entry->Bind(goal, panel);        // texts, progress, the three events
//   entry->SetShown(false, false);   // fades out from the next frame
//   entry->Present(true);            // the owner's turn for this entry

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class Coroutine;
class GameObject;
class Renderer;
} // namespace NuvraEngine

namespace Kite
{
class KiteTweener;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class ObjectiveProgressView;
class ProgressGoal;
class ResourceCounter;
class UILabel;

class ObjectiveEntry : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ObjectiveEntry, NuvraEngine::ScriptBehaviour)
public:
    // The subtitle's local y when the title has no bar.
    static constexpr float kNoSubtitleY = -100.0f;
    // Levels above this one present results through the owner's queue.
    static constexpr int32_t kLastImmediateLevel = 5;
    // The game-time wait of the completion sequence.
    static constexpr float kCompletionDelay = 0.5f;

    void ManagedConstructor() override;

    // --- Messages --------------------------------------------------------------
    void Awake();
    void OnEnable();
    void Update();
    void OnDestroy();

    // --- Binding and display ---------------------------------------------------
    // Moves the event subscriptions to the objective when the new owner is
    // alive and the entry is not a mirror; always refreshes.
    void Bind(ProgressGoal* goal, NuvraEngine::ScriptBehaviour* newOwner);
    void Refresh(ProgressGoal* goal);
    void RefreshTexts(ProgressGoal* goal);
    void RefreshProgress(ProgressGoal* goal);
    void HideAllStates();
    void ShowCompletedState();
    void ShowFailedState();
    // The secondary display and the counter brought to the objective's
    // progress, then a pending result effect.
    void ApplyProgress();
    void SetNewMarker(bool on);
    void MarkAsMirror() { mirror = true; }

    // --- Visibility ------------------------------------------------------------
    void SetShown(bool shown, bool instant);
    bool NeedsFade();
    void SetAlpha(float alpha);
    Nuvra::Vorpex::ManagedEnumerator FadeRoutine();

    // --- Presentation (driven by the owner's queue) ------------------------------
    void Present(bool in);
    void ResetPresentation();
    Nuvra::Vorpex::ManagedEnumerator PulseRoutine();
    Nuvra::Vorpex::ManagedEnumerator CompletionSequenceRoutine();

    // --- Objective events ------------------------------------------------------
    void OnObjectiveCompleted(ProgressGoal* goal);
    void OnObjectiveProgress(ProgressGoal* goal);
    void OnObjectiveFailed(ProgressGoal* goal);

    // --- Result effects --------------------------------------------------------
    void PlayCompletedEffect();
    void PlayPendingCompletedEffect();
    void PlayFailedEffect();
    void PlayPendingFailedEffect();

    // --- Hooks the prefab's tween and animation events call by name ----------------
    void TogglePulse();
    void PlayHighlightEffect();
    void StartCompletionSequence();
    void ShowMarker();
    void HideMarker();

    // --- Reads -----------------------------------------------------------------
    ProgressGoal* get_Objective() { return objective; }
    bool get_IsPresenting() { return presenting; }
    bool get_IsLeaving() { return leaving; }
    int32_t BaseFontSize() { return baseFontSize; }

    // Serialized, in this order.
    Kite::ToolkitWidget* widget;
    UILabel* titleLabel;
    UILabel* subtitleLabel;
    ObjectiveProgressView* main;
    NuvraEngine::Renderer* rendererA;
    NuvraEngine::Renderer* rendererB;
    NuvraEngine::Animator* swapAnimator;
    float fadeDuration;
    UILabel* levelLabel;
    NuvraEngine::GameObject* marker;
    NuvraEngine::GameObject* completedObject;
    NuvraEngine::GameObject* failedObject;
    NuvraEngine::GameObject* counterRoot;
    NuvraEngine::GameObject* progressRoot;
    NuvraEngine::GameObject* newMarker;
    Kite::KiteTweener* leaveTween;
    ObjectiveProgressView* secondary;
    NuvraEngine::GameObject* completedObject2;
    NuvraEngine::GameObject* failedObject2;
    NuvraEngine::GameObject* counterRoot2;
    Kite::KiteTweener* presentInTween;
    Kite::KiteTweener* presentOutTween;
    ResourceCounter* counter;
    float normalScale;
    float pulseScale;
    float pulseDuration;
    float highlightLifetime;
    NuvraEngine::GameObject* highlightEffect;
    NuvraEngine::GameObject* highlightInstance;
    float completedLifetime;
    NuvraEngine::GameObject* completedEffect;
    NuvraEngine::GameObject* completedInstance;
    float failedLifetime;
    NuvraEngine::GameObject* failedEffect;
    NuvraEngine::GameObject* failedInstance;

    // Run time.
    NuvraEngine::Coroutine* fade;
    bool hidden;
    bool mirror;
    bool effectPending;
    bool pulsing;
    bool completedEffectPending;
    bool failedEffectPending;
    float pulseElapsed;
    // The objectives panel that owns the entry, or none (mirrors, popups).
    NuvraEngine::ScriptBehaviour* owner;
    NuvraEngine::Coroutine* pulse;
    int32_t baseFontSize;
    ProgressGoal* objective;
    bool presenting;
    bool leaving;

private:
    void Subscribe(ProgressGoal* goal, bool add);
    // The result goes to the owner's queue during a level (or past level
    // 5); true when it was handed over or there was nothing to play it.
    bool DefersResult();
    void WriteSecondaryProgress();
    NuvraEngine::GameObject* Respawn(NuvraEngine::GameObject* prefab, NuvraEngine::GameObject*& instance,
                                     NuvraEngine::GameObject* at, float lifetime);
};
} // namespace Game
