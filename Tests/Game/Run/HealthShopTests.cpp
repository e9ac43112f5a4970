// The health shop in the arena: what a stand may sell for the player's
// health, the stock drawn with distinct upgrades, where the stands stand,
// the model shown for an upgrade key, and a visit, a second visit and the
// purchase that closes the station.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Combat/Skills/CappedPlacementSkill.h"
#include "Game/Combat/Skills/LobbedShotSkill.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Shop/HealthShop.h"
#include "Game/Run/Shop/HealthShopStand.h"
#include "Game/Run/Shop/ShopStockEntry.h"
#include "Game/Run/Shop/UpgradeModelDisplay.h"
#include "Game/Run/World/MarkerComponent.h"
#include "Game/UI/Manager/ExtraRoomPlanner.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Adds nothing to CoreArenaTest; it gives these tests a suite name of their own.
class HealthShopTest : public CoreArenaTest
{
};

// Index of the player's health in the fake run's m_Resources; SetHealth writes that slot and the
// Visits traces read it back.
constexpr int32_t kHealth = 1;

// The ShopWorld constructor gives the tracker one run definition for each id listed here. An id
// that Stat is to read belongs in this list.
const char* const kShopStats[] = {
    HealthShopStand::kHealthSpentStat,  HealthShopStand::kLastPriceStat,     HealthShopStand::kPurchasesStat,
    HealthShopStand::kRunPurchasesStat, HealthShopStand::kHardPurchasesStat, HealthShopStand::kSlotLevel2Stat,
    HealthShopStand::kSlotLevel3Stat,   HealthShopStand::kSlotLevelUpsStat,  HealthShopStand::kNewSlotUpgradeStat};

int32_t Stat(const char* id) { return ProgressTracker::ReadStatValue(S(id), 1, -1); }

// One line of shop stock. Kind 0 is an upgrade, which gets an upgrade id; kind 1 raises the level
// of the player's current slot; kind 2 is neither and keeps the id 0. The position in the
// constructor's list becomes the index of the stock entry.
struct Definition
{
    int32_t m_Kind;
    int32_t m_Price;
};

// The core, a tracker of the shop's statistics, an upgrade manager whose
// slot table holds "up0" to "up5" (the current one, "up1", is the player's
// leveled slot), the extra-room planner with the given stock definitions
// (rarity 1 on every level) and a current room with its record.
struct ShopWorld
{
    // Builds the world in the order its parts lean on each other: the core first, because the next
    // lines reach the flow controller through its instance, then tracker, upgrades, planner and
    // room. It steps no frame, so each test steps one itself before it adds a shop or chooses a
    // slot.
    explicit ShopWorld(std::initializer_list<Definition> definitions)
    {
        MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
        GameFlowController::get_Instance()->set_GameMode(0);
        GameFlowController::set_CurrentLevel(1);
        ProgressTracker* tracker = GameObject::New(S("Progress"))->AddComponent<ProgressTracker>();
        // The helper is called by its qualified name because the struct Definition above hides it
        // inside this unnamed namespace.
        for (const char* id : kShopStats)
            tracker->definitions->Add(Game::Testing::Definition(id, kRun));
        tracker->Load();
        tracker->ResetCategory(1);

        m_Manager = GameObject::New(S("Upgrades"))->AddComponent<UpgradeManager>();
        m_Table = New<UpgradeSlotTable>();
        m_Table->entries = New<UpgradeSlotTable::EntryList>();
        // The digit in each key equals its position in the list. Upgrade ids build on that: id 31
        // is position 31 / 10 = 3, so "up3", with 31 % 10 = 1 as its level.
        for (const char* id : {"up0", "up1", "up2", "up3", "up4", "up5"})
            m_Table->entries->Add(MakeEntry(id, 1));
        m_Manager->slotTable = m_Table;

        m_Planner = GameObject::New(S("Planner"))->AddComponent<ExtraRoomPlanner>();
        for (const Definition& d : definitions)
        {
            auto* definition = New<ShopStockDefinition>();
            definition->kind = d.m_Kind;
            definition->basePrice = d.m_Price;
            m_Planner->shopStock->Add(definition);
        }
        // With game mode 0 the normal value 1 ends up as the last digit of a drawn id, as in 31.
        // The hard value differs, so a draw that took the wrong field would show up in the traced
        // stock.
        auto* rarity = New<ShopRarityRow>();
        rarity->normal = 1;
        rarity->hard = 3;
        m_Planner->shopRarities->Add(rarity);

        m_Room = GameObject::New(S("Shop Room"))->AddComponent<Room>();
        m_Room->data = RoomData::New(0);
        // Set so that the last purchase has something to clear: Visits traces this flag as 0 once
        // the stock is empty.
        m_Room->data->KindFlag = true;
        EntityRegistry::get_Instance()->set_CurrentRoom(m_Room);

        // The stand prefab the panel copies, kept asleep under a switched-off
        // holder while its copies are awake.
        GameObject* holder = GameObject::New(S("Prefabs"));
        holder->SetActive(false);
        m_StandPrefab = GameObject::New(S("Stand"));
        // Parented before the component is added, so the stand component is put on an object that
        // is already inactive in the hierarchy. The object's own active flag stays on, which lets
        // a copy under an active panel be awake.
        m_StandPrefab->get_transform()->set_parent(holder->get_transform());
        m_StandPrefab->AddComponent<HealthShopStand>();
    }
    // A copy would carry a second set of fakes beside pointers to the same engine objects, so
    // copying is ruled out.
    ShopWorld(const ShopWorld&) = delete;
    ShopWorld& operator=(const ShopWorld&) = delete;

    // Writes the fake's resource directly, past the shop, so a change made here is not counted as
    // health spent. In Visits health is set from 13 to 5, yet the spent statistic holds just the
    // three prices.
    void SetHealth(int32_t health) { m_Fakes.m_Run.m_Resources[kHealth] = health; }
    // The player's leveled slot, "up1"; chosen once the menu's start-up
    // stripped the owned upgrades.
    LeveledUpgrade* ChooseSlot()
    {
        // The manager and the player share this one table, so a level changed through the returned
        // slot is seen by whichever of them is asked.
        m_Table->current = (*m_Table->entries)[1];
        EntityRegistry::get_Instance()->GetPlayer()->upgradeSlots = m_Table;
        return m_Table->current;
    }

    // A shop in the current room drawing `size` entries when it starts.
    HealthShop* AddShop(int32_t size)
    {
        // The fields are set before the next frame, in which the shop starts and draws. The caller
        // has to step a frame before it reads the stock.
        auto* shop = GameObject::New(S("Health Shop"))->AddComponent<HealthShop>();
        shop->StockSize = size;
        shop->available = true;
        shop->optionPrefab = m_StandPrefab;
        shop->cooldownTime = 0.5f;
        return shop;
    }

    // The panel the UI manager would make, handed to the shop; its stands
    // are built as on the first engagement.
    GameObject* OpenPanel(HealthShop* shop)
    {
        // The panel is handed over before CreateOptions, which puts the stands under it. Entries
        // that should get a stand must be in the stock by then.
        GameObject* panel = GameObject::New(S("Panel"));
        shop->set_Panel(panel);
        shop->CreateOptions();
        return panel;
    }

    // The fakes are members, so they are constructed before the constructor's body runs MakeCore,
    // and they last as long as the world does.
    FakeServices m_Fakes;
    FakeUpgradeNeighbours m_Neighbours;
    UpgradeManager* m_Manager = nullptr;
    UpgradeSlotTable* m_Table = nullptr;
    ExtraRoomPlanner* m_Planner = nullptr;
    Room* m_Room = nullptr;
    GameObject* m_StandPrefab = nullptr;
};

// Makes an entry by hand, without a draw. The default upgrade id 0 matches what drawn entries of
// kinds 1 and 2 carry.
ShopStockEntry* Entry(int32_t index, int32_t kind, int32_t price, int32_t upgradeId = 0)
{
    auto* entry = New<ShopStockEntry>();
    entry->Index = index;
    entry->Kind = kind;
    entry->Price = price;
    entry->UpgradeId = upgradeId;
    return entry;
}

// Writes each entry as index:kind/price/upgrade id, parted by blanks. "1:0/4/41" is the second
// entry, an upgrade for 4 health, table position 4 at level 1. An empty stock gives an empty text.
std::string StockText(HealthShop::StockList* stock)
{
    std::string text;
    for (int32_t at = 0; at < stock->GetCount(); ++at)
    {
        auto* entry = NuvraEngine::CheckedCastTo<ShopStockEntry>((*stock)[at]);
        text += (at > 0 ? " " : "") + std::to_string(entry->Index) + ":" + std::to_string(entry->Kind) + "/" +
                std::to_string(entry->Price) + "/" + std::to_string(entry->UpgradeId);
    }
    return text;
}

// The stands under a panel: the entry index, option index and place of each.
std::string StandsText(GameObject* panel)
{
    // Expects every child of the panel to carry a stand that has its entry, which holds for panels
    // made by OpenPanel.
    std::string text;
    NuvraEngine::Transform* parent = panel->get_transform();
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        NuvraEngine::Transform* child = parent->GetChild(i);
        auto* stand = child->get_gameObject()->GetComponent<HealthShopStand>();
        const Vector3 at = child->get_localPosition();
        char line[96];
        // Adding 0.0f turns a negative zero into a plain zero, so a place on an axis prints as "0"
        // and not "-0", and the expected text stays stable.
        std::snprintf(line, sizeof(line), "%sentry %d slot %d (%.0f, %.0f)", i > 0 ? "; " : "", stand->Entry->Index,
                      stand->get_Index(), at.x + 0.0f, at.y + 0.0f);
        text += line;
    }
    return text;
}

// ---------------------------------------------------------------------------

void Affordability(GameArena& arena)
{
    ShopWorld world({});
    arena.StepFrames(1);
    struct Case
    {
        const char* m_Name;
        int32_t m_Health;
        int32_t m_Kind;
        int32_t m_Price;
        int32_t m_SlotLevel;
    };
    // A price must lie strictly below the health, so that a purchase leaves at least 1: health 10
    // refuses price 10, health 11 accepts it. For kind 1 the slot must also be below level 3;
    // health 99 against price 1 shows that health cannot make up for a slot at the top.
    const Case cases[] = {
        {"health 10, price 10", 10, 2, 10, 1},
        {"health 11, price 10", 11, 2, 10, 1},
        {"upgrade, health 4, price 3", 4, 0, 3, 1},
        {"level step, slot at 2", 20, 1, 5, 2},
        {"level step, slot at 3", 20, 1, 5, 3},
        {"level step, slot at 3, health 99", 99, 1, 1, 3},
        {"level step, slot at 1, health 5, price 5", 5, 1, 5, 1},
    };
    auto* stand = GameObject::New(S("Stand"))->AddComponent<HealthShopStand>();
    LeveledUpgrade* slot = world.ChooseSlot();
    for (const Case& c : cases)
    {
        world.SetHealth(c.m_Health);
        slot->level = c.m_SlotLevel;
        // The same stand is set up again for each case, after health and slot level are in place,
        // so the answer has to come from the present values and not from an earlier case.
        stand->Setup(Entry(0, c.m_Kind, c.m_Price), nullptr);
        Trace("%s: %s", c.m_Name, stand->CanBuy() ? "can buy" : "cannot buy");
    }
}

TEST_F(HealthShopTest, AStandSellsOnlyBelowThePlayersHealthAndTheLevelStepOnlyBelowTheTopLevel)
{
    const ArenaRun run = Run(&Affordability);
    // A run that ended badly stops the test here and prints its log, before its shorter trace is
    // compared.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number before each line is the count of frames stepped so far, here 1. Changing a
    // StepFrames call in the run function therefore changes the expected text too.
    const std::vector<std::string> expected = {
        "1 health 10, price 10: cannot buy",
        "1 health 11, price 10: can buy",
        "1 upgrade, health 4, price 3: can buy",
        "1 level step, slot at 2: can buy",
        "1 level step, slot at 3: cannot buy",
        "1 level step, slot at 3, health 99: cannot buy",
        "1 level step, slot at 1, health 5, price 5: cannot buy",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void StockDraws(GameArena& arena)
{
    ShopWorld world({{0, 3}, {0, 4}, {1, 5}, {2, 2}});
    arena.StepFrames(1);
    // The second upgrade draws entry 3 again and is redrawn onto entry 4.
    world.m_Neighbours.m_EntryIndices = {3, 3, 4};
    // Four entries for four definitions. Two of them are upgrades: the first takes one draw, the
    // second two, which makes the 3 draws and the ids 31 and 41 in the trace.
    HealthShop* shop = world.AddShop(4);
    arena.StepFrames(1);
    Trace("stock: %s; draws %d; slot %d", StockText(shop->GetStock()).c_str(), world.m_Neighbours.m_EntryDraws,
          shop->stationId);

    // Every draw gives entry 3: the second upgrade keeps its duplicate after
    // its hundredth draw.
    world.m_Room->data = RoomData::New(1);
    world.m_Neighbours.m_EntryIndices = {3};
    // Counts this shop alone: 1 draw for the first upgrade and 100 for the second make 101.
    // Without the reset the 3 draws from before would be added.
    world.m_Neighbours.m_EntryDraws = 0;
    HealthShop* second = world.AddShop(2);
    arena.StepFrames(1);
    Trace("all duplicates: %s; draws %d", StockText(second->GetStock()).c_str(), world.m_Neighbours.m_EntryDraws);

    // Uniqueness looks at the slot-table entry (id / 10) of upgrade entries only.
    auto* stock = second->GetStock();
    // The drawn entries make way for two chosen ones: an upgrade at table position 3 and a level
    // step whose id 40 would be position 4 if it counted.
    stock->Clear();
    stock->Add(Entry(0, 0, 1, 31));
    stock->Add(Entry(1, 1, 1, 40));
    // 35 and 31 both fall on position 3 and clash. 41 and 42 fall on position 4, which only the
    // level step has, so they are unique. 29 is close to 31 as a number but falls on position 2.
    const int32_t candidates[] = {35, 31, 41, 42, 29};
    for (int32_t id : candidates)
        Trace("candidate %d unique: %d", id, second->IsUnique(Entry(2, 0, 1, id)));

    // More entries asked for than defined: the missing one is an error, the
    // defined ones are kept.
    world.m_Room->data = RoomData::New(2);
    // The definitions end at index 3, so the fifth entry asks for index 4, the number named in the
    // logged error. The draws still give entry 3 each time, which does not change how many entries
    // are kept.
    HealthShop* third = world.AddShop(5);
    arena.StepFrames(1);
    Trace("past the definitions: %d entries", third->GetStock()->GetCount());
}

TEST_F(HealthShopTest, TheStockTakesTheDefinitionsInOrderWithDistinctUpgradesUpToAHundredDraws)
{
    const ArenaRun run = Run(&StockDraws);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 stock: 0:0/3/31 1:0/4/41 2:1/5/0 3:2/2/0; draws 3; slot 0",
        "3 all duplicates: 0:0/3/31 1:0/4/31; draws 101",
        "3 candidate 35 unique: 0",
        "3 candidate 31 unique: 0",
        "3 candidate 41 unique: 1",
        "3 candidate 42 unique: 1",
        "3 candidate 29 unique: 1",
        "4 past the definitions: 4 entries",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // Exactly one error means that keeping a duplicate after the hundredth draw is not logged; the
    // one message comes from the third shop.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("HealthShop: no stock definition 4 to draw from"), std::string::npos) << errors[0];
}

// ---------------------------------------------------------------------------

void StandPlaces(GameArena& arena)
{
    ShopWorld world({});
    arena.StepFrames(1);
    struct Case
    {
        const char* m_Name;
        std::vector<int32_t> m_Indices;
    };
    // Place 0 is at the top, 1 on the right, 2 on the left. Entries stand at the place of their
    // own index, except for the pair 0 and 1: there entry 0 moves to place 2, so that the two face
    // each other. Pairs left over with entry 2 among them keep their places.
    const Case cases[] = {
        {"three entries", {0, 1, 2}},
        {"two entries", {0, 1}},
        {"entries 0 and 2 left", {0, 2}},
        {"entries 1 and 2 left", {1, 2}},
        {"one entry", {0}},
    };
    for (const Case& c : cases)
    {
        world.m_Room->data = RoomData::New(0);
        // A size of 0 draws nothing. The frame lets the shop start with that empty stock, then the
        // case's entries are added by hand, before OpenPanel builds the stands.
        HealthShop* shop = world.AddShop(0);
        arena.StepFrames(1);
        for (int32_t index : c.m_Indices)
            shop->GetStock()->Add(Entry(index, 2, 1));
        GameObject* panel = world.OpenPanel(shop);
        // The size was asked for as 0, so the traced value shows that building the stands raised
        // it to the number of entries.
        Trace("%s: %s; stock size %d", c.m_Name, StandsText(panel).c_str(), shop->StockSize);
    }
}

TEST_F(HealthShopTest, StandsStandAtTheirIndexAndAPairAtTheTwoSidePlaces)
{
    const ArenaRun run = Run(&StandPlaces);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 three entries: entry 0 slot 0 (0, 350); entry 1 slot 1 (350, 50); entry 2 slot 2 (-350, 50); stock size 3",
        "3 two entries: entry 0 slot 2 (-350, 50); entry 1 slot 1 (350, 50); stock size 2",
        "4 entries 0 and 2 left: entry 0 slot 0 (0, 350); entry 2 slot 2 (-350, 50); stock size 2",
        "5 entries 1 and 2 left: entry 1 slot 1 (350, 50); entry 2 slot 2 (-350, 50); stock size 2",
        "6 one entry: entry 0 slot 0 (0, 350); stock size 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

NuvraEngine::Material* Named(const char* name)
{
    // The shader is there to construct the material; Shown tells materials apart by name alone.
    auto* material = NuvraEngine::Material::New(NuvraEngine::Shader::Find(S("Unlit/Texture")));
    material->set_name(S(name));
    return material;
}

Meshes* Model(const char* key, const char* name)
{
    GameObject* mesh = GameObject::New(S(name));
    // Put far from the anchor, so that the traced place (1, 2, 3) proves the shown copy was moved
    // there and did not keep the position of its source.
    mesh->get_transform()->set_position(Vector3(0.0f, 0.0f, -30.0f));
    mesh->AddComponent<NuvraEngine::MeshRenderer>();
    auto* record = New<Meshes>();
    record->key = S(key);
    record->mesh = mesh;
    return record;
}

std::string Shown(UpgradeModelDisplay* display)
{
    // Returns before the renderer is read when the display holds no model, as happens once the
    // model list is empty.
    if (!Obj<GameObject>(display->CurrentModel))
        return "nothing";
    auto* renderer = display->CurrentModel->GetComponent<NuvraEngine::Renderer>();
    System::ArrayOf<NuvraEngine::Material*>* materials = renderer->get_sharedMaterials();
    std::string text = Utf8(display->CurrentModel->get_name());
    for (int32_t at = 0; at < materials->GetLength(); ++at)
        text += " " + Utf8((*materials)[at]->get_name());
    const Vector3 at = display->CurrentModel->get_transform()->get_position();
    char place[48];
    std::snprintf(place, sizeof(place), " at (%.0f, %.0f, %.0f)", at.x + 0.0f, at.y + 0.0f, at.z + 0.0f);
    // "anchored" is added just when the anchor is the direct parent; the place alone would not
    // tell a child from a copy that merely stands there.
    return text + place + (display->CurrentModel->get_transform()->get_parent() == display->ModelAnchor ? " anchored" : "");
}

void ModelKeys(GameArena& arena)
{
    ShopWorld world({});
    arena.StepFrames(1);
    GameObject* anchor = GameObject::New(S("Anchor"));
    anchor->get_transform()->set_position(Vector3(1.0f, 2.0f, 3.0f));
    auto* display = GameObject::New(S("Display"))->AddComponent<UpgradeModelDisplay>();
    display->ModelAnchor = anchor->get_transform();
    display->Models = New<UpgradeModelDisplay::MeshList>();
    // Only two of the six table keys get a model. "up1" comes first, which makes it the one shown
    // for a key that has none.
    display->Models->Add(Model("up1", "model one"));
    display->Models->Add(Model("up3", "model three"));
    display->FirstDefault = Named("a");
    display->SecondDefault = Named("b");
    display->FirstLevel2 = Named("a2");
    display->SecondLevel2 = Named("b2");
    display->FirstLevel3 = Named("a3");
    display->SecondLevel3 = Named("b3");
    display->FirstGreyed = Named("a-grey");
    display->SecondGreyed = Named("b-grey");

    struct Case
    {
        const char* m_Name;
        int32_t m_UpgradeId;
        bool m_Greyed;
    };
    // Each id splits into table position and level: 32 is "up3" at level 2 and takes a2 and b2.
    // Greyed wins over the level, so 33 shows the grey pair and not a3 and b3. 42 asks for "up4",
    // logs it, and shows the first model with the materials of the level asked for.
    const Case cases[] = {
        {"entry 3, level 2", 32, false},
        {"entry 1, level 3", 13, false},
        {"entry 1, level 1", 11, false},
        {"entry 3, level 3, greyed", 33, true},
        {"entry 4 has no model", 42, false},
    };
    for (const Case& c : cases)
    {
        // Set before ShowUpgrade, since the materials are already traced right after that call.
        display->Greyed = c.m_Greyed;
        display->ShowUpgrade(c.m_UpgradeId);
        Trace("%s: %s", c.m_Name, Shown(display).c_str());
    }
    // The models replace each other: one stays under the anchor.
    arena.StepFrames(1);
    // Counted a frame after the loop, so that the copies replaced within one frame have had time
    // to go.
    Trace("under the anchor: %d", anchor->get_transform()->get_childCount());
    display->Models->Clear();
    // With an empty list there is no first model to fall back on: the key is logged and the model
    // shown before is gone as well.
    display->ShowModel(S("up1"), 1);
    Trace("no models: %s", Shown(display).c_str());
}

TEST_F(HealthShopTest, TheModelFollowsTheUpgradeKeyAndAMissingKeyLogsAndShowsTheFirstModel)
{
    const ArenaRun run = Run(&ModelKeys);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 entry 3, level 2: model three(Clone) a2 b2 at (1, 2, 3) anchored",
        "1 entry 1, level 3: model one(Clone) a3 b3 at (1, 2, 3) anchored",
        "1 entry 1, level 1: model one(Clone) a b at (1, 2, 3) anchored",
        "1 entry 3, level 3, greyed: model three(Clone) a-grey b-grey at (1, 2, 3) anchored",
        "1 entry 4 has no model: model one(Clone) a2 b2 at (1, 2, 3) anchored",
        "2 under the anchor: 1",
        "2 no models: nothing",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // One error for "up4" and one for "up1" with the list empty; the keys that were found log
    // nothing.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("UpgradeModelDisplay: no model for the key up4"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("UpgradeModelDisplay: no model for the key up1"), std::string::npos) << errors[1];
}

// ---------------------------------------------------------------------------

HealthShopStand* StandFor(GameObject* panel, int32_t entryIndex)
{
    // Looks a stand up by its entry's index, not by its position under the panel, because the two
    // part once entries are sold: on the second visit entry 2 is the first child. The result is
    // null when no stand has the index, so callers must ask for an entry still on the panel.
    NuvraEngine::Transform* parent = panel->get_transform();
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        auto* stand = parent->GetChild(i)->get_gameObject()->GetComponent<HealthShopStand>();
        if (stand->Entry->Index == entryIndex)
            return stand;
    }
    return nullptr;
}

// Health runs 20 - 3 - 4 = 13 over the first visit, is then set to 5 for the refusal and to 6 for
// the last purchase, which leaves 1. The three prices add up to the 12 spent, and the refused
// attempt adds nothing to the statistics.
void Visits(GameArena& arena)
{
    ShopWorld world({{0, 3}, {1, 4}, {2, 5}});
    world.m_Neighbours.m_EntryIndices = {3};
    world.SetHealth(20);
    // The spot where bought upgrades are delivered: a marker under the room with the name the room
    // defines, made before the shop starts. The pickup appears half a unit above it, at (2, 0.5,
    // 3).
    GameObject* itemAnchor = GameObject::New(S(Room::kItemAnchorName));
    itemAnchor->AddComponent<MarkerComponent>();
    itemAnchor->get_transform()->set_parent(world.m_Room->get_transform());
    itemAnchor->get_transform()->set_position(Vector3(2.0f, 0.0f, 3.0f));
    arena.StepFrames(1);
    world.ChooseSlot();

    // First visit: the upgrade and the level step are bought.
    HealthShop* shop = world.AddShop(3);
    arena.StepFrames(1);
    GameObject* panel = world.OpenPanel(shop);
    // Both purchases are made in the same frame and both go through; entry 2 alone stays in the
    // stock.
    StandFor(panel, 0)->Buy();
    StandFor(panel, 1)->Buy();
    Trace("bought two: health %d, stock %s, cooling %d, slot up1 level %d", world.m_Fakes.m_Run.m_Resources[kHealth],
          StockText(shop->GetStock()).c_str(), shop->cooldownLeft > 0.0f, world.m_Table->current->level);
    // Gives the delivery time to run before the pickups are read. The whole list is printed, so a
    // second pickup, say for the level step, would show.
    arena.StepFrames(40);
    Trace("delivered: %s", ::testing::PrintToString(world.m_Fakes.m_Progression.m_Pickups).c_str());

    // The player leaves; the room hands its stations their slots again when
    // it is entered anew.
    NuvraEngine::Object::Destroy(shop->get_gameObject());
    arena.StepFrames(1);
    world.m_Room->set_enabled(false);
    world.m_Room->set_enabled(true);
    // Three entries are asked for again, but the shop takes up the one that was left and draws no
    // new ones. Its stock size stays at 3, and the single stand keeps place 2, the place of its
    // index.
    HealthShop* again = world.AddShop(3);
    arena.StepFrames(1);
    panel = world.OpenPanel(again);
    Trace("second visit: stock %s, stands %s, stock size %d", StockText(again->GetStock()).c_str(),
          StandsText(panel).c_str(), again->StockSize);

    // Too dear: refused, nothing taken.
    world.SetHealth(5);
    // Price 5 against health 5 is refused by the same strict comparison that Affordability checks;
    // one more health is enough below.
    StandFor(panel, 2)->Buy();
    Trace("refused: health %d, stock %s", world.m_Fakes.m_Run.m_Resources[kHealth],
          StockText(again->GetStock()).c_str());

    // The last purchase closes the station and the room completes.
    world.SetHealth(6);
    StandFor(panel, 2)->Buy();
    Trace("last bought: health %d, stock %d, available %d, kind flag %d", world.m_Fakes.m_Run.m_Resources[kHealth],
          again->GetStock()->GetCount(), again->available, world.m_Room->data->KindFlag);
    // The room's completion is read after these frames. All recorded calls are printed, so the
    // room must have completed exactly once.
    arena.StepFrames(30);
    Trace("room: %s", ::testing::PrintToString(world.m_Fakes.m_Run.m_Calls).c_str());
    Trace("stats: spent %d, purchases %d, slot level 2 %d, new slot upgrade %d", Stat(HealthShopStand::kHealthSpentStat),
          Stat(HealthShopStand::kPurchasesStat), Stat(HealthShopStand::kSlotLevel2Stat),
          Stat(HealthShopStand::kNewSlotUpgradeStat));
}

TEST_F(HealthShopTest, ASecondVisitShowsWhatIsLeftAndTheLastPurchaseClosesTheStation)
{
    const ArenaRun run = Run(&Visits);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 bought two: health 13, stock 2:2/5/0, cooling 1, slot up1 level 2",
        "42 delivered: { \"upgrade pickup up3 1 1 at 2 0.5 3\" }",
        "44 second visit: stock 2:2/5/0, stands entry 2 slot 2 (-350, 50), stock size 3",
        "44 refused: health 5, stock 2:2/5/0",
        "44 last bought: health 1, stock 0, available 0, kind flag 0",
        "74 room: { \"complete Shop Room\" }",
        "74 stats: spent 12, purchases 3, slot level 2 1, new slot upgrade 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// The shop room of the game's own content: the station draws its stock
// from the main scene's definitions, the UI manager makes its panel and
// the stand prefab shows each entry's price.
class HealthShopContentTest : public GameContentArenaTest<HealthShopContentTest>
{
public:
    // Public, so that the base template, which receives this class as its argument, can read it.
    static constexpr const char* kBundleName = "health-shop-main";
};

void ShopRoomFromContent(GameArena& arena)
{
    arena.StepFrames(1);
    // The slot table's list is not in the content yet: the two skills it
    // holds stand in for it.
    UpgradeSlotTable* table = UpgradeManager::get_Instance()->slotTable;
    // The order decides the ids: the lobbed shot at position 0 gets 0 * 10 + 1 = 1 at rarity 1.
    // Swapping the two Add calls would give that id to the other skill.
    table->entries = New<UpgradeSlotTable::EntryList>();
    table->entries->Add(table->lobbedShotSkill);
    table->entries->Add(table->cappedPlacementSkill);
    Room* room = GameObject::New(S("Room"))->AddComponent<Room>();
    // The room gets its record and becomes the current one before the prefab is copied, so both
    // are in place when the station starts and draws its stock.
    room->data = RoomData::New(0);
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    GameObject* prefab = LevelDatabase::get_Instance()->GetPrefab(S("Rooms/HealthShopRoom"));
    // Without the prefab the run ends in order with a line of its own, and the test fails on the
    // trace with a readable reason.
    if (!Obj<GameObject>(prefab))
    {
        Trace("no shop room prefab");
        return;
    }
    auto* layout = NuvraEngine::CheckedCastTo<GameObject>(NuvraEngine::Object::Instantiate(prefab));
    layout->get_transform()->set_parent(room->get_transform());
    arena.StepFrames(1);
    // The station moved itself under the room when it started.
    auto* shop = room->get_gameObject()->GetComponentInChildren<HealthShop>();
    // The layout was parented to the room, with the station inside it. Comparing the direct parent
    // shows that the station left the layout and now hangs on the room itself.
    Trace("shop under the room %d", shop->get_transform()->get_parent() == room->get_transform());
    Trace("stock %s; anchor %s", StockText(shop->GetStock()).c_str(),
          Obj<NuvraEngine::Transform>(shop->DeliveryAnchor) ? Utf8(shop->DeliveryAnchor->get_name()).c_str() : "none");
    // Here the panel comes from the UI manager and not from OpenPanel, so two frames pass before
    // it is read.
    shop->Engage(false);
    arena.StepFrames(2);
    GameObject* panel = shop->get_Panel();
    Trace("panel %s, active %d", Utf8(panel->get_name()).c_str(), panel->get_activeInHierarchy());
    NuvraEngine::Transform* stands = panel->get_transform();
    for (int32_t i = 0; i < stands->get_childCount(); ++i)
    {
        auto* stand = stands->GetChild(i)->get_gameObject()->GetComponent<HealthShopStand>();
        // Children of the panel without a stand are skipped, since this panel need not hold stands
        // alone.
        if (Obj<HealthShopStand>(stand))
            Trace("stand %d: price %s, title %s, model %s", stand->Entry->Index,
                  Utf8(stand->PriceLabel->get_text()).c_str(), Utf8(stand->TitleLabel->get_text()).c_str(),
                  Obj<GameObject>(stand->ModelDisplay->CurrentModel)
                      ? Utf8(stand->ModelDisplay->CurrentModel->get_name()).c_str()
                      : "none");
    }
}

TEST_F(HealthShopContentTest, TheShopRoomDrawsTheMainScenesStockAndPutsUpItsStands)
{
    const ArenaRun run = Run(&ShopRoomFromContent);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The content has to bring up the shop without a logged error, so a definition or model key
    // that cannot be found fails the test even if the trace matches.
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // The first upgrade entry of the table at the first level's rarity: the
    // lobbed shot, 1.
    const std::vector<std::string> expected = {
        "2 shop under the room 1",
        "2 stock 0:0/3/1 1:1/4/0 2:2/2/0; anchor Item Anchor",
        "4 panel Panel_Station_0, active 1",
        "4 stand 0: price 3, title Upgrade, model Lobbed Shot Model(Clone)",
        "4 stand 1: price 4, title Skill level, model none",
        "4 stand 2: price 2, title Supplies, model none",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
