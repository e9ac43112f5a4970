#pragma once
// The enemy as the game core reaches it: the game object whose position
// is the enemy's root (its first field), its body transform, its radius and
// whether it died, its tuning records and its registration in the entity
// registry. The enemy systems grow this class.

#include "ScriptingAPI/Core/Transform.h"
#include "Game/Combat/HitData.h"
#include "Game/Enemies/Character/EnemyCharacterBase.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class Animator;
class CapsuleCollider;
class GameObject;
class Renderer;
class Rigidbody;
} // namespace NuvraEngine

namespace Game
{
class EnemyDeathSettings;
class EnemyGuard;
class EnemyMovement;
class EnemySounds;
class TimedEffect;

class EnemyBehaviour;

class EnemyCharacter : public EnemyCharacterBase
{
    VORPEX_CLASS(EnemyCharacter, EnemyCharacterBase)
public:
    // One-time set-up, enabling and disabling.
    void Awake();
    void Setup();
    void OnEnable();
    void OnDisable();
    // Every non-empty collected animator bool name set to the value.
    void SetAnimatorBools(bool value);
    // Back from a ragdoll: layer, tag, animator, colliders, body and
    // behaviours as at set-up, the remains at rest.
    void Revive();
    // Decision groups: joined at enable, left (and rebalanced) at disable.
    void JoinDecisionGroup();
    void LeaveDecisionGroup();
    // Speed factors: the smallest active one scales the enemy's clock, its
    // movement speed and its animator.
    void AddSpeedFactor(float factor);
    void RemoveSpeedFactor(float factor);
    void ResetSpeed();
    void SetFrozen(bool value);
    void CancelAction(bool interrupted);
    // Plays or stops the sound of a kind (0..12); kinds 3 and 4 play to
    // their end.
    void PlaySound(int32_t kind);
    void StopSound(int32_t kind);
    float get_BodyRadius() { return bodyRadius; }
    float get_TimeFactor() { return timeFactor; }
    // A new enemy holds a fresh instance of each tuning record; a prefab's
    // records replace them.
    void ManagedConstructor() override;
    float get_Radius() { return radius; }
    bool get_IsDead() { return isDead; }
    NuvraEngine::Transform* get_BodyTransform() { return bodyTransform; }
    // Adds the enemy to the registry's live enemies (once) or removes it.
    void SetRegistered(bool add);
    // The transform of `root`, kept while `root` stays the same object (a
    // game object keeps its transform), so the registry's scans ask the
    // engine once per enemy for the position only. The kept answer is
    // checked here, in line with the scans; finding it again is not.
    NuvraEngine::Transform* GetRootTransform()
    {
        if (cachedRoot == root && NuvraEngine::Object::op_Implicit(cachedRootTransform))
            return cachedRootTransform;
        return FindRootTransform();
    }
    NuvraEngine::Transform* FindRootTransform();
    // Merges the effect into one of the same kind and name (re-applying it
    // when refresh is set) or adds it to the enemy's effects.
    void RegisterHitEffect(TimedEffect* effect, bool merge, bool refresh);
    // Re-applies the first effect of that name; whether there was one.
    bool RestartTimedEffect(System::String* name);
    // Applies one hit: its damage comes off the health; false when the
    // enemy is dead already.
    bool TakeHit(HitData hit) override;
    // Decides anew whether the enemy goes for the dash decoy: always in the
    // registry's decoy mode, else when a roll beats the balance threshold.
    void RollDecoyTargeting();
    // Multiplies its speed, its mover's speed and its animator's pace.
    void ScalePace(float factor);
    void set_ForcedTarget(NuvraEngine::GameObject* value) { forcedTarget = value; }
    NuvraEngine::GameObject* get_ForcedTarget() { return forcedTarget; }
    void set_AssignedTarget(NuvraEngine::GameObject* value) { assignedTarget = value; }
    NuvraEngine::GameObject* get_AssignedTarget() { return assignedTarget; }
    // Pickups the enemy releases when harvested: count pickups of the first
    // drop kind and of the second at its body (nothing for 0), its reward
    // drop scaled by a factor and its bonus drop (both nothing in launch
    // mode 0).
    void SpawnDropsA(int32_t count);
    void SpawnDropsB(int32_t count);
    void SpawnRewardDrop(float factor);
    void SpawnBonusDrop();

    NuvraEngine::GameObject* root;
    NuvraEngine::Transform* bodyTransform;
    float radius;
    bool isDead;
    // The tuning records, in the order prefabs store them.
    EnemySettings* settings;
    EnemyHealth* health;
    EnemyDeathSettings* death;
    EnemyGuard* guard;
    EnemySounds* sounds;
    EnemyMovement* movement;
    NuvraEngine::GameObject* cachedRoot;
    NuvraEngine::Transform* cachedRootTransform;
    // Names the enemy in the player's per-source hit and kill statistics.
    System::String* sourceName;
    // How the enemy moves: 2 is stationary; physics-driven enemies are
    // pushed through their root's rigid body.
    int32_t mobilityKind;
    bool physicsDriven;
    System::Collections::Generic::List<TimedEffect*>* timedEffects;
    // While it holds a live object, behaviours aiming at the player aim at
    // it; behaviours aiming at an assigned target go for the other.
    NuvraEngine::GameObject* forcedTarget;
    NuvraEngine::GameObject* assignedTarget;
    // Its target of kind 0 is the nearer of player and decoy when set.
    bool targetsDecoy;
    // Its mover keeps to the ground (a gap beneath stops it).
    bool groundBound;
    float speed;
    float moverSpeed;
    float animatorSpeed;

    // Tuning from the prefab.
    bool externalBody;
    bool specialIndicator;
    bool startCanAct;
    System::Collections::Generic::List<NuvraEngine::Renderer*>* excludedRenderers;
    System::Collections::Generic::List<EnemyBehaviour*>* behaviours;
    // State built at set-up and kept across enables.
    bool isSetUp;
    int32_t spawnLayer;
    int32_t pathGraphMask;
    NuvraEngine::Animator* animator;
    NuvraEngine::Rigidbody* rigidbody;
    System::Collections::Generic::List<NuvraEngine::Renderer*>* renderers;
    System::ArrayOf<NuvraEngine::CapsuleCollider*>* colliders;
    NuvraEngine::CapsuleCollider* hitCollider;
    float bodyRadius;
    System::Collections::Generic::List<System::String*>* animatorBoolNames;
    // State of one enabled stretch.
    bool isEnabled;
    bool canAct;
    bool frozen;
    bool stunnedByEffect;
    bool stunned;
    bool hitImmune;
    bool hidden;
    bool pushActive;
    bool behavioursPaused;
    bool slowed;
    bool spawnedByRoom;
    int32_t thinkGroup;
    float timeFactor;
    float maxHealth;
    float maxShield;
    System::Collections::Generic::List<float>* speedFactors;
    EnemyBehaviour* currentBehaviour;
};
} // namespace Game
