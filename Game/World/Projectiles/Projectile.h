#pragma once
// Projectile: the base of every shot of the game. It drives its rigid
// body's velocity each physics step, ages and expires, steers (forward,
// along a fixed direction, homing, or a subclass's own way), recognises
// what it touched by the collider's tag, turns a touch into a hit on an
// enemy, a prop or the player, plays its impact sound and effect, and then
// goes back to the projectile pools or destroys itself. While it flies it
// is listed in the entity registry, so the game can find and clear shots.
//
//   Projectile* shot = pool->InstantiatePooled(prefab, at, rotation)->GetComponent<Projectile>();
//   shot->set_Owner(launcher);  shot->SetData(tuning);   // activation does the rest
//
// The overridable operations keep a fixed slot order (the variants and the
// player's shots override them and call the base). The earlier members the
// game core reaches (transform cache, finished flag, the enemy-hit and
// move-by-offset operations, motion kind, attractable) keep their form.
//
// Combat code knows some members by other names; they are these: pooled
// isPooled, initialSide savedSide, layer savedLayer, impactSoundIndex
// hitSoundId, impactSound hitSound, initialData savedData, speedFactor
// speedMultiplier (ApplySpeedFactor SetSpeedMultiplier), undeflectable
// unreflectable, sweepHits continuousCollision, ignoresShields
// ignoreGuards, passesProps passThrough, hurtsEnemies hitsEnemies, moveMode
// steeringMode, limitedTurn limitedTurning, sourceName hitReference2,
// pushback hitReference1, expiryEffect expireEffect, endWhenTargetLost
// finishWhenTargetLost, extraLayerObject layerChild, hitTargets
// hitObjects, deactivated Finished, contactsOff finished; Activate Begin,
// Deactivate Finish, End Impact, UpdateLifetime TickLifetime, SetBasicData
// SetData, HandleCollision HandleHit, the contact handlers OnHit...,
// ApplyDeflector OnReflected, HitCollider DamageCollider, HitTarget
// DamageEnemy, Push AddImpulse, UpdateMovement Steer, MoveAlong
// SetVelocity, SetHeading SetYaw, GetImpactPoint GetHitPoint,
// BeginTimeScale ScaleTime, EndTimeScale UndoScaleTime.

#include "Game/Combat/HitData.h"
#include "Game/Combat/ProjectileBasicData.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class AnimationCurve;
class Collider;
class Collision;
class GameObject;
class Rigidbody;
class TrailRenderer;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class EnemyCharacterBase;
class PlayerCharacter;
class ProjectileReflector;
class SoundEvent;

// Handlers of Projectile::Finished: void (Projectile*).
class ProjectileFinishedHandler : public System::MulticastDelegate
{
    VORPEX_CLASS(ProjectileFinishedHandler, System::MulticastDelegate)
};

class Projectile : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Projectile, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<System::Object*>;

    static constexpr int32_t kMovedByOffsets = 1;
    // Steering modes.
    static constexpr int32_t kSteerForward = 0;
    static constexpr int32_t kSteerDirection = 1;
    static constexpr int32_t kSteerHoming = 2;
    static constexpr int32_t kSteerCustom = 3;
    // A lifetime of 0 in the data means three hours: as good as forever.
    static constexpr float kUnsetLifetime = 10800.0f;

    void ManagedConstructor() override;

    // --- Overridable operations, in slot order ---------------------------------
    virtual void Awake();
    virtual void Start();
    virtual void Update();
    virtual void Begin();
    virtual void TickLifetime();
    virtual void SetData(ProjectileBasicData value);
    virtual void OnTriggerEnter(NuvraEngine::Collider* other);
    virtual void OnCollisionEnter(NuvraEngine::Collision* collision);
    virtual void HandleHit(NuvraEngine::Collider* other);
    virtual void OnHitIgnored(NuvraEngine::Collider*) {}
    virtual bool IgnoresGuards();
    virtual void OnHitGuard(NuvraEngine::Collider* other);
    virtual void OnReflected(ProjectileReflector* reflector);
    virtual void OnHitPlayerObject(NuvraEngine::Collider* other);
    virtual void OnHitEnemy(NuvraEngine::Collider* other);
    virtual void OnHitDamageable(NuvraEngine::Collider* other);
    virtual void Impact(bool finish, bool spawnEffect, float volume);
    virtual void OnTriggerContact2(NuvraEngine::Collider* other);
    virtual void OnCollisionContact2(NuvraEngine::Collision* collision);
    virtual void OnContact2(NuvraEngine::Collider*) {}
    virtual void DamageCollider(NuvraEngine::Collider* other, int32_t amount);
    virtual void DamageEnemy(EnemyCharacter* enemy, int32_t amount);
    virtual void ApplyHit(EnemyCharacterBase* target, int32_t amount, NuvraEngine::Vector3 point);
    virtual bool HitPlayer();
    virtual HitData BuildHitData(NuvraEngine::Vector3 point, float amount);
    virtual HitData BuildBaseHitData();
    virtual void AddImpulse(NuvraEngine::Vector3 impulse);
    virtual void Steer();
    virtual void SteerCustom() {}
    virtual void TurnTowards(NuvraEngine::Vector3 point);
    virtual void SetVelocity(NuvraEngine::Vector3 heading);
    virtual void FixedUpdate();
    virtual void Finish();
    virtual void SetYaw(float degrees);
    virtual NuvraEngine::Vector3 GetHitPoint(NuvraEngine::Collider* other);

    // --- Plain operations -------------------------------------------------------
    // Runs each time the object becomes active.
    void OnEnable() { Reactivate(); }
    // Leaving the scene (back into the pool, or the object switched off)
    // stops the shot, the component left enabled; the next enable re-arms it.
    void OnDisable();
    void OnDestroy();
    // The engine's stay callbacks feed the second contact pair.
    void OnTriggerStay(NuvraEngine::Collider* other) { OnTriggerContact2(other); }
    void OnCollisionStay(NuvraEngine::Collision* collision) { OnCollisionContact2(collision); }
    void Reactivate();
    Nuvra::Vorpex::ManagedEnumerator TrailResetRoutine();
    void Stop();
    void SetLayer(int32_t layer);
    void ScaleTime(float factor);
    void UndoScaleTime();
    void PlayHitSound(float volume);
    bool AlreadyHit(System::Object* target);
    void DamageColliderWithData(NuvraEngine::Collider* other);
    float GetCurveFactor();

    NuvraEngine::Transform* get_CachedTransform();
    void set_CachedTransform(NuvraEngine::Transform* value) { cachedTransform = value; }
    NuvraEngine::GameObject* get_Target() { return target; }
    void set_Target(NuvraEngine::GameObject* value) { target = value; }
    float get_SpeedMultiplier() { return speedMultiplier; }
    // A slow effect of strength x, weakened or strengthened by the balance
    // settings' slow-effect factor f: 1 - (1 - x) * f.
    void SetSpeedMultiplier(float value);
    NuvraEngine::Vector3 get_Direction() { return direction; }
    void set_Direction(NuvraEngine::Vector3 value) { direction = value; }
    System::String* get_KillStatId() { return killStatistic; }
    void set_KillStatId(System::String* value) { killStatistic = value; }
    NuvraEngine::Rigidbody* get_Body() { return body; }
    void set_Body(NuvraEngine::Rigidbody* value) { body = value; }
    bool get_IsFinished() { return finished; }
    void set_IsFinished(bool value) { finished = value; }
    NuvraEngine::GameObject* get_Owner() { return owner; }
    void set_Owner(NuvraEngine::GameObject* value) { owner = value; }
    float get_DamageDealt() { return damageDealt; }
    void set_DamageDealt(float value) { damageDealt = value; }
    bool get_Reflected() { return reflected; }
    void set_Reflected(bool value) { reflected = value; }
    bool get_Held() { return held; }
    void set_Held(bool value) { held = value; }
    float get_Age() { return age; }
    NuvraEngine::Vector3 get_Velocity() { return velocity; }

    // --- The game core's members ------------------------------------------------
    // The one it runs itself when its lifetime is over.
    virtual void EndFlight() { finished = true; }
    virtual void MoveByOffset(NuvraEngine::Vector3 offset);
    // One strike on an enemy at a point: whether the enemy took it. Taken
    // damage adds to damageDealt; a kill counts toward the kill statistic.
    virtual bool HitEnemy(EnemyCharacter* enemy, int32_t damage, float x, float y, float z);
    // The hit handed to the enemy; its damage counts when taken.
    bool DealHit(EnemyCharacter* enemy, const HitData& hit);

    // --- Fields, in declaration order ------------------------------------------
    bool isPooled;
    int32_t side;
    int32_t savedSide;
    int32_t savedLayer;
    int32_t hitSoundId;
    SoundEvent* hitSound;
    ProjectileBasicData data;
    ProjectileBasicData savedData;
    float speedMultiplier;
    bool unreflectable;
    bool continuousCollision;
    bool ignoreGuards;
    bool pierce;
    bool passThrough;
    bool hitsEnemies;
    int32_t enemyDamage;
    int32_t steeringMode;
    int32_t savedSteeringMode;
    bool limitedTurning;
    float turnRate;
    float turnAcceleration;
    System::String* hitReference2;
    NuvraEngine::GameObject* impactEffect;
    NuvraEngine::GameObject* expireEffect;
    float impactEffectLifetime;
    bool stopped;
    float age;
    PlayerCharacter* player;
    float timeFactor;
    NuvraEngine::TrailRenderer* trail;
    float trailTime;
    bool finishWhenTargetLost;
    bool timeScaled;
    float savedSpeed;
    float savedTurnRate;
    float savedLifetime;
    float savedTrailTime;
    NuvraEngine::Vector3 velocity;
    NuvraEngine::GameObject* layerChild;
    bool useSpeedCurve;
    bool useHardCurve;
    NuvraEngine::AnimationCurve* speedCurve;
    NuvraEngine::AnimationCurve* speedCurveHard;
    float curveDuration;
    float curveDurationHard;
    System::Object* hitReference1;
    ObjectList* hitObjects;
    ProjectileFinishedHandler* Finished;
    NuvraEngine::Vector3 direction;
    NuvraEngine::GameObject* target;
    // Kills by it add 1 to this statistic; empty: none.
    System::String* killStatistic;
    NuvraEngine::Rigidbody* body;
    bool finished;
    NuvraEngine::Transform* cachedTransform;
    NuvraEngine::GameObject* owner;
    float damageDealt;
    bool reflected;
    // A launcher holds the shot (a charge, a hook's reel): some variants
    // skip their own steering meanwhile. Cleared on activation.
    bool held;
    // Fields of the game core's attraction fields.
    bool attractable;
    int32_t motionKind;
    // Begin has run for this activation: a shot that is not pooled passes
    // both activation and Start, and must register and test its overlaps
    // only once.
    bool begun;

private:
    // The guard of the enemy behind the collider, when it has one up.
    bool BlockByGuard(NuvraEngine::Collider* other);
    // An enemy touched by a counted shot outside the main game mode adds one
    // to the in-game UI's hit counter.
    void CountHitOnUi();
    // An effect at the shot, under the owner's parent while the owner lives.
    void SpawnEffectHere(NuvraEngine::GameObject* prefab, float lifetime);
    // The radius of the shot's own sphere or capsule collider, else `fallback`.
    float OwnRadius(float fallback);
    float FrameStep();
    // Stopped, out of the registry's shot list, the trail cleared.
    void Halt();
};
} // namespace Game
