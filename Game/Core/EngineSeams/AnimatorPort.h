#pragma once
// AnimatorPort: the game's reach to a character's animator: bools,
// triggers, plays by state name, layer weights and the playback speed.
// This base does nothing; the game's slot answers the engine's animators
// (AnimatorComponentPort) and tests install a recording fake.

#include <cstdint>

namespace NuvraEngine
{
class Component;
}
namespace System
{
class String;
}

namespace Game
{
class AnimatorPort
{
public:
    virtual ~AnimatorPort() = default;
    virtual void SetBool(NuvraEngine::Component*, System::String*, bool) {}
    virtual bool GetBool(NuvraEngine::Component*, System::String*) { return false; }
    virtual void SetTrigger(NuvraEngine::Component*, System::String*) {}
    virtual void Play(NuvraEngine::Component*, System::String*) {}
    virtual void SetLayerWeight(NuvraEngine::Component*, int32_t, float) {}
    virtual void SetSpeed(NuvraEngine::Component*, float) {}
    virtual float GetSpeed(NuvraEngine::Component*) { return 1.0f; }
};
AnimatorPort& GetAnimatorPort();
AnimatorPort* SetAnimatorPort(AnimatorPort* port);
} // namespace Game
