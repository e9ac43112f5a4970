#pragma once
// UpgradeCollection: one kind's upgrades (2, 3 or 4), known by id, with the
// unlocked, owned and stripped lists. It acquires and removes upgrades
// (hooks and UI notices), prepares them for a run, rolls placeholder
// rarities and prices, and saves and restores them with a suspended run.
// Each kind lists its own upgrade fields in a fixed order.
//
//   collection->PrepareForRun();
//   collection->RebuildLists(false);
//   collection->Acquire(collection->GetIdMap()->Get(id), false, false);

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
template <class K, class V>
class OrderedMap;
class PlayerCharacter;
class UpgradeEffect;
class UpgradeSaveRecord;

class UpgradeCollection : public System::Object
{
    VORPEX_CLASS(UpgradeCollection, System::Object)
public:
    using UpgradeList = System::Collections::Generic::List<UpgradeEffect*>;
    using IdMap = OrderedMap<System::String*, UpgradeEffect*>;
    using SavedRecords = OrderedMap<System::String*, UpgradeSaveRecord*>;

    // Base answers: no upgrades, kind 0, no pick.
    virtual UpgradeList* GetAllUpgrades();
    virtual int32_t GetKind() { return 0; }
    virtual UpgradeEffect* PickRandomUpgrade() { return nullptr; }
    virtual void Tick();
    // A run's starting upgrades given to the player before its first
    // health; the collections that have any grow this.
    virtual void ApplyStartingUpgrades(PlayerCharacter*) {}

    // Built on first use; a duplicate id raises ArgumentException.
    IdMap* GetIdMap();
    // The first use fixes the list; past the end: the last upgrade; an
    // empty list or a negative index: none.
    UpgradeEffect* GetAt(int32_t index);
    UpgradeList* GetOwnedCopy();
    bool IsOwned(UpgradeEffect* upgrade);
    PlayerCharacter* get_Owner() { return owner; }
    void set_Owner(PlayerCharacter* value) { owner = value; }
    UpgradeList* get_Unlocked() { return unlocked; }
    UpgradeList* get_Owned() { return owned; }
    UpgradeList* get_Stripped() { return stripped; }

    void Acquire(UpgradeEffect* upgrade, bool noticeA, bool noticeB);
    void AcquireById(System::String* upgradeId);
    void Activate(UpgradeEffect* upgrade, bool noticeA, bool noticeB);
    void Remove(UpgradeEffect* upgrade);
    void Deactivate(UpgradeEffect* upgrade);

    void PrepareForRun();
    void RebuildLists(bool debugGrant);
    void RollRaritiesAndPrices();
    static void RandomizeRarities(UpgradeList* list, int32_t base);
    void StripOwned();
    void ReacquireStripped();
    void ReapplyAcquired();
    void RefreshOwned();

    void Unlock(System::String* upgradeId);
    void Lock(System::String* upgradeId);
    void Grant(System::String* upgradeId);
    void LockWithText(System::String* upgradeId, int32_t goal);
    void LockUntilLevel(System::String* upgradeId, int32_t kind, int32_t level);
    void ResetUnlocks();

    static SavedRecords* SaveToSnapshot(UpgradeCollection* collection);
    // Outside data: an unknown state restores as 1, a negative price as 0.
    static void RestoreFromSnapshot(UpgradeCollection* collection, SavedRecords* records);

    void LogRarityReport(System::String* title);
    void LogOwned();
    void DebugResetAll();
    void DebugGrantAll();

    // The stored debug option the flow controller copies in.
    bool debugOption;
    UpgradeList* cachedAll;
    IdMap* idMap;
    PlayerCharacter* owner;
    UpgradeList* unlocked;
    UpgradeList* owned;
    UpgradeList* stripped;

    // --- Marked target ------------------------------------------------------
    // Set while an enemy carries the player's mark (run time only).
    bool markedTarget;
    // Counts the resets of the player's state while this is the player's
    // tuning record, so work that spans frames can tell it was reset.
    int32_t stateCounter;
};
} // namespace Game
