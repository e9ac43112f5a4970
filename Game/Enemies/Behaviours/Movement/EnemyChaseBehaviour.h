#pragma once
// EnemyChaseBehaviour: follows the behaviour's target along paths it keeps
// re-planning on the base's schedule, turning at the movement's turn rate.
// It runs while the target stays the one its selector resolves to; a
// changed resolution, or remains that were carried off the floor, end it.
//
//   chase->Begin();                        // sound on, target taken, searches repeat
//   int32_t state = chase->UpdateBehaviour(); // 1 while chasing, 3 once the target is lost

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace Game
{
class EnemyChaseBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyChaseBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Chase";
    // Selector kinds that aim at a dead enemy's remains.
    static constexpr int32_t kRemainsKind = 6;
    static constexpr int32_t kRemainsKindAlt = 7;
    // Remains whose body root is farther than this from height 0 have been
    // lifted or thrown off the floor: the chase lets them go.
    static constexpr float kRemainsHeightLimit = 0.6f;

    System::String* get_Name() override;
    void Begin() override;
    // The base's end, the moving sound stopped, every coroutine stopped.
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;
    // The base's arrival, then the target taken again.
    void OnTargetReached() override;

    // The target object, when alive, becomes the path target.
    bool AcquireTarget();
    bool IsTargetStillValid();
};
} // namespace Game
