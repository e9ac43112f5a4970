#pragma once
// The player character: its character index, body, time scale and
// movement, and the per-frame order of its work. Steps that belong to
// systems not built yet (deadly countdowns, the dash start, firing and
// facing, the upgrade hooks, fall death) run through PlayerFrameHooks,
// empty by default.

#include "Game/Player/Character/CountdownStep.h"
#include "Game/Player/Character/HealthStep.h"
#include "Game/Player/Character/MovementStep.h"
#include "Game/Player/Character/RayHitData.h"
#include "Game/Player/Character/TimeScaleStep.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class Material;
class Texture;
class Transform;
class CharacterController;
class Component;
class Coroutine;
class GameObject;
}
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"

namespace System
{
class Delegate;
}

namespace Game
{
class AchievementManager;
class EnemyCharacter;
class Projectile;
class PlayerEvent;
class RunSnapshot;
class UpgradeCollection;
class Kind4UpgradeCollection;
class Kind3UpgradeCollection;
class UpgradeEffect;
class SecondChanceUpgrade;
class HitShieldUpgrade;
class UpgradeSlotTable;
class SoundEvent;

// The character's weapon tuning; the playable characters add their own.
class AutoAimSettings;

class WeaponSet : public System::Object
{
    VORPEX_CLASS(WeaponSet, System::Object)
public:
    void ManagedConstructor() override;

    // Seconds between two shots while the aim is held.
    float fireInterval;
    // Degrees a stream shot may turn off the aim to either side.
    float spreadAngle;
    // How the aim bends toward enemies for this set (none: not at all).
    AutoAimSettings* autoAim;
    // What the set's shots read: how far and fast they fly, their damage,
    // the factors on the upgrades' damage bonus and on every chance roll,
    // the three hit flags and the push-back their enemy hits carry.
    float Range;
    float Speed;
    float Damage;
    float DamageMultiplier;
    float ChanceMultiplier;
    bool HitFlag1;
    bool HitFlag2;
    bool HitFlag3;
    System::Object* Pushback;
};
class InputController;
class PlayerCharacter;

// Where later systems plug into the player's frame; each returns whether
// the frame's work stops there.
class PlayerFrameHooks
{
public:
    virtual ~PlayerFrameHooks() = default;
    virtual bool AdvanceCountdowns(PlayerCharacter*) { return false; }
    virtual void UpdateAbilityAim(PlayerCharacter*) {}
    virtual void UpdateDashStart(PlayerCharacter*) {}
    virtual void UpdateUpgrades(PlayerCharacter*) {}
    virtual void Die(PlayerCharacter*, bool /*forced*/) {}
};
PlayerFrameHooks& GetPlayerFrameHooks();
PlayerFrameHooks* SetPlayerFrameHooks(PlayerFrameHooks* hooks);

class PlayerCharacter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerCharacter, NuvraEngine::ScriptBehaviour)
public:
    // The height at or below which the body has fallen out of the level.
    static constexpr float kFallDeathHeight = -25.0f;

    void ManagedConstructor() override;
    // Puts the character's own answers into the frame's hook slot.
    static void InstallFrameHooks();

    NuvraEngine::Transform* get_BodyTransform() { return bodyTransform; }
    void set_BodyTransform(NuvraEngine::Transform* value) { bodyTransform = value; }
    float get_TimeFactor() { return timeFactor; }
    float get_CurrentTimeScale() { return currentTimeScale; }
    float get_MoveSpeed() { return moveSpeed; }
    NuvraEngine::Vector3 get_MoveInput() { return m_Movement.m_MoveInput; }
    NuvraEngine::Vector3 get_Velocity() { return m_Movement.m_Velocity; }
    void ClearVelocity() { m_Movement.m_Velocity = NuvraEngine::Vector3::get_zero(); }
    bool get_ControlsLocked() { return controlsLocked; }
    bool get_IsGrabbed() { return isGrabbed; }
    bool get_SlowMotionOn() { return slowMotionOn; }
    bool get_IsAiming() { return isAiming; }
    bool get_IsMoving() { return m_Movement.m_IsMoving; }
    NuvraEngine::Vector3 get_AimDirection() { return aimDirection; }
    float get_FireCooldown() { return fireCooldown; }
    int32_t get_AnimState() { return animState; }
    static void set_ControlEnabled(bool value) { s_ControlEnabled = value; }
    static bool get_ControlEnabled() { return s_ControlEnabled; }
    // The upgrade slot table and the character's tuning collection, given
    // to the player by the upgrade systems (none before).
    UpgradeSlotTable* get_UpgradeSlots() { return upgradeSlots; }
    UpgradeCollection* GetCharacterTuning() { return characterTuning; }
    // The upgrade manager's kind-4 collection (none without a manager).
    Kind4UpgradeCollection* get_Kind4Upgrades();
    // The upgrade manager's kind-3 collection, the one the level tracks'
    // upgrade rewards turn on (none without a manager).
    Kind3UpgradeCollection* GetPrimaryUpgrades();
    // The player's counters of resource kinds 0, 2 and 3.
    int32_t get_Resource0() { return resource0; }
    int32_t get_Resource2() { return resource2; }
    int32_t get_Resource3() { return resource3; }
    // Counted cards: the tokens held and the ones spent on locked cards.
    bool HasCardsHeldOrUsed() { return carriedTokens > 0 || usedTokens > 0; }
    int32_t get_CardsUsed() { return usedTokens; }
    // The player aims or fires in this frame.
    bool get_IsAttacking() { return isAiming; }

    // Engine callbacks.
    void Awake();
    void Start();
    void OnEnable();
    void Update();
    void OnDisable();

    void PrepareForPlay();
    // A level's start in a resumed run or on the hub: the analytics hear
    // whether a gamepad plays.
    virtual void PrepareForLevel();
    // A character's own step at the end of the preparation.
    virtual void OnPreparedForPlay() {}
    void SetControlsLocked(bool locked, bool force);

    // Time scale.
    void UpdateTimeScale();
    void SetSlowMotion(bool on);
    void SetAttackAnimatorSpeed(float speed);
    void RestartTimeScale();
    void RestartTimeScaleNow();

    // Movement.
    void ApplyMoveInput();
    void Move(NuvraEngine::Vector3 direction);
    bool CanMove();
    void SetIcyFloor(bool on) { onIcyFloor = on; }
    void RecomputeMoveSpeed();
    void AddSpeedFactor(float factor);
    void RemoveSpeedFactor(float factor);
    void SetLockedSpeed(float speed);
    void ReverseControlsFor(float seconds);
    void StartPermanentReversal();
    void EndPermanentReversal();
    void EndReversal();
    void Stun(float seconds);
    void EndStun() { isStunned = false; }
    void SetGrabbed(bool grabbed, NuvraEngine::ScriptBehaviour* by);
    void ReleaseGrab();
    void MoveWithRawInput();
    // The ground step; a character may settle its own state after it.
    virtual void SnapToGround();
    void ResetTransientState();
    // A clean start after death, abandonment, a floor change or disabling:
    // a running action cancelled, the transient state and time scale
    // reset, the body shown, the frenzy ended and the upgrades' per-room
    // state cleared.
    void Reinitialize();
    // A running dash or leap stopped where it is, its layers, request,
    // material and hooks undone.
    void CancelAction();
    // The kind-4 upgrades readied for a camera sequence or scripted scene.
    void PrepareForSequence();
    // The end of a timed reversal, called by name.
    void EndTimedReversal();

    // Aiming, firing and facing.
    virtual void UpdateAimAndFire();
    // The base shot: the upgrades, statistics and the UI's counter hear of
    // it; each character adds its own shot.
    virtual void Fire();
    bool CanFire();
    void SetFireCooldown(float seconds);
    void ResetFireCooldown();
    // The overshoot below zero of the last cooldown, at most one frame of
    // player time, is carried into the next one.
    void RestartFireCooldown(float seconds);
    void UpdateFacingAndAnimation();
    virtual void FaceDirection(NuvraEngine::Vector3 move, NuvraEngine::Vector3 aim);
    void PlayCastPose(bool force);
    float SignedAngleToFacing(NuvraEngine::Vector3 direction);
    // The characters' strafing switch; the base runs (state 3) with the
    // flag, so a character without a switch of its own still runs under a pad.
    virtual void SetStrafe(bool flag);

    // Animation states: one numbered state turned into animator flags.
    virtual void SetAnimState(int32_t state, bool force);
    virtual void ClearAnimFlags();
    virtual System::String* GetAimFlagName();
    void ClearFlag17();
    // The reset pose now, and the hold flag cleared `seconds` later.
    void EnterStateThenInvoke(float seconds);
    virtual void StartCast(int32_t kind, float speed);
    virtual void EndCast();
    // The current ability's cast speed, 1 without one.
    float CurrentCastSpeed();
    static float FloorCastSpeed(float speed);
    virtual void DestroyCastTrails();
    void DestroyCastTrailsNow();

    // The body's material: the priority stack over the normal stack over
    // the default material, each top the last pushed; a timed push removes
    // itself after that many console seconds.
    void PushPriorityMaterial(NuvraEngine::Material* material, float seconds);
    void RemovePriorityMaterial(NuvraEngine::Material* material);
    void PushMaterial(NuvraEngine::Material* material, float seconds);
    void RemoveMaterial(NuvraEngine::Material* material);
    void RefreshMaterial();
    void ApplyMaterial(NuvraEngine::Material* material, bool fromPriorityStack);
    virtual void OnMaterialChanged(NuvraEngine::Material*, bool) {}
    virtual void SetBodyVisible(bool visible);
    virtual void OnBodyVisibilityChanged(bool) {}
    void SetHoverVisuals(bool on);
    void FindBodyRenderers();
    void SelectSkin(int32_t index);
    void NextSkin();
    void PreviousSkin();
    int32_t get_SkinIndex() { return skinIndex; }
    // A run started in a stored skin other than the first counts once in
    // the lifetime statistic kSkinRunsStat (only with the skins unlocked).
    void RecordSkinRun();
    static constexpr const char* kSkinRunsStat = "skinRuns";

    // Health, hits and death. A hit passes the filter (dead, invulnerable,
    // inactive, zero damage, the deflector), then the absorbers, then
    // costs health; at zero the player dies, or gets its single last
    // chance when a revive allows it.
    void ChangeHealth(int32_t delta);
    virtual bool TakeHit(int32_t damage, System::String* source, NuvraEngine::GameObject* attacker);
    bool FilterIncomingHit(int32_t damage, System::String* source, NuvraEngine::GameObject* attacker);
    // After the damage of a hurt: the extra-hit boost (while owned), the
    // kind-3 reaction, then the counter strike (while enabled) on the
    // attacking enemy, in that order.
    void NotifyHurtUpgrades(NuvraEngine::GameObject* attacker);
    // The base absorbs nothing; shields and the characters add theirs.
    virtual bool AbsorbHit(int32_t, System::String*, NuvraEngine::GameObject*) { return false; }
    void Die(bool forced);
    void DieNow();
    virtual void OnDied() {}
    // The revive's last chance: invulnerable, counting down; a heal in
    // time brings the player back.
    void BeginLastChance(float seconds);
    void EndLastChance();
    SecondChanceUpgrade* ActiveRevive();
    HitShieldUpgrade* ActiveDeflector();
    // An applied hit tells the burst and the drop upgrades.
    void TellHitUpgrades(System::String* source);
    void ScatterHitDrops();
    // Every frame of a run: the owned upgrades of kinds 3, 4 and 2 update.
    void TickUpgrades();
    void TakeUpgradeSystems();
    void PushActionRequest(int32_t reason);
    void RemoveRequest(int32_t reason);
    // The reason holds for that many console seconds.
    void PushRequestFor(int32_t reason, float seconds);
    void StartHitInvulnerability();
    void SetRequestCollisions(bool on);
    int32_t RecomputeMaxHealth();
    void RestoreFullHealth();
    // The bonus of every owned health booster of the kind-3 upgrades.
    int32_t GetHealthBoosterBonus();
    // A run's first health: the collections' starting upgrades, then the
    // maximum with its boosters, full.
    void ApplyStartingHealth();
    // Arms the owned low-health guard once health is at its threshold.
    void CheckLowHealthTrigger();
    void HideBody() { SetBodyVisible(false); }
    int32_t get_Health() { return health; }
    int32_t get_MaxHealth() { return maxHealth; }
    bool get_IsDead() { return isDead; }
    bool get_IsInvulnerable() { return isInvulnerable; }

    // Deadly countdowns: when one runs out the player dies.
    void StartCountdown(int32_t id, float seconds);
    void CancelCountdown(int32_t id);
    // Whether a countdown killed the player this frame.
    bool TickCountdowns();
    void ClearCountdowns();
    void UpdateCountdownLabel();
    int32_t get_CountdownCount() { return countdowns->GetCount(); }

    // Hits from enemies and projectiles name their source by the attacker's
    // own source text.
    bool TakeHitFrom(int32_t damage, EnemyCharacter* attacker);
    // A projectile's hit: whether it landed. The attacker is the shot's owner.
    virtual bool ReceiveProjectileHit(int32_t damage, Projectile* source);
    // The slot ability's damage factor and the dash's damage.
    float GetAttackMultiplier();
    // A flat bonus added to every shot's damage bonus.
    float get_DamageBonus() { return damageBonus; }
    float ScaleOutgoingDamage(float amount);

    // Timed effects: the hit flash holds reason 0 and its material; speed
    // modifiers hold for frame seconds, the smallest one wins; a push-away
    // slides the body back step by fixed step until something stops it;
    // the last chance counts the whole seconds down on the HUD.
    void HitFlash(NuvraEngine::Material* material, float seconds);
    void AddTimedSpeedModifier(float factor, float seconds);
    float GetSpeedModifier();
    void PushAway(int32_t steps, NuvraEngine::Vector3 from, float speed);
    void StartLastChanceCountdown(float seconds);
    // Statuses enemy shots put on the player; a dead player takes none. A
    // timed status slows the player by `factor` for `seconds`; the attached
    // status shows its visual on the body for `seconds` (0 ends it at once),
    // a new one replacing the running one.
    void StartTimedStatus(float factor, float seconds);
    void StartAttachedStatus(float seconds);
    void EndAttachedStatus();
    bool get_HasAttachedStatus() { return attachedStatusActive; }

    // The run's counters: set at a run's start, kept in the run snapshot
    // and, for the health, in the save store.
    virtual void ResetRunCounters();
    // The upgrade states of a new sequence back to their start; character
    // classes extend it with their own.
    virtual void ResetSequenceUpgrades();
    virtual void WriteSnapshot(RunSnapshot* snapshot);
    virtual void RestoreFromSnapshot(RunSnapshot* snapshot);
    void StoreHealth();
    void RecordHealthStatistics();
    void AddMaxHealthPoint();
    int32_t GetMaxHealthLimit() { return baseMaxHealth + maxHealthBonus; }
    int32_t GetStartResource2() { return startResource2 + startResource2Bonus; }
    void AddToken() { ++carriedTokens; }
    void SpendToken();
    // Whether the player may act in the current room: game mode 1
    // everywhere, else only a current room open for actions.
    static bool CanActInCurrentRoom();

    // Landing checks on the input controller's current dash target; each
    // answers false rather than failing.
    static System::Collections::Generic::List<RayHitData>* RaycastThrough(int32_t mask, NuvraEngine::Vector3 origin,
                                                                          NuvraEngine::Vector3 direction,
                                                                          float maxDistance, NuvraEngine::Vector3 from);
    bool ValidateLanding(int32_t retries);
    bool PushOutOfWalls(int32_t retries, int32_t mask);
    bool IsOverHole();
    bool ProbeLineToward(NuvraEngine::Vector3 point);
    bool ProbePathToward(NuvraEngine::Vector3 point);
    void SetDashCollisions(bool ignore);
    bool HoverActive();
    int32_t GetLandingMask();
    int32_t GetWallMask();
    // The character controller's radius (0.5 without one).
    float GetBodyRadius();
    // The two special actions: charges first, then resource kind 2 where
    // actions cost; a tap dashes at once or aims first.
    bool TryDash();
    bool TryAbility();
    bool CanDash();
    bool CanUseAbility();
    bool ActionsCostInRoom();
    void ConsumeDashCharge();
    void ConsumeAbilityCharge();
    int32_t ComputeDashCharges();
    int32_t ComputeAbilityCharges();
    void RecomputeCharges();
    void RecomputeAbilityCharges();
    void RecordRoomCharge();
    void CountCombatRoomAction();
    void PlayRoomLockedFeedback();
    virtual void OnDashPaid() {}
    virtual void OnAbilityPaid() {}
    void BeginActionLock(bool timed);
    void LockMovement() { movementLocked = true; }
    void EndActionLock(bool restoreIdle);
    // The empowered attack mode: the action state reset, the player
    // untouchable and its weapon's interval scaled by the value while it
    // lasts. Leaving keeps the protection; the restore routine drops it
    // after its seconds unless the mode was entered again meanwhile.
    void EnterEmpoweredMode(float value);
    void LeaveEmpoweredMode();
    Nuvra::Vorpex::ManagedEnumerator RestoreAfterEmpowered(float seconds);
    bool get_IsEmpowered() { return m_Empowered; }
    static constexpr int32_t kEmpoweredRequest = 8;
    // The dash: queued behind a running action, started on an accepted
    // target, moved by one of the movers, ended with its upgrade effects.
    void RequestDash(bool aimFirst);
    bool ExecuteDash();
    void EndDash();
    void SnapTargetToPlayer();
    float GetPowerBonus();
    bool IsPowerDash() { return powerDashPending && powerDashUnlocked; }
    bool get_PowerDashUnlocked() { return powerDashUnlocked; }
    void set_PowerDashUnlocked(bool value) { powerDashUnlocked = value; }
    bool get_IsBusy() { return isBusy; }
    void set_IsBusy(bool value) { isBusy = value; }
    NuvraEngine::Vector3 get_DashTarget() { return dashTarget; }
    // The base character's hooks: the dash moves with the second mover,
    // the leap falls onto the target.
    virtual void StartDashMove();
    virtual void StartLeapMove() { StartLeap(); }
    virtual void OnDashVisual(bool) {}
    virtual void OnDashEnded() {}
    virtual void OnAimMode(bool) {}
    Nuvra::Vorpex::ManagedEnumerator DashMoveB(NuvraEngine::Vector3 from, NuvraEngine::Vector3 to);
    Nuvra::Vorpex::ManagedEnumerator DashMoveC(NuvraEngine::Vector3 from, NuvraEngine::Vector3 to);
    void FireDashMissiles();
    void StartDashFrenzy();
    void EndDashFrenzy();
    float GetFrenzyDuration();
    void PlaceDecoy();
    void StartLeap();
    void Slam();
    bool IsBodyHidden();
    // The dash's upgrade effects at its start (the ping, the wake, the
    // launcher), the aimed entry of the character variants, the first
    // mover and the small hooks.
    void SpawnDashWake();
    void LaunchDashLauncher();
    virtual void AimedDash();
    virtual void OnBeforeAimedDash() {}
    // The character's dash routine from a point to another, and its
    // variant for a tap with the cursor placed by the secondary press.
    virtual Nuvra::Vorpex::ManagedEnumerator DashRoutine(NuvraEngine::Vector3 from, NuvraEngine::Vector3 to);
    virtual Nuvra::Vorpex::ManagedEnumerator TapDashRoutine(NuvraEngine::Vector3 from, NuvraEngine::Vector3 to);
    Nuvra::Vorpex::ManagedEnumerator DashMoveA();
    void PlayDashVoice();
    virtual void TickSecondWind();
    int32_t get_SecondWindCounter() { return secondWindCounter; }
    int32_t get_RunCounter() { return runCounter; }
    void set_RunCounter(int32_t value) { runCounter = value; }
    // The leap's steps: the body vanishes, the camera pans ahead to the
    // target while the path is swept, and the body falls onto it.
    void Vanish();
    void SweepPath(NuvraEngine::Vector3 from, NuvraEngine::Vector3 to);
    Nuvra::Vorpex::ManagedEnumerator PanCameraTo(float duration, NuvraEngine::Vector3 end);
    Nuvra::Vorpex::ManagedEnumerator FallOnto(NuvraEngine::Vector3 from, NuvraEngine::Vector3 to);
    // The leap's flight under a pointer that places the cursor itself; the
    // base pans and sweeps as every other leap does.
    virtual Nuvra::Vorpex::ManagedEnumerator OwnLeapRoutine(float duration);
    // Ability aiming.
    void RequestAbilityAim(bool cursorOnlyForCursorAbility);
    void SetSlowMotion(bool on, bool force);
    void SetMoveDirectionState(bool flag);
    void SetDirectionalState(bool flag, float angle);
    // The animation state set `seconds` from now.
    void StartAnimStateAfter(int32_t state, bool flag, float seconds);
    // The facing attachment: mode 2 both sides, 0 the side turned away
    // from the camera, 1 the side toward it.
    void PlaceFacingAttachment(int32_t mode);
    void RemoveFacingAttachment(int32_t mode);
    void WriteCountdownText(int32_t value);
    void CloseCountdownPanel(int32_t mode);
    void ShowDeflection(HitShieldUpgrade* deflector, NuvraEngine::GameObject* attacker);

    // The end of the run after the player's death: every enabled enemy
    // holds one handler here, so the fight stops with the player.
    void add_onRunEnd(PlayerEvent* handler);
    void remove_onRunEnd(PlayerEvent* handler);
    // The empty handler the event starts with, so raising needs no test.
    static void NoRunEndSubscriber() {}


    int32_t characterIndex;
    // What unlocks the character: the rank another character must reach
    // (the objective points that character still misses, on the stage).
    int32_t unlockRequirementCharacter;
    int32_t unlockRequirementRank;
    // A second goal of the same kind, shown by the character menu's second
    // requirement panel (character, rank).
    int32_t secondRequirementCharacter;
    int32_t secondRequirementRank;
    // The objective points that open run mode 2 for the character.
    int32_t modeTwoRequirement;
    // Purchases paid with coins while set leave the coin-purchase count
    // alone (the station and the room offers read it).
    bool purchaseFlag;
    NuvraEngine::Transform* bodyTransform;
    // Where the character classes' shots leave from.
    NuvraEngine::GameObject* variantObject;
    UpgradeSlotTable* upgradeSlots;
    UpgradeCollection* characterTuning;
    InputController* input;
    NuvraEngine::CharacterController* controller;
    NuvraEngine::Animator* animator;
    NuvraEngine::GameObject* reversalEffectPrefab;
    NuvraEngine::GameObject* reversalEffect;
    NuvraEngine::GameObject* speedEffect;
    // The active speed multipliers, the first speedFactorCount entries.
    System::ArrayOf<float>* speedFactors;
    int32_t speedFactorCount;
    float groundHeight;
    System::Delegate* onDamaged;
    PlayerEvent* onRunEnd;
    float moveSpeed;
    float aimHeight;
    float slideTime;
    float baseMoveSpeed;
    float timeScaleEaseRate;
    float timeScaleEaseRateBusy;
    float slowMotionScale;
    float timeFactor;
    float currentTimeScale;
    float targetTimeScale;
    float defaultMaxDeltaTime;
    bool speedFrozen;
    bool onIcyFloor;
    bool controlsReversed;
    bool keepReversal;
    bool isDead;
    bool isInvulnerable;
    bool isStunned;
    bool isGrabbed;
    bool isBusy;
    bool isDashing;
    bool slowMotionOn;
    bool slowMotionApplied;
    bool aimingAbility;
    bool aimingDash;
    bool movementLocked;
    bool externallyMoved;
    bool controlsLocked;
    bool started;
    NuvraEngine::ScriptBehaviour* grabber;
    WeaponSet* weaponSet;
    float damageBonus;
    float fireCooldown;
    NuvraEngine::Vector3 aimDirection;
    bool isAiming;
    float lastAimTime;
    bool isCasting;
    int32_t castKind;
    bool castAnimPending;
    int32_t animState;
    float castSpeedFactor;
    NuvraEngine::GameObject* castTrailA;
    NuvraEngine::GameObject* castTrailB;
    NuvraEngine::GameObject* castTrailPrefab;
    NuvraEngine::GameObject* castEffectPrefab;
    NuvraEngine::Transform* castAnchorA;
    NuvraEngine::Transform* castAnchorB;
    // The rig's two hand sockets, where the cast trails attach.
    NuvraEngine::Transform* handSocketA;
    NuvraEngine::Transform* handSocketB;
    NuvraEngine::Material* defaultMaterial;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* bodyParts;
    System::Collections::Generic::List<NuvraEngine::Component*>* bodyRenderers;
    System::Collections::Generic::List<NuvraEngine::Material*>* materialStack;
    System::Collections::Generic::List<NuvraEngine::Material*>* priorityMaterialStack;
    NuvraEngine::GameObject* hoverVisualA;
    NuvraEngine::GameObject* hoverVisualB;
    System::Collections::Generic::List<NuvraEngine::Texture*>* skinTextures;
    int32_t skinIndex;
    AchievementManager* achievementManager;
    int32_t health;
    int32_t maxHealth;
    int32_t baseMaxHealth;
    int32_t extraMaxHealth;
    bool healthInitialised;
    int32_t maxHealthBonus;
    bool oneHitDeath;
    bool takesExtraDamage;
    bool lastChanceActive;
    System::Collections::Generic::List<int32_t>* invulnerabilityReasons;
    float hitInvulnerabilityTime;
    System::Collections::Generic::List<CountdownEntry>* countdowns;
    System::Collections::Generic::List<int32_t>* countdownIds;
    // Timed effects and the run's counters.
    NuvraEngine::Material* lastChanceMaterial;
    NuvraEngine::GameObject* speedEffectPrefab;
    // The attached status's visual and sound (either may be unset), and
    // its run-time state.
    NuvraEngine::GameObject* attachedStatusPrefab;
    SoundEvent* attachedStatusSound;
    NuvraEngine::GameObject* attachedStatusVisual;
    NuvraEngine::Coroutine* attachedStatusRoutine;
    bool attachedStatusActive;
    // Where the speed effect sits on the body.
    NuvraEngine::Vector3 reversalEffectOffset;
    int32_t resource0;
    int32_t resource2;
    int32_t resource3;
    int32_t startResource0;
    int32_t startResource2;
    int32_t startResource3;
    int32_t startResource2Bonus;
    int32_t modeStartResource0;
    int32_t modeStartResource2;
    int32_t modeStartResource3;
    int32_t carriedTokens;
    int32_t usedTokens;
    int32_t dashCharges;
    int32_t abilityCharges;
    int32_t bonusDashCharges;
    int32_t bonusAbilityCharges;
    int32_t lastCountedRoomId;
    // The special actions' state and the character's dash values.
    int32_t baseDashCharges;
    bool dashCostPending;
    bool abilityCostPending;
    bool powerDashPending;
    bool powerAbilityPending;
    bool powerDashUnlocked;
    bool modifierFlag;
    bool dashInputBlocked;
    NuvraEngine::Vector3 dashTarget;
    float dashSpeed;
    float dashGraceTime;
    float dashReleaseTime;
    float powerBonus;
    NuvraEngine::Material* dashMaterial;
    // Each dash's missiles, decoy and slam, counted for the traces.
    int32_t dashMissilesFired;
    int32_t slamKills;
    // Calls of TickSecondWind this run.
    int32_t secondWindCounter;
    // The guided first play's count for the current run; the guided start
    // clears it.
    int32_t runCounter;
    // Shown while the leap is in the air; the hover visuals hide with it
    // when set.
    NuvraEngine::GameObject* leapObject;
    bool leapHidesHoverVisuals;
    // A refused landing may still take a clear path toward the target.
    bool validateDashPath;
    // The upgrade that lets the player hover over holes and hazard floors.
    UpgradeEffect* hoverUpgrade;
    // Rays of the push-out fan around a target inside a wall.
    int32_t landingProbeRays;
    // The rig's facing attachment: its prefab, the two anchors it is placed
    // at, the live instances and the switch that allows it.
    NuvraEngine::GameObject* facingAttachmentPrefab;
    NuvraEngine::Transform* facingFrontAnchor;
    NuvraEngine::Transform* facingBackAnchor;
    NuvraEngine::GameObject* facingFront;
    NuvraEngine::GameObject* facingBack;
    bool facingAttachmentEnabled;
    // The label over the player while a countdown runs (null when none)
    // and how far above the body's screen point it stands.
    NuvraEngine::Component* countdownLabel;
    float countdownLabelRaise;
    // What the level tracks' rewards add: a float bonus, the health bonus
    // the health limits count, a second int bonus, and the flag of the
    // upgrade reward of type 1. Run-time state, not serialized.
    float trackBonus = 0.0f;
    int32_t trackHealthBonus = 0;
    int32_t trackResourceBonus = 0;
    bool trackRewardFlag = false;
    // Called after a track is unlocked or the tracks are reset; a character
    // with progression of its own answers it.
    virtual void RefreshProgression() {}

private:
    Nuvra::Vorpex::ManagedEnumerator RemoveRequestAfter(int32_t reason, float seconds);
    Nuvra::Vorpex::ManagedEnumerator DashWhenFree(bool aimFirst);
    Nuvra::Vorpex::ManagedEnumerator RunActionLock();
    Nuvra::Vorpex::ManagedEnumerator FrenzyTimeout(float duration);
    Nuvra::Vorpex::ManagedEnumerator LeapRoutine();
    Nuvra::Vorpex::ManagedEnumerator AbilityAimWhenFree(bool cursorOnlyForCursorAbility);
    Nuvra::Vorpex::ManagedEnumerator SetAnimStateAfter(int32_t state, bool flag, float seconds);
    bool FacingAttachmentAllowed();
    bool FacesCamera();
    NuvraEngine::GameObject* AttachAt(NuvraEngine::Transform* anchor);
    void SpawnMissile(NuvraEngine::GameObject* prefab, NuvraEngine::Transform* target, NuvraEngine::Quaternion rotation);
    void RefuseDashTarget(NuvraEngine::Vector3 target);
    void StartDashStartEffects();
    void StartFrenzyAddOns(float duration);
    void EndFrenzyAddOns();
    void StopFrenzyLoops(bool echoLoop);
    Nuvra::Vorpex::ManagedEnumerator RunHitFlash(NuvraEngine::Material* material, float seconds);
    Nuvra::Vorpex::ManagedEnumerator RunTimedSpeedModifier(float factor, float seconds);
    Nuvra::Vorpex::ManagedEnumerator RunPushAway(int32_t steps, NuvraEngine::Vector3 from, float speed);
    Nuvra::Vorpex::ManagedEnumerator RunLastChanceCountdown(float seconds);
    Nuvra::Vorpex::ManagedEnumerator RunAttachedStatus(float seconds);
    void RecordHit(int32_t damage, System::String* source);
    void RecordKill(System::String* source);
    bool GetDashTarget(NuvraEngine::Vector3& target);
    void SetDashTarget(NuvraEngine::Vector3 target);
    // The summed free reach of the push-out fan around a centre.
    NuvraEngine::Vector3 ProbeFan(NuvraEngine::Vector3 centre, float reach, int32_t mask);
    HealthState ReadHealth();
    void WriteHealth(const HealthState& state);

    using MaterialList = System::Collections::Generic::List<NuvraEngine::Material*>;
    Nuvra::Vorpex::ManagedEnumerator RemoveMaterialAfter(MaterialList* stack, NuvraEngine::Material* material,
                                                         float seconds);
    void StoreSkin(int32_t index);
    void Enter();
    MovementFrame MakeMovementFrame();
    void MoveBody(const MovementFrame& frame);
    void ShowReversalEffect();
    void DestroyReversalEffect();

    MovementState m_Movement;
    float m_ReversalLeft = 0.0f;
    float m_StunLeft = 0.0f;
    // Frames until the entry step clears the lock: one frame after each
    // preparation the player starts answering input.
    int32_t m_EntryFrames = -1;
    // Whether a shot was logged since the last preparation.
    bool m_FiredSincePrepared = false;
    // The empowered attack mode, its interval factor and how often it was
    // entered (a restore of an earlier mode leaves a later one alone).
    bool m_Empowered = false;
    float m_EmpoweredValue = 1.0f;
    int32_t m_EmpoweredGeneration = 0;
    static inline bool s_ControlEnabled = true;

    // --- Floor transitions ---------------------------------------------------------
    // The short sequences that take the player out of a floor and into the
    // next. The level exit and the run-end exit run on the game flow
    // controller, so they outlive the player's own coroutines; the two
    // teleport-outs are handed to the caller, which starts them where it
    // chooses (scripted sequences use the flow controller).
    //
    //   flow->StartCoroutine(player->PlayFloorExit());
public:
    // In a floor state of kind 2 only: the drop onto the new floor.
    void StartFloorArrival();
    Nuvra::Vorpex::ManagedEnumerator FloorArrival();
    // The fall from above to the ground point, then the floor-start hooks.
    Nuvra::Vorpex::ManagedEnumerator DropToGround(NuvraEngine::Vector3 ground);
    void ExitLevel();
    Nuvra::Vorpex::ManagedEnumerator LevelExitRoutine(float delay);
    // immediate 0 waits floorArrivalDelay before the teleport-out.
    void EndRunExit(int32_t immediate);
    Nuvra::Vorpex::ManagedEnumerator EndRunRoutine(int32_t immediate);
    Nuvra::Vorpex::ManagedEnumerator PlayFloorExit();
    Nuvra::Vorpex::ManagedEnumerator PlayTeleportOut();
    // A character's own step when it stands on a new floor.
    virtual void OnFloorStart() {}
    // Raised when the player stands on a new floor.
    void add_onFloorArrived(PlayerEvent* handler);
    void remove_onFloorArrived(PlayerEvent* handler);

    // The rig's teleport and arrival effects and its pause before the next level.
    NuvraEngine::GameObject* teleportEffect;
    NuvraEngine::GameObject* arrivalEffect;
    float levelExitDelay;
    // The wait before the run-end exit.
    float floorArrivalDelay;
    PlayerEvent* onFloorArrived;

private:
    // The effect at the body for a second, and with the achievement step
    // the player's state handed to the achievement manager.
    void TeleportFlash(bool applyPlayerState);

public:
    // --- The level exit's calls --------------------------------------------------
    // Scripted movers and sequences place the player themselves while set.
    void SetExternallyMoved(bool value) { externallyMoved = value; }
    bool get_ExternallyMoved() { return externallyMoved; }
    bool get_LastChanceActive() { return lastChanceActive; }

    // --- Timed effects on enemies -----------------------------------------
    // The visual a slowed enemy carries.
    NuvraEngine::GameObject* slowVisualPrefab;
    // Both marked-target flags cleared (only while set).
    void ClearMarkedTarget();
    // The last enemy of the mark's group died: the mark goes with it.
    void OnLastGroupEnemyKilled() { ClearMarkedTarget(); }
    // Every heavy kill of an enemy; a character reacts in its own way.
    virtual void OnHeavyKill() {}

    // --- The HUD's ability feedback --------------------------------------------
    // Set while the first or the second ability is held down.
    bool get_FirstAbilityHold() { return firstAbilityHold; }
    void set_FirstAbilityHold(bool value) { firstAbilityHold = value; }
    bool get_SecondAbilityHold() { return secondAbilityHold; }
    void set_SecondAbilityHold(bool value) { secondAbilityHold = value; }
    bool firstAbilityHold;
    bool secondAbilityHold;
    // --- The heart bar's inputs ----------------------------------------------
    // Hearts are the health points: the bar shows one icon per point of the
    // maximum. The alternate look draws every icon alike; a set skip flag
    // lets the bar's next change apply without its animation.
    int32_t get_MaxHearts() { return maxHealth; }
    bool get_AltHeartDisplay() { return altHeartDisplay; }
    void set_AltHeartDisplay(bool value) { altHeartDisplay = value; }
    bool get_SkipHeartAnimation() { return skipHeartAnimation; }
    void set_SkipHeartAnimation(bool value) { skipHeartAnimation = value; }
    bool altHeartDisplay;
    bool skipHeartAnimation;

    // --- The HUD's pip counters ------------------------------------------------
    // Per counter (first: the dash charges, second: the ability charges): a
    // change the HUD should look at, and the request to mark the last pip.
    bool firstCounterChanged;
    bool secondCounterChanged;
    bool firstCounterMark;
    bool secondCounterMark;

    // --- The rules run modifiers put on the player --------------------------------
    // Infinite charges: while set, the special actions cost no charge.
    void SetModifierFlag(bool value) { modifierFlag = value; }
    bool get_ModifierFlag() { return modifierFlag; }
    // The charges the player holds now, in both action pools.
    void SetChargeCount(int32_t count);
    // Heaven or hell: while set, any damage kills.
    void SetHeavenOrHell(bool value) { oneHitDeath = value; }
    // Icy floor: sliding on, unless the anti-slide upgrade (the kind-3
    // collection's third declared upgrade) is active; off stops it.
    void SetIcySliding(bool on);
    bool get_IcySliding() { return onIcyFloor; }
    // Hell or hell: while set, every hit deals the modifier settings' extra
    // damage more.
    void SetExtraDamage(bool value) { takesExtraDamage = value; }
    // --- An enemy's hook -------------------------------------------------------
    // While pullImmune is set a hook's reel does not move the player.
    bool get_PullImmune() { return pullImmune; }
    void set_PullImmune(bool value) { pullImmune = value; }
    // The hooked flag and the object that hooked the player (none when false).
    void SetHooked(bool value, NuvraEngine::GameObject* by)
    {
        hooked = value;
        hookedBy = value ? by : nullptr;
    }
    bool get_Hooked() { return hooked; }
    bool pullImmune;
    bool hooked;
    NuvraEngine::GameObject* hookedBy;

    // --- What enemies hold the player by ---------------------------------------
    // One status entry per kind (a second add of a kind replaces its value);
    // removing a kind the player lacks does nothing.
    void AddStatus(int32_t kind, float value);
    void RemoveStatus(int32_t kind);
    bool HasStatus(int32_t kind);
    int32_t get_StatusCount() { return statusKinds != nullptr ? statusKinds->GetCount() : 0; }
    // Set while the dash has the player's collisions with the world off.
    bool get_CollisionIgnoreFlag() { return collisionsIgnored; }
    // The same flag as ground hazards read it: no hazard hurts a player
    // passing through.
    bool get_IsPassThrough() { return collisionsIgnored; }
    // Set while a damage zone keeps hitting the player; cleared as it
    // leaves or the zone ends.
    bool get_InHazard() { return inHazard; }
    void set_InHazard(bool value) { inHazard = value; }
    bool inHazard;
    NuvraEngine::CharacterController* get_CharacterController() { return controller; }
    System::Collections::Generic::List<int32_t>* statusKinds;
    System::Collections::Generic::List<float>* statusValues;
    bool collisionsIgnored;
    // --- What the tutorial's steps set on the player ------------------------------
    // The dash target back to zero.
    void ClearHeldVector() { dashTarget = NuvraEngine::Vector3(0.0f, 0.0f, 0.0f); }
    // Both action charge counters full again (base plus bonus each).
    void RefillActionCharges() { RecomputeCharges(); }
    // The player's active state entries; empty (never null) when none is.
    System::Collections::Generic::List<System::Object*>* get_ActiveStates();
    void set_RunAllowanceA(int32_t value) { runAllowanceA = value; }
    void set_RunAllowanceB(int32_t value) { runAllowanceB = value; }
    void set_RunAllowanceC(int32_t value) { runAllowanceC = value; }
    // Enables two extra target tests of the player's action.
    bool actionAssistFlag;
    System::Collections::Generic::List<System::Object*>* activeStates;
    int32_t runAllowanceA;
    int32_t runAllowanceB;
    int32_t runAllowanceC;
    // --- The two-button hold and the refill dispenser --------------------------
    // The counters a refill dispenser watches: the dash charges and the
    // ability charges (the first refill counter).
    int32_t get_ResourceCount() { return dashCharges; }
    int32_t get_RefillCounter() { return abilityCharges; }
    // Slot 0 or 1 puts the held item into the left or the right hand
    // (swapped when the player faces the camera); slot 2 fills both. An
    // item already held stays.
    void ShowHeldItem(int32_t slot);
    void HideHeldItem(int32_t slot);
    bool IsHoldingItem(int32_t slot);
    // The completed hold: the completion effect at the body for a second,
    // then the held item's action after heldActionDelay.
    void CompleteHeldAction();
    // The hold input's state changes: 7 dead, 14 released, 15 both held.
    virtual void ChangeHoldState(int32_t state, bool flag);
    int32_t get_HoldState() { return holdState; }
    // A neutral state for a scripted sequence: the animation's action
    // flags cleared and the aim hidden.
    void ResetActionState();
    int32_t get_ActionResets() { return actionResets; }
    // Serialized: the held item and its completion effect, the hands.
    NuvraEngine::GameObject* heldItemPrefab;
    NuvraEngine::GameObject* heldCompletionEffect;
    NuvraEngine::Transform* leftHandPoint;
    NuvraEngine::Transform* rightHandPoint;
    float heldActionDelay;
    // Run time: while set the hold input reads nothing; the held-item rig's
    // flag, cleared when the hold bar completes.
    bool holdInputBlocked;
    bool heldRigFlag;
    NuvraEngine::GameObject* heldItemLeft;
    NuvraEngine::GameObject* heldItemRight;
    int32_t holdState;
    int32_t actionResets;
    int32_t heldActionsCompleted;

private:
    Nuvra::Vorpex::ManagedEnumerator HeldActionRoutine(float delay);
};
} // namespace Game
