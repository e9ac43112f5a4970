/*
 * Moves one kind's upgrades between locked, unlocked and owned, with each upgrade's state field as
 * the record that RebuildLists fills the lists from. PrepareForRun strips the owned upgrades,
 * takes the current player as owner and resets the states to 1; RestoreFromSnapshot can then bring
 * saved states back before the lists are rebuilt. RebuildLists runs no acquire hooks;
 * ReapplyAcquired does that. Acquire and Remove change state, list and hooks together, while
 * Unlock, Lock and Grant write only to the upgrade and reach the lists at the next RebuildLists.
 */
#include "Game/Progression/Upgrades/UpgradeCollection.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Random;

constexpr const char* kStarterUpgradeId = "upgradeStarter";

std::string Utf8(System::String* text) { return Nuvra::Vorpex::StringToUtf8(text).c_str(); }

void Warn(const std::string& text) { NuvraEngine::Debug::LogWarning(NewString(text.c_str())); }
void Say(const std::string& text) { NuvraEngine::Debug::Log(NewString(text.c_str())); }

bool KnownState(int32_t state)
{
    // 1 is unlocked and 3 is owned; RebuildLists keeps -1 and 0 out of both lists and puts 4 among
    // the unlocked only. A saved 2 is not in the set, so RestoreFromSnapshot turns it into 1.
    return state == -1 || state == 0 || state == 1 || state == 3 || state == 4;
}
} // namespace

UpgradeCollection::UpgradeList* UpgradeCollection::GetAllUpgrades() { return New<UpgradeList>(); }

void UpgradeCollection::Tick()
{
    // List and count are read again at each step, so a hook that shortens the list cannot make the
    // loop read past its end.
    for (int32_t index = 0; owned != nullptr && index < owned->GetCount(); ++index)
        (*owned)[index]->OnUpdate(owner);
}

UpgradeCollection::IdMap* UpgradeCollection::GetIdMap()
{
    if (idMap != nullptr)
        return idMap;
    IdMap* map = New<IdMap>();
    UpgradeList* all = GetAllUpgrades();
    for (int32_t index = 0; index < all->GetCount(); ++index)
        map->Add((*all)[index]->id, (*all)[index]);
    // Stored only once complete: if a duplicate id raises while the map is being filled, idMap
    // stays null and the next call builds again.
    idMap = map;
    return idMap;
}

UpgradeEffect* UpgradeCollection::GetAt(int32_t index)
{
    if (cachedAll == nullptr)
        cachedAll = GetAllUpgrades();
    const int32_t count = cachedAll->GetCount();
    if (count == 0 || index < 0)
        return nullptr;
    // With 3 upgrades, index 5 gives entry 2.
    return (*cachedAll)[index < count ? index : count - 1];
}

// The list is new but the upgrades are the same objects: a caller may change the list while owned
// stays as it is, but not the upgrades.
UpgradeCollection::UpgradeList* UpgradeCollection::GetOwnedCopy()
{
    UpgradeList* copy = New<UpgradeList>();
    for (int32_t index = 0; owned != nullptr && index < owned->GetCount(); ++index)
        copy->Add((*owned)[index]);
    return copy;
}

bool UpgradeCollection::IsOwned(UpgradeEffect* upgrade)
{
    // State 3 counts even when the upgrade is not in the list, as after Grant or StripOwned, which
    // leave the two apart until the lists are rebuilt or the upgrade is reacquired.
    return upgrade != nullptr && ((owned != nullptr && ListContains(owned, upgrade)) || upgrade->state == 3);
}

void UpgradeCollection::Acquire(UpgradeEffect* upgrade, bool noticeA, bool noticeB)
{
    // Membership is checked by id, not by object. A null upgrade falls through to the warning,
    // which names it "(none)".
    if (upgrade != nullptr && GetIdMap()->ContainsKey(upgrade->id))
    {
        Activate(upgrade, noticeA, noticeB);
        return;
    }
    Warn("Upgrades: cannot acquire " + (upgrade != nullptr ? Utf8(upgrade->id) : std::string("(none)")) +
         ", not in the collection of kind " + std::to_string(GetKind()));
}

void UpgradeCollection::AcquireById(System::String* upgradeId) { Acquire(GetIdMap()->Get(upgradeId), false, false); }

// Does the work of Acquire without its membership check, so the upgrade must not be null and
// should belong to this collection. Owning it twice only logs a warning: the hook and the notice
// do not run again.
void UpgradeCollection::Activate(UpgradeEffect* upgrade, bool noticeA, bool noticeB)
{
    if (owned == nullptr)
        owned = New<UpgradeList>();
    upgrade->state = 3;
    if (ListContains(owned, upgrade))
        Warn("Upgrades: " + Utf8(upgrade->id) + " is already owned");
    else
    {
        // Listed before the hook runs, so OnAcquired already finds the upgrade among the owned
        // ones.
        owned->Add(upgrade);
        upgrade->OnAcquired(owner);
        GetUpgradeNeighbours().ShowUpgradeNotice(GetKind(), upgrade->id, noticeA, noticeB || upgrade->granted);
    }
    UpgradeManager::RecordOwnedCount();
}

void UpgradeCollection::Remove(UpgradeEffect* upgrade)
{
    if (upgrade == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("Upgrades: cannot remove a missing upgrade"));
        return;
    }
    if (!GetIdMap()->ContainsKey(upgrade->id))
    {
        Warn("Upgrades: cannot remove " + Utf8(upgrade->id) + ", not in the collection of kind " +
             std::to_string(GetKind()));
        return;
    }
    Deactivate(upgrade);
}

// The counterpart of Activate: the upgrade goes back to state 1, unlocked, and not to 0, so it can
// be acquired again. The state changes even when the upgrade was not in the owned list; the hook
// and the notice then stay out.
void UpgradeCollection::Deactivate(UpgradeEffect* upgrade)
{
    ProgressTracker::SetStat(NewString(UpgradeManager::kOwnedCountStat), 0, 0);
    upgrade->state = 1;
    if (owned != nullptr && ListContains(owned, upgrade))
    {
        ListRemoveAt(owned, ListIndexOf(owned, upgrade));
        upgrade->OnRemoved(owner);
        GetUpgradeNeighbours().ShowUpgradeRemovedNotice(GetKind(), upgrade->id);
    }
    else
        Warn("Upgrades: " + Utf8(upgrade->id) + " was not owned");
    UpgradeManager::RecordOwnedCount();
}

void UpgradeCollection::PrepareForRun()
{
    // Must come before the owner changes: the removal hooks have to run on the player who got the
    // upgrades, not on the new one.
    StripOwned();
    owner = CurrentPlayerOrNone();
    RunSnapshot* snapshot = SaveStore::get_RunSnapshot();
    SavedRecords* saved = snapshot != nullptr ? snapshot->GetUpgradeRecords(GetKind()) : nullptr;
    UpgradeList* all = GetAllUpgrades();
    for (int32_t index = all->GetCount() - 1; index >= 0; --index)
    {
        UpgradeEffect* upgrade = (*all)[index];
        upgrade->state = 1;
        UpgradeSaveRecord* record = nullptr;
        // Only the sort key is taken from the saved run, which keeps the order of the upgrades the
        // same after resuming. State, rarity and prices come back through RestoreFromSnapshot.
        if (saved != nullptr && saved->TryGetValue(upgrade->id, record) && record != nullptr)
            upgrade->sortKey = record->sortKey;
        else
            upgrade->RerollSortKey();
    }
}

// Builds owned and unlocked anew from the states, in the order of the id map. Owned upgrades are
// in both lists and get their notice here, but not OnAcquired.
void UpgradeCollection::RebuildLists(bool debugGrant)
{
    owned = New<UpgradeList>();
    unlocked = New<UpgradeList>();
    const bool debug = UpgradeDebugOn();
    const int32_t mode = CurrentGameMode();
    IdMap* map = GetIdMap();
    for (int32_t position = 0; position < map->get_Count(); ++position)
    {
        UpgradeEffect* upgrade = map->GetValueAt(position);
        if (debug && mode == 0 && upgrade->state != -1)
        {
            // A debug state of 0 or -1 always wins, while another one can only raise the state: 3
            // over 1 gives 3, but 1 over 3 leaves 3. Upgrades already at -1 are left out by the
            // test above.
            if (upgrade->debugState == 0 || upgrade->debugState == -1)
                upgrade->state = upgrade->debugState;
            else if (upgrade->debugState > upgrade->state)
                upgrade->state = upgrade->debugState;
        }
        if (upgrade->state == -1 || upgrade->state == 0)
            continue;
        unlocked->Add(upgrade);
        if (upgrade->state == 3)
        {
            owned->Add(upgrade);
            GetUpgradeNeighbours().ShowUpgradeNotice(GetKind(), upgrade->id, false, upgrade->granted);
        }
    }
    if (mode != 0 || !debug || !debugGrant)
        return;
    UpgradeEffect* pick = PickRandomUpgrade();
    if (pick == nullptr)
        return;
    // The loop above is already done, so the pick is put into both lists by hand; the checks keep
    // it from being listed twice.
    pick->state = 3;
    if (!ListContains(unlocked, pick))
        unlocked->Add(pick);
    if (!ListContains(owned, pick))
        owned->Add(pick);
    DevConsole* console = DevConsole::get_Instance();
    if (console->TakenUpgradeIds != nullptr)
        console->TakenUpgradeIds->Add(pick->GetName(-1));
}

// Rarities must be drawn before prices: ComputePrice clamps a rarity to 0..3, which would turn the
// placeholders 4, 5 and 6 into 3. The first call handles placeholders 4 and 3, the second 6 and 5,
// each with a fresh pool.
void UpgradeCollection::RollRaritiesAndPrices()
{
    UpgradeList* all = GetAllUpgrades();
    RandomizeRarities(all, 0);
    RandomizeRarities(all, 2);
    for (int32_t index = 0; index < all->GetCount(); ++index)
        (*all)[index]->ComputePrice();
}

void UpgradeCollection::RandomizeRarities(UpgradeList* list, int32_t base)
{
    const int32_t count = list->GetCount();
    // Remaining share per rarity, indexed by the rarity itself. For 20 upgrades, rarity 2 gets (20
    // - 4) / 2 - 3 = 5 and rarity 3 gets 3.
    int32_t pool[4] = {0, 0, (count - 4) / 2 - 3, 3};
    for (int32_t index = 0; index < count; ++index)
    {
        UpgradeEffect* upgrade = (*list)[index];
        if (upgrade->rarity != base + 4)
            continue;
        const int32_t drawn = Random::Range(2, 4);
        // The upper bound of Range is exclusive, so the draw is 2 or 3. When its share is used up,
        // 5 - drawn gives the other one, without a look at that one's share.
        const int32_t rarity = pool[drawn] > 0 ? drawn : 5 - drawn;
        upgrade->rarity = rarity;
        --pool[rarity];
    }
    for (int32_t index = 0; index < count; ++index)
    {
        UpgradeEffect* upgrade = (*list)[index];
        if (upgrade->rarity != base + 3)
            continue;
        int32_t drawn = Random::Range(1, 4);
        // At most ten redraws look for a rarity with a share left; then the last draw stands, so
        // the loop ends even with an empty pool.
        for (int32_t retry = 0; retry < 10 && pool[drawn] < 1; ++retry)
            drawn = Random::Range(1, 4);
        upgrade->rarity = drawn;
        --pool[drawn];
    }
}

// Runs the removal hooks and moves the owned upgrades to stripped, in the same order. States stay
// as they are and no notice is shown, unlike Deactivate. A new stripped list replaces the earlier
// one, so a second call in a row leaves it empty.
void UpgradeCollection::StripOwned()
{
    stripped = New<UpgradeList>();
    while (owned != nullptr && owned->GetCount() > 0)
    {
        UpgradeEffect* upgrade = (*owned)[0];
        stripped->Add(upgrade);
        upgrade->OnRemoved(owner);
        ListRemoveAt(owned, 0);
    }
    UpgradeManager::RecordOwnedCount();
}

void UpgradeCollection::ReacquireStripped()
{
    while (stripped != nullptr && stripped->GetCount() > 0)
    {
        Acquire((*stripped)[0], false, false);
        // Removed whether or not Acquire accepted it; otherwise a refused upgrade would stay in
        // front and the loop would not end.
        ListRemoveAt(stripped, 0);
    }
}

// Runs the acquire hooks again for the whole owned list without touching states or showing
// notices, such as after RebuildLists, which fills the list without them.
void UpgradeCollection::ReapplyAcquired()
{
    for (int32_t index = 0; owned != nullptr && index < owned->GetCount(); ++index)
        (*owned)[index]->OnAcquired(owner);
}

void UpgradeCollection::RefreshOwned()
{
    for (int32_t index = 0; owned != nullptr && index < owned->GetCount(); ++index)
        (*owned)[index]->Refresh(owner);
}

// These two set the state only; the id must be one this collection holds.
void UpgradeCollection::Unlock(System::String* upgradeId) { GetIdMap()->Get(upgradeId)->state = 1; }
void UpgradeCollection::Lock(System::String* upgradeId) { GetIdMap()->Get(upgradeId)->state = 0; }

// Marks the upgrade as owned without the hook or the owned list. The granted flag is passed on as
// the last argument of the notice when RebuildLists or Activate shows it.
void UpgradeCollection::Grant(System::String* upgradeId)
{
    UpgradeEffect* upgrade = GetIdMap()->Get(upgradeId);
    upgrade->state = 3;
    upgrade->granted = true;
}

// Sets the text only; the state is left to Lock.
void UpgradeCollection::LockWithText(System::String* upgradeId, int32_t goal)
{
    GetIdMap()->Get(upgradeId)->lockText = NewString(("Complete goal " + std::to_string(goal) + " to unlock").c_str());
}

void UpgradeCollection::LockUntilLevel(System::String* upgradeId, int32_t kind, int32_t level)
{
    UpgradeEffect* upgrade = GetIdMap()->Get(upgradeId);
    upgrade->requiredKind = kind;
    upgrade->requiredLevel = level;
    const char* kindName = CharacterKindName(kind);
    // A kind without a name shows as its number: kind 7 at level 5 would read "Reach 7 level 5 to
    // unlock".
    const std::string name = kindName != nullptr ? kindName : std::to_string(kind);
    upgrade->lockText = NewString(("Reach " + name + " level " + std::to_string(level) + " to unlock").c_str());
}

void UpgradeCollection::ResetUnlocks()
{
    IdMap* map = GetIdMap();
    for (int32_t position = 0; position < map->get_Count(); ++position)
        map->GetValueAt(position)->state = 0;
    UpgradeEffect* starter = nullptr;
    // A collection without the starter simply stays locked as a whole.
    if (map->TryGetValue(NewString(kStarterUpgradeId), starter))
        starter->state = 1;
}

UpgradeCollection::SavedRecords* UpgradeCollection::SaveToSnapshot(UpgradeCollection* collection)
{
    SavedRecords* records = New<SavedRecords>();
    UpgradeList* all = collection->GetAllUpgrades();
    for (int32_t index = all->GetCount() - 1; index >= 0; --index)
    {
        UpgradeEffect* upgrade = (*all)[index];
        UpgradeSaveRecord* record = New<UpgradeSaveRecord>();
        record->sortKey = upgrade->sortKey;
        record->state = upgrade->state;
        // Read before basePrice and rarity, because GetPrice may roll a missing price and in doing
        // so change both. Swapping the lines could save values that do not belong to the price.
        record->price = upgrade->GetPrice();
        record->basePrice = upgrade->basePrice;
        record->rarity = upgrade->rarity;
        records->Set(upgrade->id, record);
    }
    return records;
}

// Copies the saved values onto the upgrades with a matching id; those without a record keep what
// they have. Sort keys are not restored here, as PrepareForRun reads them.
void UpgradeCollection::RestoreFromSnapshot(UpgradeCollection* collection, SavedRecords* records)
{
    if (records == nullptr)
        return;
    UpgradeList* all = collection->GetAllUpgrades();
    for (int32_t index = all->GetCount() - 1; index >= 0; --index)
    {
        UpgradeEffect* upgrade = (*all)[index];
        UpgradeSaveRecord* record = nullptr;
        if (!records->TryGetValue(upgrade->id, record) || record == nullptr)
            continue;
        upgrade->state = KnownState(record->state) ? record->state : 1;
        upgrade->rarity = record->rarity;
        upgrade->price = record->price < 0 ? 0 : record->price;
        upgrade->basePrice = record->basePrice;
        // Takes the used record out of the caller's map, so what remains had no match here or was
        // null. PrepareForRun needs the records for its sort keys, so it has to run before this.
        records->Remove(upgrade->id);
    }
}

void UpgradeCollection::LogRarityReport(System::String* title)
{
    int32_t counts[4] = {0, 0, 0, 0};
    int32_t open = 0;
    for (int32_t index = 0; unlocked != nullptr && index < unlocked->GetCount(); ++index)
    {
        UpgradeEffect* upgrade = (*unlocked)[index];
        if (IsOwned(upgrade))
            continue;
        ++open;
        // Rarities outside 1..3 count as available but appear in no line below, so the three
        // numbers may add up to less than the total.
        if (upgrade->rarity >= 1 && upgrade->rarity <= 3)
            ++counts[upgrade->rarity];
    }
    Say("--- Upgrade rarities ---");
    Say(Utf8(title));
    Say("available: " + std::to_string(open));
    Say("uncommon: " + std::to_string(counts[1]));
    Say("rare: " + std::to_string(counts[2]));
    Say("legendary: " + std::to_string(counts[3]));
    bool allInRange = true;
    for (int32_t index = 0; unlocked != nullptr && index < unlocked->GetCount(); ++index)
    {
        // Unlike the counts, the price check covers the owned upgrades too.
        if (!(*unlocked)[index]->IsPriceInRange())
        {
            (*unlocked)[index]->LogPriceOutOfRange();
            allInRange = false;
        }
    }
    if (allInRange)
        Say("all prices in range");
}

// The number comes from the owned list but the ids from state 3, so the two can differ, for
// example between StripOwned and ReacquireStripped.
void UpgradeCollection::LogOwned()
{
    const int32_t count = owned != nullptr ? owned->GetCount() : 0;
    Say("Upgrades of kind " + std::to_string(GetKind()) + " owned: " + std::to_string(count));
    bool any = false;
    UpgradeList* all = GetAllUpgrades();
    for (int32_t index = 0; index < all->GetCount(); ++index)
    {
        if ((*all)[index]->state == 3)
        {
            Say("  " + Utf8((*all)[index]->id));
            any = true;
        }
    }
    if (!any)
        Say("  none");
}

// Like DebugGrantAll, this writes only the debug fields; they act on the states at the next
// RebuildLists in debug and mode 0.
void UpgradeCollection::DebugResetAll()
{
    UpgradeList* all = GetAllUpgrades();
    for (int32_t index = 0; index < all->GetCount(); ++index)
    {
        (*all)[index]->debugState = 1;
        (*all)[index]->forceFirst = false;
    }
}

void UpgradeCollection::DebugGrantAll()
{
    UpgradeList* all = GetAllUpgrades();
    for (int32_t index = 0; index < all->GetCount(); ++index)
        (*all)[index]->debugState = 3;
}
} // namespace Game

// All but debugOption are marked as not serialized: the lists, the map and the owner are run-time
// data, built again by GetIdMap, PrepareForRun and RebuildLists.
VORPEX_BEGIN_CLASS(Game::UpgradeCollection, "Game", "UpgradeCollection", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(debugOption, kFieldPublic)
    VORPEX_FIELD(cachedAll, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(idMap, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(owner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unlocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(owned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stripped, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(markedTarget, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(stateCounter, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
