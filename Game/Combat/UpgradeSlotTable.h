#pragma once
// The player's leveled upgrades: entries with three levels, of which the
// player holds a set and uses one, the current entry. An entry and its
// level travel as one code, index in the full list × 10 + level (an entry
// outside the list has index -1). The table picks weighted reward entries,
// acquires and cycles entries, lets a run modifier override the current
// one for a while, and saves itself with a suspended run.
//
//   int32_t code = table->GetCode(entry);            // 72: index 7, level 2
//   table->AcquireByCode(code, true);                // owned, current, level 2

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class CappedPlacementSkill;
class PullZoneSkill;
class TimedZoneSkill;
class TimedDeviceSkill;
class EmitterSkill;
class StunFieldSkill;
class PiercingShotSkill;
class TetherSkill;
class CastPointShotSkill;
class SplittingShotSkill;
class SummonRowSkill;
class StrikeBarrageSkill;
class FireLineSkill;
class PulseFieldSkill;
class LiftFieldUpgrade;
class DetonationSource;
class LobbedShotSkill;
class MineDropSkill;
class SummonPodSkill;
class TurretTotemSkill;
class TwinEmitterSkill;
class WallSkill;
class ChainStrikeSkill;
class ConeFlingSkill;
class EmpowerSkill;
class RunSnapshot;

class UpgradeSlotTable : public System::Object
{
    VORPEX_CLASS(UpgradeSlotTable, System::Object)
public:
    using EntryList = System::Collections::Generic::List<LeveledUpgrade*>;
    using TextList = System::Collections::Generic::List<System::String*>;
    // Redraws past the list or of a skipped id before the pick gives up.
    static constexpr int32_t kMaxRedraws = 100;
    // The slot of the channelled ability, whose blocking flag stops firing.
    static constexpr int32_t kBlockingSlot = 10;

    static constexpr int32_t kSlotCount = 16;

    void ManagedConstructor() override;
    // A new list of the table's skills in slot order: slots 0 to 15, then
    // extra slots C, B and A (19 entries, an empty slot as null).
    EntryList* GetAll();
    // The skill of slot 0..15 (null outside), and the kinds the table holds
    // in fields of their own outside the slots.
    LeveledUpgrade* GetSlot(int32_t slot);
    EntryList* GetUnslotted();

    // A run's set-up: the run's skills rebuilt from the slots, the starting
    // skill made current, every level back to 1 and the run texts emptied.
    void Setup(bool randomStart);
    void SetupDebug(bool randomStart);
    void SetupStandard();
    // The selected character's starting skill; an index outside 0..3 logs
    // and gives the first. A default entry stored as a bare skill record
    // (the stored form keeps no kind) names its skill: the table's skill
    // of that name stands for it.
    LeveledUpgrade* GetDefaultSkill();
    // The table's skill of that name, in the slots or outside them.
    LeveledUpgrade* FindSkill(System::String* skillName);
    // A skill granted from outside: level 2, owned and current, and kept
    // as the special skill across runs. Nothing before the first set-up;
    // a name no skill has is logged and changes nothing.
    void GrantSpecialSkill(System::String* skillName);
    // Uniform picks: any slotted skill but the channelled one (slots 0 and
    // 13 only with the run tuning's flag), and a starting skill.
    LeveledUpgrade* PickRandomTemporary();
    LeveledUpgrade* PickRandomStart();
    LeveledUpgrade* get_SpecialSkill() { return specialSkill; }
    bool IsSetUp() { return setUp; }
    void set_SpecialSkill(LeveledUpgrade* value) { specialSkill = value; }
    LeveledUpgrade* get_Current() { return current; }
    // The entry in the blocking slot; null when the list is shorter.
    LeveledUpgrade* GetBlockingEntry();
    EntryList* get_OwnedEntries() { return ownedEntries; }

    int32_t GetCode(LeveledUpgrade* entry);
    int32_t GetCodeAtLevel(LeveledUpgrade* entry, int32_t entryLevel);
    // applyLevel: the entry takes the code's level digit, clamped to 1..3.
    LeveledUpgrade* GetEntryForCode(int32_t code, bool applyLevel);
    // The empty text when no entry answers the code.
    System::String* GetIdForCode(int32_t code);
    LeveledUpgrade* GetDefaultEntryFor(int32_t kind);
    LeveledUpgrade* GetDefaultEntry();

    // Puts an entry the table holds in a field of its own at the end of the
    // full list, once, so the codes of the entries before it keep their
    // meaning; a missing entry is left out.
    void ListEntry(LeveledUpgrade* entry);
    void Acquire(LeveledUpgrade* entry, bool select, int32_t entryLevel);
    void AcquireByCode(int32_t code, bool select);
    void AddOwned(LeveledUpgrade* entry, bool makeCurrent);
    void CycleCurrent(bool forward);

    LeveledUpgrade* PickRandomEntry(int32_t minLevel);
    int32_t PickRandomCode(int32_t minLevel);
    LeveledUpgrade* PickRewardEntry(int32_t& entryLevel);
    int32_t RollRewardCode();

    void BeginOverride();
    void EndOverride();
    void RerollOverride();
    // 4 during an override, 0 without a current entry.
    int32_t GetCurrentValue();

    // The skill list's compact ids (GetCode under the skill base's names).
    int32_t EncodeId(LeveledUpgrade* skill) { return GetCode(skill); }
    int32_t EncodeIdAtLevel(LeveledUpgrade* skill, int32_t atLevel) { return GetCodeAtLevel(skill, atLevel); }
    // The player's cast flow reaches the current skill through these; each
    // does nothing without a current skill.
    void BeginCastCurrent();
    void UpdateCastCurrent();
    void EndCurrent();
    void UseCurrent();
    void UpdateCurrent();
    void ForwardToCurrent(int32_t value);
    void RefreshCurrent();
    void ResetLevels();

    void SaveToSnapshot(RunSnapshot* snapshot);
    void RestoreFromSnapshot(RunSnapshot* snapshot);
    void LogOwned();

    bool debugOption;
    // The full list: codes index it.
    EntryList* entries;
    LeveledUpgrade* current;
    LeveledUpgrade* savedCurrent;
    LeveledUpgrade* defaultEntry0;
    LeveledUpgrade* defaultEntry1;
    LeveledUpgrade* defaultEntry2;
    LeveledUpgrade* defaultEntry3;
    // The entry rewards give in game mode 2, and the override's choices.
    LeveledUpgrade* modeTwoEntry;
    EntryList* overrideEntries;
    bool overrideActive;
    EntryList* ownedEntries;
    TextList* runTexts;
    // The ability damage's scaling per level 1 to 6; 0 for an entry the
    // list lacks.
    System::Collections::Generic::List<float>* levelScaling;
    float GetLevelScaling(int32_t index);
    // The special action's settings: the lock that refuses the ability,
    // the automatic choice of the current entry, the free charges and the
    // action lock's length.
    bool actionLocked;
    bool autoSelect;
    int32_t baseAbilityCharges;
    float lockDuration;

    // --- Marked target ------------------------------------------------------
    // Set while an enemy carries the player's mark (run time only).
    bool markedTarget;

    // --- Skill kinds held by the table, each with its per-level tuning ------
    LobbedShotSkill* lobbedShotSkill;
    CappedPlacementSkill* cappedPlacementSkill;
    PullZoneSkill* pullZoneSkill;
    TimedZoneSkill* timedZoneSkill;
    TimedDeviceSkill* timedDeviceSkill;
    EmitterSkill* emitterSkill;
    StunFieldSkill* stunFieldSkill;
    PiercingShotSkill* piercingShotSkill;
    TetherSkill* tetherSkill;
    CastPointShotSkill* castPointShotSkill;
    SplittingShotSkill* splittingShotSkill;
    SummonRowSkill* summonRowSkill;
    StrikeBarrageSkill* strikeBarrageSkill;
    FireLineSkill* fireLineSkill;
    PulseFieldSkill* pulseFieldSkill;
    // The lift skill, whose field reads its tuning here.
    LiftFieldUpgrade* liftFieldUpgrade;
    DetonationSource* detonationSkill;
    // Seconds from the start of a cast until the player leaves its casting
    // state.
    float castDuration;
    // The entry whose damage, timing and flags a deployed object copies.
    LeveledUpgrade* deployableEntry;
    MineDropSkill* mineDropSkill;
    SummonPodSkill* summonPodSkill;
    TurretTotemSkill* turretTotemSkill;
    TwinEmitterSkill* twinEmitterSkill;
    WallSkill* wallSkill;
    ChainStrikeSkill* chainStrikeSkill;
    EmpowerSkill* empowerSkill;
    ConeFlingSkill* coneFlingSkill;

    // --- Slots ---------------------------------------------------------------
    // The sixteen slots and three extra slots, bound to the kind fields
    // above (each kind is stored once, by its own class, so its tuning
    // reads back as that kind): slot 1 the row summon, 7 the empower, 10
    // the channelled kind, 15 the pull zone.
    System::Collections::Generic::List<LeveledUpgrade*>* slots;
    LeveledUpgrade* extraSlotA;
    LeveledUpgrade* extraSlotB;
    LeveledUpgrade* extraSlotC;
    // Granted from outside (GrantSpecialSkill); survives runs.
    LeveledUpgrade* specialSkill;
    // Set by the first Setup since the table was made.
    bool setUp;

private:
    LeveledUpgrade* PickOverrideEntry();
    void BindSlots();
    LeveledUpgrade* ResolveDefault(LeveledUpgrade* entry);
    void AppendUnslotted();
    static LeveledUpgrade* PickUniform(EntryList* candidates);
};
} // namespace Game
