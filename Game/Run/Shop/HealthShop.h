#pragma once
// HealthShop: the station of a shop room whose wares cost health. On its
// first start in a room it draws a stock from the room's own random
// sequence and keeps it in the room record's slot, so leaving and coming
// back shows what is left, and a given run always shows the same stock.
// Its panel puts up one stand (HealthShopStand) per entry; the last
// purchase closes the station.
//
//   shop->StockSize = 3;        // set in the shop room's prefab; Start draws
//
// Draws: definition i of the extra-room planner's shop settings gives entry
// i; an upgrade entry is redrawn while another upgrade entry holds the same
// slot-table entry, at most kMaxUniqueDraws times.

#include "Game/World/Stations/InteractionStation.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class RoomContentSet;
class ShopStockEntry;

class HealthShop : public InteractionStation
{
    VORPEX_CLASS(HealthShop, InteractionStation)
public:
    using StockList = System::Collections::Generic::List<System::Object*>;
    static constexpr int32_t kMaxUniqueDraws = 100;
    // The developer console's restock key (R).
    static constexpr int32_t kRestockKey = 114;
    static constexpr float kDeliveryDelay = 0.6f;
    static constexpr float kDeliveryLift = 0.5f;
    static constexpr float kDeliveryForward = 2.0f;

    void Start() override;
    void Update() override;
    // Builds the stands when the panel is made, once.
    void CreateOptions() override;
    void CreateSingleOption() override {}

    // Appends count entries drawn inside the room record's seeded section.
    void GenerateStock(int32_t count);
    // False when an upgrade entry of the stock holds the same slot-table
    // entry (UpgradeId / 10).
    bool IsUnique(ShopStockEntry* entry);
    void SyncStockCount();
    void SpawnStands();
    // The panel place of an entry's stand: its Index, but the first of
    // exactly two entries stands at 2 (left) while that place is free.
    static int32_t StandPosition(ShopStockEntry* entry, StockList* stock);
    void RemoveEntry(ShopStockEntry* entry);

    // The room record's slot of this station; null before it is bound.
    RoomContentSet* GetSlot();
    // The slot's stock (ShopStockEntry objects); null before it is bound.
    StockList* GetStock();

    Nuvra::Vorpex::ManagedEnumerator Restock();
    // Waits kDeliveryDelay (scaled) and puts the upgrade's pickup at the
    // delivery anchor, or in front of the player without one.
    Nuvra::Vorpex::ManagedEnumerator DeliverUpgrade(int32_t upgradeId);

    int32_t StockSize;
    NuvraEngine::Transform* DeliveryAnchor;
};
} // namespace Game
