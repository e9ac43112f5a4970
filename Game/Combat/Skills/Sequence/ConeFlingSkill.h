#pragma once
// ConeFlingSkill: flings the nearest enemy in a cone before the player
// along the player's facing and turns the enemy shots in that cone into
// the player's. The flung enemy flies on its own coroutine to a landing
// point found by a sphere cast ahead of it; while it flies it sits on the
// flight layer and strikes every other enemy it touches once. At landing
// its layer, collider radius, movement and contact subscription are all
// given back, and it takes the landing hit (from the blast level also a
// blast around it).
//
//   skill->Use();                       // the fling runs on the enemy

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class EnemyTriggerEvent;
class Projectile;
class PushbackSettings;
class SoundEvent;

class ConeFlingSkill : public LeveledUpgrade
{
    VORPEX_CLASS(ConeFlingSkill, LeveledUpgrade)
public:
    using EnemyList = System::Collections::Generic::List<EnemyCharacter*>;
    static constexpr const char* kCastSound = "skillPullZone";
    static constexpr const char* kLandingSound = "skillDeviceFinish";
    static constexpr const char* kCollisionSound = "skillSummonRow";
    static constexpr const char* kHitSource = "ConeFling";
    static constexpr const char* kFreezeName = "coneFlingFreeze";
    static constexpr const char* kIncapacitateName = "coneFlingIncapacitate";
    static constexpr const char* kTurnedStatSuffix = "Turned";
    static constexpr float kTargetEffectLifetime = 1.0f;
    static constexpr float kLandingEffectLifetime = 1.5f;
    static constexpr float kLandingCastReach = 50.0f;
    static constexpr float kGroundProbe = 5.0f;
    static constexpr float kSideTurn = 30.0f;

    void ManagedConstructor() override;
    void Use() override;
    // The live enemies within the cone from the point along the direction
    // (their radius added to the range), nearest first.
    EnemyList* FindInCone(NuvraEngine::Vector3 from, NuvraEngine::Vector3 forward);
    Nuvra::Vorpex::ManagedEnumerator FlingRoutine(EnemyCharacter* target);
    NuvraEngine::Vector3 FindLanding(EnemyCharacter* target);
    // Raised by the flung enemy's contact event.
    void OnFlungContact(EnemyCharacter* flung, NuvraEngine::Collider* other);
    // Turns every enemy shot in the cone; the number turned.
    int32_t TurnProjectiles(NuvraEngine::Vector3 from, NuvraEngine::Vector3 forward);
    int32_t GetFlingDamage();
    int32_t GetCollisionDamage();
    EnemyCharacter* get_Flung() { return flung; }

    float coneRange;
    float coneAngle;
    float flingSpeed;
    NuvraEngine::Vector3 castForward;
    int32_t flingDamageLevel1;
    int32_t flingDamageLevel2;
    int32_t flingDamageLevel3;
    int32_t collisionDamageLevel1;
    int32_t collisionDamageLevel2;
    int32_t collisionDamageLevel3;
    NuvraEngine::GameObject* castEffectPrefab;
    NuvraEngine::GameObject* castEffectPrefabLevel23;
    float castEffectLifetime;
    NuvraEngine::GameObject* targetEffectPrefab;
    NuvraEngine::GameObject* collisionEffectPrefab;
    NuvraEngine::GameObject* landingEffectPrefab;
    int32_t blastLevel;
    float blastFactor;
    float blastRadius;
    NuvraEngine::GameObject* blastEffectPrefab;
    int32_t incapacitateLevel;
    float incapacitateDuration;
    PushbackSettings* collisionPushback;
    float reflectDamage;
    bool reflectKnockback;
    bool reflectHeavy;
    bool reflectBigShake;
    float reflectMinSpeed;
    SoundEvent* reflectSound;
    float flingColliderRadius;
    EnemyList* flungHits;
    // Run-time: the enemy in flight, the contact handler it carries.
    EnemyCharacter* flung;
    EnemyTriggerEvent* contactHandler;

private:
    void Blast(EnemyCharacter* target, NuvraEngine::Vector3 at);
    void SpawnEffectAt(NuvraEngine::GameObject* prefab, EnemyCharacter* enemy, float lifetime);
};
} // namespace Game
