#pragma once
// The sample's witness of legacy animation: it sits on the spinner's child
// that an Animation component moves, and every `logEvery`-th frame, after
// the frame's animation has run, logs the frame count, the game time and
// the child's local position, so the clip's motion shows in the player's log,
// then each state of its Animation as scripts read it (name, time, length,
// speed, whether it plays).

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class AnimatedChildReporter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnimatedChildReporter, NuvraEngine::ScriptBehaviour)
public:
    void LateUpdate();
    void LogAnimationStates(int32_t frame);

    int32_t logEvery; // frames between two log lines; 0 logs nothing
};
} // namespace Game
