/*
 * Draws a room's stock of wares, puts up stands for its entries and takes sold ones away until the
 * station closes. The station does not hold the stock itself: GetStock looks it up in the room
 * record on each call, and the other methods work on that shared list. Start fills the list while
 * it is empty, CreateOptions later turns it into stands, and a purchase comes back through
 * RemoveEntry, with DeliverUpgrade started for an upgrade. Entries are told apart by Index, which
 * stays the same while list positions shift after a removal.
 */
#include "Game/Run/Shop/HealthShop.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Rooms/RoomSeededSection.h"
#include "Game/Run/Shop/HealthShopStand.h"
#include "Game/Run/Shop/ShopStockEntry.h"
#include "Game/UI/Manager/ExtraRoomPlanner.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// The list's elements are plain System::Object, so each entry is cast on the way out. Callers keep
// the position within the count and test the result for null.
ShopStockEntry* EntryAt(HealthShop::StockList* stock, int32_t at)
{
    return NuvraEngine::CheckedCastTo<ShopStockEntry>((*stock)[at]);
}
} // namespace

RoomContentSet* HealthShop::GetSlot()
{
    // stationId indexes SpawnSlots, so both ends are tested: with two slots, 0 and 1 pass, while
    // -1 and 2 give null.
    if (roomData == nullptr || roomData->SpawnSlots == nullptr || stationId < 0 ||
        stationId >= roomData->SpawnSlots->GetCount())
        return nullptr;
    return (*roomData->SpawnSlots)[stationId];
}

HealthShop::StockList* HealthShop::GetStock()
{
    RoomContentSet* slot = GetSlot();
    return slot != nullptr ? slot->first : nullptr;
}

void HealthShop::Start()
{
    InteractionStation::Start();
    // An anchor that is already set wins over the search. With neither anchor nor room it stays
    // unset, and DeliverUpgrade falls back to the player.
    if (!Obj<NuvraEngine::Transform>(DeliveryAnchor) && Obj<Room>(room))
        DeliveryAnchor = room->FindItemAnchorNearest(get_transform()->get_position());
    StockList* stock = GetStock();
    // Only an empty list is filled, so what is left of an earlier draw stays as it was.
    if (stock != nullptr && stock->GetCount() == 0)
        GenerateStock(StockSize);
}

void HealthShop::GenerateStock(int32_t count)
{
    StockList* stock = GetStock();
    if (stock == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("HealthShop: no room slot to keep the stock in"), this);
        return;
    }
    ExtraRoomPlanner* planner = ExtraRoomPlanner::get_Instance();
    auto* definitions = Obj<ExtraRoomPlanner>(planner) ? planner->shopStock : nullptr;
    // The section spans the whole loop, so redraws take their random numbers inside it just as
    // first draws do.
    RoomSeededSection section(roomData);
    for (int32_t i = 0; i < count; ++i)
    {
        ShopStockDefinition* definition =
            definitions != nullptr && i < definitions->GetCount() ? (*definitions)[i] : nullptr;
        // A missing definition ends the drawing but keeps the entries already added: count 3 with
        // two definitions gives two entries.
        if (definition == nullptr)
        {
            NuvraEngine::Debug::LogError(
                NewString(("HealthShop: no stock definition " + std::to_string(i) + " to draw from").c_str()), this);
            return;
        }
        // Index is the list's count before the entry is added, so a list filled from empty gets 0,
        // 1, 2. A redraw repeats the same Index, as nothing was added in between. This is the
        // first of the 100 draws, which leaves at most 99 redraws.
        ShopStockEntry* entry = ShopStockEntry::New(stock->GetCount(), definition->kind, definition->basePrice);
        // After the last rejected draw the duplicate is kept.
        for (int32_t draw = 1; definition->kind == ShopStockEntry::kUpgrade && draw < kMaxUniqueDraws && !IsUnique(entry);
             ++draw)
            entry = ShopStockEntry::New(stock->GetCount(), definition->kind, definition->basePrice);
        // Added only after the uniqueness test; otherwise IsUnique would find the entry itself in
        // the stock and reject it.
        stock->Add(entry);
    }
}

bool HealthShop::IsUnique(ShopStockEntry* entry)
{
    StockList* stock = GetStock();
    for (int32_t at = 0; stock != nullptr && at < stock->GetCount(); ++at)
    {
        ShopStockEntry* held = EntryAt(stock, at);
        // Integer division drops the level digit: 72 and 73 both give 7 and clash, 72 and 82 do
        // not.
        if (held != nullptr && held->Kind == ShopStockEntry::kUpgrade && held->UpgradeId / 10 == entry->UpgradeId / 10)
            return false;
    }
    return true;
}

void HealthShop::SyncStockCount()
{
    RoomContentSet* slot = GetSlot();
    if (slot == nullptr)
        return;
    // The count is noted once, while it is still 0, and sales do not lower it: after three entries
    // and one sale, count and StockSize are still 3.
    if (slot->count == 0)
        slot->count = slot->first->GetCount();
    StockSize = slot->count;
}

int32_t HealthShop::StandPosition(ShopStockEntry* entry, StockList* stock)
{
    // With entries 0 and 1 left, the first moves to 2 and the second keeps 1. With 0 and 2 left,
    // both keep their Index, so no two stands share a place.
    if (entry->Index != 0 || stock->GetCount() != 2)
        return entry->Index;
    // The pair stands left and right of the middle; once a purchase left
    // the entries 0 and 2, the place on the left is taken already.
    for (int32_t at = 0; at < stock->GetCount(); ++at)
    {
        ShopStockEntry* other = EntryAt(stock, at);
        if (other != nullptr && other != entry && other->Index == 2)
            return entry->Index;
    }
    return 2;
}

void HealthShop::CreateOptions()
{
    SyncStockCount();
    SpawnStands();
}

void HealthShop::SpawnStands()
{
    StockList* stock = GetStock();
    for (int32_t at = 0; stock != nullptr && at < stock->GetCount(); ++at)
    {
        ShopStockEntry* entry = EntryAt(stock, at);
        if (entry == nullptr)
            continue;
        GameObject* made = CreateOption(StandPosition(entry, stock));
        auto* stand = Obj<GameObject>(made) ? made->GetComponent<HealthShopStand>() : nullptr;
        // An object without the stand component is destroyed again, and the loop goes on with the
        // next entry.
        if (!Obj<HealthShopStand>(stand))
        {
            NuvraEngine::Debug::LogError(NewString("HealthShop: the stand prefab has no HealthShopStand"), this);
            if (Obj<GameObject>(made))
                NuvraEngine::Object::Destroy(made);
            continue;
        }
        stand->Setup(entry, this);
    }
}

void HealthShop::RemoveEntry(ShopStockEntry* entry)
{
    StockList* stock = GetStock();
    if (stock == nullptr || entry == nullptr)
        return;
    for (int32_t at = 0; at < stock->GetCount(); ++at)
    {
        ShopStockEntry* held = EntryAt(stock, at);
        // Compares Index, not list position: once entry 0 is sold, entry 1 sits at position 0 and
        // must still be found. The loop stops at the removal because later positions have shifted.
        if (held != nullptr && held->Index == entry->Index)
        {
            ListRemoveAt(stock, at);
            break;
        }
    }
    if (stock->GetCount() > 0)
        return;
    // GetStock returned a list above, which it does only with roomData set, so the record can be
    // written without another test.
    SetAvailable(false);
    roomData->KindFlag = false;
}

void HealthShop::Update()
{
    InteractionStation::Update();
    DevConsole* console = DevConsole::get_Instance();
    if (Obj<DevConsole>(console) && console->CheatsEnabled && NuvraEngine::Input::GetKeyDownInt(kRestockKey))
    {
        StartCoroutine(Restock());
        AnalyticsReporter::SuppressReporting();
    }
}

Nuvra::Vorpex::ManagedEnumerator HealthShop::Restock()
{
    StockList* stock = GetStock();
    if (stock == nullptr)
        co_return;
    // Read before the list is cleared, so a restock gives as many entries as were left: after one
    // sale out of three it draws two, from definitions 0 and 1. Clearing first also makes the new
    // indices start at 0.
    const int32_t count = stock->GetCount();
    stock->Clear();
    GenerateStock(count);
    // The open panel's stands still refer to the old entries, so it is closed here and built anew
    // after the wait.
    ClosePanel();
    UpgradeManager* manager = UpgradeManager::get_Instance();
    co_yield NuvraEngine::WaitForSeconds::New(Obj<UpgradeManager>(manager) ? manager->restockDelay : 0.0f);
    // Tested after the wait, since the station's state can change while the coroutine is
    // suspended.
    if (available)
    {
        CreatePanel();
        if (Obj<GameObject>(panel))
            panel->SetActive(true);
    }
}

Nuvra::Vorpex::ManagedEnumerator HealthShop::DeliverUpgrade(int32_t upgradeId)
{
    co_yield NuvraEngine::WaitForSeconds::New(kDeliveryDelay);
    Vector3 at;
    // The anchor is looked at only after the delay, so one that is gone by then leads to the
    // player's position instead.
    if (Obj<NuvraEngine::Transform>(DeliveryAnchor))
    {
        at = DeliveryAnchor->get_position() + Vector3(0.0f, kDeliveryLift, 0.0f);
    }
    else
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        PlayerCharacter* player =
            Obj<EntityRegistry>(registry) && registry->get_Players() != nullptr ? registry->GetPlayer() : nullptr;
        NuvraEngine::Transform* body = Obj<PlayerCharacter>(player) ? player->get_BodyTransform() : nullptr;
        if (!Obj<NuvraEngine::Transform>(body))
        {
            NuvraEngine::Debug::LogError(NewString("HealthShop: no anchor and no player to deliver the upgrade to"),
                                         this);
            co_return;
        }
        at = body->get_position() + body->get_forward() * kDeliveryForward;
    }
    if (PickupSpawner* spawner = PickupSpawner::get_Instance(); Obj<PickupSpawner>(spawner))
    {
        spawner->SpawnUpgradePickup(upgradeId, true, at.x, at.y, at.z);
        // Returning here keeps the fallback below from making a second pickup.
        co_return;
    }
    // The fallback takes a slot-table entry instead of the code, so the code is looked up first;
    // without a table, null is passed.
    UpgradeManager* manager = UpgradeManager::get_Instance();
    UpgradeSlotTable* table = Obj<UpgradeManager>(manager) ? manager->slotTable : nullptr;
    GetProgressionServices().SpawnUpgradePickup(table != nullptr ? table->GetEntryForCode(upgradeId, false) : nullptr,
                                                1, 1, at.x, at.y, at.z);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HealthShop, "Game", "HealthShop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(StockSize, kFieldPublic)
    VORPEX_FIELD(DeliveryAnchor, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(GenerateStock)
    VORPEX_METHOD(SyncStockCount)
    VORPEX_METHOD(SpawnStands)
VORPEX_END_CLASS()
