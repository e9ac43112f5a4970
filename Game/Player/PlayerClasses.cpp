/*
 * Keeps two replaceable services, a set of camera rig hooks and a material port, and registers
 * PlayerCharacter, WeaponSet and InputController with the Vorpex scripting runtime. Each service
 * sits in a slot that is constructed with a plain default object from the same unnamed namespace.
 * The getters return a reference to what a slot holds and the setters pass a pointer to it, so
 * other code reads and swaps a service without seeing the slot. The registration blocks contain no
 * gameplay logic; they list the fields and methods of the three classes together with the flags
 * for each.
 */
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/Input/TouchControlPlacement.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/Player/Characters/AutoAimSettings.h"
#include "Game/Player/PlayerEvents.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Core/EngineSeams/MaterialPort.h"
#include "Game/Progression/AchievementManager.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include "Platform/Joyline/KitEvents.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/Delegate.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// Starting object for the rig slot below. It is built directly from CameraRigHooks, so that type
// has to stay concrete and default constructible: a pure virtual function added to it would stop
// this line from compiling. It is not const because the getter hands out a non-const reference.
// Only the slots are marked constinit, so when this object is built relative to globals in other
// files depends on its own constructor.
CameraRigHooks s_NoRigHooks;
// constinit makes the compiler reject the slot unless it can be initialised at compile time, so it
// is ready before any global constructor in another file runs and calls a getter or setter. A
// constant initialiser may use the address of s_NoRigHooks, which is fixed, but may not read its
// mutable members. A ServiceSlot constructor that did run-time work would therefore turn into a
// build error here instead of an initialisation order problem.
constinit Nuvra::ServiceSlot<CameraRigHooks> s_RigHooks(s_NoRigHooks);
// Plays the same part for materials, and MaterialPort has to remain directly constructible for the
// same reason. It must be declared ahead of s_Materials, whose initialiser names it.
MaterialPort s_NoMaterials;
// Separate from the rig slot, so installing a material port leaves the camera hooks as they were.
// The unnamed namespace gives both slots internal linkage: other files cannot name them and have
// to go through the four functions below. A further service would need its own default object,
// slot and pair of functions.
constinit Nuvra::ServiceSlot<MaterialPort> s_Materials(s_NoMaterials);
} // namespace

// Returning a reference means callers have no null to test for. This also holds before the first
// SetMaterialPort call, since the slot is constructed with s_NoMaterials.
MaterialPort& GetMaterialPort()
{
    // The slot is read afresh on each call. A reference cannot be rebound, so one stored before a
    // SetMaterialPort call goes on naming the earlier object. Code that must notice a swap should
    // call the getter again instead of keeping the result.
    return s_Materials.Get();
}

// Works with plain pointers in both directions, and neither of them says who owns the object. This
// function does not copy or delete the port, so freeing it stays a matter for the code that
// created it.
MaterialPort* SetMaterialPort(MaterialPort* port)
{
    // Passes on whatever Install returns, so the caller can hold on to that pointer. A null port
    // is forwarded without a test here; the slot decides what it means.
    return s_Materials.Install(port);
}

// The reference is non-const, so a caller may use members that change the hooks, and such a change
// is seen by everyone else who holds the same object.
CameraRigHooks& GetCameraRigHooks()
{
    // As with the material port, a reference kept from an earlier call does not follow a later
    // SetCameraRigHooks.
    return s_RigHooks.Get();
}

// Counterpart of SetMaterialPort for the camera rig, with the same ownership rule: the hooks
// object is neither copied nor deleted in this function.
CameraRigHooks* SetCameraRigHooks(CameraRigHooks* hooks)
{
    return s_RigHooks.Install(hooks);
}
} // namespace Game

// A member needs an entry in its class block to be registered, so adding, renaming or removing one
// in the class means editing the block too. In these three blocks each private field is also
// marked kFieldNotSerialized, which keeps run state such as health or dashCharges out of
// serialized data, while tuning values such as baseMaxHealth or dashSpeed are public and lack that
// mark. WeaponSet alone carries kTypeAttributeSerializable as a type. VORPEX_METHOD_EX gives the
// registered name and the member pointer separately, so those two have to be kept in step by hand.
VORPEX_BEGIN_CLASS(Game::PlayerCharacter, "Game", "PlayerCharacter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(characterIndex, kFieldPublic)
    VORPEX_FIELD(bodyTransform, kFieldPublic)
    VORPEX_FIELD(variantObject, kFieldPublic)
    VORPEX_FIELD(upgradeSlots, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(characterTuning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(input, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(controller, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(animator, kFieldPublic)
    VORPEX_FIELD(reversalEffectPrefab, kFieldPublic)
    VORPEX_FIELD(reversalEffect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(speedEffect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(speedFactors, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(onDamaged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(onRunEnd, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(moveSpeed, kFieldPublic)
    VORPEX_FIELD(aimHeight, kFieldPublic)
    VORPEX_FIELD(slideTime, kFieldPublic)
    VORPEX_FIELD(timeScaleEaseRate, kFieldPublic)
    VORPEX_FIELD(timeScaleEaseRateBusy, kFieldPublic)
    VORPEX_FIELD(slowMotionScale, kFieldPublic)
    VORPEX_FIELD(grabber, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(weaponSet, kFieldPublic)
    VORPEX_FIELD(fireCooldown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(aimDirection, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(castTrailA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(castTrailB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(castTrailPrefab, kFieldPublic)
    VORPEX_FIELD(castEffectPrefab, kFieldPublic)
    VORPEX_FIELD(castAnchorA, kFieldPublic)
    VORPEX_FIELD(castAnchorB, kFieldPublic)
    VORPEX_FIELD(handSocketA, kFieldPublic)
    VORPEX_FIELD(handSocketB, kFieldPublic)
    VORPEX_FIELD(defaultMaterial, kFieldPublic)
    VORPEX_FIELD(bodyParts, kFieldPublic)
    VORPEX_FIELD(bodyRenderers, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(materialStack, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(priorityMaterialStack, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hoverVisualA, kFieldPublic)
    VORPEX_FIELD(hoverVisualB, kFieldPublic)
    VORPEX_FIELD(skinTextures, kFieldPublic)
    VORPEX_FIELD(skinIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(achievementManager, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(health, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(maxHealth, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(baseMaxHealth, kFieldPublic)
    VORPEX_FIELD(extraMaxHealth, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(healthInitialised, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(maxHealthBonus, kFieldPublic)
    VORPEX_FIELD(oneHitDeath, kFieldPublic)
    VORPEX_FIELD(takesExtraDamage, kFieldPublic)
    VORPEX_FIELD(lastChanceActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(invulnerabilityReasons, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitInvulnerabilityTime, kFieldPublic)
    VORPEX_FIELD(countdowns, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(countdownIds, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastChanceMaterial, kFieldPublic)
    VORPEX_FIELD(speedEffectPrefab, kFieldPublic)
    VORPEX_FIELD(reversalEffectOffset, kFieldPublic)
    VORPEX_FIELD(resource0, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(resource2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(resource3, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startResource0, kFieldPublic)
    VORPEX_FIELD(startResource2, kFieldPublic)
    VORPEX_FIELD(startResource3, kFieldPublic)
    VORPEX_FIELD(startResource2Bonus, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(modeStartResource0, kFieldPublic)
    VORPEX_FIELD(modeStartResource2, kFieldPublic)
    VORPEX_FIELD(modeStartResource3, kFieldPublic)
    VORPEX_FIELD(carriedTokens, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(usedTokens, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(dashCharges, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(abilityCharges, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bonusDashCharges, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bonusAbilityCharges, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastCountedRoomId, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(baseDashCharges, kFieldPublic)
    VORPEX_FIELD(dashSpeed, kFieldPublic)
    VORPEX_FIELD(dashGraceTime, kFieldPublic)
    VORPEX_FIELD(dashReleaseTime, kFieldPublic)
    VORPEX_FIELD(powerBonus, kFieldPublic)
    VORPEX_FIELD(dashMaterial, kFieldPublic)
    VORPEX_FIELD(secondWindCounter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(leapObject, kFieldPublic)
    VORPEX_FIELD(leapHidesHoverVisuals, kFieldPublic)
    VORPEX_FIELD(hoverUpgrade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(landingProbeRays, kFieldPublic)
    VORPEX_FIELD(facingAttachmentPrefab, kFieldPublic)
    VORPEX_FIELD(facingFrontAnchor, kFieldPublic)
    VORPEX_FIELD(facingBackAnchor, kFieldPublic)
    VORPEX_FIELD(facingFront, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(facingBack, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(facingAttachmentEnabled, kFieldPublic)
    VORPEX_FIELD(countdownLabel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(countdownLabelRaise, kFieldPublic)
    VORPEX_FIELD(teleportEffect, kFieldPublic)
    VORPEX_FIELD(arrivalEffect, kFieldPublic)
    VORPEX_FIELD(levelExitDelay, kFieldPublic)
    VORPEX_FIELD(floorArrivalDelay, kFieldPublic)
    VORPEX_FIELD(onFloorArrived, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(EndStun)
    VORPEX_METHOD(EndTimedReversal)
    VORPEX_METHOD(DestroyCastTrailsNow)
    VORPEX_METHOD(ClearFlag17)
    VORPEX_METHOD(get_TimeFactor)
    VORPEX_METHOD(get_BodyTransform)
    VORPEX_METHOD(ChangeHealth)
    VORPEX_METHOD(get_Health)
    VORPEX_METHOD(get_MaxHealth)
    VORPEX_METHOD(StartCountdown)
    VORPEX_METHOD(CancelCountdown)
    VORPEX_METHOD(TakeHitFrom)
    VORPEX_METHOD(ReceiveProjectileHit)
    VORPEX_METHOD(GetAttackMultiplier)
    VORPEX_METHOD(ScaleOutgoingDamage)
    VORPEX_METHOD(AddTimedSpeedModifier)
    VORPEX_METHOD(GetSpeedModifier)
    VORPEX_METHOD(ResetRunCounters)
    VORPEX_METHOD(AddMaxHealthPoint)
    VORPEX_METHOD(ApplyStartingHealth)
    VORPEX_METHOD(CheckLowHealthTrigger)
    VORPEX_METHOD(HideBody)
    VORPEX_METHOD(AddToken)
    VORPEX_METHOD(SpendToken)
    VORPEX_METHOD(ValidateLanding)
    VORPEX_METHOD(IsOverHole)
    VORPEX_METHOD(TryDash)
    VORPEX_METHOD(TryAbility)
    VORPEX_METHOD(RaycastThrough)
    VORPEX_METHOD(StartAnimStateAfter)
    VORPEX_METHOD(PlaceFacingAttachment)
    VORPEX_METHOD(RemoveFacingAttachment)
    VORPEX_METHOD_EX("NoRunEndSubscriber", &Self::NoRunEndSubscriber, kMethodPublic)
    VORPEX_METHOD(StartFloorArrival)
    VORPEX_METHOD(ExitLevel)
    VORPEX_METHOD(EndRunExit)
    VORPEX_FIELD(slowVisualPrefab, kFieldPublic)
    VORPEX_METHOD(ClearMarkedTarget)
    VORPEX_FIELD(firstAbilityHold, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(secondAbilityHold, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_FirstAbilityHold)
    VORPEX_METHOD(set_FirstAbilityHold)
    VORPEX_METHOD(get_SecondAbilityHold)
    VORPEX_METHOD(set_SecondAbilityHold)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::WeaponSet, "Game", "WeaponSet", NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(fireInterval, kFieldPublic)
    VORPEX_FIELD(spreadAngle, kFieldPublic)
    VORPEX_FIELD(autoAim, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::InputController, "Game", "InputController", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(logStateChanges, kFieldPublic)
    VORPEX_FIELD(clickTimeLimit, kFieldPublic)
    VORPEX_FIELD(controlsLocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(menuCursorSpeed, kFieldPublic)
    VORPEX_FIELD(slowMotionCursorSpeed, kFieldPublic)
    VORPEX_FIELD(minAimReachBase, kFieldPublic)
    VORPEX_FIELD(aimReach, kFieldPublic)
    VORPEX_FIELD(aimReachWhileAiming, kFieldPublic)
    VORPEX_FIELD(minAimReachSkew, kFieldPublic)
    VORPEX_FIELD(stickAimInSlowMotion, kFieldPublic)
    VORPEX_FIELD(autoAimWithStick, kFieldPublic)
    VORPEX_FIELD(holdToAimButtons, kFieldPublic)
    VORPEX_FIELD(stickActivation, kFieldPublic)
    VORPEX_FIELD(stickInnerZone, kFieldPublic)
    VORPEX_FIELD(reachDecayBase, kFieldPublic)
    VORPEX_FIELD(tuningRampDelay, kFieldPublic)
    VORPEX_FIELD(tuningRampDuration, kFieldPublic)
    VORPEX_FIELD(releaseDrop, kFieldPublic)
    VORPEX_FIELD(innerZoneHold, kFieldPublic)
    VORPEX_FIELD(keyPressRate, kFieldPublic)
    VORPEX_FIELD(keyReleaseRate, kFieldPublic)
    VORPEX_FIELD(snapMaxAngle, kFieldPublic)
    VORPEX_FIELD(snapMaxDistance, kFieldPublic)
    VORPEX_FIELD(snapAngleWeight, kFieldPublic)
    VORPEX_FIELD(placeCursorOnSecondaryPress, kFieldPublic)
    VORPEX_FIELD(placeCursorOnSecondaryPressWithUpgrade, kFieldPublic)
    VORPEX_FIELD(cursorPressDistance, kFieldPublic)
    VORPEX_FIELD(assistTurnRate, kFieldPublic)
    VORPEX_FIELD(assistStrength, kFieldPublic)
    VORPEX_FIELD(assistMaxAngle, kFieldPublic)
    VORPEX_FIELD(assistFullAngle, kFieldPublic)
    VORPEX_FIELD(touchDeadBand, kFieldPublic)
    VORPEX_FIELD(controlAreaInnerX, kFieldPublic)
    VORPEX_FIELD(controlAreaTop, kFieldPublic)
    VORPEX_FIELD(controlMargin, kFieldPublic)
    VORPEX_FIELD(defaultTouchBandBottom, kFieldPublic)
    VORPEX_FIELD(defaultTouchBandTop, kFieldPublic)
    VORPEX_FIELD(savedTouchLayout, kFieldPublic)
    VORPEX_FIELD(touchLayout, kFieldPublic)
    VORPEX_FIELD(lowerLayoutTop, kFieldPublic)
    VORPEX_FIELD(lowerLayoutBottomMin, kFieldPublic)
    VORPEX_FIELD(lowerLayoutBottomMax, kFieldPublic)
    VORPEX_FIELD(lowerLayoutBottomOffset, kFieldPublic)
    VORPEX_FIELD(upperLayoutBottom, kFieldPublic)
    VORPEX_FIELD(upperLayoutTopMin, kFieldPublic)
    VORPEX_FIELD(upperLayoutTopMax, kFieldPublic)
    VORPEX_FIELD(upperLayoutTopOffset, kFieldPublic)
    VORPEX_FIELD(maxTapDuration, kFieldPublic)
    VORPEX_FIELD(requireMinDrag, kFieldPublic)
    VORPEX_FIELD(minDragDistance, kFieldPublic)
    VORPEX_FIELD(markerLength, kFieldPublic)
    VORPEX_FIELD(markerPrefab, kFieldPublic)
    VORPEX_FIELD(slowMotionTargetingWithGamepad, kFieldPublic)
    VORPEX_FIELD(defaultMapTexts, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedMapsLoaded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(DashTargets, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(PrimaryTouchControls, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SecondaryTouchControls, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(controlPlacement, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(defaultZoneVectorA, kFieldPublic)
    VORPEX_FIELD(defaultZoneVectorB, kFieldPublic)
    VORPEX_FIELD(mouseAlways, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(TriggerPrimaryAction)
    VORPEX_METHOD(TriggerSecondaryAction)
    VORPEX_METHOD(ToggleTouchLayout)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(LockControls)
    VORPEX_METHOD(UnlockControls)
    VORPEX_METHOD(GetActionName)
    VORPEX_METHOD(OnControllerConnected)
    VORPEX_METHOD(OnControllerPreDisconnect)
    VORPEX_METHOD(OnControllerDisconnected)
    // Controller maps.
    VORPEX_METHOD(CacheDefaultMaps)
    VORPEX_METHOD(ApplyDefaultMaps)
    VORPEX_METHOD(SaveControllerMaps)
    VORPEX_METHOD(LoadControllerMaps)
VORPEX_END_CLASS()

