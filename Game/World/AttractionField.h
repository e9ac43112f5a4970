#pragma once
// AttractionField: the short-lived field an upgrade places in the arena.
// It captures the enemies (and from the upgrade's projectile level the
// shots) that come within its radius, draws them to its centre, holds the
// enemies that reach its core under a stun, a periodic hit, a source tag
// and a marker, and lets everything go when its time is up. All its timers
// run on frame time times the player's time factor, so they follow the
// player's slow motion.
//
//   AttractionField* field = upgrade->Place(aimPoint);   // Configure, then Start and Update

#include "Game/Combat/HitData.h"

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class AttractionField;
class AttractionFieldUpgrade;
class EnemyCharacter;
class PullZoneSkill;
class PeriodicHitEffect;
class Projectile;

struct AttractedNme
{
    VORPEX_VALUE_TYPE(AttractedNme)
    NuvraEngine::GameObject* nme;
    EnemyCharacter* enemy;
    bool operator==(const AttractedNme&) const = default;
};

struct AttractedProj
{
    VORPEX_VALUE_TYPE(AttractedProj)
    NuvraEngine::GameObject* proj;
    Projectile* projectile;
    bool operator==(const AttractedProj&) const = default;
};

// Called once when the field's lifetime ends.
class FieldFinishedCallback : public System::MulticastDelegate
{
    VORPEX_CLASS(FieldFinishedCallback, System::MulticastDelegate)
public:
    void Invoke(AttractionField* field);
};

class AttractionField : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AttractionField, NuvraEngine::ScriptBehaviour)
public:
    // The hit's source and the periodic effect's name, and the other core
    // effects' names.
    static constexpr const char* kSourceTag = "AttractionField";
    static constexpr const char* kStunName = "AttractionFieldStun";
    static constexpr const char* kTagName = "AttractionFieldTag";
    static constexpr const char* kMarkerName = "AttractionFieldMarker";
    // Sounds of the game's sound table.
    static constexpr const char* kLoopSound = "attractionFieldLoop";
    static constexpr const char* kCaptureSound = "attractionFieldCapture";
    static constexpr const char* kCoreSound = "attractionFieldCore";
    // The weight class of an immovable enemy.
    static constexpr int32_t kStationaryMobility = 2;

    void ManagedConstructor() override;
    void Configure(AttractionFieldUpgrade* upgrade);
    // As the pull zone's companion: attracts for the zone's grow duration
    // over the skill's radius, pull speed and core radius, from a fresh timer.
    void Init(PullZoneSkill* skill);
    void Start();
    void Update();
    void OnPeriodicHitApplied(PeriodicHitEffect* effect);
    static void IgnoreFinished(AttractionField*) {}

    NuvraEngine::Transform* get_CachedTransform() { return cachedTransform; }
    void set_CachedTransform(NuvraEngine::Transform* value) { cachedTransform = value; }
    int32_t get_DamageTotal() { return damageTotal; }
    void set_DamageTotal(int32_t value) { damageTotal = value; }
    int32_t get_EnemyCount() { return enemies != nullptr ? enemies->GetCount() : 0; }
    int32_t get_ProjectileCount() { return projectiles != nullptr ? projectiles->GetCount() : 0; }

    float lastCaptureSoundTime;
    float captureSoundInterval;
    HitData hit;
    float hitInterval;
    float captureDelay;
    float duration;
    float radius;
    float coreRadius;
    float stationaryCoreRadius;
    float projectileCoreRadius;
    float pullSpeed;
    float elapsed;
    System::Collections::Generic::List<AttractedNme>* enemies;
    System::Collections::Generic::List<AttractedProj>* projectiles;
    float captureTimer;
    bool attractProjectiles;
    float turnRateNear;
    float turnRateFar;
    FieldFinishedCallback* finished;
    NuvraEngine::Transform* cachedTransform;
    int32_t damageTotal;

private:
    void Capture();
    void PullEnemies(float step);
    void PullProjectiles(float step, float factor, float deltaTime);
    void ReleaseEnemy(int32_t index);
    void Finish();
};
} // namespace Game
