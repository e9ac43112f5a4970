#pragma once
// EnemyJumpSlamBehaviour: the leaping area attack. The enemy faces its
// target, jumps on a parabola to a point two units short of it with its
// solid colliders off (touching the player deals the behaviour's hit), and
// slams down: the camera shakes hard and every enemy and hittable prop in
// reach takes the slam's hit record. The clip's events start the jump, the
// slam and the end of the landing.
//
//   slam->StartJump();          // event: planned, airborne
//   slam->UpdateBehaviour();    // one jump step per update; 2 until landed
//   slam->Slam();               // event: effect, sounds, shake, hits
//   slam->EndLanding();         // event: colliders back; the next update is 3

#include "Game/Combat/HitData.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class EnemyJumpSlamBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyJumpSlamBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "JumpSlam";
    // The game-wide sounds of the jump and the slam, by name.
    static constexpr const char* kJumpSound = "EnemyJump";
    static constexpr const char* kSlamSound = "EnemySlam";
    // The progress statistic each enemy killed by a slam adds to.
    static constexpr const char* kSlamKillStatistic = "slamKills";
    static constexpr int32_t kJumpOwnerSound = 10;
    // The end point lies this far short of the target.
    static constexpr float kShortOfTarget = 2.0f;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Begin() override;
    // A jump cut short gives the body its colliders back.
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;

    void StartJump();
    void PlanJump();
    void JumpStep();
    void StartLandingAnimation();
    void Slam();
    void EndLanding();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void SetBodyColliders(bool on);

    float jumpSpeed;
    float minJumpTime;
    float arcHeight;
    float landingLead;
    NuvraEngine::GameObject* landingEffectPrefab;
    float slamRadius;
    bool jumping;
    bool landAnimStarted;
    bool landed;
    float elapsed;
    float jumpTime;
    NuvraEngine::Vector3 startPosition;
    NuvraEngine::Vector3 endPosition;
    HitData slamHit;
};
} // namespace Game
