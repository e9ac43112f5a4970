/*
 * Declares the records through which game code reaches its sound events, in two styles. Numbered
 * tables spell out their slots as members and are read through a lookup by index. Named tables
 * come from macro lists whose entries pair a member with its registered name: expanded here a list
 * declares the members, and expanded again at registration it publishes them, so the two stay in
 * step. The sequence table is both, since the order of its list also sets its indices. The tables
 * only hold and hand out pointers; playing an event is left to the caller.
 */
#pragma once
// The audio manager's sound tables: plain records of SoundEvent slots that
// the scene fills. The music table holds the twenty tracks and the current
// and companion tracks; the room table seventeen room sounds; the variant
// table the ten sounds chosen by index; the cut-scene table its first sound
// and the sound now playing. The named tables (and the player's five
// sub-tables) hold the sounds game code asks for by name: a slot's
// registered field name is the name callers pass.
// A slot the scene leaves without an event is silent.
//
//   SoundPlayback::Play(manager->musicTable->track0, true);

#include "Game/Presentation/SoundEvent.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

// One entry per named slot: the member and the name callers use.
#define GAME_INTERFACE_SOUNDS(X) \
    X(CardAddedSound, "CardAddedSound") \
    X(CardBackSound, "CardBackSound") \
    X(CardConfirmSound, "CardConfirmSound") \
    X(CardFlipSound, "CardFlipSound") \
    X(CardFlySound, "CardFlySound") \
    X(CardSelectSound, "CardSelectSound") \
    X(CardTapSound, "CardTapSound") \
    X(CurrentCardSelectSound, "CurrentCardSelectSound") \
    X(CutscenePromptClose, "CutscenePromptClose") \
    X(CutscenePromptOpen, "CutscenePromptOpen") \
    X(CutsceneSkipConfirm, "CutsceneSkipConfirm") \
    X(FloorContinue, "FloorContinue") \
    X(HudGauge, "HudGauge") \
    X(HudLoop, "HudLoop") \
    X(HudQuit, "HudQuit") \
    X(HudReveal, "HudReveal") \
    X(ModifierRevealSound, "ModifierRevealSound") \
    X(ObjectiveCompleted, "ObjectiveCompleted") \
    X(ObjectiveFailed, "ObjectiveFailed") \
    X(ObjectivePresent, "ObjectivePresent") \
    X(ObjectivePresentCounter, "ObjectivePresentCounter") \
    X(ObjectiveSwap, "ObjectiveSwap") \
    X(RevealSound, "RevealSound") \
    X(SacrificeSelectSound, "SacrificeSelectSound") \
    X(StationClose, "StationClose") \
    X(StationMachineClose, "StationMachineClose") \
    X(StationPurchase, "StationPurchase") \
    X(StationPrompt, "StationPrompt") \
    X(ShopRefused, "ShopRefused") \
    X(ShopPurchase, "ShopPurchase") \
    X(StationPaid, "StationPaid") \
    X(ui_unlock1, "ui_unlock1") \
    X(ui_unlock2, "ui_unlock2") \
    X(ui_unlock3, "ui_unlock3") \
    X(UnlockSound, "UnlockSound") \
    X(challenge_accept, "challenge_accept") \
    X(challenge_bonus, "challenge_bonus") \
    X(challenge_failure, "challenge_failure") \
    X(challenge_offer, "challenge_offer") \
    X(challenge_success, "challenge_success") \
    X(floorArrival, "floorArrival") \
    X(guide_step, "guide_step") \
    X(uiObjectivesClose, "uiObjectivesClose") \
    X(uiObjectivesOpen, "uiObjectivesOpen") \
    X(ui_back, "ui_back") \
    X(ui_choice, "ui_choice") \
    X(ui_click, "ui_click") \
    X(ui_close, "ui_close") \
    X(ui_confirm, "ui_confirm") \
    X(ui_drawer_close, "ui_drawer_close") \
    X(ui_drawer_open, "ui_drawer_open") \
    X(ui_enemy_counted, "ui_enemy_counted") \
    X(ui_launch, "ui_launch") \
    X(ui_notice, "ui_notice") \
    X(ui_options, "ui_options") \
    X(ui_panel_open, "ui_panel_open") \
    X(ui_pause, "ui_pause") \
    X(ui_resume, "ui_resume") \
    X(ui_select, "ui_select") \
    X(ui_tab, "ui_tab") \
    X(ui_floor_reward, "ui_floor_reward") \
    X(ActionDeniedSound, "ActionDeniedSound") \
    X(ActionStartSound, "ActionStartSound") \
    X(ActionCancelSound, "ActionCancelSound") \
    X(ActionConfirmSound, "ActionConfirmSound") \
    X(CardDisableSound, "CardDisableSound") \
    X(CardSwapSound, "CardSwapSound") \
    X(TransmuteSound, "TransmuteSound") \
    X(BoardEventSound, "BoardEventSound") \
    X(ExtraRowSound, "ExtraRowSound")

// In this and the other lists each entry but the last ends in a backslash, which joins the lines
// into one macro. A new last entry therefore needs a backslash added to the line before it, and a
// // comment placed between entries would swallow all the entries after it.
#define GAME_WORLD_SOUNDS(X) \
    X(Carrier, "Carrier") \
    X(ChargeComplete, "ChargeComplete") \
    X(DeathBlastZoneHit, "DeathBlastZoneHit") \
    X(EnemyJump, "EnemyJump") \
    X(EnemySlam, "EnemySlam") \
    X(EnemyBurrow, "EnemyBurrow") \
    X(HazardRespawn, "HazardRespawn") \
    X(HealthLoss, "HealthLoss") \
    X(PortalLoop, "PortalLoop") \
    X(PortalPulse, "PortalPulse") \
    X(WeakenSound, "WeakenSound") \
    X(allyAttack, "allyAttack") \
    X(encounterStart, "encounterStart") \
    X(enemyDrop, "enemyDrop") \
    X(orbitGuardHit, "orbitGuardHit") \
    X(player_respawn, "player_respawn") \
    X(roomCleared, "roomCleared") \
    X(volley_fire, "volley_fire") \
    X(BoostSound, "BoostSound")

// Member and string are spelled alike in each entry. Changing the string changes the name callers
// have to pass; changing only the member leaves that name alone but breaks code that uses the
// member directly.
#define GAME_PICKUP_SOUNDS(X) \
    X(MetaCurrencyLoss, "MetaCurrencyLoss") \
    X(Money, "Money") \
    X(PickupCard, "PickupCard") \
    X(PickupCardToken, "PickupCardToken") \
    X(PickupCharge, "PickupCharge") \
    X(chestOpen0, "chestOpen0") \
    X(chestOpen1, "chestOpen1") \
    X(chestLocked1, "chestLocked1") \
    X(PickupChargeExpired, "PickupChargeExpired") \
    X(PickupCounter, "PickupCounter") \
    X(PickupHeart, "PickupHeart") \
    X(PickupKey, "PickupKey") \
    X(PickupLargeHeart, "PickupLargeHeart") \
    X(PickupMaxHealth, "PickupMaxHealth") \
    X(PickupMetaCurrency, "PickupMetaCurrency") \
    X(PickupMoney, "PickupMoney") \
    X(PickupPower, "PickupPower") \
    X(PickupUpgradeEpic, "PickupUpgradeEpic") \
    X(PickupUpgradeRare, "PickupUpgradeRare") \
    X(PickupUpgradeUncommon, "PickupUpgradeUncommon") \
    X(areaChargeExplosion, "areaChargeExplosion") \
    X(areaChargeRelease, "areaChargeRelease") \
    X(attractionFieldCapture, "attractionFieldCapture") \
    X(attractionFieldCore, "attractionFieldCore") \
    X(attractionFieldLoop, "attractionFieldLoop") \
    X(harvestKill, "harvestKill") \
    X(presentationCue, "presentationCue") \
    X(sentryAppear, "sentryAppear") \
    X(sentrySatelliteShot, "sentrySatelliteShot") \
    X(sentryShot, "sentryShot") \
    X(sentryVanish, "sentryVanish") \
    X(gameplayRefill, "gameplayRefill")

#define GAME_PLAYER_CHARACTER_SOUNDS(X) \
    X(abilityAimLoop, "abilityAimLoop") \
    X(abilityAimStart, "abilityAimStart") \
    X(dashEnd, "dashEnd") \
    X(frenzyLoop, "frenzyLoop") \
    X(frenzyEchoLoop, "frenzyEchoLoop") \
    X(player_walk_out, "player_walk_out") \
    X(dashAimLoop, "dashAimLoop") \
    X(decoyDrop, "decoyDrop") \
    X(decoyGone, "decoyGone") \
    X(lastChanceStart, "lastChanceStart") \
    X(lastChanceSurvived, "lastChanceSurvived") \
    X(lastChanceTick, "lastChanceTick") \
    X(playerHurt, "playerHurt") \
    X(playerHurtAlternate, "playerHurtAlternate") \
    X(targetRefused, "targetRefused") \
    X(teleportOut, "teleportOut") \
    X(dashRefused, "dashRefused")

#define GAME_PLAYER_KIT_SOUNDS(X) \
    X(companion_fire, "companion_fire") \
    X(companion_shield_break, "companion_shield_break") \
    X(companion_shield_break_relic, "companion_shield_break_relic") \
    X(leveling_charge_ready, "leveling_charge_ready") \
    X(leveling_charged_shot, "leveling_charged_shot") \
    X(leveling_level_up, "leveling_level_up") \
    X(leveling_stream_end, "leveling_stream_end") \
    X(leveling_stream_loop, "leveling_stream_loop") \
    X(overcharge_discharge, "overcharge_discharge") \
    X(overcharge_fire, "overcharge_fire") \
    X(overcharge_ready, "overcharge_ready") \
    X(overcharge_stage1_loop, "overcharge_stage1_loop") \
    X(overcharge_stage2_loop, "overcharge_stage2_loop")

// Each entry is used twice, for the member and for its registration, so adding or removing one
// line here changes both. A member listed twice in the same list does not compile.
#define GAME_PLAYER_SKILL_SOUNDS(X) \
    X(detonation_cast, "detonation_cast") \
    X(detonation_mark, "detonation_mark") \
    X(fire_line_loop, "fire_line_loop") \
    X(playerAction, "playerAction") \
    X(pulse_field_cast, "pulse_field_cast") \
    X(pulse_field_hit, "pulse_field_hit") \
    X(skillCastPointShot, "skillCastPointShot") \
    X(skillDeviceFinish, "skillDeviceFinish") \
    X(skillDevicePlace, "skillDevicePlace") \
    X(skillEmitterPlace, "skillEmitterPlace") \
    X(skillMinePlace, "skillMinePlace") \
    X(skillPullZone, "skillPullZone") \
    X(skillStunFieldMarker, "skillStunFieldMarker") \
    X(skillSummonRow, "skillSummonRow") \
    X(skillTimedZone, "skillTimedZone") \
    X(strike_barrage_cast, "strike_barrage_cast")

// To the compiler a member name has to be unique only within its own list, because each list fills
// a class of its own.
#define GAME_PLAYER_COMBAT_SOUNDS(X) \
    X(detonation, "detonation") \
    X(targetMarked, "targetMarked") \
    X(explosionBomb, "explosionBomb") \
    X(explosionMine, "explosionMine") \
    X(explosionMineArm, "explosionMineArm") \
    X(impactSlowZone, "impactSlowZone") \
    X(thrownExplosionNoArea, "thrownExplosionNoArea") \
    X(thrownFirstExplosion, "thrownFirstExplosion") \
    X(thrownPlainEnd, "thrownPlainEnd") \
    X(lastStandHit, "lastStandHit") \
    X(shotStun, "shotStun") \
    X(thrownWeaponHit, "thrownWeaponHit") \
    X(thrownWeaponFreeze, "thrownWeaponFreeze") \
    X(thrownWeaponChain, "thrownWeaponChain") \
    X(damageZoneHit, "damageZoneHit") \
    X(damageZoneLoop, "damageZoneLoop") \
    X(liftFieldLift, "liftFieldLift") \
    X(liftFieldCollapse, "liftFieldCollapse")

#define GAME_PLAYER_UPGRADE_SOUNDS(X) \
    X(allySummon, "allySummon") \
    X(allyReturn, "allyReturn") \
    X(autoStrike, "autoStrike") \
    X(chainHit, "chainHit") \
    X(chargeBlast, "chargeBlast") \
    X(countedShot, "countedShot") \
    X(countedShotCombined, "countedShotCombined") \
    X(counterStrike, "counterStrike") \
    X(extraHitDamage, "extraHitDamage") \
    X(rangeBlastShot, "rangeBlastShot") \
    X(UpgradeHitBurst, "UpgradeHitBurst") \
    X(UpgradeHitDrop, "UpgradeHitDrop") \
    X(auraEnd, "auraEnd") \
    X(auraOff, "auraOff") \
    X(auraOn, "auraOn") \
    X(auraPulse, "auraPulse") \
    X(harvestFire, "harvestFire") \
    X(pulseFieldPulse, "pulseFieldPulse") \
    X(modifier_resourceSteal, "modifier_resourceSteal") \
    X(modifier_wind, "modifier_wind")
// The sequence table, in slot order: the timed camera sequence's seven
// sounds, the upgrade station's section, opening, intro, leave and exit
// sounds, and slot 12, played instead of an encounter's voices when a
// special enemy arrives on level 6.
#define GAME_SEQUENCE_SOUNDS(X) \
    X(sequenceSound1, "sequenceSound1") \
    X(sequenceSound2, "sequenceSound2") \
    X(sequenceSound3, "sequenceSound3") \
    X(sequenceSound4, "sequenceSound4") \
    X(sequenceSound5, "sequenceSound5") \
    X(sequenceSound6, "sequenceSound6") \
    X(sequenceSound7, "sequenceSound7") \
    X(StationSectionOpen, "StationSectionOpen") \
    X(StationOpening2, "StationOpening2") \
    X(StationIntro, "StationIntro") \
    X(StationLeave, "StationLeave") \
    X(StationExit, "StationExit") \
    X(specialEnemyArrival, "specialEnemyArrival")

// The three sounds of the interface panels' offers: confirm, refused and
// the station's refused purchase.
#define GAME_PANEL_SOUNDS(X) \
    X(UiConfirm, "UiConfirm") \
    X(UiRefused, "UiRefused") \
    X(StationRefused, "StationRefused")

namespace Game
{

// Turns a list entry into a pointer member and drops the name, which only registration needs. It
// is undefined at the end of the namespace, while the lists stay defined because the .cpp expands
// them again.
#define GAME_SOUND_SLOT(member, name) SoundEvent* member;

// The scene supplies the tracks, while currentTrack changes at run time. VolumeControl reads
// currentTrack when the music is unmuted and asks the audio manager to refresh the music if it is
// null.
class MusicTable : public System::Object
{
    VORPEX_CLASS(MusicTable, System::Object)
public:
    // Sizes the array in GetTrack and bounds its index, so it has to match the number of numbered
    // track members.
    static constexpr int32_t kTrackCount = 20;
    // Takes 0 to 19. Null means an index out of range or a slot without an event.
    SoundEvent* GetTrack(int32_t index);
    SoundEvent* get_CurrentTrack() { return currentTrack; }
    // Stores the pointer and nothing more: no sound is started or stopped here, and null stands
    // for no current track.
    void set_CurrentTrack(SoundEvent* value) { currentTrack = value; }
    SoundEvent* get_CompanionTrack() { return companionTrack; }
    void set_CompanionTrack(SoundEvent* value) { companionTrack = value; }

    // Each track is registered as a field of its own, so a renamed member no longer matches the
    // field name the scene filled it under.
    SoundEvent *track0, *track1, *track2, *track3, *track4, *track5, *track6, *track7, *track8, *track9;
    SoundEvent *track10, *track11, *track12, *track13, *track14, *track15, *track16, *track17, *track18, *track19;
    // Not serialized: the scene does not fill it, so it holds what run-time code puts there.
    SoundEvent* currentTrack;
    // Serialized, unlike currentTrack, so it can already hold an event from the scene before the
    // setter is called.
    SoundEvent* companionTrack;
};

// The seven sound slots of one chapter's cut-scenes.
class CutsceneChapterSounds : public System::Object
{
    VORPEX_CLASS(CutsceneChapterSounds, System::Object)
public:
    // The numbers match the slot argument of CutsceneSoundTable::GetSound: slot 0 reads slot0 and
    // slot 6 reads slot6.
    SoundEvent *slot0, *slot1, *slot2, *slot3, *slot4, *slot5, *slot6;
};

// A two-level table: the intro sound sits directly in it, the others in one record per chapter.
// GetSound hides the difference from callers.
class CutsceneSoundTable : public System::Object
{
    VORPEX_CLASS(CutsceneSoundTable, System::Object)
public:
    // Chapter 0: the intro sound; chapters 1-4: slot 0-6 of that chapter.
    // Null for an empty slot or one out of range.
    SoundEvent* GetSound(int32_t chapter, int32_t slot) const;

    SoundEvent* introSound;
    // Each may be null; GetSound then returns null for every slot of that chapter instead of
    // reading through the pointer.
    CutsceneChapterSounds *chapter1, *chapter2, *chapter3, *chapter4;
    // Not filled by the scene and not touched by GetSound: looking a sound up does not make it the
    // current one.
    SoundEvent* currentCutsceneSound;
};

// Numbers start at 0, so a room's member and its index carry the same number, unlike in
// VariantSoundTable.
class RoomSoundTable : public System::Object
{
    VORPEX_CLASS(RoomSoundTable, System::Object)
public:
    // Changing it means changing the members, the array in GetSlot and the field registration as
    // well.
    static constexpr int32_t kSlotCount = 17;
    SoundEvent* GetSlot(int32_t index);
    SoundEvent *room0, *room1, *room2, *room3, *room4, *room5, *room6, *room7, *room8;
    SoundEvent *room9, *room10, *room11, *room12, *room13, *room14, *room15, *room16;
};

// Indices are one lower than the numbers in the member names: variant3 is reached with index 2.
class VariantSoundTable : public System::Object
{
    VORPEX_CLASS(VariantSoundTable, System::Object)
public:
    static constexpr int32_t kSlotCount = 10;
    SoundEvent* GetSlot(int32_t index);
    SoundEvent *variant1, *variant2, *variant3, *variant4, *variant5;
    SoundEvent *variant6, *variant7, *variant8, *variant9, *variant10;
};

// The members come wholly from GAME_INTERFACE_SOUNDS, so a sound is added to that list and not to
// the class body.
class InterfaceSoundTable : public System::Object
{
    VORPEX_CLASS(InterfaceSoundTable, System::Object)
public:
    GAME_INTERFACE_SOUNDS(GAME_SOUND_SLOT)
};

class WorldSoundTable : public System::Object
{
    VORPEX_CLASS(WorldSoundTable, System::Object)
public:
    GAME_WORLD_SOUNDS(GAME_SOUND_SLOT)
};

class PickupSoundTable : public System::Object
{
    VORPEX_CLASS(PickupSoundTable, System::Object)
public:
    GAME_PICKUP_SOUNDS(GAME_SOUND_SLOT)
};

// A table both named and numbered: a sound can be reached as a member, by its registered name or
// by its index, and all three lead to the same pointer.
class SequenceSoundTable : public System::Object
{
    VORPEX_CLASS(SequenceSoundTable, System::Object)
public:
    // Has to equal the number of entries in GAME_SEQUENCE_SOUNDS: seven sequence sounds, five
    // station sounds and one arrival sound make 13. With fewer entries the spare indices would
    // give null; with more, the array in GetSlot would not compile.
    static constexpr int32_t kSlotCount = 13;
    // The slot at that index in declaration order; null outside 0-12.
    SoundEvent* GetSlot(int32_t index);
    // Moving an entry in the list shifts the indices: with StationIntro placed first, index 0
    // would give it and sequenceSound1 would move to index 1.
    GAME_SEQUENCE_SOUNDS(GAME_SOUND_SLOT)
};

class PanelSoundTable : public System::Object
{
    VORPEX_CLASS(PanelSoundTable, System::Object)
public:
    GAME_PANEL_SOUNDS(GAME_SOUND_SLOT)
};

// The player's sounds in five sub-tables: the character's own, the
// character kits' (companion, leveling, overcharge), the skills', the
// combat effects' (areas, projectiles, shot effects) and the upgrades'
// with the run modifiers'.
class PlayerCharacterSoundTable : public System::Object
{
    VORPEX_CLASS(PlayerCharacterSoundTable, System::Object)
public:
    GAME_PLAYER_CHARACTER_SOUNDS(GAME_SOUND_SLOT)
};

class PlayerKitSoundTable : public System::Object
{
    VORPEX_CLASS(PlayerKitSoundTable, System::Object)
public:
    GAME_PLAYER_KIT_SOUNDS(GAME_SOUND_SLOT)
};

class PlayerSkillSoundTable : public System::Object
{
    VORPEX_CLASS(PlayerSkillSoundTable, System::Object)
public:
    GAME_PLAYER_SKILL_SOUNDS(GAME_SOUND_SLOT)
};

class PlayerCombatSoundTable : public System::Object
{
    VORPEX_CLASS(PlayerCombatSoundTable, System::Object)
public:
    GAME_PLAYER_COMBAT_SOUNDS(GAME_SOUND_SLOT)
};

// Holds the upgrade sounds and the two modifier_ ones side by side, all reached through the
// upgrades pointer of PlayerSoundTables.
class PlayerUpgradeSoundTable : public System::Object
{
    VORPEX_CLASS(PlayerUpgradeSoundTable, System::Object)
public:
    GAME_PLAYER_UPGRADE_SOUNDS(GAME_SOUND_SLOT)
};

// Has no lookup of its own: code picks the sub-table first and then the member, as in
// tables->combat->shotStun.
class PlayerSoundTables : public System::Object
{
    VORPEX_CLASS(PlayerSoundTables, System::Object)
public:
    // Allocates all five sub-tables after running the base constructor. A further sub-table would
    // need an allocation there, a pointer here and an entry in the registration.
    void ManagedConstructor();
    // These five are registered as serialized fields, which is how the scene gets to the slots
    // inside them.
    PlayerCharacterSoundTable* character;
    PlayerKitSoundTable* kits;
    PlayerSkillSoundTable* skills;
    PlayerCombatSoundTable* combat;
    PlayerUpgradeSoundTable* upgrades;
};

#undef GAME_SOUND_SLOT

} // namespace Game
