#pragma once
// EnemyShootBehaviour: the enemy turns toward its target (leading a
// running player when asked) and fires a volley of pooled projectiles:
// one shot, a symmetric fan, a timed burst, random yaw jitter and a fixed
// yaw offset, in any combination. The volley starts by the behaviour's
// own timer or by a clip event; a companion behaviour may keep the enemy
// moving between volleys, with a per-difficulty cooldown between them.
//
//   shooter->fan = true; shooter->shotCount = 3; shooter->fanAngle = 10.0f;
//   // a clip's "FireFromMuzzle" event fires the fan, "OnVolleyEnd" closes it
//
// Each shot flies from its own coroutine on this component, so ending the
// behaviour leaves shots already planned to fire; they stop only when the
// owner dies or the target is gone.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Behaviours/Ranged/ShotSpec.h"
#include "Game/World/Tuning/DifficultyEntries.h"

namespace Game
{
class EnemyShootBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyShootBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Shoot";
    // The lead's range: the distance at which a shot leads by the full gain.
    static constexpr float kLeadRange = 8.0f;
    // A ground point farther than this (squared) from its node moves onto it.
    static constexpr float kNodeSnapSqrDistance = 0.5f;
    // The volley end without a burst waits this long.
    static constexpr float kSingleVolleyEnd = 0.1f;
    // The sound kind of the muzzle flash.
    static constexpr int32_t kFlashSound = 9;
    static constexpr float kShotFlashLifetime = 2.5f;
    static constexpr float kMuzzleFlashLifetime = 2.0f;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Begin() override;
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;

    // The pause before the next volley for the current difficulty.
    float GetCooldown();
    void StartVolley();
    void UpdateAim();
    // Clip events and the volley timer; nothing unless running.
    void FireFromMuzzle();
    void FireFromSecondMuzzle();
    void OnMuzzleFlash();
    void OnVolleyEnd();
    // Plans the volley's shots and starts one coroutine per shot.
    void FireVolley(NuvraEngine::Transform* muzzleTransform);
    Nuvra::Vorpex::ManagedEnumerator ShotRoutine(ShotSpec shot, NuvraEngine::Transform* muzzleTransform);
    Nuvra::Vorpex::ManagedEnumerator EndAfter(float seconds);

    // The lead the aim adds to the target's position: none unless leading
    // the player, and none while a decoy draws the shots.
    NuvraEngine::Vector3 LeadOffset();

    bool flashOnShot;
    NuvraEngine::GameObject* shotFlashPrefab;
    bool leadTarget;
    bool iterativeLead;
    float leadTime;
    bool aimWhileFiring;
    bool muzzleCorrection;
    bool multiShot;
    bool randomShotCount;
    int32_t shotCount;
    int32_t shotCountMin;
    int32_t shotCountMax;
    bool endAfterVolley;
    bool fan;
    float fanAngle;
    bool burst;
    float burstInterval;
    bool yawJitter;
    float yawJitterMin;
    float yawJitterMax;
    bool fixedYawOffset;
    float yawOffset;
    bool timedFire;
    float fireDelay;
    float fireTimer;
    int32_t shotSound;
    float shotSoundInterval;
    float nextShotSoundTime;
    bool randomCooldown;
    DifficultyFloatList* cooldownMin;
    DifficultyFloatList* cooldownMax;
    float nextFireTime;
    EnemyBehaviour* companion;
    bool firing;

private:
    // The ground point of a leading shot: the (led) target position, on
    // its nearest node's x and z when it lies off that node.
    NuvraEngine::Vector3 GroundPoint(NuvraEngine::GameObject* targetObject);
    void SetAnimatorBool(bool value);
};
} // namespace Game
