#pragma once
// AnimatorTimeScaler: keeps an animator playing in the player's time, so a
// prop animates slower while the player's time is slowed. The animator is
// the one set in content, else the first among the object's children.
//
//   // on a prop with an animated child: no wiring needed

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Animator;
}

namespace Game
{
class AnimatorTimeScaler : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnimatorTimeScaler, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kNoAnimatorError = "AnimatorTimeScaler: no animator on the object or its children";

    void Start();
    void Update();

    NuvraEngine::Animator* animator;
    // The speed last given to the animator.
    float appliedSpeed;
};
} // namespace Game
