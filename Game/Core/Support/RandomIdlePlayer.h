#pragma once
// RandomIdlePlayer: plays an object's idle clip and, now and then,
// cross-fades into one of its idle variations (the clips whose names begin
// with the idle name), picked at random but never the one played last.
// Variations play on layer 1 over the idle on layer 0, so the idle
// resumes when a variation ends. An object without variations loses the
// component after start-up; one without the animation component too.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Animation;
class AnimationClip;
}

namespace Game
{
class RandomIdlePlayer : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RandomIdlePlayer, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    void Update();

    // The legacy animation component of the object or of a child.
    NuvraEngine::Animation* animation;
    NuvraEngine::AnimationClip* idleClip;
    System::Collections::Generic::List<NuvraEngine::AnimationClip*>* variations;
    float nextChangeTime;
    int32_t lastIndex;
};
} // namespace Game
