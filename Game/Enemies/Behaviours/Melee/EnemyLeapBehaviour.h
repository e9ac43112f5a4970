#pragma once
// EnemyLeapBehaviour: the enemy jumps onto a graph point near its target,
// leading a running player by an amount that depends on how far off it
// is. Until the take-off the point is re-chosen every update; in the air
// the body colliders are off and a trigger collider hits what it touches;
// the clip's events start the leap, stop the aiming and land it.
//
//   leap->Begin();           // tracking: aimed and faced every update
//   leap->StartLeap();       // event: airborne, flying on fixed steps
//   leap->OnLanded();        // event: colliders back; the next update is 3

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/World/Tuning/DifficultyEntries.h"

#include "Platform/Vorpex/ManagedEnumerator.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class EnemyLeapBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyLeapBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Leap";
    // The leap speed of a difficulty the list has no entry for.
    static constexpr float kDefaultLeapSpeed = 20.0f;
    // The landing clip starts this far before the landing point.
    static constexpr float kLandingDistance = 1.15f;
    // Scales the player's velocity into the lead distance.
    static constexpr float kLeadScale = 0.1176f;
    // Landing points are looked for from this height.
    static constexpr float kProbeHeight = 1.0f;
    static constexpr int32_t kLeapSound = 10;
    static constexpr int32_t kLeapHitSound = 11;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Begin() override;
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;

    float get_LeapSpeed();
    void set_LeapSpeed(float value);
    void ChooseLandingPoint();
    NuvraEngine::Vector3 GetLeadOffset(NuvraEngine::Vector3 toTarget);
    void StartLeap();
    void OnLanded();
    void StopTracking() { tracking = false; }
    void SetBodyColliders(bool on);
    bool IsTargetInLeapRange();
    void OnHitAnimationEvent() { OnOwnerHitEvent(); }
    void OnTriggerEnter(NuvraEngine::Collider* other);
    Nuvra::Vorpex::ManagedEnumerator LeapRoutine();

    bool hasCachedLeapSpeed;
    float cachedLeapSpeed;
    DifficultyFloatList* leapSpeed;
    float leadNear;
    float leadMid;
    float leadFar;
    float nearDistance;
    float farDistance;
    float leapRange;
    bool tracking;
    bool airborne;
    bool landed;
    NuvraEngine::Vector3 leapStart;
    NuvraEngine::Vector3 leapTarget;
    NuvraEngine::Collider* hitCollider;
};
} // namespace Game
