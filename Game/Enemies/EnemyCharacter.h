#pragma once
// EnemyCharacter: the component that makes a game object an enemy. It owns
// the enemy's tuning records (settings, health, death, guard, sounds,
// movement), its behaviour list, its timed effects, its physics body and
// animator, and the bookkeeping other systems read (alive or dead, radius,
// body transform, current behaviour).
//
//   enemy->settings->kind;              // 0, 1 ordinary, 2 mini-boss, 3 boss, 4 inert
//   enemy->get_BodyTransform();         // where the enemy is hit and aimed at
//   enemy->AddSpeedFactor(0.5f);        // the smallest active factor applies
//
// The fields below are the stored layout of the component, in declaration
// order; the tuning records and the few flags a prefab sets are stored,
// everything else starts from the constructor's defaults.

#include "Game/Combat/HitData.h"
#include "Game/Enemies/Character/EnemyCharacterBase.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/World/Tuning/DifficultyValues.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class Animator;
class CapsuleCollider;
class Material;
class Collider;
class Coroutine;
class GameObject;
class Renderer;
class Rigidbody;
} // namespace NuvraEngine

namespace Waypath
{
class NearestNodeConstraint;
}

namespace Game
{
class EnemyBehaviour;
class EnemyCorpseLaunchEvent;
class EnemyDeathEvent;
class EnemyDeathSettings;
class EnemyGuard;
class EnemyMovement;
class EnemySounds;
class EnemySpawner;
class EnemyTriggerEvent;
class EnemySignalEvent;
class PushbackSettings;
class RandomSlotTable;
class TargetPoint;
class TargetSelector;
class TimedEffect;
class TimedEffectHolder;
template <class K, class V> class OrderedMap;
class PlayerCharacter;

class EnemyCharacter : public EnemyCharacterBase
{
    VORPEX_CLASS(EnemyCharacter, EnemyCharacterBase)
public:
    // A new enemy holds a fresh instance of each tuning record and of every
    // list, table and event handler; a prefab's records replace them.
    void ManagedConstructor() override;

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
    // Scales the enemy's clock, movement speed and animator by the factor
    // outside the speed-factor list (a creature fighting in the player's
    // slowed time follows the player's time factor).
    void ScalePace(float factor);
    void SetFrozen(bool value);
    void CancelAction(bool interrupted);
    // Plays or stops the sound of a kind (0..12); kinds 3 and 4 play to
    // their end.
    void PlaySound(int32_t kind);
    void StopSound(int32_t kind);
    // --- Health and shield bars -------------------------------------------
    // At enable: the bars made over the anchor from the balance settings'
    // prefabs, the difficulty's health and shield taken up, then shown;
    // nothing for kind 4.
    void SetUpBars();
    // The bars on or off (never on while the record hides them); the extra
    // bars follow the shield bar.
    void ShowBars(bool show);
    // ----------------------------------------------------------------------
    // Adds the enemy to the registry's live enemies (once) or removes it.
    void SetRegistered(bool add);
    // With merge, an effect of the same name already running stays (its
    // timer re-set to the new one's remaining time with refresh) and the new
    // object is dropped; otherwise the effect is added and started. The
    // effect now running under that name; none for a missing effect or a
    // dead enemy.
    TimedEffect* RegisterHitEffect(TimedEffect* effect, bool merge, bool refresh);
    // Restarts the first effect of that name, keeping its duration; whether
    // there was one.
    bool RestartTimedEffect(System::String* name);
    // The hit entry of every attacker: ApplyHit, not from a link.
    bool TakeHit(HitData hit) override;
    // Decides anew whether the enemy goes for the dash decoy: always in the
    // registry's decoy mode, else when a roll beats the balance threshold.
    void RollDecoyTargeting();
    // Pickups the enemy releases when harvested: count pickups of the coin
    // kind and of the gem kind at its body (nothing for 0), its kind's loot
    // scaled by a factor and a random item (both nothing in launch mode 0).
    void DropCoins(int32_t count);
    void DropGems(int32_t count);
    void DropKindLoot(float factor);
    void DropRandomItem();

    // The enabled renderers under the enemy that flash and swap materials:
    // not those of its bars nor the excluded ones. Set-up collects them, and
    // so does anything that takes a renderer off the enemy.
    void CollectRenderers();

    // The animator bool names of its behaviours in list order (a composite
    // gives those of its entries, entry by entry), then the incapacitated
    // bool; set-up keeps them for SetAnimatorBools.
    void CollectAnimatorBoolNames();

    // The death's bookkeeping: out of the registry, its decision group and
    // the screen indicator, its sounds stopped, then dead. Nothing for an
    // enemy that is dead already.
    virtual void Die(bool bigShake, HitData hit);

    // Small state operations, most of them animation events.
    // With a rigidbody: a push-back of that duration starts (or stops).
    void SetPush(bool active, float duration);
    // The guard comes back to its starting stance.
    void RaiseGuard();
    // While the guard is up, it blocks or stops blocking.
    void BlockOn();
    void BlockOff();
    // The message to every component of the enemy; none need answer.
    void Relay(System::String* message);
    // Every collider off (on) and the health bar hidden (shown).
    void DisableBody();
    void EnableBody();

    // The transform of the settings' root, kept while the root stays the
    // same object (a game object keeps its transform), so the registry's
    // scans ask the engine once per enemy for the position only.
    NuvraEngine::Transform* GetRootTransform()
    {
        if (cachedRoot == settings->root && NuvraEngine::Object::op_Implicit(cachedRootTransform))
            return cachedRootTransform;
        return FindRootTransform();
    }
    NuvraEngine::Transform* FindRootTransform();

    // Accessors other systems use.
    bool get_IsDead() { return isDead; }
    NuvraEngine::Transform* get_BodyTransform() { return bodyTransform; }
    void set_BodyTransform(NuvraEngine::Transform* value) { bodyTransform = value; }
    float get_Radius() { return radius; }
    float get_BodyRadius() { return bodyRadius; }
    NuvraEngine::CapsuleCollider* get_HitCollider() { return hitCollider; }
    System::Collections::Generic::List<EnemyBehaviour*>* get_Behaviours() { return behaviours; }
    EnemyBehaviour* get_CurrentBehaviour() { return currentBehaviour; }
    void set_CurrentBehaviour(EnemyBehaviour* value) { currentBehaviour = value; }
    NuvraEngine::Animator* get_Animator() { return animator; }
    System::Collections::Generic::List<NuvraEngine::Renderer*>* get_Renderers() { return renderers; }
    float get_TimeFactor() { return timeFactor; }
    float get_EffectDurationFactor() { return effectDurationFactor; }
    int32_t get_BonusDamage() { return bonusDamage; }
    void set_BonusDamage(int32_t value) { bonusDamage = value; }
    bool get_IsSetUp() { return isSetUp; }
    void set_IsSetUp(bool value) { isSetUp = value; }
    bool get_CanAct() { return canAct; }
    void set_CanAct(bool value) { canAct = value; }
    bool get_Hidden() { return hidden; }
    void set_Hidden(bool value) { hidden = value; }
    bool get_Stunned() { return stunned; }
    void set_Stunned(bool value) { stunned = value; }
    bool get_HitImmune() { return hitImmune; }
    void set_HitImmune(bool value) { hitImmune = value; }
    bool get_Frozen() { return frozen; }
    void set_Frozen(bool value) { frozen = value; }
    bool get_StunnedByEffect() { return stunnedByEffect; }
    void set_StunnedByEffect(bool value) { stunnedByEffect = value; }
    EnemySpawner* get_Spawner() { return spawner; }
    void set_Spawner(EnemySpawner* value) { spawner = value; }
    NuvraEngine::GameObject* get_AssignedTarget() { return assignedTarget; }
    void set_AssignedTarget(NuvraEngine::GameObject* value) { assignedTarget = value; }
    EnemyCharacter* get_LinkedEnemy() { return linkedEnemy; }
    void set_LinkedEnemy(EnemyCharacter* value) { linkedEnemy = value; }
    NuvraEngine::Rigidbody* get_Rigidbody() { return rigidbody; }
    void set_Rigidbody(NuvraEngine::Rigidbody* value) { rigidbody = value; }
    float get_MaxHealth() { return maxHealth; }
    void set_MaxHealth(float value) { maxHealth = value; }
    float get_PushSpeed() { return pushSpeed; }
    void set_PushSpeed(float value) { pushSpeed = value; }
    float get_PushTimer() { return pushTimer; }
    void set_PushTimer(float value) { pushTimer = value; }
    float get_PushDuration() { return pushDuration; }
    void set_PushDuration(float value) { pushDuration = value; }
    NuvraEngine::GameObject* get_ForcedTarget() { return forcedTarget; }
    void set_ForcedTarget(NuvraEngine::GameObject* value) { forcedTarget = value; }

    // Links to the player, the room and the navigation graph, and the
    // enemy's timed reactions.
    // Handler of the player's run-end event, held while the enemy is enabled.
    void OnPlayerRunEnd();
    // Joins (true) or leaves the selected player's run-end event.
    void FollowPlayerRunEnd(bool follow);
    // The registry's selected player; none before the players are made.
    static PlayerCharacter* SelectedPlayer();
    // Tells the current room that this enemy left it.
    void LeaveRoom();
    // The screen indicator's kind, the same when it is shown and removed.
    int32_t IndicatorKind();
    // The screen indicator off (on) for a while, unless the settings say
    // the enemy has none.
    void RemoveIndicator();
    void AddIndicator();
    // With `updatesGraph` and an active path-finding core: the graphs
    // around the body are recomputed a second from now.
    void UpdateNavGraph();
    // Hits are ignored for that many seconds; ignored while already hidden.
    void HideFor(float seconds);
    // No behaviour updates for that many seconds; 0 or less holds until
    // ResumeBehaviours.
    void PauseBehaviours(float seconds);
    void ResumeBehaviours() { behavioursPaused = false; }
    // Coroutines, found by name like every coroutine the engine starts by
    // name. RaiseAnimatorBool, started by its callers: every known animator
    // bool off, then at the end of the frame only the named one on. The two
    // ends clear `hidden` / `behavioursPaused` after the seconds.
    System::Collections::IEnumerator* RaiseAnimatorBool(System::String* name) { return RaiseAnimatorBoolRoutine(name); }
    System::Collections::IEnumerator* EndHiddenTime(float seconds) { return EndHiddenTimeRoutine(seconds); }
    System::Collections::IEnumerator* EndBehaviourPause(float seconds) { return EndBehaviourPauseRoutine(seconds); }
    Nuvra::Vorpex::ManagedEnumerator RaiseAnimatorBoolRoutine(System::String* name);
    Nuvra::Vorpex::ManagedEnumerator EndHiddenTimeRoutine(float seconds);
    Nuvra::Vorpex::ManagedEnumerator EndBehaviourPauseRoutine(float seconds);
    // Switches the enemy component off once its rigid body sleeps (an enemy
    // without one is left as it is).
    System::Collections::IEnumerator* DisableWhenAtRest() { return DisableWhenAtRestRoutine(); }
    Nuvra::Vorpex::ManagedEnumerator DisableWhenAtRestRoutine();
    // The body removal of a corpse death, started from outside the death.
    void StartBodyRemoval() { RemoveBodySoon(); }

    // The events' empty handlers: cached once for the process.
    static void NoDeathSubscriber(EnemyCharacter* enemy, bool heavy);
    static void NoCorpseLaunchSubscriber(HitData hit, float speed);
    static void NoTriggerSubscriber(EnemyCharacter* enemy, NuvraEngine::Collider* other);
    void add_Signal(EnemySignalEvent* handler);
    void remove_Signal(EnemySignalEvent* handler);
    // Nothing happens while no one subscribes.
    void RaiseSignal(bool value);

    using GameObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    using StringList = System::Collections::Generic::List<System::String*>;

    // Tuning records and prefab options.
    EnemySettings* settings;
    EnemyHealth* health;
    EnemyDeathSettings* death;
    EnemyGuard* guard;
    TimedEffectHolder* effects;
    EnemySounds* sounds;
    EnemyMovement* movement;
    // The enemy moves a separate physics body held by `movement`.
    bool externalBody;
    // The room may spawn the prefab of this variant in place of the enemy.
    System::String* variantName;
    System::Collections::Generic::List<System::String*>* bossVariantNames;
    float maxSpinSpeed;
    float stunSpinSpeed;
    // Graph mask 1 for graph 0, 2 for graph 1, set at set-up.
    Waypath::NearestNodeConstraint* pathConstraint;
    System::Collections::Generic::List<NuvraEngine::Renderer*>* excludedRenderers;
    GameObjectList* destroyOnDeath;
    int32_t spawnLayer;
    bool startCanAct;
    // Indicator kind 14 in place of 0 or 10.
    bool specialIndicator;
    // The last-marked challenge's enemy.
    bool challengeMarked;
    EnemyDeathEvent* onDeath;
    EnemyCorpseLaunchEvent* onCorpseLaunch;
    EnemyTriggerEvent* onTrigger;
    // Starts empty; subscribers add and remove their own handlers.
    EnemySignalEvent* onSignal;
    // When not empty, only hits from these sources are taken.
    StringList* acceptedSources;
    // Priority order; the last one is the fallback.
    System::Collections::Generic::List<EnemyBehaviour*>* behaviours;
    bool behavioursPaused;
    // The named random draws its behaviours' conditions share.
    RandomSlotTable* drawTable;
    // While it holds a live object, behaviours aiming at the player aim at
    // it; behaviours aiming at an assigned target go for `assignedTarget`.
    NuvraEngine::GameObject* forcedTarget;
    TargetPoint* targetPoint;
    int32_t thinkGroup;
    NuvraEngine::Vector3 desiredVelocity;
    float nearPlayerTime;
    NuvraEngine::Vector3 lastVelocity;
    // External-body enemies: a speed factor or a freeze is active.
    bool slowed;
    System::Collections::Generic::List<float>* speedFactors;
    NuvraEngine::Coroutine* staggerRoutine;
    bool flashing;
    // Its target of kind 0 is the nearer of player and decoy when set.
    bool targetsDecoy;
    // Bosses: seconds without crowd control, and what gathered since.
    float controlTimer;
    float controlAccumulated;
    float effectDurationFactor;
    // Head icons: requests per icon prefab, and the one instance of each.
    OrderedMap<NuvraEngine::GameObject*, int32_t>* attachments;
    OrderedMap<NuvraEngine::GameObject*, NuvraEngine::GameObject*>* attachedObjects;
    GameObjectList* spawnedObjects;
    bool isSetUp;
    NuvraEngine::GameObject* assignedTarget;
    NuvraEngine::Animator* animator;
    System::Collections::Generic::List<NuvraEngine::Renderer*>* renderers;
    float maxHealth;
    float maxShield;
    bool isDead;
    bool pushActive;
    float pushSpeed;
    float pushTimer;
    float pushDuration;
    bool frozen;
    bool stunnedByEffect;
    bool canAct;
    bool hidden;
    bool stunned;
    bool hitImmune;
    // Strikes that pick their own target pass this enemy over.
    bool untargetable;
    float spareValue;
    // Every animator bool its behaviours name, collected at set-up.
    StringList* animatorBoolNames;
    StringList* spareNames;
    EnemySpawner* spawner;
    System::ArrayOf<NuvraEngine::CapsuleCollider*>* colliders;
    NuvraEngine::CapsuleCollider* hitCollider;
    float radius;
    float bodyRadius;
    float spareValue2;
    bool spawnedByRoom;
    float timeFactor;
    bool destroyListOnDeath;
    EnemyCharacter* linkedEnemy;
    NuvraEngine::Rigidbody* rigidbody;
    bool invulnerable;
    EnemyBehaviour* currentBehaviour;
    NuvraEngine::Transform* bodyTransform;
    bool isEnabled;
    int32_t bonusDamage;
    bool awake;

    // Not stored: the root transform kept for the registry's scans (see
    // GetRootTransform), which read every enemy's position every frame.
    NuvraEngine::GameObject* cachedRoot;
    NuvraEngine::Transform* cachedRootTransform;

    // --- The enemy's clock, decision loop, motion, targets and contact ------
    // Every enemy thinks on one shared clock: its logic runs in a frame only
    // when more than time scale x 0.015 s of game time passed since the
    // stamp the flow controller takes once per frame after the enemies'
    // updates, so enemy timers read the time step, never the frame time.
    static float get_TimeStep();
    static bool IsTickDue();
    // The stamp taken when the tick was due (the flow controller's late update).
    static void StampClock();
    static float FlatSqrDistance(NuvraEngine::Vector3 a, NuvraEngine::Vector3 b);
    // Per frame: out-of-bounds checks, tick counting, contact damage, the
    // start delay, then the behaviours and the near-player statistics.
    void Update();
    // Runs the current behaviour unless a blocking flag holds the enemy;
    // a stun of an effect spins it instead.
    void UpdateBehaviours();
    // Keeps a busy behaviour, replaces a done one by its end link or the
    // priority walk; grouped enemies re-select on their group's ticks only.
    virtual void SelectBehaviour();
    // From a behaviour's Begin: every behaviour's objects off, the
    // beginner's on.
    void OnBehaviourBegan(EnemyBehaviour* began);
    // Animation event: the current behaviour's lock ends.
    void ReleaseBehaviourLock();
    // The physics step: push-back or the requested velocity, smoothed, with
    // separation from the other enemies.
    void FixedUpdate();
    // The late update: timed effects, then the tick's per-frame flag cleared.
    void UpdateTimedEffects();
    // The target a selector names (null: the first behaviour's selector).
    NuvraEngine::GameObject* GetTarget(TargetSelector* selector);
    // The held target point while it has a target, else the pool's nearest.
    NuvraEngine::GameObject* ClaimTargetPoint();
    // Time spent within the distance of the player, as a statistic.
    void TrackNearPlayer(float distance);
    // Animation events: the path graph, the stun by animator state.
    void UseGraph0();
    void UseGraph1();
    void SetStunnedByState(System::String* stateName);
    void SetMoveSpeed(float speed);
    void ResetVelocity() { lastVelocity = NuvraEngine::Vector3::get_zero(); }
    // The velocity handed to the body, and the push away from the others.
    void ApplyVelocity(NuvraEngine::Vector3 velocity);
    NuvraEngine::Vector3 GetSeparation();
    // Contact damage against the player (by horizontal distance) and the
    // decoy (by distance), and what a touched object takes.
    void CheckContact();
    void OnContact(NuvraEngine::GameObject* other);
    // The renderers show the material for that many seconds; a flash while
    // one runs only restarts the wait.
    void FlashMaterial(NuvraEngine::Material* material, float seconds);
    Nuvra::Vorpex::ManagedEnumerator FlashMaterialRoutine(float seconds, int32_t generation);
    // External-body enemies far from their root or the player are killed.
    void CheckBounds();
    void ForceKill();
    // Animation events and small services.
    void StrikeTarget();
    void RelayHitEvent();
    void RelayHitEventLogged();
    void RelayHoldMovementStart();
    void RelayHoldMovementEnd();
    void KillSelf();
    void OnContactMessage(NuvraEngine::Collider* other);
    NuvraEngine::Vector3 GetFeetPosition();
    void SetSoundsPaused(bool paused);
    void StopForGameEnd();

    // Not stored: whether a contact flash shows, and which flash is the
    // latest (an earlier flash's end leaves the renderers to it).
    bool contactFlashing;
    int32_t flashGeneration;
    // Set on a creature part whose parent died: it no longer belongs to it.
    bool released;
    bool get_Released() { return released; }
    void set_Released(bool value) { released = value; }

    // --- What a spawner sets on an enemy it brings in ---------------------------
    // The sound kind played when a spawner brings the enemy in.
    static constexpr int32_t kSpawnSound = 5;
    // The enemy's base value by difficulty, and the value it holds now.
    DifficultyInt baseValues;
    int32_t baseValue;
    void set_BaseValue(int32_t value) { baseValue = value; }
    int32_t get_BaseValue() { return baseValue; }
    // Both set by a room's clear just before its lethal hits: the enemy
    // goes by the clear, not by a fight.
    bool clearedByRoom;
    bool clearedByRoomHit;

    // --- Timed effects: lookups, ends, ticks, boss resistance -------------
    // The first effect of that name (ordinal), or none.
    TimedEffect* FindTimedEffect(System::String* name);
    // Ends the first effect of that name / that very object; whether found.
    bool EndTimedEffect(System::String* name);
    bool EndTimedEffectInstance(TimedEffect* effect);
    bool HasCrowdControl();
    bool HasAnimatorFreeze();
    // From every crowd-control end: a boss's resistance timer restarts.
    void OnCrowdControlEnded(TimedEffect* effect);
    // Once per frame from Update: a boss's factor shrinks with repeated
    // crowd control and comes back after the reset time without any.
    void UpdateCrowdControlResistance();
    // Ticks every effect over a copy of the list, so effects may end (and
    // new ones join, ticked from the next frame) during the pass.
    void TickTimedEffects();
    // The player's chosen target; a marked enemy keeps its mark.
    TimedEffect* MarkAsTarget();
    // The statistics a successful registration feeds: hazard hits, crowd
    // control, effects on bosses and stuns, with per-enemy keys.
    void RecordEffectStatistics(TimedEffect* effect);
    // The object's name trimmed for statistic keys: after the type marker
    // (or from the third character), without the clone suffix.
    System::String* GetTypeName();
    // What per-enemy statistic keys end with: the level's boss name for a
    // boss, else the type name.
    System::String* GetStatisticName();
    // The stagger icon (a short head icon, merged and refreshed); with
    // onlyWhenBlocking only while the guard blocks.
    void ShowStaggerIcon(bool onlyWhenBlocking);
    // The stun spin: a random turn that changes every 0.2 s while a stun
    // effect holds the enemy.
    void StunSpin();
    Nuvra::Vorpex::ManagedEnumerator StunSpinRoutine();
    // Off the walkable graph one step ahead, or a wall within a unit.
    bool IsSpinBlocked();

    // --- Status icons, attachments and material swaps ---------------------
    // A clone at the point, identity rotation, uniform scale, under the
    // settings' root; none for a missing prefab.
    NuvraEngine::GameObject* AttachPrefab(NuvraEngine::GameObject* prefab, float x, float y, float z, float scale);
    void DestroyAttached(NuvraEngine::GameObject* attached);
    // Head icons: one instance per prefab, counted per request, in a row
    // across the view above the gauge.
    void AddHeadIcon(NuvraEngine::GameObject* prefab);
    void RemoveHeadIcon(NuvraEngine::GameObject* prefab);
    void LayoutHeadIcons();
    // Stacked icons: one per request along a slanted line; the oldest goes
    // first.
    void AddStackIcon(NuvraEngine::GameObject* prefab);
    void RemoveStackIcon();
    void LayoutStackIcons();
    System::ArrayOf<NuvraEngine::Material*>* CaptureRendererMaterials();
    void SetRendererMaterial(NuvraEngine::Material* material);
    // Stops at the shorter of the renderers and the array.
    void RestoreRendererMaterials(System::ArrayOf<NuvraEngine::Material*>* materials);
    // ----------------------------------------------------------------------

    // --- Hits, guard, shield, health and death ----------------------------
    // The hit itself: filters, guard, shield, push-back, flash, health, and
    // death at 0; true when the hit reached the shield or the health. A hit
    // from the linked enemy is not sent back to it.
    bool ApplyHit(HitData hit, bool fromLink);
    // Whether the guard absorbed the hit (blocked, staggered or broken).
    bool GuardReaction(HitData hit);
    void BreakGuard();
    // Takes the hit's damage off the shield; false with the overflow left
    // in the hit's damage when the shield is gone.
    bool AbsorbWithShield(HitData& hit);
    // Health within 0 and the maximum; 0.001 or less kills.
    void ChangeHealth(float delta);
    // The hardest difficulty's healing after a quiet stretch, per tick.
    void Regenerate();
    bool get_GuardUp();
    // The name per-enemy statistic keys end with.
    System::String* GetEnemyId() { return GetStatisticName(); }
    static bool IsPlayerAttackSource(System::String* source);
    // A hit breaks guards and shields when it says so, is an area hit, or
    // comes from one of the two breaking sources.
    static bool IsBreakingHit(const HitData& hit);
    // The health bar's fill, 0 for a maximum of 0 or less.
    void RefreshHealthBar();
    void StartPushback(HitData hit);
    // The hit's own push-back settings, else the balance default for heavy
    // or normal hits; none without either.
    static PushbackSettings* PushbackFor(const HitData& hit, bool heavy);
    void StartHitFlash();
    Nuvra::Vorpex::ManagedEnumerator HitFlashRoutine();
    Nuvra::Vorpex::ManagedEnumerator StaggerRoutine();
    // A hit that found the enemy disabled, tried once more at the end of
    // the frame on the flow controller (a disabled enemy runs no coroutine).
    static Nuvra::Vorpex::ManagedEnumerator DeferredHitRoutine(EnemyCharacter* enemy, HitData hit);
    // Everything after the bookkeeping of Die, from the kill statistics on.
    void RunDeathSequence(bool bigShake, HitData hit);
    // The kill counters of this death (none for kind 4).
    void RecordKillStatistics(HitData hit, bool heavy);
    // The counters a kill with statistics adds (all but the room, one-shot
    // and multi-kill ones).
    void RecordCountedKill(HitData hit, bool heavy, System::String* id);
    // The spawner told that this enemy's object is gone (none: nothing).
    void TellSpawner(NuvraEngine::GameObject* gone);
    // The drops of a death, at the body position taken before its event.
    void DropOnDeath(bool heavy, NuvraEngine::Vector3 at);
    // Colliders off now, the object 0.05 s later (a corpse takes its place).
    void RemoveBodySoon();
    // An animated body: capsules off, the enemy component gone 2.5 s later.
    Nuvra::Vorpex::ManagedEnumerator RetireAnimatedBody();
    // Throws the launch object at the end of the frame.
    Nuvra::Vorpex::ManagedEnumerator CorpseLaunchRoutine(NuvraEngine::GameObject* launched, HitData hit, bool heavy);
    // ----------------------------------------------------------------------
};
} // namespace Game
