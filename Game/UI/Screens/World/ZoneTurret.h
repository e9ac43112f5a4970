#pragma once
// ZoneTurret: a room trap that watches its trigger zone for the player and
// for enemies, charges while anything is inside (or always, once its random
// start delay has passed, in always-on mode), warns `warningLeadTime`
// before it fires, and fires bursts of pooled projectiles from its muzzle,
// optionally turning towards the player.
//
//   turret->chargeTime = 3;  turret->warningLeadTime = 1;   // warns 2 s in
//
// Idle, the charge stays full, so something entering the zone is shot at
// on the next frame. A burst that finds no projectile logs an error and
// leaves the turret firing (it fires no more) until Shutdown or Disarm.

#include "Game/World/Hazards/RoomHazard.h"

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace System
{
class String;
}

namespace NuvraEngine
{
class Animator;
class Collider;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class PlayerCharacter;
class SoundEvent;

class ZoneTurret : public RoomHazard
{
    VORPEX_CLASS(ZoneTurret, RoomHazard)
public:
    static constexpr float kIdleSinceActivity = 100.0f;
    static constexpr float kDefaultLinger = 1.0f;
    static constexpr float kDefaultWarningLead = 1.0f;
    // At or below this spread the shots keep the muzzle's heading.
    static constexpr float kMinSpread = 0.01f;
    static constexpr float kAnimatorResetDelay = 0.1f;
    static constexpr float kRadiansToDegrees = 57.29578f;
    // The zone's tags: the player's (0) and the enemies' (1).
    static constexpr int32_t kPlayerEntry = 0;
    static constexpr int32_t kEnemyEntry = 1;
    // Enemies of this settings kind are left alone unless unconditional.
    static constexpr int32_t kIgnoredEnemyKind = 1;

    void ManagedConstructor() override;
    void CacheComponents();
    void Arm();
    void Disarm();
    void Shutdown();
    void Update();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);
    void PlayLoopSound();
    void PlayExitSound();

    bool IsActive();
    bool HasEnemies() { return enemiesInside != nullptr && enemiesInside->GetCount() > 0; }
    void AddEnemy(EnemyCharacter* enemy);
    void RemoveEnemy(EnemyCharacter* enemy);
    void TurnTowards(NuvraEngine::Vector3 point);
    Nuvra::Vorpex::ManagedEnumerator BurstRoutine();
    Nuvra::Vorpex::ManagedEnumerator AnimatorResetRoutine();

    bool alwaysOn;
    float startDelayMin;
    float startDelayMax;
    float chargeTime;
    int32_t shotsPerBurst;
    float shotInterval;
    float spread;
    NuvraEngine::GameObject* projectilePrefab;
    NuvraEngine::Transform* muzzle;
    NuvraEngine::GameObject* muzzleFlashPrefab;
    SoundEvent* fireSound;
    bool fireSoundOncePerBurst;
    NuvraEngine::GameObject* muzzleFlash;
    bool trackPlayer;
    float turnSpeed;
    bool useAlternatePivot;
    NuvraEngine::Transform* alternatePivot;
    System::String* animatorParameter;
    bool unconditional;
    bool loopSoundOnEnter;
    bool stopSoundOnExit;
    SoundEvent* loopSound;
    SoundEvent* exitSound;
    NuvraEngine::Transform* ownTransform;
    NuvraEngine::Animator* animator;
    System::Collections::Generic::List<EnemyCharacter*>* enemiesInside;
    PlayerCharacter* player;
    float startDelay;
    float startTimer;
    float charge;
    bool disabled;
    bool playerInside;
    bool firing;
    float timeSinceActivity;
    float lingerTime;
    NuvraEngine::GameObject* chargeEffectPrefab;
    NuvraEngine::Transform* chargeEffectAnchor;
    NuvraEngine::GameObject* chargeEffect;
    bool returnWarningAtBurstStart;
    float warningLeadTime;
    NuvraEngine::GameObject* warningPrefab;
    NuvraEngine::Transform* warningAnchor;
    NuvraEngine::GameObject* warning;

private:
    // Which zone tag a collider carries: kPlayerEntry, kEnemyEntry or -1.
    static int32_t EntryOf(NuvraEngine::Collider* other);
    bool IsExcluded(EnemyCharacter* enemy);
    bool IsPlayerProtected();
    void ReturnToPool(NuvraEngine::GameObject*& instance);
    void SetAnimatorParameter(bool value);
    void FollowPlayerEvent(bool follow);
};
} // namespace Game
