/*
 * Looks up upgrades across three collections and a slot table, counts what is owned, and moves
 * their state to and from a run snapshot. Lookups go through GetCollection, which turns a kind
 * number into its collection, and then compare ids one by one. Saving and restoring hand each part
 * its own share of the snapshot and pass over a null collection or table. The static Instance is
 * claimed in Awake, or filled by get_Instance through a scene search, and dropped in OnDestroy.
 */
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Game/Combat/Skills/Placed/LiftFieldUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Singletons/PersistentManager.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
// A missing collection or a missing owned list counts as 0, so RecordOwnedCount can add all three
// without testing them first.
int32_t OwnedCount(UpgradeCollection* collection)
{
    return collection != nullptr && collection->owned != nullptr ? collection->owned->GetCount() : 0;
}
} // namespace

void UpgradeManager::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // The list exists from construction on, so its users need no first-use allocation.
    everOwnedIds = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
}

void UpgradeManager::Awake()
{
    ClaimPersistentInstance(Instance, this);
    // The lift skill's tuning is a field of the table; listing it lets a
    // run's rewards draw it and its code name it.
    if (slotTable != nullptr)
        slotTable->ListEntry(slotTable->liftFieldUpgrade);
}

void UpgradeManager::OnDestroy()
{
    // Only the registered manager clears the pointer; the destruction of a duplicate leaves the
    // live one in place.
    if (Instance == this)
        Instance = nullptr;
}

UpgradeManager* UpgradeManager::get_Instance()
{
    // Obj tests whether the engine object is still alive, which a plain null test would not show
    // for a destroyed manager.
    if (NuvraEngine::Obj<UpgradeManager>(Instance))
        return Instance;
    UpgradeManager* found = NuvraEngine::Object::FindObjectOfType<UpgradeManager>();
    if (found == nullptr)
        return nullptr;
    // The found manager is cached, so the scene search is not repeated while it lives, and it is
    // kept across scene loads.
    Instance = found;
    NuvraEngine::Object::DontDestroyOnLoad(found->get_gameObject());
    return Instance;
}

UpgradeCollection* UpgradeManager::GetCollection(int32_t kind)
{
    switch (kind)
    {
    case 2:
        return kind2Upgrades;
    case 3:
        return kind3Upgrades;
    case 4:
        return kind4Upgrades;
    default:
        return nullptr;
    }
}

UpgradeEffect* UpgradeManager::FindUpgrade(System::String* upgradeId)
{
    // The order decides which record wins if two collections share an id: kind 3 before 4 before
    // 2.
    for (const int32_t kind : {3, 4, 2})
    {
        if (UpgradeEffect* found = FindInCollection(upgradeId, kind))
            return found;
    }
    return nullptr;
}

UpgradeEffect* UpgradeManager::FindInCollection(System::String* upgradeId, int32_t kind)
{
    UpgradeCollection* collection = GetCollection(kind);
    if (collection == nullptr)
        return nullptr;
    UpgradeCollection::UpgradeList* all = collection->GetAllUpgrades();
    for (int32_t index = 0; index < all->GetCount(); ++index)
    {
        // Empty entries in the list are skipped, and the first record with the id is returned.
        if ((*all)[index] != nullptr && TextEquals((*all)[index]->id, upgradeId))
            return (*all)[index];
    }
    return nullptr;
}

LeveledUpgrade* UpgradeManager::FindLeveledUpgrade(System::String* entryId)
{
    if (slotTable == nullptr)
        return nullptr;
    // Slotted entries are searched before unslotted ones, so a slotted entry wins if an id is in
    // both lists.
    for (UpgradeSlotTable::EntryList* all : {slotTable->GetAll(), slotTable->GetUnslotted()})
        for (int32_t index = 0; index < all->GetCount(); ++index)
        {
            if ((*all)[index] != nullptr && TextEquals((*all)[index]->id, entryId))
                return (*all)[index];
        }
    return nullptr;
}

void UpgradeManager::RecordOwnedCount()
{
    UpgradeManager* manager = get_Instance();
    if (manager == nullptr)
        return;
    // The statistic gets the whole total, not a difference: 3 owned of kind 3, none of kind 4 and
    // 2 of kind 2 give 5.
    const int32_t count = OwnedCount(manager->kind3Upgrades) + OwnedCount(manager->kind4Upgrades) +
                          OwnedCount(manager->kind2Upgrades);
    ProgressTracker::SetStat(Nuvra::Vorpex::NewString(kOwnedCountStat), count, 0);
}

void UpgradeManager::StripAllOwned()
{
    for (UpgradeCollection* collection : {GetCollection(3), GetCollection(4), GetCollection(2)})
    {
        if (collection != nullptr)
            collection->StripOwned();
    }
}

// A collection that is null leaves its snapshot field as it was. The pool flags go through the
// neighbour service, whose default does nothing.
void UpgradeManager::SaveToSnapshot(RunSnapshot* snapshot)
{
    if (snapshot == nullptr)
        return;
    if (kind3Upgrades != nullptr)
        snapshot->upgradesKind3 = UpgradeCollection::SaveToSnapshot(kind3Upgrades);
    if (kind4Upgrades != nullptr)
        snapshot->upgradesKind4 = UpgradeCollection::SaveToSnapshot(kind4Upgrades);
    if (kind2Upgrades != nullptr)
        snapshot->upgradesKind2 = UpgradeCollection::SaveToSnapshot(kind2Upgrades);
    GetUpgradeNeighbours().SavePoolFlags(snapshot);
    if (slotTable != nullptr)
        slotTable->SaveToSnapshot(snapshot);
}

// Mirrors SaveToSnapshot field by field, so a part added to one must be added to the other. A
// snapshot that fails the Exists test changes nothing.
void UpgradeManager::RestoreFromSnapshot(RunSnapshot* snapshot)
{
    if (!RunSnapshot::Exists(snapshot))
        return;
    if (kind3Upgrades != nullptr)
        UpgradeCollection::RestoreFromSnapshot(kind3Upgrades, snapshot->upgradesKind3);
    if (kind4Upgrades != nullptr)
        UpgradeCollection::RestoreFromSnapshot(kind4Upgrades, snapshot->upgradesKind4);
    if (kind2Upgrades != nullptr)
        UpgradeCollection::RestoreFromSnapshot(kind2Upgrades, snapshot->upgradesKind2);
    GetUpgradeNeighbours().RestorePoolFlags(snapshot);
    if (slotTable != nullptr)
        slotTable->RestoreFromSnapshot(snapshot);
}

// Builds a new list on each call, so changing it does not change the manager. It has three entries
// even when a collection is null, so callers must test each one. The order differs from the 3, 4,
// 2 of FindUpgrade.
UpgradeManager::CollectionList* UpgradeManager::GetCollections()
{
    CollectionList* list = Nuvra::Vorpex::New<CollectionList>();
    list->Add(kind3Upgrades);
    list->Add(kind2Upgrades);
    list->Add(kind4Upgrades);
    return list;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UpgradeManager, "Game", "UpgradeManager", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(kind3Upgrades, kFieldPublic)
    VORPEX_FIELD(slotTable, kFieldPublic)
    VORPEX_FIELD(kind2Upgrades, kFieldPublic)
    VORPEX_FIELD(kind4Upgrades, kFieldPublic)
    VORPEX_FIELD(onKillUpgrade, kFieldPublic)
    VORPEX_FIELD(strikeGraphUpgrade, kFieldPublic)
    VORPEX_FIELD(everOwnedIds, kFieldPublic)
    VORPEX_FIELD(restockDelay, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
