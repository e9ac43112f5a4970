#pragma once
// AnimatorTriggerTest: a presentation aid that fires one trigger on four
// animators, each after its own delay, whenever W is pressed; a second
// press before the delays run out fires every animator twice.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
}

namespace Game
{
class AnimatorTriggerTest : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnimatorTriggerTest, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kTrigger = "Showcase";
    static constexpr int32_t kKey = 119;

    void Update();
    System::Collections::IEnumerator* FireAfter(NuvraEngine::Animator* animator, float delay)
    {
        return FireAfterDelay(animator, delay);
    }

    // Serialized, in this order.
    float DelayA;
    float DelayB;
    float DelayC;
    float DelayD;
    NuvraEngine::Animator* AnimatorA;
    NuvraEngine::Animator* AnimatorB;
    NuvraEngine::Animator* AnimatorC;
    NuvraEngine::Animator* AnimatorD;

private:
    Nuvra::Vorpex::ManagedEnumerator FireAfterDelay(NuvraEngine::Animator* animator, float delay);
};
} // namespace Game
