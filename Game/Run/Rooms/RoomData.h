#pragma once
// RoomData: the plain record of one room of a floor (what kind of room it
// is, its state flags, what it holds) and the only carrier of a private
// random seed. Whatever must come out the same each time a room is built
// is drawn between BeginSeededRandom and EndSeededRandom: inside, the
// engine's one generator runs the room's own sequence; afterwards it
// resumes from the value it had when the section opened.
//
//   RoomData* room = RoomData::New(index);    // takes the next seed of the sequence
//   room->SetCombat(1);
//   room->BeginSeededRandom();
//   int32_t pick = NuvraEngine::Random::Range(0, 4);   // the room's own draw
//   room->EndSeededRandom();
//
// Records are shared by reference between the floor, the card map and the
// room behaviour; they are not scene components.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
// What the record keeps of its room's contents (Game/Run/Rooms/RoomContents.h).
template <class K, class V>
class OrderedMap;
class RoomContentSet;
class RoomDropRecord;
class RoomItemRecord;
class RewardRecord;
class SpawnGroupRecord;

class RoomData : public System::Object
{
    VORPEX_CLASS(RoomData, System::Object)
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;

    // The category a record has before anyone gives it one.
    static constexpr int32_t kUnsetCategory = 4;

    // Creates the lists, shows nothing yet (enabled, card hidden), takes the
    // generator's next value as the room's seed and an unset category.
    void ManagedConstructor() override;
    // The same with the room's identifier on its floor.
    static RoomData* New(int32_t index);

    bool get_IsPending() { return IsPending; }
    // Clearing a set value latches WasPending.
    void SetPending(bool value);
    bool IsOrWasPending() { return IsPending || WasPending; }
    bool get_IsMarked() { return IsMarked; }
    bool GetIsMarked() { return IsMarked; }
    // Clearing a set value latches WasMarked.
    void SetMarked(bool value);
    bool IsOrWasMarked() { return IsMarked || WasMarked; }
    bool HasContentMark() { return ContentFlag2 || (ExtraContent && (ContentFlag13 || !IsCleared)); }
    bool get_IsCombat() { return Category == 0; }
    bool get_IsShown() { return !IsHiddenCard; }
    bool get_SeedSwapped() { return SeedSwapped; }
    void set_SeedSwapped(bool value) { SeedSwapped = value; }
    int32_t get_EntryIndex() { return EntryIndex; }
    void set_EntryIndex(int32_t value) { EntryIndex = value; }

    // --- Seeded sections --------------------------------------------------------
    // Opens the room's section (ignored while one is open): the generator's
    // value is kept in Seed and the room's sequence installed.
    void BeginSeededRandom();
    // Closes it (ignored while none is open): the room's advanced sequence
    // goes back into Seed and the generator resumes from the kept value.
    void EndSeededRandom();
    // The same exchange, whatever SeedSwapped says, which it leaves alone.
    void SwapSeed();

    void SetFloorLevel(int32_t level);
    // Copies the identity and the card-map state of other (see the .cpp).
    void CopyFrom(RoomData* other);
    void MakeDefaultCombat(int32_t value);
    // A combat room of the tier; the variant is the tier or one above.
    void SetCombat(int32_t tier);
    // A special room of the kind (-1: a weighted kind).
    void SetupSpecial(bool flag, int32_t kind);
    // A weighted pick of the second value of special kind 0 that differs
    // from exclude (-1 takes the first pick).
    static int32_t PickSpecialParam(int32_t exclude);
    // The next slot index; the list of content sets grows to hold it.
    int32_t NextSlot();
    // Forgets the content flags and the kept drops and items (KindFlag stays).
    void ClearContents();
    // The resource folder of the room's level text (PrefabName follows it).
    System::String* GetLabelCode();
    // The path of a combat room's wave file; null for other rooms.
    System::String* GetDebugLabel();

    // --- Fields, in their stored order ----------------------------------------
    int32_t Category;
    int32_t Kind;
    int32_t KindParam;
    int32_t Tier;
    int32_t Variant;
    int32_t KindVariant;
    int32_t PendingKind;
    int32_t ModifierParam;
    int32_t ModifierKind;
    System::Object* ModifierObject;
    List<RoomContentSet*>* SpawnSlots;
    int32_t SlotCursor;
    bool ContentFlag1;
    bool ContentFlag2;
    bool ContentFlag3;
    bool ContentFlag4;
    bool ContentFlag5;
    bool ContentFlag6;
    bool KindFlag;
    bool ContentFlag7;
    bool ContentFlag8;
    bool ContentFlag9;
    bool ContentFlag10;
    bool ContentFlag11;
    bool ContentFlag12;
    bool IsPending;
    bool WasPending;
    bool RevealFlagA;
    bool RevealFlagB;
    bool HasModifier;
    bool IsMarked;
    bool HasStash;
    List<RoomDropRecord*>* DropRecords;
    List<RoomItemRecord*>* ItemRecords;
    bool ExtraContent;
    bool ContentFlag13;
    bool ContentFlag14;
    bool HasKindParam;
    bool CardStateA;
    bool CardFlag;
    bool CardStateD;
    bool CardStateE;
    bool IsEntered;
    // The room's seed; while a section is open, the generator's kept value.
    int32_t Seed;
    int32_t FloorLevel;
    int32_t BaseFloorLevel;
    int32_t Index;
    bool IsEnabled;
    bool IsHiddenCard;
    bool RewardGiven;
    bool CardStateB;
    bool IsCleared;
    bool CardStateC;
    bool SpecialFlag;
    System::String* PrefabPath;
    System::String* PrefabName;
    List<System::String*>* Tags;
    OrderedMap<System::String*, int32_t>* NamedCountsA;
    OrderedMap<System::String*, int32_t>* NamedCountsB;
    OrderedMap<System::String*, System::Object*>* NamedObjects;
    bool DebugFlag;
    int32_t SourceValue;
    bool WasMarked;
    bool SeedSwapped;
    int32_t EntryIndex;

    // --- The floor event planner's marks ----------------------------------------
    // Set by every marking of the planner.
    bool plannedEvent;
    // The forced-room option takes the alternative event 0 for this room.
    bool alternativeEvent;
    // Scaled by the planner's length factor in the room's event code.
    float lengthValue;

    // --- Shops -------------------------------------------------------------------------
    // The room's shop prices are scaled by the run tuning's room price factor.
    bool SpecialPrice;

    // --- Its card on the run map (the room card panel) ----------------------------
    // An upgrade card offers its upgrade kind at its level as two choices;
    // other cards hold a reward of their card kind (-1: none) drawn once by
    // the panel, which keeps it here until the card is taken.
    bool UpgradeCard;
    int32_t UpgradeKind;
    int32_t UpgradeLevel;
    int32_t CardKind;
    RewardRecord* CachedReward;
    bool HasReward;

    // --- Spawn groups (kept for the run, not in the snapshot) ---------------------
    // The boss names the room's groups took on the first visit.
    List<System::String*>* StoredBossNames;
    // One record per group index that kept a bonus count or bonus names.
    List<SpawnGroupRecord*>* GroupRecords;
    // The group's record (null when there is none and create is false).
    SpawnGroupRecord* FindGroupRecord(int32_t groupIndex, bool create);
    // Whether the room has an exit object: a combat room leaves for the map
    // through its exit once cleared.
    bool HasExit() { return Category == 0; }
};
} // namespace Game
