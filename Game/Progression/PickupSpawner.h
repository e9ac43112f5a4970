#pragma once
// PickupSpawner: the one scene component through which rewards enter the
// world. A request for a drop kind and amount at a point becomes a burst:
// a coroutine on the spawner that waits while more drops than its budget
// were launched this frame, so a large payout spreads over physics steps.
// The spawner also rolls the loot of killed enemies and broken props from
// the level tables (PickupSpawnerLoot.cpp), holds the room's coin
// allowance, places item pickups by name, finds free points around the
// player, pays out a cleared room and resets the drops' per-frame counters.
// What it reads of neighbours not built yet goes through
// PickupSpawnerNeighbours.
//
//   PickupSpawner::get_Instance()->SpawnDrop(0, 0, 2, true, false, x, y, z);
//   PickupSpawner::SpawnDrop(5, 0, 20, 0, 0, point);   // callers' short form
//
// The short static forms the game core calls go to the live spawner; with
// none in the scene they go to the progression services as before (nothing
// is spawned by default, recorded in tests).

#include "Game/Progression/SaveStore.h"
#include "Game/World/Tuning/DifficultyValues.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
}

namespace Game
{
class Drop;
class ItemPickup;
class LeveledUpgrade;
class Room;

// Called with the amount of each currency pickup the player collects.
class CurrencyCollectedEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(CurrencyCollectedEvent, System::MulticastDelegate)
public:
    void Invoke(int32_t amount);
};

class PickupSpawner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PickupSpawner, NuvraEngine::ScriptBehaviour)
public:
    using PrefabList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    // A combat room's allowance comes from the difficulty table; any other
    // room may spawn this many coins.
    static constexpr int32_t kOpenRoomCoinAllowance = 10000;
    // The character whose pickups are charge instead of money.
    static constexpr int32_t kChargeCharacter = 3;
    // The effective kind of an enemy whose drops are boss drops.
    static constexpr int32_t kBossEffectiveKind = 3;
    // Item kind that is never rolled locked.
    static constexpr int32_t kNeverLockedItemKind = 4;
    // A prop's loot row is drawn again when it does not fit the character;
    // a table without any fitting row gives up after this many draws.
    static constexpr int32_t kMaxPropDropPicks = 16;
    // Developer keys, acting while the console's cheats are on: held, a
    // money shower under the pointer; pressed, every item pickup opens.
    static constexpr int32_t kMoneyCheatKey = 116;
    static constexpr int32_t kOpenPickupsKey = 117;
    static constexpr int32_t kMoneyCheatAmount = 100;

    void ManagedConstructor() override;
    void Awake();
    void Update();
    void OnDestroy();

    static PickupSpawner* get_Instance() { return Instance; }

    // --- Requests ---------------------------------------------------------------
    // Kind 6 places an item pickup of item kind `amount`; any other kind
    // starts a burst. `budget` is the per-step launch budget.
    void SpawnDrop(int32_t kind, int32_t amount, int32_t budget, bool launch, bool bypassAllowance, float x, float y,
                   float z);
    NuvraEngine::GameObject* SpawnItemPickup(int32_t itemKind, bool forceFlag, bool lockedFlag, float x, float y,
                                             float z);
    NuvraEngine::GameObject* SpawnItemPickupNearPlayer(int32_t itemKind, bool forceFlag, bool lockedFlag);
    // The upgrade pickup of a slot-table index (0 or less: the pickup draws
    // its own), thrown out unless launch is false, when it is put down.
    NuvraEngine::GameObject* SpawnUpgradePickup(int32_t upgradeIndex, bool launch, float x, float y, float z);
    // The refill pickup at the point under parent; null without its prefab
    // (logged). The chest it is has nothing to throw, so noScatter changes
    // nothing; the int is not used.
    ItemPickup* SpawnRefillPickup(NuvraEngine::Transform* parent, int32_t unused, bool noScatter, float x, float y,
                                  float z);
    void SpawnTableEntry(int32_t entry, float x, float y, float z);
    // A weighted pick of the pickup table's entries at the snapped point.
    void SpawnTableItem(bool tableFlag, float x, float y, float z);
    // A killed enemy's money, item and tier-3 extras. Both bonus flags
    // together scale the money and raise the item chance; either one reads
    // the bonus table.
    void SpawnEnemyLoot(int32_t tier, bool callerBonus, bool isClass3, bool enemyBonus, float x, float y, float z);
    // A broken prop's loot while the prop-loot upgrade is active.
    void SpawnPropDrops(float x, float y, float z);
    // A kind-2 drop under parent at the point; unless keepThrow it is put
    // down where it is. Null without a prefab or a Drop on it.
    Drop* SpawnKind2At(NuvraEngine::Transform* parent, bool keepThrow, float x, float y, float z);
    void SetRoomAllowance(Room* room);
    void StartRoomClearReward(Room* room);
    // Money (or charge, for the charge character) rolled from the pickup
    // row of the tier, scaled by factor, as bursts at the point.
    void SpawnMoney(int32_t tier, bool tableFlag, bool extraStat, float x, float y, float z, float factor);
    // Drops of the kind put down around the player without a throw; kind 6
    // is an item pickup.
    void SpawnNearPlayer(int32_t kind, int32_t count);
    // A point around (x, z) beyond minDistance and at most maxDistance
    // away, found by rays against the walls.
    static NuvraEngine::Vector3 FindSpawnPoint(float x, float z, float minDistance, float maxDistance);
    static int32_t GetCoinValue();
    // The middle of the bonus table's money range of the tier; 0 without
    // the row.
    static float AverageMoneyRoll(int32_t tier);
    // value × factor + addend by the player's drop upgrade, when it is
    // active and enabled and either the roll is from the bonus table or the
    // upgrade is not restricted to it.
    static void ApplyDropUpgrade(float& value, bool tableFlag, bool forCharge);
    // The item pickup prefab of `ItemPickupPrefabs` named for the kind and
    // lock flag; null when the list holds none.
    NuvraEngine::GameObject* FindItemPickupPrefab(int32_t itemKind, bool locked);

    // One pickup of a request, spread over physics steps by the budget.
    Nuvra::Vorpex::ManagedEnumerator DropBurst(int32_t kind, int32_t amount, int32_t budget, bool launch,
                                               bool bypassAllowance, float x, float y, float z);
    // Pays out a cleared room's reward near the player, then saves.
    Nuvra::Vorpex::ManagedEnumerator RoomClearReward(Room* room);
    // Saves the run once the room's drops have come to rest.
    Nuvra::Vorpex::ManagedEnumerator SaveWhenSettled();

    // --- Callers' short forms ---------------------------------------------------
    static void SpawnDrop(int32_t kind, int32_t amount, int32_t budget, int32_t launch, int32_t bypass,
                          NuvraEngine::Vector3 at)
    {
        if (PickupSpawner* spawner = LiveInstance())
        {
            spawner->SpawnDrop(kind, amount, budget, launch != 0, bypass != 0, at.x, at.y, at.z);
            return;
        }
        GetProgressionServices().SpawnDrop(kind, amount, budget, launch, bypass, at.x, at.y, at.z);
    }
    // One thrown pickup of a kind (amount 0, budget 2, no allowance bypass)
    // from the live spawner; false, spawning nothing, without one.
    static bool SpawnThrownDrop(int32_t kind, NuvraEngine::Vector3 at)
    {
        PickupSpawner* spawner = LiveInstance();
        if (spawner == nullptr)
            return false;
        spawner->SpawnDrop(kind, 0, 2, true, false, at.x, at.y, at.z);
        return true;
    }
    // A killed enemy's loot: its kind is the tier of the pickup rows, a
    // heavy death and a drop tier are the two bonus flags, and an effective
    // kind of 3 (a boss) marks class-3 loot.
    static void SpawnEnemyDrops(int32_t kind, bool heavy, int32_t effectiveKind, int32_t tier, NuvraEngine::Vector3 at)
    {
        if (PickupSpawner* spawner = LiveInstance())
        {
            spawner->SpawnEnemyLoot(kind, heavy, effectiveKind == kBossEffectiveKind, tier != 0, at.x, at.y, at.z);
            return;
        }
        GetProgressionServices().SpawnEnemyDrops(kind, heavy, effectiveKind, tier, at.x, at.y, at.z);
    }
    static void SpawnItemPickup(int32_t kind, bool forceFlag, bool lockedFlag, NuvraEngine::Vector3 at)
    {
        if (PickupSpawner* spawner = LiveInstance())
        {
            spawner->SpawnItemPickup(kind, forceFlag, lockedFlag, at.x, at.y, at.z);
            return;
        }
        GetProgressionServices().SpawnItemPickup(kind, forceFlag, lockedFlag, at.x, at.y, at.z);
    }
    static void ScatterPickups(int32_t count, NuvraEngine::Vector3 at)
    {
        GetProgressionServices().ScatterPickups(count, at.x, at.y, at.z);
    }
    // The entry's pickup at its code in the player's table, thrown out.
    static void SpawnUpgradePickup(LeveledUpgrade* upgrade, int32_t a, int32_t b, NuvraEngine::Vector3 at)
    {
        if (PickupSpawner* spawner = LiveInstance())
        {
            spawner->SpawnUpgradePickup(CodeOfUpgrade(upgrade), true, at.x, at.y, at.z);
            return;
        }
        GetProgressionServices().SpawnUpgradePickup(upgrade, a, b, at.x, at.y, at.z);
    }

    // Serialized.
    float SpawnDistanceMin;
    float SpawnDistanceMax;
    float SpareDistanceMin;
    float SpareDistanceMax;
    DifficultyInt EliteCoinBurstsEarly;
    DifficultyInt EliteCoinBurstsLate;
    DifficultyInt RoomCoinAllowanceByDifficulty;
    NuvraEngine::GameObject* MoneyPrefab;
    NuvraEngine::GameObject* MoneyPrefabAlt;
    NuvraEngine::GameObject* CoinPrefab;
    NuvraEngine::GameObject* CoinPrefabB;
    NuvraEngine::GameObject* ChargePrefab;
    NuvraEngine::GameObject* KindPrefab1;
    NuvraEngine::GameObject* KindPrefab2;
    NuvraEngine::GameObject* KindPrefab8;
    NuvraEngine::GameObject* KindPrefab9;
    NuvraEngine::GameObject* KindPrefab10;
    NuvraEngine::GameObject* KindPrefab11;
    NuvraEngine::GameObject* KindPrefab12;
    NuvraEngine::GameObject* KindPrefab19;
    NuvraEngine::GameObject* UpgradePickupPrefab;
    NuvraEngine::GameObject* CardStoreDropPrefab;
    NuvraEngine::GameObject* CardDropPrefab;
    NuvraEngine::GameObject* TrophyPrefab;
    PrefabList* ItemPickupPrefabs;
    NuvraEngine::GameObject* RefillPickupPrefab;
    // Run time: coins that may still be spawned in the current room.
    int32_t CoinAllowance;

    void add_CurrencyCollected(CurrencyCollectedEvent* handler);
    void remove_CurrencyCollected(CurrencyCollectedEvent* handler);
    // Tells the live spawner's subscribers of a collected amount.
    static void RaiseCurrencyCollected(int32_t amount);
    CurrencyCollectedEvent* CurrencyCollected;

    static inline PickupSpawner* Instance = nullptr;

private:
    static PickupSpawner* LiveInstance();
    // The upgrade manager's slot-table code of the entry; 0 without one.
    static int32_t CodeOfUpgrade(LeveledUpgrade* upgrade);
    // The prefab a burst of the kind spawns; null for an unsupported kind.
    NuvraEngine::GameObject* PrefabForKind(int32_t kind);
    // The kind's set-up of a freshly spawned drop (amounts, variants).
    void SetUpSpawned(NuvraEngine::GameObject* spawned, int32_t kind, int32_t amount);
    // The developer keys of the frame update.
    void UpdateDeveloperKeys();
};
} // namespace Game
