// A new run's loadout: the upgrade collections reset and rebuilt, then the
// selected character's own start (upgrades acquired, slots switched off or
// on), the offered pool rebuilt, and a suspended run's upgrades restored.

#include "Game/Orchestration/Flow/GameFlowController.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/World/Pools/UpgradePool.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

constexpr int32_t kDisabled = -1;
constexpr int32_t kActive = 3;
constexpr int32_t kKinds[] = {2, 3, 4};
// The player has no random-start choice of its own yet: a run starts with
// the character's skill.
constexpr bool kRandomStartSkill = false;

// One upgrade of a collection by id; none when the content lacks it.
UpgradeEffect* Slot(UpgradeManager* manager, int32_t kind, const char* id)
{
    return manager->FindInCollection(NewString(id), kind);
}

void SetSlotState(UpgradeManager* manager, int32_t kind, const char* id, int32_t state)
{
    if (UpgradeEffect* upgrade = Slot(manager, kind, id))
        upgrade->set_State(state);
}

void AcquireStart(UpgradeManager* manager, const char* id, bool first, bool second)
{
    UpgradeCollection* collection = manager->GetCollection(2);
    if (UpgradeEffect* upgrade = Slot(manager, 2, id); upgrade != nullptr && collection != nullptr)
        collection->Acquire(upgrade, first, second);
}

void RebuildOwned(UpgradeManager* manager)
{
    for (int32_t kind : kKinds)
        if (UpgradeCollection* collection = manager->GetCollection(kind))
            collection->RebuildLists(collection->debugOption);
}

// The per-character start; an index outside 0 to 3 has none.
void ApplyCharacterStart(UpgradeManager* manager, int32_t characterIndex)
{
    switch (characterIndex)
    {
    case 0:
        SetSlotState(manager, 3, FlowNames::kKind3SlotB, kDisabled);
        SetSlotState(manager, 3, FlowNames::kKind3SlotD, kDisabled);
        break;
    case 1:
        AcquireStart(manager, FlowNames::kKind2StartA, true, false);
        SetSlotState(manager, 3, FlowNames::kKind3SlotB, kDisabled);
        SetSlotState(manager, 3, FlowNames::kKind3SlotD, kDisabled);
        break;
    case 2:
        AcquireStart(manager, FlowNames::kKind2StartB, true, false);
        SetSlotState(manager, 4, FlowNames::kKind4SlotA, kDisabled);
        SetSlotState(manager, 4, FlowNames::kKind4SlotB, kDisabled);
        SetSlotState(manager, 3, FlowNames::kKind3SlotB, kDisabled);
        SetSlotState(manager, 3, FlowNames::kKind3SlotD, kDisabled);
        break;
    case 3:
        AcquireStart(manager, FlowNames::kKind2StartC, false, true);
        SetSlotState(manager, 3, FlowNames::kKind3SlotC, kDisabled);
        // Active from the start without passing through the collection.
        SetSlotState(manager, 3, FlowNames::kKind3SlotD, kActive);
        break;
    default:
        break;
    }
}
} // namespace

void GameFlowController::StartNewRunLoadout(int32_t characterIndex, FlowEvent* onReady)
{
    RunSnapshot* snapshot = SaveStore::get_RunSnapshot();
    PlayerCharacter* player = CurrentPlayerOrNone();
    const bool hasPlayer = static_cast<bool>(Obj<PlayerCharacter>(player));
    if (hasPlayer)
        player->ResetSequenceUpgrades();
    if (DevConsole* console = DevConsole::get_Instance(); Obj<DevConsole>(console))
        console->TakenUpgradeIds = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    UpgradeManager* manager = UpgradeManager::get_Instance();
    const bool hasManager = static_cast<bool>(Obj<UpgradeManager>(manager));
    // A seeded run draws its upgrades' order, rarities and prices from the
    // seed, not from wherever the menus left the generator.
    ApplyRunSeedToLoadout();
    if (hasManager)
    {
        if (manager->slotTable != nullptr)
            manager->slotTable->Setup(kRandomStartSkill);
        for (int32_t kind : kKinds)
            if (UpgradeCollection* collection = manager->GetCollection(kind))
                collection->PrepareForRun();
    }
    RefreshProgressManagers();
    if (hasManager)
        RebuildOwned(manager);
    // The health boosters live in the manager's collections.
    if (hasPlayer && hasManager)
        player->RecomputeMaxHealth();
    Raise(onReady);
    if (!hasManager)
    {
        UpgradePool::RebuildForRun();
        if (hasPlayer && snapshot != nullptr)
            player->RestoreFromSnapshot(snapshot);
        return;
    }
    SetSlotState(manager, 3, FlowNames::kKind3SlotA, kDisabled);
    ApplyCharacterStart(manager, characterIndex);
    UpgradePool::RebuildForRun();
    for (int32_t kind : kKinds)
        if (UpgradeCollection* collection = manager->GetCollection(kind))
            collection->RollRaritiesAndPrices();
    if (DevConsole* console = DevConsole::get_Instance(); Obj<DevConsole>(console) && console->GrantDebugUpgrades)
    {
        const char* debugIds[] = {FlowNames::kDebugUpgradeKind2, FlowNames::kDebugUpgradeKind3,
                                  FlowNames::kDebugUpgradeKind4};
        for (int32_t position = 0; position < 3; ++position)
        {
            UpgradeCollection* collection = manager->GetCollection(kKinds[position]);
            if (UpgradeEffect* upgrade = Slot(manager, kKinds[position], debugIds[position]); upgrade && collection)
                collection->Acquire(upgrade, false, false);
        }
    }
    if (snapshot == nullptr)
        return;
    manager->RestoreFromSnapshot(snapshot);
    RebuildOwned(manager);
    // The suspended run's health and counters, after the upgrades that set
    // the most health the player may hold.
    if (hasPlayer)
        player->RestoreFromSnapshot(snapshot);
}
} // namespace Game
