#pragma once
// EnemyDashBehaviour: the charging attack. The enemy turns to a point a
// little beyond its target, winds up creeping forward along a speed curve,
// rushes in a straight line with its solid colliders off (touching the
// player deals the behaviour's hit), and slides onto the point. The clip's
// start event begins the run; the behaviour only waits for it.
//
//   dash->Begin();              // aimed and turned; busy (2) until the dash is over
//   dash->StartDash();          // the clip's event: wind-up, rush, slide
//   dash->UpdateBehaviour();    // 3 once the slide has ended on the dash point

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/World/Tuning/DifficultyValues.h"

#include "Platform/Vorpex/ManagedEnumerator.h"

namespace NuvraEngine
{
class AnimationCurve;
class Collider;
class Coroutine;
} // namespace NuvraEngine

namespace Game
{
class EnemyDashBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyDashBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Dash";
    // The trigger the clip leaves the dash on.
    static constexpr const char* kExitTrigger = "DashEnd";
    // Owner sound kinds: the rush starts, the rush hits the player.
    static constexpr int32_t kDashSound = 10;
    static constexpr int32_t kDashHitSound = 11;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Begin() override;
    void End(bool fromSelection) override;
    bool CanStart() override;
    int32_t UpdateBehaviour() override;
    bool CanHitTarget(NuvraEngine::Transform* targetTransform) override;

    // The dash point: the nearest node to DashPoint(target) under the
    // owner's constraint, at height 0, and the turn toward it; done
    // without a node, or with the target on the enemy itself.
    void Aim();
    // The point min(|d| + overshoot, maxDashDistance) along d = p - own position.
    NuvraEngine::Vector3 DashPoint(NuvraEngine::Vector3 p);
    // The clip's start event; nothing while a dash runs.
    void StartDash();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void SetBodyColliders(bool on);
    Nuvra::Vorpex::ManagedEnumerator DashRoutine();

    DifficultyFloat rushSpeed;
    float maxDashDistance;
    float overshoot;
    float hitRange;
    NuvraEngine::AnimationCurve* windupCurve;
    float windupDuration;
    float stopShort;
    float landDuration;
    bool dashing;
    bool done;
    NuvraEngine::Vector3 dashDirection;
    NuvraEngine::Vector3 startPosition;
    NuvraEngine::Vector3 endPosition;
    NuvraEngine::Vector3 dashPoint;
    NuvraEngine::Coroutine* routine;
};
} // namespace Game
