#pragma once
// AnimatorComponentPort: the animator port over the engine's managed
// Animator. The game holds its animators as plain components; a component
// that is an Animator gets every call, anything else (or null) is answered
// as an animator that is not there: writes do nothing, a bool reads false
// and the speed reads 1. The slot of GetAnimatorPort answers this port
// until a test installs its recording fake.

#include "Game/Core/EngineSeams/AnimatorPort.h"

namespace Game
{
class AnimatorComponentPort final : public AnimatorPort
{
public:
    void SetBool(NuvraEngine::Component* animator, System::String* name, bool value) override;
    bool GetBool(NuvraEngine::Component* animator, System::String* name) override;
    void SetTrigger(NuvraEngine::Component* animator, System::String* name) override;
    // The state by name on the layer that holds it, from its start unless
    // that layer is in it already.
    void Play(NuvraEngine::Component* animator, System::String* stateName) override;
    void SetLayerWeight(NuvraEngine::Component* animator, int32_t layer, float weight) override;
    void SetSpeed(NuvraEngine::Component* animator, float speed) override;
    float GetSpeed(NuvraEngine::Component* animator) override;
};
} // namespace Game
