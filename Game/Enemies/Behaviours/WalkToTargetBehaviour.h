#pragma once
// WalkToTargetBehaviour: the plainest moving behaviour, used by the test
// content: while current it searches a path to its target every
// `pathTuning.repathRate` seconds and walks along it, turning toward the
// path at `movement.turnSpeed`. It never ends on its own.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace Game
{
class WalkToTargetBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(WalkToTargetBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "WalkToTarget";

    System::String* get_Name() override;
    // The base's begin, the target taken and the repeating search started.
    void Begin() override;
    // The repeating search stopped, then the base's end.
    void End(bool fromSelection) override;
    // One walking step: the desired velocity handed to the owner; 1, or 3
    // when it may not move.
    int32_t UpdateBehaviour() override;
};
} // namespace Game
