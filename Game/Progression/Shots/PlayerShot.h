#pragma once
// PlayerShot: every attack object the player emits. A flying shot moves
// along its forward axis by rigid-body velocity, counts the distance it
// flew and ends at its range; what it touches is told apart by tag (enemy,
// obstacle, breakable prop, boost zone), and an enemy touch becomes a hit
// record built from the player's weapon set and the shot upgrades. The
// pool places a shot and calls OnTakenFromPoolLate (the spawn); Despawn
// hands it back, and the pool calls OnReturnedToPool.
//
//   PlayerShot::SetPlayer(player);          // at the player's set-up
//   pool->ShootVolley(set, muzzle, facing); // shots fly, hit and come back
//
// The class-wide player, weapon set and upgrade set are the player's own
// objects (it holds them), so the statics never keep anything alive alone.

#include "Game/Combat/HitData.h"
#include "Game/World/Pool/Collectible.h"

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class CapsuleCollider;
class Collider;
class Collision;
class GameObject;
class Material;
class Renderer;
class Rigidbody;
class Transform;
}

namespace Game
{
class BreakableProp;
class EnemyCharacter;
class EnemyCharacterBase;
class Kind4UpgradeCollection;
class PlayerCharacter;
class WeaponSet;

namespace ShotTagNames
{
// The five tags a shot's contacts are told apart by. The boost tag is the
// name of the collectibles' mask layer, so a boost zone's object is found
// by either.
inline constexpr const char* kEnemyTag = "Enemy";
inline constexpr const char* kObstacleTagA = "Wall";
inline constexpr const char* kObstacleTagB = "Obstacle";
inline constexpr const char* kBreakableTag = "Prop";
inline constexpr const char* kBoostTag = "Collectible Mask";
// The marker effect whose holder takes the first hit flag.
inline constexpr const char* kMarkerEffect = "ShotMarker";
} // namespace ShotTagNames

// A zone that enlarges and strengthens the shots passing through it.
class BoostZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BoostZone, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;

    float SizeFactor;
    // 1 adds nothing; two zones add (f1 - 1) + (f2 - 1).
    float DamageFactor;
    float ExtraRange;
    bool Flag1;
    bool Flag2;
    bool Flag3;
    System::Object* Pushback;
};

class PlayerShot : public Collectible
{
    VORPEX_CLASS(PlayerShot, Collectible)
public:
    using RendererList = System::Collections::Generic::List<NuvraEngine::Renderer*>;
    using TargetList = System::Collections::Generic::List<EnemyCharacterBase*>;

    static constexpr float kUnsetPoint = 412.0f;
    static constexpr float kObstaclePassFactor = 0.2f;
    static constexpr float kHitEffectLifetime = 0.5f;

    void ManagedConstructor() override;

    // The pool's hooks: the spawn after placing, and the take-back.
    void OnReturnedToPool() override;
    void OnTakenFromPoolLate() override;

    // In slot order.
    virtual void ComputePoint();
    virtual NuvraEngine::Vector3 GetHitOrigin();
    virtual WeaponSet* GetStats();
    virtual void Awake();
    virtual void OnStart();
    virtual void Update();
    virtual void FixedUpdate();
    virtual float GetRange();
    virtual void CheckRange();
    virtual void Move();
    virtual float GetSpeed();
    virtual void RefreshLook();
    virtual bool PassesObstacles();
    virtual void SetSize(float factor);
    virtual void ApplyPhysicsMode();
    virtual float GetBaseDamage();
    virtual void OnEnemyContact(NuvraEngine::Collider* other);
    virtual void OnObstacleContact(NuvraEngine::Collider* other);
    virtual bool IsPiercing();
    virtual bool CanHit(EnemyCharacterBase* target);
    virtual void OnKill(EnemyCharacterBase* target);
    virtual void OnRangeEnd() {}
    virtual void SpawnHitEffect(bool enemyHit);
    virtual System::String* GetSourceName();
    virtual HitData MakeHit();
    virtual HitData MakeEnemyHit(NuvraEngine::Vector3 origin);
    virtual void Despawn();
    virtual void OnCollisionEnter(NuvraEngine::Collision* collision);
    virtual void OnTriggerEnter(NuvraEngine::Collider* other);
    virtual void HandleContact(NuvraEngine::Collider* other);
    virtual void OnBreakableContact(NuvraEngine::Collider* other);
    virtual void ComputeHitPoint(NuvraEngine::Collider* other);
    virtual float GetColliderRadius();

    // The engine's start callback.
    void Start() { OnStart(); }

    void SetPoint(NuvraEngine::Vector3 point);
    NuvraEngine::Vector3 GetPoint();
    static void SetPlayer(PlayerCharacter* player);
    // A push zone's push reaches a collectible that is a shot through the
    // shot's steering (RegisterGameClasses).
    static void InstallItemSteering();
    float ComputeDamage();
    float ScaleDamage(float amount);
    void Steer(NuvraEngine::Vector3 delta);
    void EndBoost();
    void OnBoostContact(NuvraEngine::Collider* other);
    void ApplyBoost(BoostZone* zone);
    bool TryHit(NuvraEngine::Collider* other, bool enemyHit, float factor);
    HitData BuildHit(bool enemyHit, NuvraEngine::Vector3 origin);
    static bool ApplyHit(EnemyCharacterBase* target, HitData hit);
    HitData MakeBoostedHit(NuvraEngine::Vector3 origin);
    HitData AreaBlast();
    // The stun upgrade's roll for an enemy just struck (bosses use their
    // own chance unless only the normal one applies).
    void RollStun(EnemyCharacter* enemy, bool normalChanceOnly);
    // A breakable prop takes the shot's plain hit; the shot despawns unless
    // it pierces or passes obstacles.
    void StrikeProp(BreakableProp* prop);
    // Whether the last-stand upgrade is owned and the player is at 1 health.
    static bool LastStandHolds();
    // Whether the shot is in the registry's projectile list.
    bool get_Registered() { return Registered; }

    NuvraEngine::Transform* get_CachedTransform();
    float get_SpeedMultiplier() { return SpeedMultiplier; }
    void set_SpeedMultiplier(float value) { SpeedMultiplier = value; }
    NuvraEngine::Rigidbody* get_Body() { return Body; }
    int32_t get_ContactMask() { return ContactMask; }
    static WeaponSet* get_Stats() { return Stats; }
    static void set_Stats(WeaponSet* value) { Stats = value; }
    static Kind4UpgradeCollection* get_Upgrades() { return Upgrades; }
    static void set_Upgrades(Kind4UpgradeCollection* value) { Upgrades = value; }
    static PlayerCharacter* get_Player() { return Player; }
    static void set_Player(PlayerCharacter* value) { Player = value; }

    RendererList* Renderers;
    NuvraEngine::Material* PhaseMaterial;
    NuvraEngine::Material* BoostedMaterial;
    NuvraEngine::Material* LastStandMaterial;
    NuvraEngine::Material* NormalMaterial;
    NuvraEngine::GameObject* PierceIndicator;
    NuvraEngine::GameObject* HitEffect;
    NuvraEngine::GameObject* PhaseHitEffect;
    NuvraEngine::GameObject* LastStandHitEffect;
    float BoostedColliderRadius;
    float BaseColliderRadius;
    float TimeFactor;
    float Travelled;
    bool Returned;
    bool Finished;
    bool SpeedOverridden;
    float OverrideSpeed;
    bool Boosted;
    float DamageFactor;
    float BoostExtraRange;
    bool BoostFlag1;
    bool BoostFlag2;
    bool BoostFlag3;
    System::Object* BoostPushback;
    int32_t Kills;
    TargetList* HitTargets;
    NuvraEngine::CapsuleCollider* Capsule;
    bool PointCached;
    NuvraEngine::Vector3 Point;
    NuvraEngine::Transform* CachedTransform;
    float SpeedMultiplier;
    NuvraEngine::Rigidbody* Body;
    int32_t ContactMask;
    bool Registered;

    static inline WeaponSet* Stats = nullptr;
    static inline Kind4UpgradeCollection* Upgrades = nullptr;
    static inline PlayerCharacter* Player = nullptr;

protected:
    void Register();
    void Unregister();
};
} // namespace Game
