// The managed descriptions of the enemy's component classes: every field
// in declaration order (the stored layout of prefabs), with the tuning a
// prefab sets stored and the run-time state left out, and the operations
// the engine, animation events and other systems call by name.

#include "Game/World/Random/RandomTextList.h"
#include "Game/Combat/TargetPoint.h"
#include "Game/Combat/TimedEffect.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/Behaviours/CompositeBehaviours.h"
#include "Game/Enemies/Conditions/BehaviourCondition.h"
#include "Game/Enemies/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/World/Random/RandomSlotTable.h"
#include "Game/World/Spawning/EnemySpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Waypath/PointToPointPath.h"
#include "Platform/Waypath/Seeker.h"
#include "Platform/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

// TakeHit is listed for this base and again for EnemyCharacter, matching the virtual method that
// the base answers with false. In the descriptions below, ENEMY_STATE and BEHAVIOUR_STATE mark a
// field private and not serialized, while a plain kFieldPublic entry is tuning stored with the
// prefab. Changing an entry from one form to the other therefore changes what prefabs keep, and
// moving it changes the field order. Both macros are undefined after their class, so they cannot
// be used by accident further down. Methods listed by string, such as NoDeathSubscriber, must keep
// name and function pointer in step.
VORPEX_BEGIN_CLASS(Game::EnemyCharacterBase, "Game", "EnemyCharacterBase", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(TakeHit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyDeathEvent, "Game", "EnemyDeathEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyCorpseLaunchEvent, "Game", "EnemyCorpseLaunchEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyTriggerEvent, "Game", "EnemyTriggerEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TimedEffectHolder, "Game", "TimedEffectHolder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    // Effects are made at run time, never stored with the prefab.
    VORPEX_FIELD(list, kFieldPublic | kFieldNotSerialized)
VORPEX_END_CLASS()

#define ENEMY_STATE(name) VORPEX_FIELD(name, kFieldPrivate | kFieldNotSerialized)

VORPEX_BEGIN_CLASS(Game::EnemyCharacter, "Game", "EnemyCharacter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(settings, kFieldPublic)
    VORPEX_FIELD(health, kFieldPublic)
    VORPEX_FIELD(death, kFieldPublic)
    VORPEX_FIELD(guard, kFieldPublic)
    VORPEX_FIELD(effects, kFieldPublic)
    VORPEX_FIELD(sounds, kFieldPublic)
    VORPEX_FIELD(movement, kFieldPublic)
    VORPEX_FIELD(externalBody, kFieldPublic)
    VORPEX_FIELD(variantName, kFieldPublic)
    VORPEX_FIELD(bossVariantNames, kFieldPublic)
    VORPEX_FIELD(maxSpinSpeed, kFieldPublic)
    ENEMY_STATE(stunSpinSpeed)
    ENEMY_STATE(pathConstraint)
    VORPEX_FIELD(excludedRenderers, kFieldPublic)
    VORPEX_FIELD(destroyOnDeath, kFieldPublic)
    ENEMY_STATE(spawnLayer)
    VORPEX_FIELD(startCanAct, kFieldPublic)
    VORPEX_FIELD(specialIndicator, kFieldPublic)
    ENEMY_STATE(onDeath)
    ENEMY_STATE(onCorpseLaunch)
    ENEMY_STATE(onTrigger)
    VORPEX_FIELD(acceptedSources, kFieldPublic)
    VORPEX_FIELD(behaviours, kFieldPublic)
    ENEMY_STATE(behavioursPaused)
    ENEMY_STATE(drawTable)
    ENEMY_STATE(forcedTarget)
    ENEMY_STATE(targetPoint)
    ENEMY_STATE(thinkGroup)
    ENEMY_STATE(desiredVelocity)
    ENEMY_STATE(nearPlayerTime)
    ENEMY_STATE(lastVelocity)
    ENEMY_STATE(slowed)
    ENEMY_STATE(speedFactors)
    ENEMY_STATE(staggerRoutine)
    ENEMY_STATE(flashing)
    ENEMY_STATE(targetsDecoy)
    ENEMY_STATE(controlTimer)
    ENEMY_STATE(controlAccumulated)
    ENEMY_STATE(effectDurationFactor)
    ENEMY_STATE(attachments)
    ENEMY_STATE(attachedObjects)
    ENEMY_STATE(spawnedObjects)
    ENEMY_STATE(isSetUp)
    ENEMY_STATE(assignedTarget)
    ENEMY_STATE(animator)
    ENEMY_STATE(renderers)
    ENEMY_STATE(maxHealth)
    ENEMY_STATE(maxShield)
    ENEMY_STATE(isDead)
    ENEMY_STATE(pushActive)
    ENEMY_STATE(pushSpeed)
    ENEMY_STATE(pushTimer)
    ENEMY_STATE(pushDuration)
    ENEMY_STATE(frozen)
    ENEMY_STATE(stunnedByEffect)
    ENEMY_STATE(canAct)
    ENEMY_STATE(hidden)
    ENEMY_STATE(stunned)
    ENEMY_STATE(hitImmune)
    ENEMY_STATE(spareValue)
    ENEMY_STATE(animatorBoolNames)
    ENEMY_STATE(spareNames)
    ENEMY_STATE(spawner)
    ENEMY_STATE(colliders)
    ENEMY_STATE(hitCollider)
    ENEMY_STATE(radius)
    ENEMY_STATE(bodyRadius)
    ENEMY_STATE(spareValue2)
    ENEMY_STATE(spawnedByRoom)
    ENEMY_STATE(timeFactor)
    ENEMY_STATE(destroyListOnDeath)
    ENEMY_STATE(linkedEnemy)
    ENEMY_STATE(rigidbody)
    ENEMY_STATE(invulnerable)
    ENEMY_STATE(currentBehaviour)
    ENEMY_STATE(bodyTransform)
    ENEMY_STATE(isEnabled)
    ENEMY_STATE(bonusDamage)
    ENEMY_STATE(awake)
    ENEMY_STATE(cachedRoot)
    ENEMY_STATE(cachedRootTransform)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(SetAnimatorBools)
    VORPEX_METHOD(Revive)
    VORPEX_METHOD(SetRegistered)
    VORPEX_METHOD(AddSpeedFactor)
    VORPEX_METHOD(RemoveSpeedFactor)
    VORPEX_METHOD(ResetSpeed)
    VORPEX_METHOD(ScalePace)
    VORPEX_METHOD(SetFrozen)
    VORPEX_METHOD(CancelAction)
    VORPEX_METHOD(PlaySound)
    VORPEX_METHOD(StopSound)
    VORPEX_METHOD(RegisterHitEffect)
    VORPEX_METHOD(RestartTimedEffect)
    VORPEX_METHOD(TakeHit)
    VORPEX_METHOD(RollDecoyTargeting)
    VORPEX_METHOD(Die)
    VORPEX_METHOD(SetPush)
    VORPEX_METHOD(RaiseGuard)
    VORPEX_METHOD(BlockOn)
    VORPEX_METHOD(BlockOff)
    VORPEX_METHOD(Relay)
    VORPEX_METHOD(SetUpBars)
    VORPEX_METHOD(ShowBars)
    VORPEX_METHOD(DisableBody)
    VORPEX_METHOD(EnableBody)
    VORPEX_METHOD(get_IsDead)
    VORPEX_METHOD(get_BodyTransform)
    VORPEX_METHOD(set_BodyTransform)
    VORPEX_METHOD(get_Radius)
    VORPEX_METHOD(get_BodyRadius)
    VORPEX_METHOD(get_HitCollider)
    VORPEX_METHOD(get_Behaviours)
    VORPEX_METHOD(get_CurrentBehaviour)
    VORPEX_METHOD(set_CurrentBehaviour)
    VORPEX_METHOD(get_Animator)
    VORPEX_METHOD(get_Renderers)
    VORPEX_METHOD(get_TimeFactor)
    VORPEX_METHOD(get_EffectDurationFactor)
    VORPEX_METHOD(get_BonusDamage)
    VORPEX_METHOD(set_BonusDamage)
    VORPEX_METHOD(get_IsSetUp)
    VORPEX_METHOD(set_IsSetUp)
    VORPEX_METHOD(get_CanAct)
    VORPEX_METHOD(set_CanAct)
    VORPEX_METHOD(get_Hidden)
    VORPEX_METHOD(set_Hidden)
    VORPEX_METHOD(get_Stunned)
    VORPEX_METHOD(set_Stunned)
    VORPEX_METHOD(get_HitImmune)
    VORPEX_METHOD(set_HitImmune)
    VORPEX_METHOD(get_Frozen)
    VORPEX_METHOD(set_Frozen)
    VORPEX_METHOD(get_StunnedByEffect)
    VORPEX_METHOD(set_StunnedByEffect)
    VORPEX_METHOD(get_Spawner)
    VORPEX_METHOD(set_Spawner)
    VORPEX_METHOD(get_AssignedTarget)
    VORPEX_METHOD(set_AssignedTarget)
    VORPEX_METHOD(get_LinkedEnemy)
    VORPEX_METHOD(set_LinkedEnemy)
    VORPEX_METHOD(get_Rigidbody)
    VORPEX_METHOD(set_Rigidbody)
    VORPEX_METHOD(get_MaxHealth)
    VORPEX_METHOD(set_MaxHealth)
    VORPEX_METHOD(get_PushSpeed)
    VORPEX_METHOD(set_PushSpeed)
    VORPEX_METHOD(get_PushTimer)
    VORPEX_METHOD(set_PushTimer)
    VORPEX_METHOD(get_PushDuration)
    VORPEX_METHOD(set_PushDuration)
    VORPEX_METHOD(get_ForcedTarget)
    VORPEX_METHOD(set_ForcedTarget)
    VORPEX_METHOD_EX("NoDeathSubscriber", &Self::NoDeathSubscriber, kMethodPublic)
    VORPEX_METHOD_EX("NoCorpseLaunchSubscriber", &Self::NoCorpseLaunchSubscriber, kMethodPublic)
    VORPEX_METHOD_EX("NoTriggerSubscriber", &Self::NoTriggerSubscriber, kMethodPublic)
VORPEX_END_CLASS()

#undef ENEMY_STATE

VORPEX_BEGIN_CLASS(Game::BehaviourCondition, "Game", "BehaviourCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BehaviourEndActions, "Game", "BehaviourEndActions", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(disableSelf, kFieldPublic)
    VORPEX_FIELD(enableOthers, kFieldPublic)
    VORPEX_FIELD(behavioursToEnable, kFieldPublic)
    VORPEX_FIELD(enableMode, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BehaviourLink, "Game", "BehaviourLink", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(enabled, kFieldPublic)
    VORPEX_FIELD(next, kFieldPublic)
    VORPEX_FIELD(atBegin, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TargetSelector, "Game", "TargetSelector", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(index, kFieldPublic)
    VORPEX_FIELD(randomRadius, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(radiusMin, kFieldPublic)
    VORPEX_FIELD(radiusMax, kFieldPublic)
    VORPEX_FIELD(resolvedRadius, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(needSight, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyMoveTuning, "Game", "EnemyMoveTuning", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(projectilePrefab, kFieldPublic)
    VORPEX_FIELD(muzzle, kFieldPublic)
    VORPEX_FIELD(twinMuzzle, kFieldPublic)
    VORPEX_FIELD(secondMuzzle, kFieldPublic)
    VORPEX_FIELD(muzzleFlashPrefab, kFieldPublic)
    VORPEX_FIELD(muzzleFlashAnchor, kFieldPublic)
    VORPEX_FIELD(turnSpeed, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyPathTuning, "Game", "EnemyPathTuning", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(repathRate, kFieldPublic)
    VORPEX_FIELD(slowdownDistance, kFieldPublic)
    VORPEX_FIELD(pickNextWaypointDistance, kFieldPublic)
    VORPEX_FIELD(forwardLook, kFieldPublic)
    VORPEX_FIELD(endReachedDistance, kFieldPublic)
    VORPEX_FIELD(closestOnPathCheck, kFieldPublic)
    VORPEX_FIELD(moveWithoutFacing, kFieldPublic)
    VORPEX_FIELD(speed, kFieldPublic)
VORPEX_END_CLASS()

#define BEHAVIOUR_STATE(name) VORPEX_FIELD(name, kFieldPrivate | kFieldNotSerialized)

VORPEX_BEGIN_CLASS(Game::EnemyBehaviour, "Game", "EnemyBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(conditions, kFieldPublic)
    VORPEX_FIELD(conditionMode, kFieldPublic)
    VORPEX_FIELD(endActions, kFieldPublic)
    VORPEX_FIELD(link, kFieldPublic)
    BEHAVIOUR_STATE(state)
    VORPEX_FIELD(toggleBodyWhileActive, kFieldPublic)
    VORPEX_FIELD(useTimeLimit, kFieldPublic)
    VORPEX_FIELD(randomTimeLimit, kFieldPublic)
    VORPEX_FIELD(timeLimit, kFieldPublic)
    VORPEX_FIELD(timeLimitMin, kFieldPublic)
    VORPEX_FIELD(timeLimitMax, kFieldPublic)
    VORPEX_FIELD(movement, kFieldPublic)
    VORPEX_FIELD(pathTuning, kFieldPublic)
    VORPEX_FIELD(animatorBool, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(lockUntilReleased, kFieldPublic)
    VORPEX_FIELD(pauseAfterEnd, kFieldPublic)
    VORPEX_FIELD(pauseSeconds, kFieldPublic)
    BEHAVIOUR_STATE(holdMovement)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(activeObjects, kFieldPublic)
    BEHAVIOUR_STATE(initialised)
    BEHAVIOUR_STATE(owner)
    VORPEX_FIELD(canMove, kFieldPublic)
    VORPEX_FIELD(minMoveScale, kFieldPublic)
    BEHAVIOUR_STATE(seeker)
    BEHAVIOUR_STATE(ownTransform)
    BEHAVIOUR_STATE(path)
    BEHAVIOUR_STATE(currentWaypoint)
    BEHAVIOUR_STATE(targetReached)
    BEHAVIOUR_STATE(canSearchAgain)
    BEHAVIOUR_STATE(targetPoint)
    BEHAVIOUR_STATE(targetDirection)
    BEHAVIOUR_STATE(lastRepathTime)
    BEHAVIOUR_STATE(silentNextHit)
    BEHAVIOUR_STATE(behaviourEnabled)
    BEHAVIOUR_STATE(locked)
    BEHAVIOUR_STATE(repathScheduled)
    BEHAVIOUR_STATE(waitingForPath)
    BEHAVIOUR_STATE(timeLeft)
    BEHAVIOUR_STATE(running)
    BEHAVIOUR_STATE(targetTransform)
    BEHAVIOUR_STATE(destinationMarker)
    VORPEX_FIELD(difficultyDamage, kFieldPublic)
    BEHAVIOUR_STATE(hit)
    VORPEX_FIELD(baseDamage, kFieldPublic)
    VORPEX_FIELD(effectPrefab, kFieldPublic)
    BEHAVIOUR_STATE(attackCounter)
    VORPEX_FIELD(initialAttackCounter, kFieldPublic)
    VORPEX_FIELD(linkedBehaviour, kFieldPublic)
    VORPEX_FIELD(muted, kFieldPublic)
    VORPEX_METHOD(get_Name)
    VORPEX_METHOD(get_IsRunning)
    VORPEX_METHOD(SetDifficultyDamage)
    VORPEX_METHOD(ResetAttackCounter)
    VORPEX_METHOD(StartLinkedBehaviour)
VORPEX_END_CLASS()

#undef BEHAVIOUR_STATE

VORPEX_BEGIN_CLASS(Game::EnemyRandomVariantBehaviour, "Game", "EnemyRandomVariantBehaviour",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(variants, kFieldPublic)
    VORPEX_FIELD(selected, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyParallelBehaviour, "Game", "EnemyParallelBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(children, kFieldPublic)
VORPEX_END_CLASS()
