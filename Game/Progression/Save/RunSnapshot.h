#pragma once
// RunSnapshot: a run in progress, captured at the game's run checkpoints
// so it can be continued after the application closed. Each manager fills
// its own block during Capture (in the fixed order below) and reads it back
// when a resumed run starts; the save store writes the record's bytes to
// its own file on a worker thread.
//
//   RunSnapshot* snapshot = RunSnapshot::Capture();   // null: nothing to keep
//   std::vector<uint8_t> bytes = snapshot->Encode();
//   RunSnapshot* read = RunSnapshot::Decode(bytes.data(), bytes.size(), foreign, error);
//
// The contributors answer through their subsystems' snapshot services, so
// the capture order holds before each of them is built.

#include "Platform/Vorpex/ManagedList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace System
{
class String;
template <class T>
class ArrayOf;
} // namespace System

namespace Game
{
template <class K, class V>
class OrderedMap;
class RunSnapshot;
class RoomData;

// One upgrade's state in a suspended run.
class UpgradeSaveRecord : public System::Object
{
    VORPEX_CLASS(UpgradeSaveRecord, System::Object)
public:
    int32_t sortKey;
    int32_t state;
    int32_t price;
    int32_t basePrice;
    int32_t rarity;
};

// One run statistic: its category, identifier and value.
class RunStatEntry : public System::Object
{
    VORPEX_CLASS(RunStatEntry, System::Object)
public:
    int32_t category;
    System::String* statistic;
    int32_t value;
};

// One of the run screen's two objective slots.
class RunObjectiveSlot : public System::Object
{
    VORPEX_CLASS(RunObjectiveSlot, System::Object)
public:
    int32_t objectiveId;
    double completion;
    bool completed;
    bool failed;
    int32_t timesCompleted;
    int32_t timesOffered;
};

// The snapshot's contributors in capture order. Each subsystem's own work
// fills its block; until then the null answer leaves the block at its
// initial values.
class RunSnapshotContributors
{
public:
    virtual ~RunSnapshotContributors() = default;
    virtual void WriteGameFlow(RunSnapshot*) {}
    virtual void WritePlayer(RunSnapshot*) {}
    virtual void WriteCardState(RunSnapshot*) {}
    virtual void WriteScore(RunSnapshot*) {}
    virtual void WriteUpgrades(RunSnapshot*) {}
    virtual void WriteProgress(RunSnapshot*) {}
    virtual void WriteAchievements(RunSnapshot*) {}
    // The run screen's block, when its panel is found.
    virtual void WriteRunScreen(RunSnapshot*) {}
    // The floor's card list, when the current flow state is a run generator.
    virtual void WriteFloorCards(RunSnapshot*) {}
    // Last: the run-currency wallet stores its balance in the save store.
    virtual void SaveWalletBalance() {}
};
RunSnapshotContributors& GetRunSnapshotContributors();
RunSnapshotContributors* SetRunSnapshotContributors(RunSnapshotContributors* contributors);

class RunSnapshot : public System::Object
{
    VORPEX_CLASS(RunSnapshot, System::Object)
public:
    using UpgradeRecords = OrderedMap<System::String*, UpgradeSaveRecord*>;
    using IntList = System::Collections::Generic::List<int32_t>;
    using TextList = System::Collections::Generic::List<System::String*>;

    void ManagedConstructor() override;

    // Null when CanCapture is false.
    static RunSnapshot* Capture();
    // Asks every contributor, in capture order, to fill its block.
    static void Fill(RunSnapshot* snapshot);
    // A level is loaded, the game mode is the normal run and the flow state
    // is neither a menu (kind 4) nor a run's end (kind 6).
    static bool CanCapture();
    static bool Exists(RunSnapshot* snapshot) { return snapshot != nullptr; }

    void SetRooms(System::Collections::Generic::List<RoomData*>* records) { rooms = records; }
    // The card list as text (the encoded holder in Base64).
    void SetCardList(IntList* cards);
    // A new empty list for missing or damaged text.
    IntList* GetCardList();
    // The records of upgrade collection kind 2, 3 or 4; any other kind gives
    // a new empty dictionary.
    UpgradeRecords* GetUpgradeRecords(int32_t kind);

    std::vector<uint8_t> Encode();
    // Null with the reason for bytes that are not a record; null with
    // `foreign` set for a record of another type.
    static RunSnapshot* Decode(const uint8_t* bytes, size_t count, bool& foreign, std::string& error);

    // Game flow.
    int32_t difficulty;
    int32_t level;
    int32_t stage;
    bool roomRebuilt;
    // The floor's room records the floor state restores from (none: a new
    // floor is generated), and the mark of a run to drop rather than resume.
    System::Collections::Generic::List<RoomData*>* rooms;
    bool discard;
    bool betweenFloors;
    float elapsed;
    // Player.
    int32_t characterIndex;
    int32_t bonusDashCharges;
    int32_t bonusAbilityCharges;
    int32_t extraMaxHealth;
    int32_t playerSavedValue;
    int32_t resource0;
    int32_t resource2;
    int32_t resource3;
    int32_t carriedTokens;
    int32_t trackValueA;
    int32_t trackValueB;
    // The meter gauge's drop not yet answered on the map, and its level.
    bool meterDropPending;
    int32_t meterDropLevel;
    // Card state.
    int32_t cardStateFirst;
    int32_t cardStateSecond;
    int32_t cardStateValue;
    // Score.
    float score;
    bool damagedThisFloor;
    // Upgrades: one dictionary per collection kind, the pool's saved flags
    // and the slot table.
    UpgradeRecords* upgradesKind2;
    UpgradeRecords* upgradesKind3;
    UpgradeRecords* upgradesKind4;
    System::ArrayOf<uint8_t>* poolFlags;
    int32_t slotCode;
    IntList* slotOwnedCodes;
    TextList* slotTexts;
    // Progress.
    System::Collections::Generic::List<RunStatEntry*>* runStats;
    IntList* completedObjectives;
    int32_t shownPoints;
    int32_t shownRank;
    // Achievements.
    IntList* objectivePoints;
    // Run screen.
    RunObjectiveSlot* objectiveSlot0;
    RunObjectiveSlot* objectiveSlot1;
    OrderedMap<int32_t, bool>* objectiveOffered;
    int32_t objectiveSeed;
    // Card map.
    System::String* cardListText;
    // The action bar's charges that carry from floor to floor.
    int32_t actionCountKind2;
    int32_t actionCountKind0;
    int32_t actionCountKind5;
};
} // namespace Game
