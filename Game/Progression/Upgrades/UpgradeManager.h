#pragma once
// UpgradeManager: the persistent component that holds the three upgrade
// collections (kinds 3, 2 and 4) and the slot table; the rest of the game
// reaches every upgrade through it. The scene data supplies the upgrade
// records of its collections.
//
//   UpgradeEffect* upgrade = UpgradeManager::get_Instance()->FindUpgrade(id);

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class Kind2UpgradeCollection;
class Kind3UpgradeCollection;
class Kind4UpgradeCollection;
class LeveledUpgrade;
class RunSnapshot;
class UpgradeCollection;
class UpgradeEffect;
class UpgradeSlotTable;

class UpgradeManager : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeManager, NuvraEngine::ScriptBehaviour)
public:
    using CollectionList = System::Collections::Generic::List<UpgradeCollection*>;
    // The progress statistic of the owned upgrades of all three kinds.
    static constexpr const char* kOwnedCountStat = "upgradesOwned";

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();
    // Finds the manager in the loaded scenes when none woke yet; never
    // creates one.
    static UpgradeManager* get_Instance();

    // Kind 3, then 4, then 2.
    UpgradeEffect* FindUpgrade(System::String* upgradeId);
    // Kinds other than 2, 3 and 4 find nothing.
    UpgradeEffect* FindInCollection(System::String* upgradeId, int32_t kind);
    LeveledUpgrade* FindLeveledUpgrade(System::String* entryId);
    // Without a live manager nothing is recorded.
    static void RecordOwnedCount();
    void StripAllOwned();
    void SaveToSnapshot(RunSnapshot* snapshot);
    void RestoreFromSnapshot(RunSnapshot* snapshot);
    // Kind 3, kind 2, kind 4.
    CollectionList* GetCollections();
    UpgradeCollection* GetCollection(int32_t kind);

    Kind3UpgradeCollection* kind3Upgrades;
    UpgradeSlotTable* slotTable;
    Kind2UpgradeCollection* kind2Upgrades;
    Kind4UpgradeCollection* kind4Upgrades;
    // The upgrade whose kill action runs at the player's kills (none: no
    // action).
    UpgradeEffect* onKillUpgrade;
    // While this upgrade is active, enemies snap the points they strike at
    // to the second path graph (mask 2) instead of the first.
    UpgradeEffect* strikeGraphUpgrade;
    // The ids of every leveled upgrade the player ever owned (the shop's
    // level step counts a new one once).
    System::Collections::Generic::List<System::String*>* everOwnedIds;
    // Seconds the health shop's restock waits before it shows its panel again.
    float restockDelay;

    static inline UpgradeManager* Instance = nullptr;
};
} // namespace Game
