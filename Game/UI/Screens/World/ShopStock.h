#pragma once
// ShopStock: the station of a shop room, which decides what the shop sells.
// On its first start in a room it draws the stock from the room's own
// random sequence (ShopOffer records, one per slot) and keeps it in the
// room record's slot together with the sold slots, so re-entering the room
// shows the same wares minus the sold ones. Each unsold item stands on a
// numbered position of the station as a ShopStockPickup; the station's
// panel offers it as an OfferOption, and the purchase comes back here
// through the shop-station link (OfferBought), which sells the slot.
//
//   stock->Regenerate(3);     // slots 0-2 drawn again, sold slots stay sold
//
// Slot tables: rows of kind, value, weight, minimum and maximum price. An
// item of kind 10 (the special) is drawn once per station; later draws of
// it are drawn again.

#include "Game/World/Stations/InteractionStation.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <vector>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class RoomContentSet;
class ShopOffer;
class ShopStockPickup;

class ShopStock : public InteractionStation
{
    VORPEX_CLASS(ShopStock, InteractionStation)
public:
    using ItemList = System::Collections::Generic::List<System::Object*>;
    using RowList = System::Collections::Generic::List<System::ArrayOf<int32_t>*>;

    // Item types: a shop item, a special item, an item of character 3.
    static constexpr int32_t kShopItem = 0;
    static constexpr int32_t kSpecialItem = 1;
    static constexpr int32_t kCharacter3Item = 2;
    static constexpr int32_t kCharacter3 = 3;
    static constexpr int32_t kSpecialKind = 10;
    static constexpr int32_t kMaxSlots = 3;
    static constexpr int32_t kWeightColumn = 2;
    // The developer console's restock key (R) and its stock size.
    static constexpr int32_t kRestockKey = 114;
    static constexpr int32_t kDebugRestockSize = 4;
    static constexpr const char* kRestockStat = "shopRestocks";
    // Keys of the slot's map: the generated flag and one per sold slot.
    static constexpr const char* kGeneratedKey = "generated";
    static constexpr const char* kSoldKeyPrefix = "sold";

    void Start() override;
    void Update() override;
    void CreateOptions() override;
    void CreateSingleOption() override {}

    void Generate();
    void Regenerate(int32_t size);
    void GenerateSlots(int32_t count);
    void AddSpecial(int32_t count);
    void GenerateFixed();
    void SpawnItems();
    int32_t StoreStockSize();
    void OnItemSold(ShopStockPickup* pickup);
    // Sells the item of the slot: what a bought offer tells the station.
    void SellSlot(int32_t slot);
    Nuvra::Vorpex::ManagedEnumerator RestockRoutine(int32_t size);

    // The room record's slot of this station; null before it is bound.
    RoomContentSet* GetState();
    ItemList* GetItems();
    bool IsGenerated();
    void SetGenerated(bool value);
    int32_t GetStockSize();
    void SetStockSize(int32_t value);
    // The restock device on the panel when the restock upgrade is active
    // and the shop was not restocked yet; null otherwise.
    NuvraEngine::Component* SpawnRestockDevice();
    std::vector<int32_t> GetSoldSlots();
    bool IsSlotSold(int32_t slot);
    // The position a slot's pickup stands on: the slot, except slot 0 of a
    // stock of two, which stands at 2.
    int32_t PickupPosition(int32_t slot);
    // The draw of one row of a weighted table inside the room's section:
    // null (with an error) when the table has no positive total weight, or
    // when only kind-10 rows could be drawn and the special is already out.
    System::ArrayOf<int32_t>* DrawRow(RowList* table);

    int32_t stockSize;
    NuvraEngine::Transform* itemAnchor;
    NuvraEngine::Component* extraObject;
    bool restocking;
    bool specialDrawn;
    // The pickup each unsold item stands as, and the wait of a restock.
    NuvraEngine::GameObject* pickupPrefab;
    float restockDelay;
    // The restock device: while the kind-3 upgrade at this declared
    // position (1..24; 0 none) is active, a shop not yet restocked shows
    // this prefab on its panel at the local position (x, y, 0).
    int32_t restockUpgrade;
    NuvraEngine::GameObject* restockDevicePrefab;
    NuvraEngine::Vector2 restockDevicePosition;

private:
    void AppendItem(int32_t slot, System::ArrayOf<int32_t>* row, int32_t type);
    void AppendPlaceholder(int32_t slot);
    void MarkSlotSold(int32_t slot);
};

// The pickup a stock item stands as on its numbered position: its owner,
// its slot, and the item it shows.
class ShopStockPickup : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ShopStockPickup, NuvraEngine::ScriptBehaviour)
public:
    void Initialise(ShopOffer* value);

    ShopStock* owner;
    int32_t slot;
    ShopOffer* item;
    // Shown while the shop restocks.
    NuvraEngine::GameObject* restockMarker;
};

// The shop-station link of the running game: a ShopStock is a shop station.
void InstallShopStockLink();
} // namespace Game
