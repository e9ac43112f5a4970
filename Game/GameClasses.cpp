/*
 * Brings the game's script classes to Vorpex in one straight pass and connects the services some
 * of them provide. Most steps call a class's static VorpexClass and ignore what it returns;
 * several areas bundle their classes behind a Register function of their own. Between these stand
 * the Install calls, which come after the registration of the class or area they belong to. The
 * sequence matters most where installs build on each other: the tweens' come first, then the
 * cut-scene director's, then the audio's. The long include list is needed because a static member
 * can be called only on a fully declared class.
 */
#include "Game/GameClasses.h"
#include "Game/Run/FloorEventPlanner.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Combat/StartRoomExtra.h"
#include "Game/UI/Manager/ExtraRoomPlanner.h"
#include "Game/UI/Floors/FloorTitleBanner.h"
#include "Game/UI/Panels/FloorIntroPanel.h"
#include "Game/UI/Panels/Flow/InRunState.h"
#include "Game/UI/Panels/Flow/AltModeFloorState.h"
#include "Game/Run/Definitions/AltModeFloorDefinition.h"
#include "Game/UI/Panels/OpeningSequence.h"
#include "Game/UI/Panels/StageGate.h"
#include "Game/UI/Panels/StagePanel.h"
#include "Game/UI/Panels/Results/CharacterTrackPanel.h"
#include "Game/UI/Panels/Results/CharacterTrackSlot.h"
#include "Game/UI/Panels/Results/RunResultsPanel.h"
#include "Game/UI/Panels/Results/IntroLoader.h"
#include "Game/UI/Panels/Results/LightFlicker.h"
#include "Game/UI/Panels/Results/TetherBeam.h"
#include "Game/UI/Panels/Results/RewardCard.h"
#include "Game/UI/Panels/Stats/StatLine.h"
#include "Game/UI/Panels/Stats/SummedStatLabel.h"
#include "Game/UI/Menus/FloorRewardPanel.h"
#include "Game/UI/Menus/RewardSlot.h"
#include "Game/UI/Menus/UpgradePanel.h"
#include "Game/World/Upgrades/UpgradeChoiceCard.h"
#include "Game/World/Hold/DualHoldInput.h"
#include "Game/World/Hold/HoldProgressBar.h"
#include "Game/World/Pickups/RefillDispenser.h"
#include "Game/World/TrackLevelManager.h"
#include "Game/UI/Panels/StagePath.h"
#include "Game/World/Rooms/SpecialRoomSchedule.h"
#include "Game/World/Pools/ItemPool.h"
#include "Game/World/Pools/PoolClasses.h"
#include "Game/World/Rooms/EnemyGroupEntry.h"
#include "Game/World/Rooms/PlacementEntry.h"
#include "Game/World/Rooms/RoomEncounter.h"
#include "Game/World/Rooms/RoomMarkers.h"
#include "Game/World/Rooms/RoomRewardEvent.h"
#include "Game/World/Rooms/RouteIndicator.h"
#include "Game/World/Tuning/RunTuning.h"
#include "Game/World/Rooms/SpawnGroup.h"
#include "Game/World/Rooms/SpawnTiming.h"
#include "Game/Run/Rooms/SpawnGroupRecord.h"
#include "Game/World/Rooms/RoomExit.h"
#include "Game/World/Challenges/RoomChallenge.h"
#include "Game/World/Display/ResourceCounterLabel.h"
#include "Game/World/Display/StatusButton.h"
#include "Game/World/Display/WaveCounter.h"
#include "Game/World/Display/BossPanel.h"
#include "Game/World/Display/AnimatorTimeScaler.h"
#include "Game/World/Display/RandomVariantShow.h"
#include "Game/World/Display/UpgradeLevelMirror.h"
#include "Game/UI/Items/ChildPrefabSlot.h"
#include "Game/UI/Items/UiItemDefinition.h"
#include "Game/Progression/Modifiers/RunModifier.h"
#include "Game/Progression/Modifiers/InfiniteChargesModifier.h"
#include "Game/Progression/Modifiers/NoChargesModifier.h"
#include "Game/Progression/Modifiers/GoldenEnemiesModifier.h"
#include "Game/Progression/Modifiers/IcyFloorModifier.h"
#include "Game/Progression/Modifiers/HeavenOrHellModifier.h"
#include "Game/Progression/Modifiers/GlitchedRelicModifier.h"
#include "Game/Progression/Modifiers/VortexModifier.h"
#include "Game/Progression/Modifiers/ResourceStealModifier.h"
#include "Game/Progression/Modifiers/HellOrHellModifier.h"
#include "Game/Progression/Modifiers/WindModifier.h"
#include "Game/Progression/Modifiers/NoUiModifier.h"
#include "Game/Progression/Modifiers/ChtulhuModifier.h"
#include "Game/Run/RunResultPanel.h"
#include "Game/Run/World/RunWorldClasses.h"
#include "Game/Run/Shop/ShopClasses.h"
#include "Game/World/Stations/StationClasses.h"
#include "Game/UI/Screens/ScreenClasses.h"
#include "Game/UI/Station/UpgradeStationClasses.h"
#include "Game/Run/LevelBuilder.h"
#include "Game/Combat/Meshes/MeshCombineUtility.h"
#include "Game/Run/CardMap/CardMapClasses.h"
#include "Game/Run/ActionBar/ActionBarClasses.h"
#include "Game/Run/CardMap/RoomCardRegistration.h"
#include "Game/Progression/CounterRecord.h"
#include "Game/Combat/DevLink/GuiStyleOverrides.h"
#include "Game/Combat/DevLink/SmallBehaviours.h"
#include "Game/Combat/DevLink/DebugLinkHost.h"
#include "Game/World/DebugLink/DebugLinkConnection.h"
#include "Game/World/DebugLink/DebugLinkDiscovery.h"
#include "Game/Combat/Notifications/LocalNotificationScheduler.h"
#include "Game/Combat/Util/LanguageSelector.h"
#include "Game/Combat/Util/OpenUrlOnClick.h"
#include "Game/Combat/Util/PanelRelay.h"
#include "Game/Combat/Util/EntryGroup.h"
#include "Game/UI/Panels/RelayedPanel.h"
#include "Game/World/DevTools/ModifiedLabel.h"
#include "Game/World/DevTools/TweenTestButtons.h"
#include "Game/World/DevTools/LogConsoleWindow.h"
#include "Game/Combat/Util/TuningAsset.h"
#include "Game/Combat/Notifications/LocalizedTextMesh.h"
#include "Game/World/WorldTuningClasses.h"
#include "Game/UI/Input/ActionKeyBinding.h"
#include "Game/UI/Input/NavigationOverride.h"
#include "Game/UI/Input/UiInputBridge.h"
#include "Game/Player/View/DeveloperViewControls.h"
#include "Game/Player/View/TextureTilingFromScale.h"
#include "Game/Player/View/UiTextureScroller.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Analytics/Client/AnalyticsComponents.h"
#include "Game/Analytics/Client/AnalyticsMonitors.h"
#include "Game/Analytics/Client/FeedbackWindow.h"
#include "Game/Core/Registry/MarkerRecord.h"
#include "Game/Combat/MineDropSkill.h"
#include "Game/Combat/Area/AreaPulseEmitter.h"
#include "Game/Combat/Area/LobbedBomb.h"
#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Combat/Area/ProximityMine.h"
#include "Game/Combat/Area/SlowZone.h"
#include "Game/Combat/Skills/CappedPlacementSkill.h"
#include "Game/Combat/Skills/LobbedShotSkill.h"
#include "Game/Combat/Skills/Launched/PiercingShotSkill.h"
#include "Game/Combat/Skills/Launched/SplittingProjectile.h"
#include "Game/Combat/Skills/Launched/SplittingShotSkill.h"
#include "Game/Combat/Skills/Launched/CastPointProjectile.h"
#include "Game/Combat/Skills/Launched/CastPointShotSkill.h"
#include "Game/Combat/Skills/Launched/SummonRowSkill.h"
#include "Game/Enemies/Allies/SummonedAllyRunner.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Combat/Util/ViewportFollower.h"
#include "Game/Core/ContentProbe.h"
#include "Game/Orchestration/FloorNeighbours.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/World/Scene/SceneComponentClasses.h"
#include "Game/World/Scenes/ScenesClasses.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Orchestration/Flow/LaunchConfig.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/PersistentRoot.h"
#include "Game/Core/Support/MemberBinding.h"
#include "Game/Core/Support/NotificationRegistrar.h"
#include "Game/Combat/Util/ParticleClock.h"
#include "Game/Core/Support/RandomIdlePlayer.h"
#include "Game/Core/Support/SmallRecords.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Combat/Targets/TargetPoint.h"
#include "Game/Combat/Targets/ComboTarget.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/Behaviours/CompositeBehaviours.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyAimedShotBehaviour.h"
#include "Game/Enemies/Behaviours/Boss/EnemyOrbitBehaviour.h"
#include "Game/Enemies/Behaviours/Boss/EnemySummonBehaviour.h"
#include "Game/Enemies/Behaviours/Boss/EnemySwarmSummonBehaviour.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyChargedBlastBehaviour.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyShootBehaviour.h"
#include "Game/Enemies/Behaviours/Strikes/ContactMessageRelay.h"
#include "Game/Enemies/Behaviours/Strikes/EnemyGroundStrikeBehaviour.h"
#include "Game/Enemies/Behaviours/Strikes/EnemyTargetedStrikeBehaviour.h"
#include "Game/Enemies/Behaviours/Strikes/StrikeZone.h"
#include "Game/Enemies/Projectiles/EnemyArcingProjectile.h"
#include "Game/Enemies/Projectiles/HookProjectile.h"
#include "Game/Enemies/Conditions/BehaviourCondition.h"
#include "Game/Enemies/Conditions/TimerCondition.h"
#include "Game/Enemies/Conditions/ConditionClasses.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/World/Random/RandomTextList.h"
#include "Game/World/Behaviours/PlayerTimeSelfDestruct.h"
#include "Game/World/Movers/MoverClasses.h"
#include "Game/Presentation/Tween/TweenEngine.h"
#include "Game/World/Util/TuningSet.h"
#include "Game/World/Spawning/EnemySpawner.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Character/StatusIcon.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/Sound/AnimationEventRelay.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Enemies/Sound/ProximitySoundParameter.h"
#include "Game/Enemies/Sound/SoundTriggers.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Game/Presentation/Audio/AudioDebugOptions.h"
#include "Game/Presentation/Audio/EnemyVoices.h"
#include "Game/Presentation/Audio/MusicParameterDriver.h"
#include "Game/Presentation/Audio/SoundSettingsPanel.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Presentation/Audio/VolumeControl.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Enemies/Body/RagdollKinematicSwitch.h"
#include "Game/Enemies/Armour/EnemyArmourBreak.h"
#include "Game/Enemies/Armour/EnemyArmourShedding.h"
#include "Game/Enemies/Armour/EnemyDeathProp.h"
#include "Game/Enemies/Body/EnemyBodyParentLink.h"
#include "Game/Enemies/Body/EnemyKnockOffPart.h"
#include "Game/Enemies/Body/EnemyRagdoll.h"
#include "Game/Enemies/Shields/EnemyShieldPart.h"
#include "Game/Enemies/Shields/EnemyShieldVisual.h"
#include "Game/Enemies/Shields/TouchSound.h"
#include "Game/Progression/Pickups/PhysicsCollectible.h"
#include "Game/UI/GaugeBar.h"
#include "Game/UI/World/LingeringCloud.h"
#include "Game/UI/World/PlayerBomb.h"
#include "Game/UI/World/CrossBurstEmitter.h"
#include "Game/UI/World/DualMaterialEffect.h"
#include "Game/UI/World/EffectComponents.h"
#include "Game/UI/World/ModelLook.h"
#include "Game/UI/Panels/CooldownIcon.h"
#include "Game/UI/Panels/Gauge/CharacterGauges.h"
#include "Game/UI/World/GroundHazard.h"
#include "Game/UI/World/SimpleHealthBar.h"
#include "Game/UI/World/EnemySummonPod.h"
#include "Game/UI/World/WorldDamageZone.h"
#include "Game/UI/UpgradeSlotWidget.h"
#include "Game/UI/UpgradeSlotWidgetGroup.h"
#include "Game/UI/Guide/GuideController.h"
#include "Game/Progression/Guide/GuideStepTrigger.h"
#include "Game/Progression/Pickups/ItemPickup.h"
#include "Game/Progression/Pickups/RefillPickup.h"
#include "Game/World/Attractor.h"
#include "Game/World/Behaviours/WorldBehaviourClasses.h"
#include "Game/Combat/Presentation/PresentationBehaviourClasses.h"
#include "Game/World/Hazards/HazardClasses.h"
#include "Game/World/Props/PropClasses.h"
#include "Game/World/Util/WorldUtilClasses.h"
#include "Game/World/Records/WorldRecords.h"
#include "Game/World/Geometry/NoiseGeometryClasses.h"
#include "Game/UI/Panels/Gauge/OverchargeGaugePanel.h"
#include "Game/Player/Character/CountdownStep.h"
#include "Game/Player/Support/PlayerHitRelay.h"
#include "Game/Player/GameCamera.h"
#include "Game/World/Camera/CamShake.h"
#include "Game/Core/Support/MaterialFade.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Panels/CursorDisplay.h"
#include "Game/UI/Panels/Bindings/KeyCapture.h"
#include "Game/UI/Panels/LaterPanels.h"
#include "Game/UI/Panels/Bindings/ControlRemapPanel.h"
#include "Game/UI/Panels/Settings/DisplaySettingsPanel.h"
#include "Game/UI/Panels/PointerTooltip.h"
#include "Game/UI/Panels/SmallPanels.h"
#include "Game/UI/Panels/Settings/FlagPicker.h"
#include "Game/UI/Panels/Settings/LoadoutOptionPanel.h"
#include "Game/UI/Panels/Settings/TouchControlsSetupPanel.h"
#include "Game/UI/Panels/Guidance/GuidanceClasses.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Panels/Popups/BlockerToggle.h"
#include "Game/UI/Panels/Popups/OverlayToggle.h"
#include "Game/UI/Panels/Popups/PanelVisibilityMirror.h"
#include "Game/UI/Panels/Popups/PausingPopup.h"
#include "Game/Presentation/ImageEffect.h"
#include "Game/Presentation/ImageEffects/BloomEffect.h"
#include "Game/Presentation/ImageEffects/GlobalFogEffect.h"
#include "Game/Presentation/ImageEffects/ContrastEffects.h"
#include "Game/Presentation/ImageEffects/TonemappingEffect.h"
#include "Game/Presentation/ImageEffects/AmbientOcclusionEffects.h"
#include "Game/Presentation/ImageEffects/FilmNoiseEffects.h"
#include "Game/Presentation/ImageEffects/SingleShaderEffects.h"
#include "Game/Presentation/ImageEffects/BlurEffects.h"
#include "Game/Presentation/ImageEffects/LensEffects.h"
#include "Game/Presentation/ImageEffects/ColorCorrectionEffects.h"
#include "Game/Presentation/ImageEffects/EdgeEffects.h"
#include "Game/Presentation/ImageEffects/AntialiasingEffect.h"
#include "Game/Presentation/ImageEffects/BloomAndFlaresEffect.h"
#include "Game/Presentation/ImageEffects/EffectDrawHelpers.h"
#include "Game/Presentation/ImageEffects/CameraMotionBlurEffect.h"
#include "Game/Presentation/ImageEffects/LensDepthOfField.h"
#include "Game/Presentation/ImageEffects/LegacyDepthOfField.h"
#include "Game/Player/InputController.h"
#include "Game/Player/Input/TouchControlPlacement.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/World/TouchControls/TouchControlsConfig.h"
#include "Game/World/TouchControls/TouchLayout.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"
#include "Game/Player/Characters/Volley/VolleyCharacter.h"
#include "Game/Player/Characters/Volley/VolleyWeaponSet.h"
#include "Game/Player/Characters/AutoAimSettings.h"
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/Player/Characters/Leveling/LevelingWeaponSet.h"
#include "Game/Player/Characters/Overcharge/OverchargeCharacter.h"
#include "Game/Player/Characters/Companion/CompanionCharacter.h"
#include "Game/Progression/Items/CompanionWeapon.h"
#include "Game/Progression/Upgrades/ShieldRelicUpgrade.h"
#include "Game/Enemies/CompanionVisual.h"
#include "Game/Player/Characters/Overcharge/OverchargeWeaponSet.h"
#include "Game/Progression/Items/StageWeapon.h"
#include "Game/Player/Shots/PlayerShotPool.h"
#include "Game/Progression/Shots/BeamShot.h"
#include "Game/Progression/Shots/FlyingShots.h"
#include "Game/Progression/Shots/SweepShot.h"
#include "Game/Player/Dash/DashEffectUpgrades.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Player/Dash/DecoyGuard.h"
#include "Game/Player/Dash/SweepableTrigger.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/Cutscenes/CutsceneClipScreen.h"
#include "Game/Presentation/Cutscenes/CutsceneVideoPlayer.h"
#include "Game/Presentation/Cutscenes/DesktopMoviePlayer.h"
#include "Game/Presentation/Cutscenes/FadeWidgetGroup.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Ranks/RankClasses.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Run/AreaCharge.h"
#include "Game/Progression/Run/MarkerBehaviour.h"
#include "Game/Progression/Run/PersistentPrefabRoot.h"
#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/AttackBoostUpgrade.h"
#include "Game/Progression/Upgrades/Shot/AttackCountShotUpgrade.h"
#include "Game/Progression/Upgrades/Shot/AutoStrikeUpgrade.h"
#include "Game/Progression/Upgrades/Shot/BonusDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ChainHitUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ChargeBlastUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ChargeShockwaveUpgrade.h"
#include "Game/World/Upgrades/OrbitGuard.h"
#include "Game/Progression/Upgrades/Shot/CompanionUpgrade.h"
#include "Game/Progression/Upgrades/Shot/CounterStrikeUpgrade.h"
#include "Game/Progression/Upgrades/Shot/DeflectUpgrade.h"
#include "Game/Progression/Upgrades/DroneUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ExtraHitDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ExtraOrbitersUpgrade.h"
#include "Game/Progression/Upgrades/Shot/FollowerAction.h"
#include "Game/Progression/Upgrades/Shot/FullHealthAuraUpgrade.h"
#include "Game/Progression/Upgrades/Shot/LastStandUpgrade.h"
#include "Game/Progression/Upgrades/Shot/LinkedBonusDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/OrbitingDrone.h"
#include "Game/Progression/Upgrades/Shot/PowerScaledDamageUpgrade.h"
#include "Game/Progression/Upgrades/Shot/RangeBlastUpgrade.h"
#include "Game/Progression/Upgrades/Shot/RangeBonusUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotFlagUpgrade.h"
#include "Game/Progression/Upgrades/Shot/StunOnHitUpgrade.h"
#include "Game/Progression/Upgrades/ChargeUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/CardStateUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/DiscountRelic.h"
#include "Game/Progression/Upgrades/Kinds/DropChanceRelic.h"
#include "Game/Progression/Upgrades/Kinds/FloorBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitBurstUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitDropUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitShieldUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/PlainUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/PlayerDataUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/PlayerStatUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/TimeWarpUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/TimedBonusUpgrade.h"
#include "Game/Run/CardMap/RunCardState.h"
#include "Game/Progression/Upgrades/SecondChanceUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Score/ScoreEntry.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/StatEvent.h"
#include "Game/Progression/Stats/ProgressSnapshotBlocks.h"
#include "Game/Progression/Stats/ProgressStat.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/AchievementGoal.h"
#include "Game/World/Stats/StatReference.h"
#include "Game/Progression/Unlocks/UnlockCondition.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/PlacedObjectEntry.h"
#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/UI/Indicators/TargetIndicator.h"
#include "Game/UI/Indicators/TargetIndicatorGroup.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/World/ReloadState.h"
#include "Game/World/Flow/GuidedGameUiController.h"
#include "Game/World/Flow/LevelPortal.h"
#include "Game/World/Intro/IntroSequence.h"
#include "Game/World/Triggers/HintZones.h"
#include "Game/World/Triggers/PlayerZones.h"
#include "Game/UI/Panels/Popups/ScriptedPopups.h"
#include "Game/World/Flow/TutorialLevelState.h"
#include "Game/World/Util/CoroutineHost.h"
#include "Game/World/Json/JsonArrayNode.h"
#include "Game/World/Json/JsonLog.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Game/World/Pool/Collectible.h"
#include "Game/Progression/Pickups/DropSettings.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Progression/Pickups/HealthDrop.h"
#include "Game/Progression/Pickups/HealthDropAlt.h"
#include "Game/Progression/Pickups/KeyDrop.h"
#include "Game/Progression/Pickups/MoneyDrop.h"
#include "Game/Progression/Pickups/PowerDrop.h"
#include "Game/Progression/Pickups/MaxHealthDrop.h"
#include "Game/Progression/Pickups/LogDrop.h"
#include "Game/Progression/Pickups/Meshes.h"
#include "Game/Progression/Pickups/VariantDrop.h"
#include "Game/Progression/Pickups/CardDrop.h"
#include "Game/Progression/Pickups/CardStoreDrop.h"
#include "Game/Progression/Pickups/CardTokenDrop.h"
#include "Game/Progression/Pickups/ChargeDrop.h"
#include "Game/Progression/Pickups/CounterDrop.h"
#include "Game/Progression/Pickups/MetaCurrencyDrop.h"
#include "Game/Progression/Pickups/SecondCounterDrop.h"
#include "Game/Progression/Pickups/TrophyDrop.h"
#include "Game/Progression/Pickups/UpgradePickup.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/World/Pool/PoolEntry.h"
#include "Game/Core/Support/CompositeFormat.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/LanguageFontSwitcher.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Toolkit/UIPopupList.h"
#include "Game/UI/Toolkit/LanguageListFonts.h"
#include "Game/UI/Toolkit/LanguageSelection.h"
#include "Game/UI/Toolkit/LocalizePlatformDependent.h"
#include "Game/UI/Toolkit/RendererWidget.h"
#include "Game/UI/Panels/Stats/LocalizedLabel.h"
#include "Game/UI/Panels/Title/TitleMenu.h"
#include "Game/UI/Menus/CharacterSelectPanel.h"
#include "Game/UI/CharacterMenu/CharacterItemsPanel.h"
#include "Game/UI/CharacterMenu/ItemCell.h"
#include "Game/UI/CharacterMenu/CharacterInfoPanel.h"
#include "Game/UI/CharacterMenu/CharacterInfoViews.h"
#include "Game/UI/CharacterMenu/CharacterRequirementPanel.h"
#include "Game/UI/CharacterMenu/CharacterSkinPanel.h"
#include "Game/UI/CharacterMenu/CharacterUnlockPanel.h"
#include "Game/UI/Panels/CharacterCardView.h"
#include "Game/World/Cutscenes/CutsceneLauncher.h"
#include "Game/UI/Menus/CharacterStage.h"
#include "Game/UI/Menus/MainMenuPanel.h"
#include "Game/UI/Menus/ResumeRunDialog.h"
#include "Game/UI/Menus/SceneLoadPanel.h"
#include "Game/UI/Menus/MenuPanels.h"
#include "Game/UI/Menus/HintOverlayPanel.h"
#include "Game/UI/Menus/MenuButtons.h"
#include "Game/UI/Menus/RecordsPanel.h"
#include "Game/Orchestration/Flow/CharacterScreenState.h"
#include "Game/World/LanguageFontTable.h"
#include "Game/Progression/Items/ItemAsset.h"
#include "Game/UI/ItemTextUtil.h"
#include "Game/World/Text/TextReader.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/DetonationSource.h"
#include "Game/Combat/Skills/Area/DetonationBurnEffect.h"
#include "Game/Combat/Effects/LinkEffects.h"
#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/Effects/ModifierEffects.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/World/AttractionField.h"
#include "Game/World/Upgrades/LineBlast.h"
#include "Game/World/Upgrades/PullField.h"
#include "Game/World/Upgrades/DamageZone.h"
#include "Game/World/Upgrades/LiftField.h"
#include "Game/World/Upgrades/PlayerTether.h"
#include "Game/World/Upgrades/TargetMarker.h"
#include "Game/World/Upgrades/ThrownWeapon.h"
#include "Game/Progression/Upgrades/Kinds/WorldObjectUpgrades.h"
#include "Game/World/Upgrades/Sentry.h"
#include "Game/World/Upgrades/LinkedCreaturePart.h"
#include "Game/World/Upgrades/LevelVisual.h"
#include "Game/World/Upgrades/KillReportingProjectile.h"
#include "Game/World/Upgrades/SentrySatellite.h"
#include "Game/Combat/Skills/Placed/TurretTotemSkill.h"
#include "Game/Combat/Skills/Launched/SummonPodSkill.h"
#include "Game/Progression/Upgrades/AttractionFieldUpgrade.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Projectiles/ArcingProjectile.h"
#include "Game/World/Projectiles/BurstProjectile.h"
#include "Game/World/Projectiles/LobbedHomingProjectile.h"
#include "Game/World/Projectiles/ProjectileReflector.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Behaviours/WalkToTargetBehaviour.h"
#include "Game/Enemies/Behaviours/Arrival/EnemyFrontGateBehaviour.h"
#include "Game/Enemies/Behaviours/Melee/EnemyDashBehaviour.h"
#include "Game/Enemies/Behaviours/Melee/EnemyJumpSlamBehaviour.h"
#include "Game/Enemies/Behaviours/Melee/EnemyLeapBehaviour.h"
#include "Game/Enemies/Behaviours/Melee/EnemyStrikeBehaviour.h"
#include "Game/Enemies/Behaviours/Arrival/EnemyGrowInBehaviour.h"
#include "Game/Enemies/Behaviours/Movement/EnemyChaseBehaviour.h"
#include "Game/Enemies/Behaviours/Movement/EnemyHomeWanderBehaviour.h"
#include "Game/Enemies/Behaviours/Movement/EnemyRepositionBehaviour.h"
#include "Game/Enemies/Behaviours/Movement/EnemyRoamBehaviour.h"
#include "Game/World/SummonedAlly.h"
#include "Game/Progression/Upgrades/SummonedAllyUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/CompanionUpgradeClasses.h"
#include "Game/Combat/ProjectileBasicData.h"
#include "Game/Combat/Projectiles/FloatPairSettings.h"
#include "Game/World/HarvestProjectile.h"
#include "Game/Progression/Upgrades/HarvestUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HealthUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/LowHealthHealUpgrade.h"
#include "Game/World/SpeedEffectOffset.h"
#include "Game/Player/Remap/ControlRemapWindow.h"
#include "Game/Player/Input/Maps/InputMapClasses.h"
#include "Game/Player/Camera/CurveMover.h"
#include "Game/Orchestration/Sequences/SequenceClasses.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Game/UI/Hud/WidgetAutoHide.h"
#include "Game/UI/Objectives/ObjectivePanel.h"
#include "Game/UI/Objectives/ObjectiveSummary.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Tutorial/StageIndicator.h"
#include "Game/UI/Tutorial/TutorialTriggers.h"
#include "Game/UI/Tutorial/CameraZoneStep.h"
#include "Game/UI/Tutorial/MarkerActionStep.h"
#include "Game/UI/Tutorial/Steps/StepFamily.h"
#include "Game/UI/Hud/AbilitySlotWidget.h"
#include "Game/UI/Hud/HudLeveledUpgradeDisplay.h"
#include "Game/UI/Hud/HudAchievementBadge.h"
#include "Game/UI/Objectives/ModeTwoObjectivePopup.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectiveMirrorPanel.h"
#include "Game/UI/Objectives/ObjectiveProgressView.h"
#include "Game/UI/Objectives/RewardText.h"
#include "Game/Run/Widgets/ResourceCounter.h"
#include "Game/Run/Widgets/SlidingBanner.h"
#include "Game/Run/DevTools/LevelSelectButton.h"
#include "Game/UI/Hud/HudPromptSet.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/World/Gauges/TimedGauge.h"
#include "Game/Progression/Upgrades/ChargedBonusUpgrade.h"
#include "Game/UI/Manager/AspectFrame.h"
#include "Game/UI/Manager/ConfirmDialog.h"
#include "Game/UI/Manager/MessageBox.h"
#include "Game/UI/Manager/ModalPanel.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/Orchestration/Scene/SceneClasses.h"
#include "Game/Player/Support/PlayerSupportClasses.h"
#include "Game/UI/Manager/UiPanelTween.h"
// The UI manager's notices, segment rows and the HUD's heart bar.
#include "Game/UI/Hud/SegmentedGauge.h"
#include "Game/UI/Manager/UiNotice.h"
#include "Game/UI/Panels/HeartBar.h"
#include "Game/Combat/Projectiles/ShotVariantClasses.h"
#include "Game/Combat/Skills/Area/AreaStrike.h"
#include "Game/Combat/Skills/Area/StrikeBarrageSkill.h"
#include "Game/Combat/Skills/Area/PulseFieldSkill.h"
#include "Game/Combat/Skills/Area/FireLine.h"
#include "Game/Combat/Skills/Area/FireLineSkill.h"
// The placing skills and the objects they place.
#include "Game/Combat/Skills/Placed/TimedZone.h"
#include "Game/Combat/Skills/Placed/TimedZoneSkill.h"
#include "Game/Combat/Skills/Placed/GrowingZone.h"
#include "Game/Combat/Skills/Placed/PullZoneSkill.h"
#include "Game/Combat/Skills/Placed/SkillDevice.h"
#include "Game/Combat/Skills/Placed/TimedDeviceSkill.h"
#include "Game/Combat/Skills/Placed/SkillEmitterDevice.h"
#include "Game/Combat/Skills/Placed/EmitterSkill.h"
#include "Game/Combat/Skills/Placed/StunFieldSkill.h"
#include "Game/Combat/Skills/Placed/LiftFieldUpgrade.h"
#include "Game/Enemies/Behaviours/Evasive/EnemyBurrowBehaviour.h"
#include "Game/Enemies/Behaviours/Evasive/EnemyHideBehaviour.h"
#include "Game/Enemies/Behaviours/Evasive/EnemyTeleportBehaviour.h"
#include "Game/Combat/Skills/Devices/SummonPod.h"
#include "Game/Combat/Skills/Sequence/ChainStrikeSkill.h"
#include "Game/Combat/Skills/Sequence/EmpowerSkill.h"
#include "Game/Combat/Skills/Sequence/FlaggedLeveledUpgrade.h"
#include "Game/Combat/Skills/Sequence/SkillWall.h"
#include "Game/Combat/Skills/Sequence/WallSkill.h"
#include "Game/Combat/Skills/Sequence/ConeFlingSkill.h"
#include "Game/Combat/Skills/Sequence/ChainBolt.h"
#include "Game/Combat/Skills/Sequence/EmpowerAura.h"
#include "Game/Combat/Skills/Emitters/SkillEmitter.h"
#include "Game/Combat/Skills/Emitters/SkillShot.h"
#include "Game/Combat/Skills/Emitters/TwinEmitterSkill.h"
#include "Game/UI/Panels/Buttons/GameButtons.h"
#include "Game/UI/Panels/Buttons/OverviewButtons.h"
#include "Game/UI/Panels/Buttons/RunButtons.h"
#include "Game/UI/Panels/Buttons/UpgradeScreenButtons.h"
#include "Game/UI/Panels/ModeTwoPanel.h"
#include "Game/UI/Panels/Developer/DeveloperFreeCamera.h"
#include "Game/UI/Panels/Developer/DeveloperLogPanel.h"
#include "Game/World/Controls/ControlGlyph.h"
#include "Game/World/Controls/ControlMarkers.h"
#include "Game/World/Controls/ControllerRemapPanel.h"
#include "Game/World/Controls/KeyLabel.h"
#include "Game/UI/Panels/Developer/DeveloperMenuButton.h"
#include "Game/Enemies/Abilities/EnemyTurret.h"
#include "Game/Enemies/Abilities/GrabbingTendril.h"
#include "Game/Enemies/Abilities/PullVortex.h"
#include "Game/Enemies/Hazards/EnemyContactHitbox.h"
#include "Game/Enemies/Hazards/PlayerContactHazard.h"
#include "Game/Enemies/Hazards/PlayerDamageZone.h"
#include "Game/Enemies/Hazards/PulsingHazard.h"
#include "Game/Enemies/Hazards/TimedPlayerHitbox.h"
#include "Game/Enemies/World/EnemyWorldComponents.h"

namespace Game
{
// Runs from top to bottom with no condition, no early return and no result, so a caller learns
// nothing about single steps. A new class needs its header among the includes and a call here,
// either directly or inside its area's Register function. An Install call belongs after the
// registration of its class. Where a comment below gives a reason for the position of a call,
// moving that call changes which services are in place when it runs.
void RegisterGameClasses()
{
    // The result of VorpexClass is dropped here and in the calls that follow: they are made for
    // their effect, not for a value.
    ContentProbe::VorpexClass();
    // The JSON log and the three node classes come before the game core. They are listed by node
    // shape: value, then object, then array.
    JsonLog::VorpexClass();
    JsonValueNode::VorpexClass();
    JsonObjectNode::VorpexClass();
    JsonArrayNode::VorpexClass();
    // The game core and the neighbours' classes it holds.
    GameState::VorpexClass();
    // The flow's state classes are not all gathered here. TitleState, ReloadState,
    // TutorialLevelState and SceneLoadState follow further down, CharacterScreenState stands with
    // the menus, and InRunState and AltModeFloorState stand with the run generator.
    StartupState::VorpexClass();
    RunState::VorpexClass();
    // The two event classes and the launch configuration are listed ahead of GameFlowController,
    // following the habit of this function to put small parts before the class they are grouped
    // with.
    FlowEvent::VorpexClass();
    FocusEvent::VorpexClass();
    LaunchConfig::VorpexClass();
    GameFlowController::VorpexClass();
    // EntityRegistry is the registry that EnemyDamageBuffBurst::Burst asks for the enemies within
    // its radius, so that component depends on an instance of this class at run time.
    EntityRegistry::VorpexClass();
    PersistentRoot::VorpexClass();
    DevConsole::VorpexClass();
    // LogEntry is nested in DebugOverlay and needs a call of its own; registering the outer class
    // on the next line is a separate step.
    DebugOverlay::LogEntry::VorpexClass();
    DebugOverlay::VorpexClass();
    // The text entry's style and scale records and its view are listed before the entry, and the
    // entry before the list, so the group reads from the smallest part to the whole.
    TextEntryStyle::VorpexClass();
    TextEntryScales::VorpexClass();
    TextEntryIconScales::VorpexClass();
    ScreenTextEntryView::VorpexClass();
    ScreenTextEntry::VorpexClass();
    ScreenLogList::VorpexClass();
    // Two separate clock classes, each with its own header; one does not stand in for the other's
    // registration.
    UnscaledClock::VorpexClass();
    ParticleClock::VorpexClass();
    HintDisplay::VorpexClass();
    // FloatPair is not the same class as FloatPairSettings, which is registered with the
    // projectile data much further down. A change to one leaves the other untouched.
    FloatPair::VorpexClass();
    IntPair::VorpexClass();
    PrefabPoolKey::VorpexClass();
    // The handler type is listed just before NotificationRegistrar.
    TokenHandler::VorpexClass();
    NotificationRegistrar::VorpexClass();
    RandomIdlePlayer::VorpexClass();
    // The reference is listed before the binding. They are two classes, so each has its own call
    // although the names are close.
    MemberReference::VorpexClass();
    MemberBinding::VorpexClass();
    // The event class goes ahead of PlayerCharacter, as with the other event and handler types
    // that are listed before the class they are grouped with.
    PlayerEvent::VorpexClass();
    PlayerCharacter::VorpexClass();
    // A second step for the same class: the line above registers PlayerCharacter and this one
    // installs its frame hooks. It is the first Install call of the function, and it runs before
    // the enemies, rooms and panels are registered.
    PlayerCharacter::InstallFrameHooks();
    // Input starts with the controller and the on-screen control. The stored input maps and the
    // device classes follow a few lines below through their own Register function.
    InputController::VorpexClass();
    OnScreenControl::VorpexClass();
    // The saved touch layout and the persistent component that applies it.
    TouchLayout::VorpexClass();
    // Listed after the layout and before the placement component, so the saved data and its
    // configuration come ahead of the component that applies them.
    TouchControlsConfig::VorpexClass();
    TouchControlPlacement::VorpexClass();
    // Stored input data, touch and tilt controls.
    RegisterInputMapAndDeviceClasses();
    // A single relay between the input classes and the dash group. The player's other support
    // classes are registered near the scene classes by RegisterPlayerSupportClasses.
    PlayerHitRelay::VorpexClass();
    // The dash decoy and the dash upgrades.
    LootDropper::VorpexClass();
    // The dash upgrades are direct calls and not a Register function, so a new one has to be added
    // to this list by hand.
    DashMissilesUpgrade::VorpexClass();
    ExtraMissilesUpgrade::VorpexClass();
    DashFrenzyUpgrade::VorpexClass();
    DashDecoyUpgrade::VorpexClass();
    DecoyBurstUpgrade::VorpexClass();
    DecoyAuraUpgrade::VorpexClass();
    LeapUpgrade::VorpexClass();
    SlamExtraUpgrade::VorpexClass();
    // The dash's effect upgrades.
    PlacedEffectUpgrade::VorpexClass();
    // The same pattern goes on for the upgrades that place effects, with PlacedEffectUpgrade
    // first.
    DashWakeUpgrade::VorpexClass();
    WakeTrailUpgrade::VorpexClass();
    DashLauncherUpgrade::VorpexClass();
    SecondWindUpgrade::VorpexClass();
    // The decoy's guard and the triggers the leap sweeps.
    DecoyGuard::VorpexClass();
    // The guard's event type has a registration of its own, next to the guard and apart from it.
    DecoyGuardEvent::VorpexClass();
    SweepableTrigger::VorpexClass();
    // The dash group ends above. The countdown entry and the ray hit record are small data classes
    // listed before the camera.
    CountdownEntry::VorpexClass();
    RayHitData::VorpexClass();
    // The camera and its shake profile stand here, while CamShake follows only after the image
    // effects, next to MaterialFade.
    GameCamera::VorpexClass();
    ShakeProfile::VorpexClass();
    CursorController::VorpexClass();
    // ImageEffect and ScreenEffect are different classes. This one stands beside the preset class,
    // while ScreenEffect opens the list of effects below.
    ImageEffect::VorpexClass();
    PostEffectPreset::VorpexClass();
    // The camera image effects' bases and the effects the camera's presets drive.
    ScreenEffect::VorpexClass();
    // The second of the two bases. Both stand before the concrete effects, so a new effect built
    // on either can simply be added further down in the list.
    ShaderEffect::VorpexClass();
    // From here to LegacyDepthOfField there is one call for each effect class. Several of them
    // share a header, such as the blur, lens and edge effects, so the number of includes is
    // smaller than the number of calls.
    BloomEffect::VorpexClass();
    GlobalFogEffect::VorpexClass();
    UnsharpContrastEffect::VorpexClass();
    AutoContrastEffect::VorpexClass();
    TonemappingEffect::VorpexClass();
    AmbientObscuranceEffect::VorpexClass();
    AmbientOcclusionEffect::VorpexClass();
    FilmGrainEffect::VorpexClass();
    NoiseScratchesEffect::VorpexClass();
    GrayscaleEffect::VorpexClass();
    SepiaToneEffect::VorpexClass();
    TwirlEffect::VorpexClass();
    VortexEffect::VorpexClass();
    ColorAccumulationBlurEffect::VorpexClass();
    FourTapBlurEffect::VorpexClass();
    FastBlurEffect::VorpexClass();
    FastBloomEffect::VorpexClass();
    FisheyeEffect::VorpexClass();
    SunShaftsEffect::VorpexClass();
    ScreenOverlayEffect::VorpexClass();
    TiltShiftEffect::VorpexClass();
    VignetteEffect::VorpexClass();
    // The three colour corrections are named without the Effect ending that most of their
    // neighbours carry, so a search for that ending misses them. The same goes for the two
    // depth-of-field classes below.
    CurvesColorCorrection::VorpexClass();
    LookupColorCorrection::VorpexClass();
    RampColorCorrection::VorpexClass();
    CreaseShadingEffect::VorpexClass();
    EdgeDetectEffect::VorpexClass();
    AntialiasingEffect::VorpexClass();
    BloomAndFlaresEffect::VorpexClass();
    // A helper listed among the effects. It has a class of its own in Vorpex although its name
    // says it only assists the drawing.
    EffectDrawHelper::VorpexClass();
    CameraMotionBlurEffect::VorpexClass();
    LensDepthOfField::VorpexClass();
    LegacyDepthOfField::VorpexClass();
    // The image effects end above; the material fade and the camera shake are registered singly.
    MaterialFade::VorpexClass();
    CamShake::VorpexClass();
    // WeaponSet comes before the sets of the individual characters: VolleyWeaponSet,
    // LevelingWeaponSet and OverchargeWeaponSet follow below.
    WeaponSet::VorpexClass();
    // How a weapon set bends the aim toward enemies.
    AutoAimSettings::VorpexClass();
    // The player's shots, their pool and the playable characters.
    BoostZone::VorpexClass();
    // PlayerShot is listed ahead of the shot kinds. Its second step, InstallItemSteering, does not
    // follow directly but runs only after the level database and the floor neighbours have been
    // installed.
    PlayerShot::VorpexClass();
    PlainShot::VorpexClass();
    SprayShot::VorpexClass();
    BounceShot::VorpexClass();
    VolleyShot::VorpexClass();
    StreamShot::VorpexClass();
    ChargedShot::VorpexClass();
    BeamShot::VorpexClass();
    // The beam's tick routine is a class of its own next to BeamShot and is registered separately.
    BeamTickRoutine::VorpexClass();
    SweepShot::VorpexClass();
    // The pool follows the shot kinds, from PlainShot to SweepShot. A new shot kind is best added
    // above this line to keep the group together.
    PlayerShotPool::VorpexClass();
    // From here the characters come in groups, the weapon set first and then the character that
    // goes with it by name: Volley, Leveling, Overcharge, and last the companion with its weapon
    // and visual.
    VolleyWeaponSet::VorpexClass();
    VolleyCharacter::VorpexClass();
    LevelingWeaponSet::VorpexClass();
    LevelingCharacter::VorpexClass();
    // StageWeapon stands between two characters because its include belongs to the progression
    // items and not to a character's folder.
    StageWeapon::VorpexClass();
    OverchargeWeaponSet::VorpexClass();
    OverchargeCharacter::VorpexClass();
    CompanionWeapon::VorpexClass();
    CompanionVisual::VorpexClass();
    CompanionCharacter::VorpexClass();
    // The base is registered before EnemyCharacter. EnemyCharacter is the type that
    // ProximitySoundParameter watches and EnemyDamageBuffBurst buffs; its settings, health, guard
    // and movement parts are registered much later, just before the sounds.
    EnemyCharacterBase::VorpexClass();
    EnemyCharacter::VorpexClass();
    // Room stands alone here. The records of its contents follow with the level database, and the
    // encounter, markers and exits come near the end of the function.
    Room::VorpexClass();
    // Stands for a whole group: the rank classes are listed inside that function, so a new rank
    // class is added there and not here.
    RegisterRankClasses();
    // A mixed run begins here: flow states, the level portal, the guided game's controller and the
    // intro sequence. The calls are direct, so each new class of this kind needs its own line.
    TitleState::VorpexClass();
    ReloadState::VorpexClass();
    TutorialLevelState::VorpexClass();
    LevelPortal::VorpexClass();
    GuidedGameUiController::VorpexClass();
    IntroSequence::VorpexClass();
    // Zones and triggers in the world, still without a Register function of their own. The popups
    // that follow them have their own header, ScriptedPopups.h.
    CameraOffsetZone::VorpexClass();
    ControlModeZone::VorpexClass();
    PopupFlagZone::VorpexClass();
    PlayerSideToggle::VorpexClass();
    ParentTriggerLink::VorpexClass();
    PortalStepTrigger::VorpexClass();
    ClearOnEnterTrigger::VorpexClass();
    // The owner of the hint panel is listed ahead of the four hint zones. A to D are separate
    // classes and each has to be registered.
    HintPanelOwner::VorpexClass();
    HintZoneA::VorpexClass();
    HintZoneB::VorpexClass();
    HintZoneC::VorpexClass();
    HintZoneD::VorpexClass();
    // Three popup classes. Other popups come later with the overlay toggles and the objectives, so
    // this is not the complete set.
    FlagPopup::VorpexClass();
    StepPopup::VorpexClass();
    DialoguePopup::VorpexClass();
    // The scene loading state belongs with the other flow states by name but is listed here,
    // beside the arrival marker.
    SceneLoadState::VorpexClass();
    ArrivalMarker::VorpexClass();
    CoroutineHost::VorpexClass();
    // Only the class is registered here. GameAudioManager::InstallServices waits until the tween
    // engine and the cut-scene director have installed theirs, because the audio's services hand
    // tween calls on to what is already there.
    GameAudioManager::VorpexClass();
    // This class is split in the same way: its InstallServices runs between the tweens' install
    // and the audio's, a long way below this line.
    CutsceneDirector::VorpexClass();
    // The players and screens of a cut scene are registered along with the director.
    // CutsceneLauncher, which is grouped with the menus, comes later.
    CutsceneVideoPlayer::VorpexClass();
    CutsceneClipScreen::VorpexClass();
    DesktopMoviePlayer::VorpexClass();
    FadeWidgetGroup::VorpexClass();
    // Here the order goes from the whole to the part: manager, group, single indicator. It is the
    // reverse of most groups in this function.
    TargetIndicatorManager::VorpexClass();
    TargetIndicatorGroup::VorpexClass();
    TargetIndicator::VorpexClass();
    // The UI event camera and its records.
    UIKeyQuery::VorpexClass();
    // The query, pointer and depth records are registered one by one, and UICamera follows as the
    // last of the group.
    UIAxisQuery::VorpexClass();
    PointerState::VorpexClass();
    DepthEntry::VorpexClass();
    UICamera::VorpexClass();
    // The room's data records. RoomData and RoomContentSet describe contents and are distinct from
    // Room, which was registered earlier.
    RoomData::VorpexClass();
    RoomContentSet::VorpexClass();
    RoomDropRecord::VorpexClass();
    RoomItemRecord::VorpexClass();
    PlacedObjectEntry::VorpexClass();
    // A class nested in LevelDatabase, registered by its own call several lines before the outer
    // class is.
    LevelDatabase::NMEAngle::VorpexClass();
    // The run's text tables and the level database, whose answers replace
    // the run services' neutral ones.
    AlternateTableSet::VorpexClass();
    DataTableLoader::VorpexClass();
    LevelDatabase::VorpexClass();
    // Placed after the registration of the tables, the loader and the database, so the services
    // that go in here belong to classes that have already been set up.
    LevelDatabase::InstallServices();
    // A free function and not a member of a class. It runs after the database's services are in
    // place and before the item steering of the shots.
    InstallFloorNeighbours();
    // The second step of PlayerShot, far from its registration. It closes the block of three
    // installs that follows the level database.
    PlayerShot::InstallItemSteering();
    // Two small records, then the table and the collection of the upgrades. The classes named for
    // single kinds of collection follow with the upgrades.
    MarkerRecord::VorpexClass();
    AreaRecord::VorpexClass();
    UpgradeSlotTable::VorpexClass();
    // UpgradeCollection comes well ahead of Kind2UpgradeCollection, Kind3UpgradeCollection and
    // Kind4UpgradeCollection, which are registered after the upgrades they are grouped with.
    UpgradeCollection::VorpexClass();
    // The effect and prefab pool.
    PoolEntry::VorpexClass();
    // The pooled objects' classes: the pool entry above, then the collectible and the spawner.
    // PrefabPoolKey was already registered with the small records near the top.
    Collectible::VorpexClass();
    EffectSpawner::VorpexClass();
    // The drops lying in rooms.
    DropSettings::VorpexClass();
    // Drop is listed after its settings and before the many drop kinds. HealthDrop and
    // HealthDropAlt are two classes with a header each, so a change to healing drops may concern
    // both.
    Drop::VorpexClass();
    HealthDrop::VorpexClass();
    HealthDropAlt::VorpexClass();
    KeyDrop::VorpexClass();
    MoneyDrop::VorpexClass();
    PowerDrop::VorpexClass();
    MaxHealthDrop::VorpexClass();
    LogDrop::VorpexClass();
    // A class with a plain plural name among the drops. It has its own header in the pickups
    // folder and is registered like the others.
    Meshes::VorpexClass();
    VariantDrop::VorpexClass();
    CardDrop::VorpexClass();
    MetaCurrencyDrop::VorpexClass();
    // Two counter drops are kept apart as two classes. CounterRecord, which is registered with the
    // result panel, is a third class and unrelated to this call.
    CounterDrop::VorpexClass();
    SecondCounterDrop::VorpexClass();
    CardTokenDrop::VorpexClass();
    CardStoreDrop::VorpexClass();
    TrophyDrop::VorpexClass();
    ChargeDrop::VorpexClass();
    // Named a pickup and not a drop, yet it is listed with the drops. ItemPickup and RefillPickup
    // are registered elsewhere, beside the Attractor.
    UpgradePickup::VorpexClass();
    // The pickup spawner.
    PickupSpawner::VorpexClass();
    // The save store, and its answers in place of the progression stand-in.
    SaveValue::VorpexClass();
    // The value class goes before the store that is installed on the next line.
    SaveStore::VorpexClass();
    // Named in the singular, unlike the InstallServices of the other classes; a search for the
    // plural name does not find this call.
    SaveStore::InstallService();
    // The analytics client's host component.
    AnalyticsRunner::VorpexClass();
    // The game-side reporter, answering the older callers' analytics seam.
    AnalyticsReporter::VorpexClass();
    // The client's runtime monitors.
    AnalyticsBehaviour::VorpexClass();
    // The monitors follow AnalyticsBehaviour. FeedbackWindow closes this group although it is a
    // window and not a monitor by name.
    FrameRateMonitor::VorpexClass();
    ObjectTracker::VorpexClass();
    FeedbackWindow::VorpexClass();
    // The small display behaviours beside the reporter, and the UI's
    // prefab slot and item record.
    AnimatorTimeScaler::VorpexClass();
    // Small display components without a common Register function, so each is listed here by
    // itself.
    UpgradeLevelMirror::VorpexClass();
    RandomVariantShow::VorpexClass();
    ChildPrefabSlot::VorpexClass();
    UiItemDefinition::VorpexClass();
    // The reporter's install comes some lines after the reporter's own registration, with the
    // client's monitors and the small display classes in between.
    AnalyticsReporter::InstallServices();
    // The parts of a saved run: an upgrade record, a statistic and an objective slot, then
    // RunSnapshot as the whole.
    UpgradeSaveRecord::VorpexClass();
    RunStatEntry::VorpexClass();
    RunObjectiveSlot::VorpexClass();
    // The blocks that progress adds to snapshots are installed much later, by
    // InstallProgressSnapshotBlocks, once the tracker and the score keeper have been registered.
    RunSnapshot::VorpexClass();
    // Progress statistics, goals and the score, with their snapshot blocks.
    LeveledUpgrade::VorpexClass();
    // The first of the skills. The groups below are split by how a skill works, and further skills
    // follow near the end with the barrage, emitter, wall and strike classes.
    MineDropSkill::VorpexClass();
    // The area skills' records and their area weapons.
    LobbedShotSkill::VorpexClass();
    CappedPlacementSkill::VorpexClass();
    // The launched skills and the splitting shot.
    PiercingShotSkill::VorpexClass();
    // The projectile and the skill that shares its name are two registrations. The splitting shot
    // below is listed the other way round, with the skill first.
    CastPointProjectile::VorpexClass();
    CastPointShotSkill::VorpexClass();
    // The tally is a separate class next to the skill it is named after.
    SummonRowTally::VorpexClass();
    SummonRowSkill::VorpexClass();
    SummonedAllyRunner::VorpexClass();
    SplittingShotSkill::VorpexClass();
    SplittingProjectile::VorpexClass();
    // The objects of the area weapons. Their skills were registered further up, so a weapon and
    // its skill do not stand side by side here.
    PropHitReceiver::VorpexClass();
    LobbedBomb::VorpexClass();
    ProximityMine::VorpexClass();
    SlowZone::VorpexClass();
    // The message type precedes the emitter, in the same manner as the events and handlers
    // elsewhere in this function.
    AreaPulseMessage::VorpexClass();
    AreaPulseEmitter::VorpexClass();
    // The placing skills and the objects they place.
    TimedZone::VorpexClass();
    // Zone and skill alternate here: TimedZone before TimedZoneSkill, GrowingZone before
    // PullZoneSkill, SkillDevice before TimedDeviceSkill, SkillEmitterDevice before EmitterSkill.
    TimedZoneSkill::VorpexClass();
    GrowingZone::VorpexClass();
    PullZoneSkill::VorpexClass();
    SkillDevice::VorpexClass();
    TimedDeviceSkill::VorpexClass();
    SkillEmitterDevice::VorpexClass();
    EmitterSkill::VorpexClass();
    StunFieldSkill::VorpexClass();
    // An upgrade among the skills. The field it is named after, LiftField, is a different class
    // and comes later with the other fields and zones.
    LiftFieldUpgrade::VorpexClass();
    // The parts of an enemy: settings, health, death, guard and movement. EnemyCharacter itself
    // was registered much earlier.
    EnemySettings::VorpexClass();
    EnemyHealth::VorpexClass();
    EnemyDeathSettings::VorpexClass();
    EnemyGuard::VorpexClass();
    EnemyMovement::VorpexClass();
    // This class is described in the class tables of EnemySounds.cpp and not in a source file of
    // its own. Its playing instance and its last play time are marked there as not serialized.
    SoundEvent::VorpexClass();
    // Its thirteen fields are pointers to SoundEvent, the class registered just above. The class
    // table and the two lookup tables in EnemySounds.cpp keep the same field order, with sound9 in
    // third place.
    EnemySounds::VorpexClass();
    // Its class table, also in EnemySounds.cpp, lists neither fields nor methods. The class
    // therefore appears in Vorpex by name, while the sound components call its functions directly
    // from C++.
    SoundFacade::VorpexClass();
    // The throttle record is listed before the playback class.
    PlayThrottleRecord::VorpexClass();
    SoundPlayback::VorpexClass();
    VolumeControl::VorpexClass();
    // One table class for each area that has sounds. The five player tables stand together and are
    // followed by PlayerSoundTables, whose plural name is easily mistaken for one of them.
    MusicTable::VorpexClass();
    CutsceneChapterSounds::VorpexClass();
    CutsceneSoundTable::VorpexClass();
    RoomSoundTable::VorpexClass();
    VariantSoundTable::VorpexClass();
    InterfaceSoundTable::VorpexClass();
    WorldSoundTable::VorpexClass();
    PickupSoundTable::VorpexClass();
    SequenceSoundTable::VorpexClass();
    PanelSoundTable::VorpexClass();
    PlayerCharacterSoundTable::VorpexClass();
    PlayerKitSoundTable::VorpexClass();
    PlayerSkillSoundTable::VorpexClass();
    PlayerCombatSoundTable::VorpexClass();
    PlayerUpgradeSoundTable::VorpexClass();
    PlayerSoundTables::VorpexClass();
    // The binding is listed ahead of MusicParameterDriver. ProximitySoundParameter, which also
    // drives a sound parameter, does so through SoundFacade and is registered a few lines below.
    SoundParameterBinding::VorpexClass();
    MusicParameterDriver::VorpexClass();
    EnemyVoiceTimer::VorpexClass();
    RandomSoundSequence::VorpexClass();
    AudioDebugOptions::VorpexClass();
    SoundSettingsPanel::VorpexClass();
    // Plays its one assigned sound. PlaySound is in its class table because animation events find
    // the method by name, so renaming it would cut those events off.
    SoundEventTrigger::VorpexClass();
    // Has a PlaySound as well, but with an index into its own list. Its list is created by
    // ManagedConstructor, so a new component starts out with an empty one.
    IndexedSoundTrigger::VorpexClass();
    // Its Awake, Start, Update and OnDestroy are all in its class table. They depend on one
    // another: Update uses the transform stored by Awake and the instance stored by Start.
    ProximitySoundParameter::VorpexClass();
    // The class table lists the three relay methods and leaves out the private Relay that they
    // share, since outside callers need only the three names.
    AnimationEventRelay::VorpexClass();
    // The sound classes end above. Gauges, bombs, hazards and effect components follow without a
    // dividing comment, most of them from the headers under Game/UI.
    GaugeBar::VorpexClass();
    PlayerBomb::VorpexClass();
    LingeringCloud::VorpexClass();
    WorldDamageZone::VorpexClass();
    GroundHazard::VorpexClass();
    EnemySummonPod::VorpexClass();
    SimpleHealthBar::VorpexClass();
    DualMaterialEffect::VorpexClass();
    CrossBurstEmitter::VorpexClass();
    // Several classes from here on have no header named after them, such as this one,
    // DelayedEffectActivator and PrefabSpawner. Look for them in headers that gather small
    // components.
    UnscaledMaterialCurve::VorpexClass();
    DelayedEffectActivator::VorpexClass();
    UpgradeHitZone::VorpexClass();
    PrefabSpawner::VorpexClass();
    CooldownIcon::VorpexClass();
    // Three classes about a model's look with similar names; each is registered for itself.
    ModelLook::VorpexClass();
    UpgradeModelLook::VorpexClass();
    FixedModelLook::VorpexClass();
    ChargeFlash::VorpexClass();
    MeterGauge::VorpexClass();
    UpgradeResourceGauge::VorpexClass();
    // The definition comes first, then the single widget, then the group, so this set reads from
    // data to display.
    UpgradeSlotDefinition::VorpexClass();
    UpgradeSlotWidget::VorpexClass();
    UpgradeSlotWidgetGroup::VorpexClass();
    // Attractor is a different class from AttractionField and the Attracted record, which are
    // registered with the fields and zones further down.
    Attractor::VorpexClass();
    ItemPickup::VorpexClass();
    RefillPickup::VorpexClass();
    GuideController::VorpexClass();
    GuideStepTrigger::VorpexClass();
    OverchargeGaugePanel::VorpexClass();
    // Three settings records are listed before EnemyRemains, and the kinematic switch for ragdolls
    // follows. EnemyRagdoll itself comes much later, with armour and shields.
    RemainsBodySettings::VorpexClass();
    RemainsSinkSettings::VorpexClass();
    RemainsSpawnSettings::VorpexClass();
    EnemyRemains::VorpexClass();
    RagdollKinematicSwitch::VorpexClass();
    // The progress classes start here: the reference to a statistic, the unlock condition, the
    // achievement goals, the statistics and the tracker, and last the score.
    StatReference::VorpexClass();
    // The handler type is registered just before UnlockCondition. Handler and event types need
    // their own call even where another class is their main user.
    UnlockedHandler::VorpexClass();
    UnlockCondition::VorpexClass();
    AchievementGoal::VorpexClass();
    AchievementReward::VorpexClass();
    ProgressStatDefinition::VorpexClass();
    ProgressStat::VorpexClass();
    // Three event classes lie close together here: GoalEvent, StatEvent and ProgressEvent. The
    // names are similar, but each is a type of its own.
    GoalEvent::VorpexClass();
    ProgressGoal::VorpexClass();
    StatEvent::VorpexClass();
    ProgressEvent::VorpexClass();
    ProgressTracker::VorpexClass();
    ScoreEntry::VorpexClass();
    ScoreKeeper::VorpexClass();
    // Closes the progress group. It runs after RunSnapshot, ProgressTracker and ScoreKeeper have
    // been registered, so a progress or score class added later belongs above this line.
    InstallProgressSnapshotBlocks();
    // Upgrades, their collections and manager, and the balance settings.
    UpgradeEffect::VorpexClass();
    // UpgradeEffect and its passive counterpart lead the upgrades. The kinds below are direct
    // calls, grouped by the comments between them.
    PassiveUpgradeEffect::VorpexClass();
    DiscountRelic::VorpexClass();
    SecondChanceUpgrade::VorpexClass();
    HitShieldUpgrade::VorpexClass();
    // The passive, economy and defensive upgrades the collections hold.
    PlainUpgrade::VorpexClass();
    BasicUpgrade::VorpexClass();
    // From here the list mixes upgrades for stats, charges, time and the player's display. Several
    // share a header such as PlainUpgrades.h, so a missing include may hide behind a name that
    // matches no file.
    HudMarkerUpgrade::VorpexClass();
    DropChanceRelic::VorpexClass();
    TimedBonusUpgrade::VorpexClass();
    FloorBonusUpgrade::VorpexClass();
    HitBurstUpgrade::VorpexClass();
    HitDropUpgrade::VorpexClass();
    SpeedUpgrade::VorpexClass();
    ChargeCapacityUpgrade::VorpexClass();
    // TimeWarpBoostUpgrade and TimeWarpUpgrade differ by one word; both are needed.
    TimeWarpBoostUpgrade::VorpexClass();
    TimeWarpUpgrade::VorpexClass();
    SpecialAttackUpgrade::VorpexClass();
    HeldObjectUpgrade::VorpexClass();
    UiOffsetUpgrade::VorpexClass();
    CharacterPrefabUpgrade::VorpexClass();
    // The two upgrades for the card state are listed before RunCardState, which comes from the
    // card map's folder.
    CardStateValueUpgrade::VorpexClass();
    CardStateLimitUpgrade::VorpexClass();
    RunCardState::VorpexClass();
    AnalyticsEventRecord::VorpexClass();
    // The collections are spread over the upgrade list: kinds 2 and 3 are here, and kind 4 follows
    // under its own comment together with the upgrades it goes with.
    Kind2UpgradeCollection::VorpexClass();
    Kind3UpgradeCollection::VorpexClass();
    // The kind-4 upgrades of the special actions' charges.
    Kind4UpgradeCollection::VorpexClass();
    ExtraChargesUpgrade::VorpexClass();
    PowerStatUpgrade::VorpexClass();
    ShieldRelicUpgrade::VorpexClass();
    // The shot upgrades and relics of the kind-4 set, and their followers.
    DroneUpgrade::VorpexClass();
    // The followers are mixed with the upgrades in this set: FollowerAction, OrbitingDrone and
    // OrbitGuard are not named as upgrades but belong to the same block.
    FollowerAction::VorpexClass();
    OrbitingDrone::VorpexClass();
    ExtraOrbitersUpgrade::VorpexClass();
    CompanionUpgrade::VorpexClass();
    OrbitGuard::VorpexClass();
    FullHealthAuraUpgrade::VorpexClass();
    ChainHitUpgrade::VorpexClass();
    AutoStrikeUpgrade::VorpexClass();
    CounterStrikeUpgrade::VorpexClass();
    AttackCountShotUpgrade::VorpexClass();
    RangeBlastUpgrade::VorpexClass();
    RangeBonusUpgrade::VorpexClass();
    ChargeBlastUpgrade::VorpexClass();
    ChargeShockwaveUpgrade::VorpexClass();
    DeflectUpgrade::VorpexClass();
    ExtraHitDamageUpgrade::VorpexClass();
    // Damage upgrades with close names: extra hit, bonus, linked bonus and power-scaled damage are
    // four classes, each with its own header.
    BonusDamageUpgrade::VorpexClass();
    LinkedBonusDamageUpgrade::VorpexClass();
    PowerScaledDamageUpgrade::VorpexClass();
    LastStandUpgrade::VorpexClass();
    AttackBoostUpgrade::VorpexClass();
    StunOnHitUpgrade::VorpexClass();
    ShotFlagUpgrade::VorpexClass();
    // The manager follows the collections and the upgrades listed above it. More upgrades come
    // later with the world objects they place, so the list is not complete at this point.
    UpgradeManager::VorpexClass();
    BalanceSettings::VorpexClass();
    // Different from PersistentRoot, which was registered with the game core near the top.
    PersistentPrefabRoot::VorpexClass();
    MarkerBehaviour::VorpexClass();
    AreaCharge::VorpexClass();
    // Localisation and its text reader and formatter.
    TextReader::VorpexClass();
    // The reader and the formatter stand around Localization's group as separate classes; the
    // formatter is included from the core support folder.
    CompositeFormat::VorpexClass();
    Localization::VorpexClass();
    // The game's label, its font switcher and the font table it asks.
    FontSubstitution::VorpexClass();
    // The font records go before the table, and the table before the switcher that asks it, which
    // in turn comes before the label.
    LanguageFontSet::VorpexClass();
    LanguageFontTable::VorpexClass();
    LanguageFontSwitcher::VorpexClass();
    UILabel::VorpexClass();
    LocalizedLabel::VorpexClass();
    // The drop-down list, its rows, and the language choice on it.
    PopupLegacyCallback::VorpexClass();
    // The list's row and drop-down classes are registered one by one before UIPopupList, and the
    // language classes that use such a list come after it.
    UIPopupListItem::VorpexClass();
    UIPopupDropDown::VorpexClass();
    UIPopupList::VorpexClass();
    LanguageListFonts::VorpexClass();
    LanguageSelection::VorpexClass();
    LocalizePlatformDependent::VorpexClass();
    RendererWidget::VorpexClass();
    // The title panel's start button.
    TitleMenu::VorpexClass();
    // The menus begin here and run on to CharacterScreenState. They are direct calls, in contrast
    // to the screens that RegisterScreenClasses gathers further down.
    MainMenuPanel::VorpexClass();
    CharacterStage::VorpexClass();
    CharacterSelectPanel::VorpexClass();
    RunModePanel::VorpexClass();
    CharacterTabPage::VorpexClass();
    // A panel of its own and not the SlidingPanel that is registered with the UI manager.
    IndexedSlidingPanel::VorpexClass();
    ItemVideoEntry::VorpexClass();
    ItemsPanelHeader::VorpexClass();
    CharacterItemsPanel::VorpexClass();
    ItemCell::VorpexClass();
    // The character menu uses many small view and record classes. They are listed singly, with the
    // panel that closes each set after them.
    Power::VorpexClass();
    PowerPreview::VorpexClass();
    CharacterFiguresView::VorpexClass();
    DescriptionLinesView::VorpexClass();
    CharacterInfoPanel::VorpexClass();
    CharacterRequirementPanel::VorpexClass();
    SkinSelectionMarker::VorpexClass();
    CharacterSkinPanel::VorpexClass();
    CardDetailGroup::VorpexClass();
    CharacterUnlockPanel::VorpexClass();
    CharacterCardView::VorpexClass();
    CutsceneLauncher::VorpexClass();
    // Two record classes of the character screen. The screen's flow state, CharacterScreenState,
    // comes only at the end of the menu block.
    CharacterScreenWidgets::VorpexClass();
    CharacterScreenBadges::VorpexClass();
    ResumeRunDialog::VorpexClass();
    SceneLoadPanel::VorpexClass();
    CreditsScroller::VorpexClass();
    NoticePanel::VorpexClass();
    CardBoardHint::VorpexClass();
    PauseBlocker::VorpexClass();
    HintOverlayPanel::VorpexClass();
    CharacterIntro::VorpexClass();
    RecordsPanel::VorpexClass();
    // The two tabs and the statistics row follow RecordsPanel; here the whole comes before its
    // parts.
    RecordsTab::VorpexClass();
    StatisticsTab::VorpexClass();
    StatisticsRow::VorpexClass();
    EntryListPanel::VorpexClass();
    // A button that opens a link is also registered later as OpenUrlOnClick; these are two
    // separate classes.
    UrlButton::VorpexClass();
    PanelSwitchButton::VorpexClass();
    SettingsSwitchPanel::VorpexClass();
    MenuFlagButton::VorpexClass();
    CharacterScreenState::VorpexClass();
    // The item assets' texts.
    ItemAsset::VorpexClass();
    // The item kinds follow ItemAsset, and ItemTextUtil comes last. An item kind added here should
    // stay between these two.
    GradeItemAsset::VorpexClass();
    WeaponUpgradeItem::VorpexClass();
    RelicUpgradeItem::VorpexClass();
    PassiveUpgradeItem::VorpexClass();
    SkinItemAsset::VorpexClass();
    CharacterItemAsset::VorpexClass();
    ItemTextUtil::VorpexClass();
    // Hits, timed effects and projectiles as upgrade-placed objects use
    // them, and the attraction field with its upgrade.
    HitData::VorpexClass();
    // Settings for the push of a hit, listed between HitData and the timed effects.
    PushbackSettings::VorpexClass();
    // TimedEffect stands before the effect kinds, which fill the lines down to
    // DetonationBurnEffect.
    TimedEffect::VorpexClass();
    PeriodicHitNotifier::VorpexClass();
    PeriodicHitEffect::VorpexClass();
    // The other timed-effect kinds and the detonation fuse's source.
    TimedEffectEnded::VorpexClass();
    MarkedTargetEffect::VorpexClass();
    StunEffect::VorpexClass();
    IncapacitateEffect::VorpexClass();
    MaterialSwapEffect::VorpexClass();
    // EnemyDamageBuffBurst::Burst creates one of these for each enemy it buffs, with the damage
    // bonus of the current difficulty and the duration of the burst.
    DamageBonusEffect::VorpexClass();
    GrowthEffect::VorpexClass();
    TagEffect::VorpexClass();
    // The second effect that the same burst creates for each enemy: it carries the aura prefab and
    // is given the same duration as the damage bonus.
    AttachedPrefabEffect::VorpexClass();
    HeadIconEffect::VorpexClass();
    StackIconEffect::VorpexClass();
    SlowEffect::VorpexClass();
    KillMarkEffect::VorpexClass();
    AnimatorFreezeEffect::VorpexClass();
    VulnerabilityEffect::VorpexClass();
    InvulnerabilityEffect::VorpexClass();
    MarkerEffect::VorpexClass();
    SpeedScaleEffect::VorpexClass();
    DamageLinkEffect::VorpexClass();
    DetonationEffect::VorpexClass();
    DetonationSource::VorpexClass();
    DetonationBurnEffect::VorpexClass();
    // The shared data of the projectiles comes ahead of Projectile itself, together with the
    // finished handler.
    ProjectileBasicData::VorpexClass();
    FloatPairSettings::VorpexClass();
    ProjectileFinishedHandler::VorpexClass();
    Projectile::VorpexClass();
    // The reflector and its event stand between Projectile and the projectile kinds. Enemy arcing
    // projectiles and the shot variants are registered elsewhere.
    ProjectileReflector::VorpexClass();
    ReflectedEvent::VorpexClass();
    BurstProjectile::VorpexClass();
    ArcingProjectile::VorpexClass();
    LobbedHomingProjectile::VorpexClass();
    // The records of attracted enemies and projectiles and the finished callback come before
    // AttractionField. PullField below repeats the pattern with its settings and its Attracted
    // record.
    AttractedNme::VorpexClass();
    AttractedProj::VorpexClass();
    FieldFinishedCallback::VorpexClass();
    AttractionField::VorpexClass();
    PullSettings::VorpexClass();
    Attracted::VorpexClass();
    PullField::VorpexClass();
    ThrownWeapon::VorpexClass();
    // The event type goes ahead of the zone. LineBlastDetonated and SentryDespawned are placed in
    // the same way before LineBlast and Sentry.
    DamageZoneEnded::VorpexClass();
    DamageZone::VorpexClass();
    PlayerTether::VorpexClass();
    TargetMarker::VorpexClass();
    LiftField::VorpexClass();
    // Five throw classes: the plain upgrade and four variants of it by name. They follow
    // ThrownWeapon, the object class registered a few lines above.
    ThrowUpgrade::VorpexClass();
    ThrowFreezeUpgrade::VorpexClass();
    ThrowSlowUpgrade::VorpexClass();
    ThrowChainUpgrade::VorpexClass();
    ThrowBurnUpgrade::VorpexClass();
    ZoneUpgrade::VorpexClass();
    MarkingUpgrade::VorpexClass();
    LineBlastDetonated::VorpexClass();
    LineBlast::VorpexClass();
    TurretTotemSkill::VorpexClass();
    SummonPodSkill::VorpexClass();
    SentrySatellite::VorpexClass();
    SentryDespawned::VorpexClass();
    Sentry::VorpexClass();
    // The tracker is a separate class, listed before the creature part.
    CreaturePartTracker::VorpexClass();
    LinkedCreaturePart::VorpexClass();
    LevelVisual::VorpexClass();
    KillReportingProjectile::VorpexClass();
    // Stands at the end of this block, well after AttractionField, because the upgrades that place
    // objects are grouped apart from the objects.
    AttractionFieldUpgrade::VorpexClass();
    // The summoned ally, its upgrade and the enemy behaviour it runs on.
    EnemyBehaviour::VorpexClass();
    // EnemyBehaviour, registered just above, is also the type ProximitySoundParameter asks for the
    // current target. The ally and its upgrade follow it.
    SummonedAlly::VorpexClass();
    SummonedAllyUpgrade::VorpexClass();
    // The spawning and companion upgrades with their objects' scripts.
    RegisterCompanionUpgradeClasses();
    // The harvest projectile, its upgrade and the tuning it flies with.
    HarvestProjectile::VorpexClass();
    // Projectile first, upgrade second. The two health upgrades after it have no tie to the
    // harvest beyond standing in the same block.
    HarvestUpgrade::VorpexClass();
    HealthUpgrade::VorpexClass();
    LowHealthHealUpgrade::VorpexClass();
    SpeedEffectOffset::VorpexClass();
    // Tuning tables, turn tables, curves, the state machine and the summoner fight.
    RegisterWorldTuningClasses();
    // The control-remapping window, its dialog and its requests.
    Remap::RemapRequest::VorpexClass();
    // The names in this block are qualified with Remap, so they stay apart from the game's own
    // ControlRemapPanel, which is registered with the settings panels.
    Remap::JoystickAssignRequest::VorpexClass();
    Remap::ElementBindRequest::VorpexClass();
    Remap::JoystickIdentifyRequest::VorpexClass();
    Remap::AxisCalibrationRequest::VorpexClass();
    // The queue follows the five kinds of request, and the dialog and the window come after the
    // queue.
    Remap::RemapRequestQueue::VorpexClass();
    Remap::RemapDialog::VorpexClass();
    Remap::ControlRemapWindow::VorpexClass();
    // The enemy's effect holder, events, the stand-ins its fields hold and
    // its behaviours' animation record.
    TimedEffectHolder::VorpexClass();
    // The four enemy events have a class each. EnemySpawnedEvent is not among them; it is
    // registered with the spawn group near the end.
    EnemyDeathEvent::VorpexClass();
    EnemyCorpseLaunchEvent::VorpexClass();
    EnemyTriggerEvent::VorpexClass();
    EnemySignalEvent::VorpexClass();
    TargetPoint::VorpexClass();
    ComboTarget::VorpexClass();
    EnemySpawner::VorpexClass();
    RandomTextList::VorpexClass();
    PlayerTimeSelfDestruct::VorpexClass();
    TuningSet::VorpexClass();
    // BehaviourCondition and TimerCondition are registered here directly, while the other kinds
    // come through RegisterConditionClasses. A new condition kind belongs in that function.
    BehaviourCondition::VorpexClass();
    TimerCondition::VorpexClass();
    // The other condition kinds.
    RegisterConditionClasses();
    // The records a behaviour is tuned with: end actions, links, target choice, movement and path.
    // They stand ahead of the ranged, strike and movement behaviours below.
    BehaviourEndActions::VorpexClass();
    BehaviourLink::VorpexClass();
    TargetSelector::VorpexClass();
    EnemyMoveTuning::VorpexClass();
    EnemyPathTuning::VorpexClass();
    // Two behaviours that combine others, from the composite header. They follow the tuning
    // records and come before the ranged kinds.
    EnemyRandomVariantBehaviour::VorpexClass();
    EnemyParallelBehaviour::VorpexClass();
    // The ranged behaviours.
    EnemyShootBehaviour::VorpexClass();
    EnemyChargedBlastBehaviour::VorpexClass();
    EnemyAimedShotBehaviour::VorpexClass();
    // The tuning record precedes its behaviour. The summoning behaviours that follow are two
    // classes, one for swarms and one for the plain case.
    OrbitTuning::VorpexClass();
    EnemyOrbitBehaviour::VorpexClass();
    EnemySwarmSummonBehaviour::VorpexClass();
    EnemySummonBehaviour::VorpexClass();
    // Projectiles used on the enemy side, listed here and not with Projectile and its kinds.
    HookProjectile::VorpexClass();
    EnemyArcingProjectile::VorpexClass();
    // The strike behaviours and the parts of their strike objects.
    EnemyTargetedStrikeBehaviour::VorpexClass();
    EnemyGroundStrikeBehaviour::VorpexClass();
    StrikeZone::VorpexClass();
    ContactMessageRelay::VorpexClass();
    // The run's floor event planner.
    FloorEventPlanner::VorpexClass();
    // The run's result panel and the goal counter it shows.
    CounterRecord::VorpexClass();
    // The GUI style overrides, the small marker and rotator behaviours and
    // the tuning asset.
    AlignmentOverride::VorpexClass();
    // Each style override has its own class, one for alignment, font, size, font style and colour.
    // A new override needs a line of its own here.
    FontOverride::VorpexClass();
    FontSizeOverride::VorpexClass();
    FontStyleOverride::VorpexClass();
    GuiColorOverride::VorpexClass();
    // The small behaviours of this area start here. They share the header SmallBehaviours.h with
    // no include named after the single class.
    AxisRotator::VorpexClass();
    LabelledMarker::VorpexClass();
    IntAttribute::VorpexClass();
    TuningAsset::VorpexClass();
    LocalizedTextMesh::VorpexClass();
    // The debug link to a developer tool: its host, discovery and connection.
    DebugLinkHost::VorpexClass();
    // Discovery and connection are separate classes from the host above them. Their headers lie in
    // another folder, under Game/World.
    DebugLinkDiscovery::VorpexClass();
    DebugLinkConnection::VorpexClass();
    // The reminder notifications.
    NotificationEntry::VorpexClass();
    LocalNotificationScheduler::VorpexClass();
    // The language chooser and the link opener.
    LanguageSelector::VorpexClass();
    OpenUrlOnClick::VorpexClass();
    // The relay from animation events and buttons to two panels, and the
    // scripted sequences' entry group.
    RelayedPanel::VorpexClass();
    // The panel type is listed first and the relay that addresses it second.
    PanelRelay::VorpexClass();
    EntryGroup::VorpexClass();
    // The immediate-mode label helpers with style modifiers.
    ILabelModifier::VorpexClass();
    // The interface of the label modifiers is registered before the label. It is a class to Vorpex
    // like the others, so it needs its own call.
    ModifiedLabel::VorpexClass();
    TweenTestButtons::VorpexClass();
    // The log console window and its entries.
    LogConsoleEntry::VorpexClass();
    LogConsoleWindow::VorpexClass();
    // An offsets record and the result panel, listed after the developer tools. RunResultPanel and
    // RunResultsPanel differ by one letter and are both registered, the second with the floor's
    // panels.
    AspectOffsets::VorpexClass();
    RunResultPanel::VorpexClass();
    // The scripted camera flight and its waypoints.
    CurveWaypoint::VorpexClass();
    // The waypoint record comes first and the mover that flies along such points second.
    CurveMover::VorpexClass();
    // The random-choice and viewport-follower components.
    ChanceUtil::VorpexClass();
    ViewportFollower::VorpexClass();
    // The scripted sequences: the level exit and its conversation lines.
    RegisterSequenceClasses();
    // The plain walking behaviour the test content's enemies follow paths with.
    WalkToTargetBehaviour::VorpexClass();
    // The menus' input-kit binding, navigation and bridge, and the developer view.
    ActionKeyBinding::VorpexClass();
    // Navigation consists of two classes, the override and the automatic click; the bridge follows
    // after the key mapping.
    NavigationOverride::VorpexClass();
    NavigationAutoClick::VorpexClass();
    KeyActionMapping::VorpexClass();
    UiInputBridge::VorpexClass();
    DeveloperViewControls::VorpexClass();
    TextureTilingFromScale::VorpexClass();
    UiTextureScroller::VorpexClass();
    // The UI manager with its frames, modal panels and HUD slot; its
    // answers replace the UI services' neutral ones.
    AspectFrame::VorpexClass();
    ModalPanel::VorpexClass();
    // The manager's curtain and message box, the confirm panel's dialog and
    // the tween that shows and hides a panel.
    SlidingPanel::VorpexClass();
    // MessageBox and ConfirmDialog are separate dialog classes. ModalPanel is registered above
    // them, and UiManager only after the HUD and the objectives.
    MessageBox::VorpexClass();
    ConfirmDialog::VorpexClass();
    UiPanelTween::VorpexClass();
    // The HUD's records, slots, prompt set and what it reads of later work.
    HudElements::VorpexClass();
    // The HUD's records have no header each; they come together from HudRecords.h or the HUD's
    // other headers. HudPanel follows at the end of the group.
    HudControlLayout::VorpexClass();
    HudLevelTints::VorpexClass();
    HudUpgradePanel::VorpexClass();
    HudCharacterIcons::VorpexClass();
    HudGaugeState::VorpexClass();
    HudPromptSet::VorpexClass();
    SlotUpgradeIcon::VorpexClass();
    AbilitySlotWidget::VorpexClass();
    HudLeveledUpgradeDisplay::VorpexClass();
    HudAchievementBadge::VorpexClass();
    ObjectiveProgressView::VorpexClass();
    ObjectiveEntry::VorpexClass();
    ObjectiveMirrorPanel::VorpexClass();
    ModeTwoObjectivePopup::VorpexClass();
    RewardText::VorpexClass();
    ResourceCounter::VorpexClass();
    TimedGauge::VorpexClass();
    ChargedBonusUpgrade::VorpexClass();
    HudPanel::VorpexClass();
    HudPresenter::VorpexClass();
    WidgetAutoHide::VorpexClass();
    // The HUD installs its services right after its own classes and before the objectives and the
    // UI manager install theirs. The three UI installs run in that sequence.
    HudPanel::InstallServices();
    // The objectives panel with its records; the entries reach it through
    // the panel link it installs.
    ObjectiveSlotRow::VorpexClass();
    // The records go first and ObjectivePanel last, so that the install below finds the whole
    // group registered.
    ObjectiveSlotTable::VorpexClass();
    ObjectiveTuning::VorpexClass();
    ObjectiveSummary::VorpexClass();
    ObjectivePanel::VorpexClass();
    // Second of the three UI installs. It sets up the panel link through which the objective
    // entries find the panel.
    ObjectivePanel::InstallServices();
    UiManager::VorpexClass();
    // Last of the three UI installs, after the frames, dialogs, HUD and objectives have been
    // registered. The manager's notices and gauges follow it as plain registrations.
    UiManager::InstallServices();
    // The manager's notice record and reset event, the segmented gauge with
    // its items, and the heart bar.
    UiNotice::VorpexClass();
    // The reset event of the notices has its own registration, apart from the notice record above.
    UiNoticesResetEvent::VorpexClass();
    SegmentedGauge::VorpexClass();
    SegmentItem::VorpexClass();
    HeartBar::VorpexClass();
    // The prompt panel's link component, which the manager's prompt call reaches.
    // The pause controller, the software cursor's display, and the later
    // panels' classes the pause and its popups call.
    PauseController::VorpexClass();
    // The display of the software cursor. CursorController, which goes with it by name, was
    // registered with the camera near the top.
    CursorDisplay::VorpexClass();
    OptionsPanel::VorpexClass();
    DisplayPreset::VorpexClass();
    DisplaySettingsPanel::VorpexClass();
    // The callback type is listed directly before FlagPicker.
    FlagChosenCallback::VorpexClass();
    FlagPicker::VorpexClass();
    LoadoutOptionPanel::VorpexClass();
    TouchControlsSetupPanel::VorpexClass();
    FlagBadges::VorpexClass();
    PointerTooltip::VorpexClass();
    PanelCloser::VorpexClass();
    TimedNotice::VorpexClass();
    ParticleStopTimer::VorpexClass();
    // The records of key bindings: pair, default and the set of defaults. They come before the
    // capture and the panel that remaps the keys.
    KeyBindingPair::VorpexClass();
    KeyBindingDefault::VorpexClass();
    KeyBindingDefaults::VorpexClass();
    KeyCapture::VorpexClass();
    // The class is nested in KeyBindingEntry and is registered before it, like LogEntry in
    // DebugOverlay and NMEAngle in LevelDatabase.
    KeyBindingEntry::KeyBinding::VorpexClass();
    KeyBindingEntry::VorpexClass();
    ControlRemapPanel::VorpexClass();
    ControlsPanelButton::VorpexClass();
    // Two handler types before the controller and the step. The step kinds follow partly here and
    // partly through RegisterTutorialStepClasses.
    TutorialEventHandler::VorpexClass();
    TutorialClickHandler::VorpexClass();
    TutorialController::VorpexClass();
    TutorialStep::VorpexClass();
    CameraZoneStep::VorpexClass();
    CameraZoneTrigger::VorpexClass();
    MarkerActionStep::VorpexClass();
    // The tutorial's step family and the small parts its steps drive.
    RegisterTutorialStepClasses();
    // Triggers and small parts of the tutorial that are not covered by the Register call above,
    // each with a direct call.
    ActivateOnPlayerEnter::VorpexClass();
    PopupMusicTrigger::VorpexClass();
    AdvanceStepTrigger::VorpexClass();
    HighlightClearTrigger::VorpexClass();
    AdvanceStepZone::VorpexClass();
    ResourceHintCloser::VorpexClass();
    StepVisibility::VorpexClass();
    TutorialTag::VorpexClass();
    TutorialStartPanel::VorpexClass();
    TutorialRetryPanel::VorpexClass();
    StageIndicator::VorpexClass();
    // The guidance panels bring their classes in a function of their own, which ends the tutorial
    // block.
    RegisterGuidanceClasses();
    // The small overlay toggles, the visibility mirror and the pausing popups.
    OverlayToggle::VorpexClass();
    // Mirrors visibility as a component of its own. The two popups after it come from the header
    // of the pausing popups.
    PanelVisibilityMirror::VorpexClass();
    HudAlignedPopup::VorpexClass();
    SlotHidingPopup::VorpexClass();
    BlockerToggle::VorpexClass();
    // The moving and arrival behaviours enemy prefabs hold.
    EnemyChaseBehaviour::VorpexClass();
    // Two wander classes stand side by side, the plain one and the one bound to a home.
    // EnemyWanderBehaviour has no include named after it.
    EnemyWanderBehaviour::VorpexClass();
    EnemyHomeWanderBehaviour::VorpexClass();
    // DistanceRange goes before the reposition behaviour, and RoamSettings below goes before the
    // roaming one: a settings record is listed ahead of the behaviour it is grouped with.
    DistanceRange::VorpexClass();
    EnemyRepositionBehaviour::VorpexClass();
    RoamSettings::VorpexClass();
    EnemyRoamBehaviour::VorpexClass();
    EnemyGrowInBehaviour::VorpexClass();
    EnemyFrontGateBehaviour::VorpexClass();
    // The close-combat behaviours, their clip events reached by name.
    EnemyDashBehaviour::VorpexClass();
    // These behaviours are entered by name from animation clips, so renaming one of their event
    // methods would need a matching change in the clips.
    EnemyJumpSlamBehaviour::VorpexClass();
    EnemyLeapBehaviour::VorpexClass();
    EnemyStrikeBehaviour::VorpexClass();
    // The small scene components: markers, pulses and fades, toggles, test aids, decoration.
    RegisterSceneClasses();
    // The controls area's support link, self-destruct, attached effect and records.
    RegisterPlayerSupportClasses();
    // The run's rotator, enemy attack relay and death-blast zone.
    RegisterRunWorldClasses();
    // Three groups in a row: world behaviours, movers and tweens. The tween group has to stay
    // ahead of the install that follows it.
    RegisterWorldBehaviourClasses();
    RegisterMoverClasses();
    RegisterTweenClasses();
    // First link of the chain of tween calls. The director's install comes next and the audio's
    // last, each handing calls on to the services found in place, so this call cannot move below
    // either of them.
    TweenEngine::InstallServices();
    // Between the tweens' and the audio's: the director answers the
    // cut-scene request and hands the tween calls on.
    CutsceneDirector::InstallServices();
    // After the tweens': the audio's services hand the tween calls on to them.
    GameAudioManager::InstallServices();
    // The sound player, debug-overlay switches, patrol mover, blinking
    // light, lock indicator, delayed activator, exit trigger and markers.
    RegisterSceneComponentClasses();
    // A run of Register functions begins here. The classes they cover are named inside them, so an
    // area such as hazards or props grows without a change to this function.
    RegisterScriptedSceneClasses();
    RegisterHazardClasses();
    RegisterPropClasses();
    RegisterWorldUtilClasses();
    // The call is qualified with Records, which sets it apart from the free Register functions
    // around it.
    Records::RegisterWorldRecordClasses();
    RegisterNoiseGeometryClasses();
    // The room stations' bases, and the health shop over them.
    RegisterStationClasses();
    // The shops come after the stations because the health shop is built over the station bases
    // registered just before.
    RegisterShopClasses();
    RegisterScreenClasses();
    // The upgrade station's panel and the station room's terminal.
    RegisterUpgradeStationClasses();
    // The floor's game-flow state with its generator, and what the
    // generator asks of the room planners and the run tuning.
    RunGenerator::VorpexClass();
    // What the generator asks for is registered singly: the extras of the start room, the floor
    // entries, and, further down, the planner, the schedule and the run's tuning.
    StartRoomExtra::VorpexClass();
    ExtraFloorEntry::VorpexClass();
    // The two flow states of a floor, one for the normal run and one for the alternative mode,
    // whose room entry and definition follow.
    InRunState::VorpexClass();
    AltModeFloorState::VorpexClass();
    AltModeRoomEntry::VorpexClass();
    AltModeFloorDefinition::VorpexClass();
    // Marker, marker record and path stand before StagePanel. StageGate is registered later, after
    // the reward panels.
    StageMarker::VorpexClass();
    StageMarkerRecord::VorpexClass();
    StagePath::VorpexClass();
    StagePanel::VorpexClass();
    // The panel for a run's results with its character tracks, light and beam components and
    // reward cards. These are direct calls down to StatLine.
    RunResultsPanel::VorpexClass();
    CharacterTrackPanel::VorpexClass();
    CharacterTrackSlot::VorpexClass();
    IntroLoader::VorpexClass();
    LightFlicker::VorpexClass();
    TetherBeam::VorpexClass();
    RewardCard::VorpexClass();
    SummedStatLabel::VorpexClass();
    StatLine::VorpexClass();
    FloorRewardPanel::VorpexClass();
    RewardSlot::VorpexClass();
    StageGate::VorpexClass();
    // Small components that share headers with the floor's panels. They have no include of their
    // own name, so look for them in the headers of their neighbours.
    ShowOnceBadge::VorpexClass();
    ModeOnlyObject::VorpexClass();
    FloorIntroPanel::VorpexClass();
    OpeningSequence::VorpexClass();
    SkipButtonState::VorpexClass();
    OverlayComponentDisabler::VorpexClass();
    FloorTitleBanner::VorpexClass();
    // The room planner and the schedule of special rooms, which the generator consults, are
    // registered after the panels and before the pools.
    ExtraRoomPlanner::VorpexClass();
    SpecialRoomSchedule::VorpexClass();
    RegisterPoolClasses();
    EnemyGroupEntry::VorpexClass();
    // The tuning of a run closes the generator's block; it is the last class before the encounter
    // of a room.
    RunTuning::VorpexClass();
    // A run room's encounter, its one-item reward event and the markers of
    // the room prefabs it looks for.
    RoomEncounter::VorpexClass();
    // The event and the markers are separate classes from the encounter that looks for them, so a
    // new marker kind needs its own line here.
    RoomRewardEvent::VorpexClass();
    RoomDropPoint::VorpexClass();
    RoomSpawnMarker::VorpexClass();
    RoomBarrier::VorpexClass();
    RoomPickupContent::VorpexClass();
    RoomObjectContent::VorpexClass();
    // The route indicator of the guided floors and the placement lists' entries.
    RouteIndicator::VorpexClass();
    // An entry of a placement list. PlacedObjectEntry, registered with the room records, is
    // another class with a similar purpose by name.
    PlacementEntry::VorpexClass();
    // The run modifiers a room carries, and the spawn group's event they hear enemies on.
    RunModifier::VorpexClass();
    // The modifier kinds follow RunModifier with one line each. They are in no Register function,
    // so a new modifier needs both an include and a line in this block.
    InfiniteChargesModifier::VorpexClass();
    NoChargesModifier::VorpexClass();
    GoldenEnemiesModifier::VorpexClass();
    IcyFloorModifier::VorpexClass();
    HeavenOrHellModifier::VorpexClass();
    GlitchedRelicModifier::VorpexClass();
    VortexModifier::VorpexClass();
    ResourceStealModifier::VorpexClass();
    HellOrHellModifier::VorpexClass();
    WindModifier::VorpexClass();
    NoUiModifier::VorpexClass();
    ChtulhuModifier::VorpexClass();
    // The event on which the modifiers hear of new enemies is listed before SpawnGroup. Timing,
    // the group's record and the wave event follow.
    EnemySpawnedEvent::VorpexClass();
    SpawnGroup::VorpexClass();
    SpawnTiming::VorpexClass();
    SpawnGroupRecord::VorpexClass();
    WaveStartedEvent::VorpexClass();
    // Announces a finished layout by name and is registered as an event class of its own, like
    // WaveStartedEvent above it.
    LayoutReadyEvent::VorpexClass();
    RoomExit::VorpexClass();
    // The display parts of a room: wave counter, resource label, button and boss panel, each from
    // a header of its own.
    WaveCounter::VorpexClass();
    ResourceCounterLabel::VorpexClass();
    StatusButton::VorpexClass();
    BossPanel::VorpexClass();
    // RoomChallenge goes first and the five kinds of challenge follow. The event for collected
    // currency stands directly after the challenge with the currency goal.
    RoomChallenge::VorpexClass();
    NoDamageChallenge::VorpexClass();
    NoChargeUseChallenge::VorpexClass();
    LastMarkedChallenge::VorpexClass();
    TimedClearChallenge::VorpexClass();
    CurrencyGoalChallenge::VorpexClass();
    CurrencyCollectedEvent::VorpexClass();
    // The status icon that faces the view again after each layout above an enemy.
    StatusIcon::VorpexClass();
    // The enemies' and the player's projectile variants.
    RegisterShotVariantClasses();
    // The floor's level builder, and the mesh combiner and text export.
    LevelBuilder::VorpexClass();
    // The mesh combiner and the text export are covered by one Register function, while
    // LevelBuilder is called directly.
    RegisterCombatMeshClasses();
    // The room-card map with the neighbours it declares.
    RegisterCardMapClasses();
    // The room card of the card map, with its flip controller and icon set.
    RegisterRoomCardClasses();
    // The card map's action bar, its slots and the five card actions.
    RegisterActionBarClasses();
    // The area skills and the strike object a barrage hands its values to.
    StrikeBarrageSkill::VorpexClass();
    // The strike object follows the barrage skill that passes its values on to it. FireLineSkill
    // and FireLine below keep the same order, skill first and object second.
    AreaStrike::VorpexClass();
    PulseFieldSkill::VorpexClass();
    FireLineSkill::VorpexClass();
    FireLine::VorpexClass();
    // The evasive behaviours: burrow, hide and teleport.
    EnemyBurrowBehaviour::VorpexClass();
    // The settings of hiding and the ring of teleporting are records of their own, each listed
    // ahead of its behaviour.
    HideSettings::VorpexClass();
    EnemyHideBehaviour::VorpexClass();
    TeleportRing::VorpexClass();
    EnemyTeleportBehaviour::VorpexClass();
    // The enemies' bodies, armour and shields, and the thrown item a shield
    // answers.
    EnemyRagdoll::VorpexClass();
    // Body, armour and shield parts are components of their own on an enemy and are registered one
    // by one.
    EnemyBodyParentLink::VorpexClass();
    EnemyKnockOffPart::VorpexClass();
    EnemyArmourBreak::VorpexClass();
    EnemyArmourShedding::VorpexClass();
    EnemyDeathProp::VorpexClass();
    EnemyShieldPart::VorpexClass();
    EnemyShieldVisual::VorpexClass();
    // Handles both a solid collision and a trigger contact. The two differ in their argument, a
    // Collision or a Collider, and the class has one private Touched method that takes a game
    // object.
    TouchSound::VorpexClass();
    PhysicsCollectible::VorpexClass();
    // The two kinds of thrown item follow PhysicsCollectible. ThrownWeapon, registered with the
    // upgrades' objects, is a different class.
    HeavyThrownItem::VorpexClass();
    ReturningThrownItem::VorpexClass();
    // The channelled twin emitters with their shot and launch points.
    TwinEmitterSkill::VorpexClass();
    // The shot and the emitter follow the skill, so the skill again comes before the objects it
    // works with.
    SkillShot::VorpexClass();
    SkillEmitter::VorpexClass();
    // The summon pod skill's projectile.
    SummonPod::VorpexClass();
    // The wall skill, its flagged base and the wall it raises.
    FlaggedLeveledUpgrade::VorpexClass();
    // The flagged base is registered just above, then the skill and then the wall. The chain
    // strike and empower skills share the folder but not the comment's subject.
    WallSkill::VorpexClass();
    SkillWall::VorpexClass();
    ChainStrikeSkill::VorpexClass();
    EmpowerSkill::VorpexClass();
    // The cone fling, the chain strike's bolt and the empowered aura.
    ConeFlingSkill::VorpexClass();
    // The bolt and the aura belong to skills registered a few lines above, so skill and object are
    // not adjacent here.
    ChainBolt::VorpexClass();
    EmpowerAura::VorpexClass();
    // The whole-game and run buttons, the mode-two panel and the developer menu.
    QuitGameButton::VorpexClass();
    // The buttons come from a few shared headers and not from one header each. Those of the
    // upgrade screen and the overview follow under their own comments.
    TutorialReplayButton::VorpexClass();
    ModeStartButton::VorpexClass();
    ModeOneStartButton::VorpexClass();
    ResetProgressButton::VorpexClass();
    GameCenterAchievementsButton::VorpexClass();
    // Two buttons with a mode in their name open or start something, but ModeTwoPanel, the panel,
    // is registered separately further down.
    ModeTwoPanelButton::VorpexClass();
    LogTextButton::VorpexClass();
    QuitRunButton::VorpexClass();
    ResumeRunButton::VorpexClass();
    // The HUD's upgrade-screen opener and the screen's close button.
    UpgradeScreenButton::VorpexClass();
    UpgradeScreenCloseButton::VorpexClass();
    // The hub's overview station, its panel and the pause menu's button to it.
    OverviewStation::VorpexClass();
    // The station, its panel and the pause menu's button are three classes that have to be
    // registered together for the overview to be complete.
    OverviewPanel::VorpexClass();
    OverviewPanelButton::VorpexClass();
    ScoreRow::VorpexClass();
    ModeTwoPanel::VorpexClass();
    DeveloperMenuButton::VorpexClass();
    // The row is listed before the log panel it is grouped with. The free camera ends the
    // developer tools of this block.
    DeveloperLogRow::VorpexClass();
    DeveloperLogPanel::VorpexClass();
    DeveloperInfoLabel::VorpexClass();
    DeveloperFreeCamera::VorpexClass();
    // What enemies put into the world: hazards that hurt the player, the
    // turret, tendril and vortex, and the buff burst, carrier and spawner.
    PlayerDamageZone::VorpexClass();
    // Five hazard and hitbox classes from one folder, each with a header named after it.
    PlayerContactHazard::VorpexClass();
    TimedPlayerHitbox::VorpexClass();
    PulsingHazard::VorpexClass();
    EnemyContactHitbox::VorpexClass();
    // Turret, tendril and vortex are the enemies' abilities and come from another folder than the
    // hazards above.
    EnemyTurret::VorpexClass();
    GrabbingTendril::VorpexClass();
    PullVortex::VorpexClass();
    // Its Start returns a coroutine: it waits for buffDelay, buffs the enemies in reach once and
    // ends. Only Start is in its class table, as the rest is called from C++.
    EnemyDamageBuffBurst::VorpexClass();
    // Riders are attached by setting this component's transform as their parent, which is why its
    // class table needs the trigger methods along with Update.
    TaggedRiderCarrier::VorpexClass();
    // Start draws the first interval and stores the transform; Update then spawns and draws the
    // next interval each time the timer reaches it. Both are listed in the class table.
    RandomIntervalSpawner::VorpexClass();
    // The three markers have empty class tables: no fields and no methods of their own. They still
    // need their calls here to exist for Vorpex under their names.
    EnemyWorldMarkerA::VorpexClass();
    EnemyWorldMarkerB::VorpexClass();
    EnemyWorldMarkerC::VorpexClass();
    // The upgrade choice panel and its cards.
    UpgradePanel::VorpexClass();
    // The card follows its panel. Both are separate from StageGate and the reward panels, which
    // were registered with the floor.
    UpgradeChoiceCard::VorpexClass();
    // The two-button hold with its bar, and the refill dispenser.
    DualHoldInput::VorpexClass();
    // The bar belongs to the two-button hold above, while the refill dispenser is a pickup
    // component with its own header.
    HoldProgressBar::VorpexClass();
    RefillDispenser::VorpexClass();
    // The character level tracks, answered to the core through the world
    // services.
    LevelEntry::VorpexClass();
    // The track manager follows its level entry and precedes the install on the next line, which
    // answers the core's questions about levels.
    TrackLevelManager::VorpexClass();
    // The last Install call of the function. It is a free function like InstallFloorNeighbours,
    // and it stands after the level tracks because these are answered through the services it
    // installs.
    InstallWorldServices();
    // Key label, control glyph and marker, then the rows and the toggle of the controller panel
    // before the panel itself.
    KeyLabel::VorpexClass();
    ControlGlyph::VorpexClass();
    GizmoMarker::VorpexClass();
    ControllerBindingRow::VorpexClass();
    ControllerBindingGroupToggle::VorpexClass();
    // One of three remapping screens. ControlRemapPanel and Remap::ControlRemapWindow are the
    // others, so a change to remapping may touch more than one class.
    ControllerRemapPanel::VorpexClass();
    // The presentation behaviours of combat, the player's model and the arena.
    RegisterPresentationBehaviourClasses();
    // The run's sliding floor banner and the developer level-select button.
    SlidingBanner::VorpexClass();
    // The end of the list. Position at the end carries no meaning of its own; new classes go to
    // the group they belong to, and an Install call goes below the classes it relies on.
    LevelSelectButton::VorpexClass();
}
} // namespace Game
