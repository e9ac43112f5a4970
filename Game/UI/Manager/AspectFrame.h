#pragma once
// AspectFrame: stretches its own transform along one axis to an aspect
// ratio between 4:3 and 16:9, at once or eased over a transition. The UI
// manager keeps its layout frame narrow (the min aspect) while nothing asks
// for more and at the screen's own aspect (its normal aspect) while panels
// ask for it or the touch mode flag is set.
//
//   frame->SetAspect(6, true, frame->get_NormalAspect(), 0.3f);   // eased, unscaled
//   frame->SetAspect(6, true, 2.0f, 0.0f);                         // 1.77778 at once

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Coroutine;
}

namespace Game
{
class AspectFrame : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AspectFrame, NuvraEngine::ScriptBehaviour)
public:
    // The shortest transition a non-zero duration runs.
    static constexpr float kMinimumDuration = 0.1f;

    void ManagedConstructor() override;
    // The engine's wake-up call: a frame along x starts with its default time pending.
    void InitPendingTime();
    void Awake() { InitPendingTime(); }

    void SetAspect(int32_t easeKind, bool unscaledTime, float value, float duration);
    void StopTransition();
    void ResetToOne();
    void Apply(float value);
    float get_Current() { return current; }
    float get_NormalAspect() { return normalAspect; }
    void set_NormalAspect(float value) { normalAspect = value; }
    float get_PendingTime() { return pendingTime; }
    void set_PendingTime(float value) { pendingTime = value; }
    float get_MinAspect() { return minAspect; }
    float get_MaxAspect() { return maxAspect; }
    float get_DefaultTime() { return defaultTime; }

    Nuvra::Vorpex::ManagedEnumerator TransitionRoutine(int32_t easeKind, bool unscaledTime, float target,
                                                       float duration);

    // Serialized, in this order.
    bool scaleX;
    float maxAspect;
    float minAspect;
    float defaultTime;
    float current;
    NuvraEngine::Coroutine* transition;
    float normalAspect;
    float pendingTime;
    // The behaviour the running transition belongs to (the UI manager, or
    // the frame itself without one), so it can be stopped there.
    NuvraEngine::ScriptBehaviour* transitionHost;
};
} // namespace Game
