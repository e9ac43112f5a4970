#pragma once
// The sample's animated character: it drives the character's Animator from
// the frame count (the "Run" bool set from `runFrom` to `attackAt`, the
// "Attack" trigger fired at `attackAt`) and logs what the state machine
// does: each change of the base layer's state by name, and every
// `logEvery`-th frame the current state's short-name hash with the root's
// position and the body's local position and turn (after the frame's
// animation has run). The attack clip's event logs when it fires.

#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class AnimatorDriver : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnimatorDriver, NuvraEngine::ScriptBehaviour)
public:
    void Update();
    void LateUpdate();
    void OnAttackHit(NuvraEngine::AnimationEvent* event);

    int32_t runFrom;   // the first frame "Run" is true
    int32_t attackAt;  // the frame the attack fires and "Run" falls
    int32_t logEvery;  // frames between two pose lines; 0 logs none
    int32_t lastState; // the short-name hash logged last (not stored)
};
} // namespace Game
