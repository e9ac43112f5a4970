#pragma once
// What the pickup spawner asks of neighbours that are not built yet: the
// designated upgrades of the upgrade manager's first collection (coin
// value and bonus, item chance, loot, charge bonus, prop loot), the drop
// upgrade of the player's primary collection, the pickup sound table's
// shower sound and threshold, the two game-mode-2 reads of the UI (the UI
// controller's mode flag, the HUD's count of money drops), and what the
// room-clear reward reads of the room and the floor (the room's flag
// object, the floor state's count, the drop of a modifier's reward
// record). The null answers are neutral: no upgrade active, no sound, a
// count of 0, no flag and no modifier drop.
//
//   if (GetPickupSpawnerNeighbours().IsLootUpgradeActive()) ...

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System
{
class Object;
}

namespace Game
{
class Room;

class PickupSpawnerNeighbours
{
public:
    // The charge-bonus upgrade: while active, a charge roll of at least
    // one gets `bonus` more when a random value is below `chance`.
    struct ChargeBonus
    {
        bool active = false;
        float chance = 0.0f;
        int32_t bonus = 0;
    };
    // The prop-loot upgrade: while active, a broken prop drops loot when a
    // random value does not exceed the chance (the second one for the
    // charge character).
    struct PropLoot
    {
        bool active = false;
        float chance = 0.0f;
        float chargeCharacterChance = 0.0f;
    };
    // The drop upgrade of the player's primary collection: value × factor
    // + addend, by the money pair or the charge pair; a restricted one acts
    // only on the bonus table's rolls.
    struct DropUpgrade
    {
        bool active = false;
        bool enabled = false;
        bool restricted = false;
        int32_t moneyFactor = 1;
        int32_t moneyAddend = 0;
        int32_t chargeFactor = 1;
        int32_t chargeAddend = 0;
    };

    virtual ~PickupSpawnerNeighbours() = default;
    // Coin value: one more per coin while active.
    virtual bool IsCoinUpgradeActive() { return false; }
    // The coin-bonus upgrade's reported value, added to every coin.
    virtual int32_t GetCoinBonus() { return 0; }
    // The item-chance upgrade's bonus, in percentage points.
    virtual float GetItemChanceBonus() { return 0.0f; }
    // The loot upgrade spawns its own loot at a killed enemy's point.
    virtual bool IsLootUpgradeActive() { return false; }
    virtual void SpawnUpgradeLoot(bool /*tableFlag*/, NuvraEngine::Vector3 /*at*/) {}
    virtual ChargeBonus GetChargeBonus() { return {}; }
    virtual PropLoot GetPropLoot() { return {}; }
    virtual DropUpgrade GetDropUpgrade() { return {}; }
    // The shower sound (played with the value -1) and the amount above
    // which a payout sounds as a shower.
    virtual void PlayShowerSound() {}
    virtual int32_t GetShowerThreshold() { return 0; }
    // Game mode 2: the UI controller's mode flag and the HUD's count of
    // money drops of a reward.
    virtual bool GetUiModeFlag() { return false; }
    virtual int32_t GetHudMoneyCount() { return 0; }
    // The room-clear reward: whether the room's flag object reports its
    // flag, the active floor state's count, and the drop kind and count a
    // modifier's reward record names (false when it names none).
    virtual bool IsRoomFlagSet(Room* /*room*/) { return false; }
    virtual int32_t GetFloorCount() { return 0; }
    virtual bool GetRewardDrop(System::Object* /*reward*/, int32_t& /*kind*/, int32_t& /*count*/) { return false; }
};
PickupSpawnerNeighbours& GetPickupSpawnerNeighbours();
PickupSpawnerNeighbours* SetPickupSpawnerNeighbours(PickupSpawnerNeighbours* neighbours);
} // namespace Game
