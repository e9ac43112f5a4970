/*
 * Draws a shop station's wares from weighted level tables, keeps them in the room's content set
 * and stands pickups and panel options for them. Start draws only into an empty list, then stores
 * the stock size and spawns the pickups, which need that size for their placement. A sale arrives
 * through the link, removes the pickup and ends in MarkSlotSold, which writes a sold key into the
 * set's map. Drawing slots consults those keys, so a restock, which clears the list and draws
 * again, leaves sold slots without a new ware.
 */
#include "Game/UI/Screens/World/ShopStock.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Rooms/RoomSeededSection.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/Shop/ShopOffer.h"
#include "Game/World/Stations/OfferOption.h"
#include "Game/World/Stations/PedestalScreenTrigger.h"
#include "Game/World/Stations/ShopStationLink.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using Row = System::ArrayOf<int32_t>;

namespace
{
LevelDatabase* Database()
{
    LevelDatabase* data = LevelDatabase::Instance;
    return Obj<LevelDatabase>(data) ? data : nullptr;
}

// Reads an entry of the untyped list as a ShopOffer. There is no range check: callers loop below
// GetCount.
ShopOffer* ItemAt(ShopStock::ItemList* items, int32_t at)
{
    return NuvraEngine::CheckedCastTo<ShopOffer>((*items)[at]);
}

// Gives null for a missing array or an index outside it. DrawRow treats a null table as one
// without weights, so the slot ends up as a placeholder.
ShopStock::RowList* TableAt(System::ArrayOf<ShopStock::RowList*>* tables, int32_t at)
{
    return tables != nullptr && at >= 0 && at < tables->GetLength() ? (*tables)[at] : nullptr;
}

// The slot number follows the prefix in decimal, and GetSoldSlots parses it back, so the two must
// change together.
std::string SoldKey(int32_t slot) { return ShopStock::kSoldKeyPrefix + std::to_string(slot); }

// The link the running game installs: a ShopStock is a shop station, is
// told its bought offers and delivers at its item anchor.
class ShopStockLink final : public ShopStationLink
{
public:
    bool IsShopStation(InteractionStation* station) override { return Stock(station) != nullptr; }
    void OfferBought(InteractionStation* station, ShopOffer* offer) override
    {
        // The offer's position is its slot number, not its index in the list; the two differ when
        // fixed stock skips a row.
        if (ShopStock* stock = Stock(station); stock != nullptr && offer != nullptr)
            stock->SellSlot(offer->position);
    }
    NuvraEngine::Transform* GetDeliveryAnchor(InteractionStation* station) override
    {
        ShopStock* stock = Stock(station);
        return stock != nullptr && Obj<NuvraEngine::Transform>(stock->itemAnchor) ? stock->itemAnchor : nullptr;
    }

private:
    static ShopStock* Stock(InteractionStation* station)
    {
        // Yields null for a missing station and for one that is not a ShopStock; the three
        // overrides rest on that one test.
        return Obj<InteractionStation>(station) ? NuvraEngine::InstanceAs<ShopStock>(station) : nullptr;
    }
};
// The link is handed out by address, so it has static lifetime and the pointer stays valid after
// InstallShopStockLink returns.
ShopStockLink s_Link;
} // namespace

void InstallShopStockLink() { SetShopStationLink(&s_Link); }

// --- State ------------------------------------------------------------------------

RoomContentSet* ShopStock::GetState()
{
    // The single way to the station's saved state. Missing room data or a stationId outside the
    // slot list gives null, which the readers below turn into an empty, zero or false answer and
    // the setters into no action.
    if (roomData == nullptr || roomData->SpawnSlots == nullptr || stationId < 0 ||
        stationId >= roomData->SpawnSlots->GetCount())
        return nullptr;
    return (*roomData->SpawnSlots)[stationId];
}

ShopStock::ItemList* ShopStock::GetItems()
{
    RoomContentSet* state = GetState();
    return state != nullptr ? state->first : nullptr;
}

bool ShopStock::IsGenerated()
{
    RoomContentSet* state = GetState();
    // A key that was never set reads as 0, so a station counts as not generated until
    // SetGenerated(true) runs.
    return state != nullptr && state->map->GetValueOrDefault(NewString(kGeneratedKey), 0) != 0;
}

void ShopStock::SetGenerated(bool value)
{
    if (RoomContentSet* state = GetState())
        state->map->Set(NewString(kGeneratedKey), value ? 1 : 0);
}

int32_t ShopStock::GetStockSize()
{
    RoomContentSet* state = GetState();
    // This count is stored apart from the item list and does not follow its length; StoreStockSize
    // fills it while it is 0.
    return state != nullptr ? state->count : 0;
}

void ShopStock::SetStockSize(int32_t value)
{
    if (RoomContentSet* state = GetState())
        state->count = value;
}

std::vector<int32_t> ShopStock::GetSoldSlots()
{
    std::vector<int32_t> slots;
    RoomContentSet* state = GetState();
    if (state == nullptr)
        return slots;
    const std::string prefix = kSoldKeyPrefix;
    for (int32_t at = 0; at < state->map->get_Count(); ++at)
    {
        const std::string key = Nuvra::Vorpex::StringToUtf8(state->map->GetEntryAt(at).key).c_str();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. The length test keeps std::stoi from getting an empty string; the prefix
        // followed by 3 yields slot 3.
        if (key.rfind(prefix, 0) == 0 && key.size() > prefix.size())
            slots.push_back(std::stoi(key.substr(prefix.size())));
    }
    return slots;
}

bool ShopStock::IsSlotSold(int32_t slot)
{
    RoomContentSet* state = GetState();
    // The presence of the key decides, not its value. Without a state no slot counts as sold.
    return state != nullptr && state->map->ContainsKey(NewString(SoldKey(slot).c_str()));
}

// --- Drawing ----------------------------------------------------------------------

void ShopStock::Start()
{
    InteractionStation::Start();
    // The anchor is the delivery point the link reports, and it stays unset when the station has
    // no room.
    if (Obj<Room>(room))
        itemAnchor = room->FindItemAnchorNearest(get_transform()->get_position());
    ItemList* items = GetItems();
    if (items == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("ShopStock: no room slot to keep the stock in"), this);
        return;
    }
    // A filled list means the room already has its stock, so it is kept with its sold entries
    // rather than drawn again.
    if (items->GetCount() == 0)
        Generate();
    // Must come before SpawnItems, because PickupPosition reads the stored size to place slot 0.
    StoreStockSize();
    SpawnItems();
}

void ShopStock::Generate()
{
    LevelDatabase* data = Database();
    if (data == nullptr || roomData == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("ShopStock: no level data to draw the stock from"), this);
        return;
    }
    // The section object lives until the method returns, so the fixed rows, the size pick and the
    // slot draws all run inside it. Narrowing its scope would leave some of them outside.
    RoomSeededSection section(roomData);
    if (CurrentGameMode() != 0)
    {
        GenerateFixed();
        return;
    }
    const int32_t weightCount = data->ShopStockSizeWeights != nullptr ? data->ShopStockSizeWeights->GetCount() : 0;
    System::ArrayOf<int32_t>* weights = Nuvra::Vorpex::NewArray<int32_t>(weightCount);
    int32_t total = 0;
    // The weights are copied with negatives raised to 0, leaving the database's list as it is: -2,
    // 3, 1 becomes 0, 3, 1 with a total of 4. The check below means the pick runs only with
    // something to choose.
    for (int32_t i = 0; i < weightCount; ++i)
        total += ((*weights)[i] = std::max(0, (*data->ShopStockSizeWeights)[i]));
    if (total <= 0)
    {
        NuvraEngine::Debug::LogError(NewString("ShopStock: the stock-size weights have no positive total"), this);
        return;
    }
    const int32_t n = ChanceUtil::PickWeightedIndex(weights);
    // The picked index stands for a stock of index + 2, so index 0 gives two slots and index 1
    // three. Ordinary slots stop at kMaxSlots; a larger pick adds one special below, however far
    // it goes over, unless the first-run gate holds.
    GenerateSlots(std::min(kMaxSlots, n + 2));
    GameFlowController* flow = GameFlowController::get_Instance();
    const bool gated = Obj<GameFlowController>(flow) && flow->CheckFirstRunGate();
    if (n + 2 > kMaxSlots && !gated)
        AddSpecial(1);
}

// Draws one row by weight, or returns null after logging when the table cannot supply one. The
// first pass only adds up weights, to prove that the drawing loop below can end.
Row* ShopStock::DrawRow(RowList* table)
{
    int32_t total = 0;
    int32_t otherTotal = 0;
    for (int32_t at = 0; table != nullptr && at < table->GetCount(); ++at)
    {
        Row* row = (*table)[at];
        // A row must reach past the weight column before its weight can be read; shorter rows add
        // nothing to the totals.
        if (row == nullptr || row->GetLength() <= kWeightColumn)
            continue;
        const int32_t weight = (*row)[kWeightColumn];
        if (weight <= 0)
            continue;
        total += weight;
        // Weights of rows other than the special are summed separately. With the special at 3 and
        // two others at 1 and 2, total is 6 and otherTotal 3; at 0 the loop could reject its draws
        // forever once the special is out.
        if ((*row)[0] != kSpecialKind)
            otherTotal += weight;
    }
    if (total <= 0)
    {
        NuvraEngine::Debug::LogError(NewString("ShopStock: a row table has no row with a positive weight"), this);
        return nullptr;
    }
    // Only the special could come out, and it is out already: drawing
    // again would never end.
    if (specialDrawn && otherTotal <= 0)
    {
        NuvraEngine::Debug::LogError(NewString("ShopStock: a row table holds nothing but the special, drawn already"),
                                     this);
        return nullptr;
    }
    for (;;)
    {
        Row* row = (*table)[ChanceUtil::PickWeightedRow(table, kWeightColumn)];
        // The weight check only proved that the row reaches the weight column, while an offer
        // needs the full row length. This gives up instead of drawing again, since the same row
        // could come up each time.
        if (row->GetLength() < ShopOffer::kRowLength)
        {
            NuvraEngine::Debug::LogError(NewString("ShopStock: a drawn row is shorter than five values"), this);
            return nullptr;
        }
        // A second special is thrown away and the draw repeated, which shares its chance among the
        // other rows by their weights.
        if ((*row)[0] == kSpecialKind && specialDrawn)
            continue;
        if ((*row)[0] == kSpecialKind)
            specialDrawn = true;
        return row;
    }
}

// Needs a list to add to: GetItems is not tested here, and Start and Regenerate check it before
// they draw.
void ShopStock::AppendItem(int32_t slot, Row* row, int32_t type)
{
    ShopOffer* item = ShopOffer::Make(slot, row, type, 0);
    GetItems()->Add(item);
}

// Fills a slot that got no ware, so that the list still has an entry for it and the following
// slots keep their numbers.
void ShopStock::AppendPlaceholder(int32_t slot)
{
    ShopOffer* placeholder = Nuvra::Vorpex::New<ShopOffer>();
    placeholder->position = slot;
    GetItems()->Add(placeholder);
}

// Appends exactly one entry per slot, from 0 to count - 1, and does not clear what the list
// already holds.
void ShopStock::GenerateSlots(int32_t count)
{
    LevelDatabase* data = Database();
    const bool character3 = SelectedCharacterKind() == kCharacter3;
    // Character 3 differs in two ways: its rows come from a separate set of tables, and its items
    // carry their own type.
    const int32_t type = character3 ? kCharacter3Item : kShopItem;
    for (int32_t i = 0; i < count; ++i)
    {
        // Tested before drawing, so a sold slot uses up no draw and cannot take the special.
        if (IsSlotSold(i))
        {
            AppendPlaceholder(i);
            continue;
        }
        RowList* table =
            data != nullptr ? TableAt(character3 ? data->ShopSlotRowsCharacter3 : data->ShopSlotRows, i) : nullptr;
        if (Row* row = DrawRow(table))
            AppendItem(i, row, type);
        else
            AppendPlaceholder(i);
    }
}

void ShopStock::AddSpecial(int32_t count)
{
    LevelDatabase* data = Database();
    const bool character3 = SelectedCharacterKind() == kCharacter3;
    // The special tables are indexed by character, 1 for character 3 and 0 for the others, not by
    // slot as the ordinary tables are.
    RowList* table = data != nullptr ? TableAt(data->ShopSpecialRows, character3 ? 1 : 0) : nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        // The list length serves as the next slot number. That holds because GenerateSlots adds an
        // entry for each slot, placeholders included: after slots 0 to 2 the special becomes slot
        // 3.
        const int32_t slot = GetItems()->GetCount();
        if (Row* row = DrawRow(table))
            AppendItem(slot, row, kSpecialItem);
        else
            AppendPlaceholder(slot);
    }
}

// Builds the stock from the fixed rows, without weights or draws. Skipped rows get no placeholder,
// so positions may have gaps while the list does not.
void ShopStock::GenerateFixed()
{
    LevelDatabase* data = Database();
    RowList* fixed = data != nullptr ? data->ShopFixedRows : nullptr;
    const bool tutorial = TutorialController::get_ModeFlag();
    for (int32_t i = 0; fixed != nullptr && i < std::min(kMaxSlots, fixed->GetCount()); ++i)
    {
        Row* source = (*fixed)[i];
        // The tutorial leaves out the first row; the next keeps slot 1, although it is then the
        // first entry in the list.
        if (tutorial && i == 0)
            continue;
        if (source == nullptr || source->GetLength() < 3)
        {
            NuvraEngine::Debug::LogError(NewString("ShopStock: a fixed row needs a kind, a value and a price"), this);
            continue;
        }
        // Widens a three-value row to the five values an offer is made from. A source of 2, 7, 40
        // becomes 2, 7, 0, 40, 41: the price goes into column 3, and price + 1 into column 4.
        Row* row = Nuvra::Vorpex::NewArray<int32_t>(ShopOffer::kRowLength);
        (*row)[0] = (*source)[0];
        (*row)[1] = (*source)[1];
        (*row)[2] = 0;
        (*row)[3] = (*source)[2];
        (*row)[4] = (*source)[2] + 1;
        AppendItem(i, row, kShopItem);
    }
}

// Here size is the finished stock size, not an index as in Generate, so nothing is added to it.
// Entries are appended, so the caller has to empty the list first.
void ShopStock::Regenerate(int32_t size)
{
    if (roomData == nullptr || GetItems() == nullptr)
        return;
    RoomSeededSection section(roomData);
    GenerateSlots(std::min(kMaxSlots, size));
    // The special takes the slot right after the ordinary ones, numbered kMaxSlots, and is left
    // out once that slot has been sold.
    if (size > kMaxSlots && !IsSlotSold(kMaxSlots))
        AddSpecial(1);
}

int32_t ShopStock::StoreStockSize()
{
    RoomContentSet* state = GetState();
    if (state == nullptr)
        return 0;
    // Only a count of 0 is filled from the list, so the first stored size stays when the stock is
    // drawn again. stockSize merely mirrors the saved value.
    if (state->count == 0)
        state->count = state->first->GetCount();
    stockSize = state->count;
    return stockSize;
}

// In a stock of two, slot 0 stands at position 2 and slot 1 stays at 1. Otherwise slot and
// position agree, so code looking for a slot's pickup must not index positions by slot.
int32_t ShopStock::PickupPosition(int32_t slot) { return slot == 0 && GetStockSize() == 2 ? 2 : slot; }

// --- Pickups and sales ------------------------------------------------------------

void ShopStock::SpawnItems()
{
    ItemList* items = GetItems();
    for (int32_t at = 0; items != nullptr && at < items->GetCount(); ++at)
    {
        ShopOffer* item = ItemAt(items, at);
        if (item == nullptr || item->sold)
            continue;
        GameObject* made = SpawnAtPosition(pickupPrefab, PickupPosition(item->position));
        ShopStockPickup* pickup = Obj<GameObject>(made) ? made->GetComponent<ShopStockPickup>() : nullptr;
        if (!Obj<ShopStockPickup>(pickup))
            continue;
        // Owner and slot are set before Initialise, which builds the object's name from the slot.
        pickup->owner = this;
        pickup->slot = item->position;
        pickup->Initialise(item);
        // The marker shows only on pickups spawned while a restock is under way.
        if (Obj<GameObject>(pickup->restockMarker))
            pickup->restockMarker->SetActive(restocking);
    }
    // Builds the log text from every entry, sold ones included, as slot:goods price or slot:sold,
    // joined by commas.
    std::string shown;
    for (int32_t at = 0; items != nullptr && at < items->GetCount(); ++at)
    {
        ShopOffer* item = ItemAt(items, at);
        shown += (shown.empty() ? "" : ", ") + std::to_string(item->position) + ":" +
                 (item->sold ? std::string("sold") : OfferOption::GoodsName(item->kind) + std::string(" ") +
                                                         std::to_string(item->price));
    }
    NuvraEngine::Debug::Log(NewString(("Shop stock: " + std::to_string(GetStockSize()) + " slots (" +
                                       (shown.empty() ? std::string("none") : shown) + ")")
                                          .c_str()));
}

void ShopStock::CreateOptions()
{
    ItemList* items = GetItems();
    for (int32_t at = 0; items != nullptr && at < items->GetCount(); ++at)
    {
        ShopOffer* item = ItemAt(items, at);
        if (item == nullptr || item->sold)
            continue;
        // Uses the same position mapping as SpawnItems, so an option and its pickup share a
        // position number.
        GameObject* made = CreateOption(PickupPosition(item->position));
        OfferOption* option = Obj<GameObject>(made) ? made->GetComponent<OfferOption>() : nullptr;
        if (!Obj<OfferOption>(option))
        {
            NuvraEngine::Debug::LogError(NewString("ShopStock: the option prefab has no OfferOption"), this);
            // An object without an OfferOption cannot be set up, so it is removed before going on
            // to the next ware.
            if (Obj<GameObject>(made))
                NuvraEngine::Object::Destroy(made);
            continue;
        }
        option->Setup(item, this);
    }
    SpawnRestockDevice();
}

// Puts the restock device on the panel, or returns null when there is nothing to place. Only a
// missing prefab or trigger is logged; the other cases are normal play.
NuvraEngine::Component* ShopStock::SpawnRestockDevice()
{
    // The generated flag is set by RestockRoutine and kept in the room's state, so a station that
    // has restocked offers no second device. The panel is required because the device becomes its
    // child.
    if (restockUpgrade <= 0 || IsGenerated() || !HasPanel())
        return nullptr;
    UpgradeManager* manager = UpgradeManager::get_Instance();
    Kind3UpgradeCollection* relics = Obj<UpgradeManager>(manager) ? manager->kind3Upgrades : nullptr;
    UpgradeEffect* upgrade = relics != nullptr ? relics->GetDeclared(restockUpgrade) : nullptr;
    if (upgrade == nullptr || !upgrade->IsActive())
        return nullptr;
    if (!Obj<GameObject>(restockDevicePrefab))
    {
        NuvraEngine::Debug::LogError(NewString("ShopStock: the restock upgrade is active but no device prefab is set"),
                                     this);
        return nullptr;
    }
    auto* device = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(restockDevicePrefab));
    NuvraEngine::Transform* placed = device->get_transform();
    // The parent comes first, so the rotation, position and scale that follow are relative to the
    // panel.
    placed->set_parent(panel->get_transform());
    placed->set_localRotation(NuvraEngine::Quaternion::get_identity());
    placed->set_localPosition(NuvraEngine::Vector3(restockDevicePosition.x, restockDevicePosition.y, 0.0f));
    placed->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    auto* trigger = device->GetComponent<PedestalScreenTrigger>();
    if (!Obj<PedestalScreenTrigger>(trigger))
    {
        NuvraEngine::Debug::LogError(NewString("ShopStock: the restock device prefab has no PedestalScreenTrigger"),
                                     this);
        NuvraEngine::Object::Destroy(device);
        return nullptr;
    }
    // Both the trigger's target and its station are this shop, so using the device leads back
    // here.
    trigger->target = this;
    trigger->SetStation(this);
    extraObject = trigger;
    return trigger;
}

// Sells by slot number. The pickup is found by its own slot field, not by its place in positions,
// since slot 0 of a two-ware stock stands elsewhere.
void ShopStock::SellSlot(int32_t slot)
{
    // The pickup standing for the slot goes with the sale.
    for (int32_t i = 0; positions != nullptr && i < positions->GetCount(); ++i)
    {
        NuvraEngine::Transform* at = (*positions)[i];
        ShopStockPickup* pickup =
            Obj<NuvraEngine::Transform>(at) ? at->get_gameObject()->GetComponentInChildren<ShopStockPickup>() : nullptr;
        if (Obj<ShopStockPickup>(pickup) && pickup->slot == slot)
        {
            OnItemSold(pickup);
            return;
        }
    }
    // No pickup stands for it (a layout without positions): sold all the same.
    MarkSlotSold(slot);
}

void ShopStock::OnItemSold(ShopStockPickup* pickup)
{
    if (!Obj<ShopStockPickup>(pickup))
        return;
    // The slot is read before the pickup's object is destroyed, as it is still needed to mark the
    // sale.
    const int32_t slot = pickup->slot;
    NuvraEngine::Object::Destroy(pickup->get_gameObject());
    MarkSlotSold(slot);
}

// Records a sale in both the room's map and the offer, and closes the shop when nothing unsold
// remains. Marking a slot that is already sold changes neither record.
void ShopStock::MarkSlotSold(int32_t slot)
{
    ItemList* items = GetItems();
    RoomContentSet* state = GetState();
    if (items == nullptr || state == nullptr)
        return;
    bool unsoldLeft = false;
    for (int32_t at = 0; at < items->GetCount(); ++at)
    {
        ShopOffer* item = ItemAt(items, at);
        if (item == nullptr)
            continue;
        if (item->position == slot && !item->sold)
        {
            state->map->Set(NewString(SoldKey(slot).c_str()), 1);
            item->MarkSold();
            (*items)[at] = item;
        }
        // Evaluated after the marking above, so the ware just sold no longer counts. With slots 1
        // and 2 unsold, selling 1 leaves this true; selling 2 afterwards leaves it false and the
        // station closes.
        unsoldLeft = unsoldLeft || !item->sold;
    }
    NuvraEngine::Debug::Log(NewString(("Shop stock: slot " + std::to_string(slot) + " sold" +
                                       (unsoldLeft ? std::string() : std::string(", the shop is empty")))
                                          .c_str()));
    if (unsoldLeft)
        return;
    // The last ware sold: the station closes and the room's card no longer
    // shows an open shop.
    SetAvailable(false);
    // roomData needs no test here, because GetState returned a state and it does so only with room
    // data present.
    roomData->KindFlag = false;
}

void ShopStock::Update()
{
    InteractionStation::Update();
    DevConsole* console = DevConsole::get_Instance();
    // The key is read only while the developer console exists with cheats enabled; a restock made
    // this way also suppresses analytics reporting.
    if (Obj<DevConsole>(console) && console->CheatsEnabled && NuvraEngine::Input::GetKeyDownInt(kRestockKey))
    {
        StartCoroutine(RestockRoutine(kDebugRestockSize));
        AnalyticsReporter::SuppressReporting();
    }
}

// Replaces the stock, waits, then reopens the panel. Everything from clearing the list to spawning
// the pickups happens before the first yield, so no other routine meets a half-built stock.
Nuvra::Vorpex::ManagedEnumerator ShopStock::RestockRoutine(int32_t size)
{
    ItemList* items = GetItems();
    if (items == nullptr)
        co_return;
    // A size of 0 means as many as the list holds now, sold entries and placeholders included, so
    // it must be read before Clear.
    const int32_t n = size != 0 ? size : items->GetCount();
    items->Clear();
    // The sold keys stay in the map, so slots sold earlier come back as placeholders.
    Regenerate(n);
    if (HasPanel())
    {
        if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
            ui->DestroyPanel(GetPanelInstanceName(), 1);
    }
    panel = nullptr;
    SetGenerated(true);
    // Set before SpawnItems, which reads it to show the restock markers, and cleared only at the
    // end of the routine.
    restocking = true;
    // The old pickups give way to the new stock.
    for (int32_t i = 0; positions != nullptr && i < positions->GetCount(); ++i)
        if (NuvraEngine::Transform* at = (*positions)[i]; Obj<NuvraEngine::Transform>(at))
            for (int32_t child = at->get_childCount() - 1; child >= 0; --child)
                NuvraEngine::Object::Destroy(at->GetChild(child)->get_gameObject());
    SpawnItems();
    co_yield NuvraEngine::WaitForSeconds::New(restockDelay);
    // Asked after the wait, so the panel returns only if it is still wanted by then.
    if (get_PanelWanted())
    {
        ReopenPanel();
        get_gameObject()->SetActive(true);
    }
    restocking = false;
    ProgressTracker::AddToStat(NewString(kRestockStat), 1);
}

// Expects slot to be set already, as it goes into the object's name. A null offer is stored and
// the name left alone.
void ShopStockPickup::Initialise(ShopOffer* value)
{
    item = value;
    if (item != nullptr)
        get_gameObject()->set_name(
            NewString(("Stock " + std::to_string(slot) + " " + OfferOption::GoodsName(item->kind)).c_str()));
}
} // namespace Game

// Fields flagged as not serialized are filled in while the game runs. stockSize lacks that flag,
// yet StoreStockSize overwrites it from the room's state in Start.
VORPEX_BEGIN_CLASS(Game::ShopStock, "Game", "ShopStock", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(stockSize, kFieldPublic)
    VORPEX_FIELD(itemAnchor, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(extraObject, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(restocking, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(specialDrawn, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(pickupPrefab, kFieldPublic)
    VORPEX_FIELD(restockDelay, kFieldPublic)
    VORPEX_FIELD(restockUpgrade, kFieldPublic)
    VORPEX_FIELD(restockDevicePrefab, kFieldPublic)
    VORPEX_FIELD(restockDevicePosition, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Generate)
    VORPEX_METHOD(SpawnItems)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ShopStockPickup, "Game", "ShopStockPickup", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(owner, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(slot, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(item, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(restockMarker, kFieldPublic)
VORPEX_END_CLASS()
