// The shop stock in the arena: how many slots the size weights give, the
// special's redraw and its dead end, the two-slot placement, a restock that
// keeps the sold slot, a seed that gives the same stock again, and a
// purchase through the running game's shop-station link that sells the
// last slot and closes the station; the restock device an upgrade puts on
// the shop's panel, which restocks once.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/World/MarkerComponent.h"
#include "Game/UI/Screens/World/ShopStock.h"
#include "Game/World/Shop/ShopOffer.h"
#include "Game/World/Stations/OfferOption.h"
#include "Game/World/Stations/PedestalScreenTrigger.h"
#include "Game/World/Stations/ShopStationLink.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "Tests/Support/Game/FakeServices.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using RowList = LevelDatabase::RowList;

class ShopStockTest : public CoreArenaTest
{
};

// Copies the values in order into a new managed array of fixed length. As the tests use a row, the
// first value is the offer's kind, the third its weight and the last two the bounds of its price:
// {1, 0, 50, 10, 20} is kind 1 with weight 50 and a price from 10.
LevelDatabase::IntArray* Row(std::initializer_list<int32_t> values)
{
    auto* row = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(values.size()));
    int32_t at = 0;
    for (int32_t value : values)
        (*row)[at++] = value;
    return row;
}

// Gathers the rows of one slot's table in a managed list. An empty argument list gives an empty
// table, not null.
RowList* Table(std::initializer_list<LevelDatabase::IntArray*> rows)
{
    auto* table = New<RowList>();
    for (LevelDatabase::IntArray* row : rows)
        table->Add(row);
    return table;
}

// The order of the arguments is the slot number: the first table serves slot 0, the second slot 1,
// the third slot 2.
LevelDatabase::RowListArray* Tables(std::initializer_list<RowList*> tables)
{
    auto* array = Nuvra::Vorpex::NewArray<RowList*>(static_cast<int32_t>(tables.size()));
    int32_t at = 0;
    for (RowList* table : tables)
        (*array)[at++] = table;
    return array;
}

// The core, a current room, the level data with the given size weights and
// slot tables (kind 1 and 2 rows in each; one kind-10 special table) and a
// station with four positions whose pickups are plain objects.
struct ShopWorld
{
    explicit ShopWorld(std::initializer_list<int32_t> sizeWeights)
    {
        // The core has to come first, because the next lines go through the singletons of the flow
        // controller and the registry.
        MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
        GameFlowController::get_Instance()->set_GameMode(0);
        EntityRegistry::get_Instance()->set_SelectedCharacter(0);
        // Each ShopWorld makes a new room with a new record, so no stock stored by an earlier
        // world in the same run carries over. Two stations share a stock only when they are added
        // to the same ShopWorld.
        m_Room = GameObject::New(NewString("Shop Room"))->AddComponent<Room>();
        m_Room->data = RoomData::New(0);
        EntityRegistry::get_Instance()->set_CurrentRoom(m_Room);
        // One level data for the run: a second one would give way to it.
        m_Data = Obj<LevelDatabase>(LevelDatabase::Instance)
                     ? LevelDatabase::Instance
                     : GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
        // The level data may be the one an earlier ShopWorld filled. A new list replaces its
        // weights; adding to the old list would leave six weights after the second world.
        m_Data->ShopStockSizeWeights = New<LevelDatabase::IntList>();
        for (int32_t weight : sizeWeights)
            m_Data->ShopStockSizeWeights->Add(weight);
        // All three slots point at the same list object, so changing a row through one slot would
        // change it for the others. A test that needs tables of its own assigns a new array before
        // the first frame, as Sizes does. The equal weights of 50 make both kinds equally likely.
        RowList* slot = Table({Row({1, 0, 50, 10, 20}), Row({2, 0, 50, 30, 40})});
        m_Data->ShopSlotRows = Tables({slot, slot, slot});
        m_Data->ShopSpecialRows = Tables({Table({Row({10, 0, 5, 60, 70})}), Table({})});
        m_Prefabs = GameObject::New(NewString("Prefabs"));
        // The parent is switched off, not the templates under it. They stay inactive in the scene
        // while their own active flag stays on, so a copy placed under an active parent is live at
        // once.
        m_Prefabs->SetActive(false);
        m_Pickup = GameObject::New(NewString("Pickup"));
        m_Pickup->get_transform()->set_parent(m_Prefabs->get_transform());
        m_Pickup->AddComponent<ShopStockPickup>();
    }

    // Builds a station ready to open but does not draw its stock: the callers step one frame
    // before they read the items. Whatever should affect the first draw, such as the room's seed,
    // specialDrawn or other row tables, must be set before that frame.
    ShopStock* AddStock()
    {
        GameObject* object = GameObject::New(NewString("Shop Stock"));
        auto* stock = object->AddComponent<ShopStock>();
        stock->available = true;
        stock->pickupPrefab = m_Pickup;
        stock->positions = New<System::Collections::Generic::List<NuvraEngine::Transform*>>();
        // Three slots use positions 0 to 2 and two slots use 1 and 2, so position 3 stays empty in
        // the placements traced here.
        for (int32_t i = 0; i < 4; ++i)
        {
            GameObject* at = GameObject::New(NewString(("Position " + std::to_string(i)).c_str()));
            // The positions are children of the station, so destroying the station also removes
            // them and the pickups that stand on them.
            at->get_transform()->set_parent(object->get_transform());
            stock->positions->Add(at->get_transform());
        }
        return stock;
    }

    Room* m_Room;
    LevelDatabase* m_Data;
    // Reentry and RestockDevice hang their own templates under this object too, to keep them
    // inactive.
    GameObject* m_Prefabs;
    GameObject* m_Pickup;
};

// "slot:kind price" per item, "slot:sold" for a sold one.
std::string Describe(ShopStock* stock)
{
    std::string text;
    ShopStock::ItemList* items = stock->GetItems();
    // A station without an item list gives an empty text instead of a failure. Sold offers stay in
    // the list, so a slot does not vanish from the text when it is sold.
    for (int32_t at = 0; items != nullptr && at < items->GetCount(); ++at)
    {
        // The number printed is the offer's own slot, not its index in the list, so a mix-up
        // between the two would show in the trace.
        auto* item = NuvraEngine::CheckedCastTo<ShopOffer>((*items)[at]);
        text += (text.empty() ? "" : " ") + std::to_string(item->position) + ":" +
                (item->sold ? std::string("sold") : std::to_string(item->kind) + " " + std::to_string(item->price));
    }
    return text;
}

// Where each slot's pickup stands: "slot@position".
std::string Placement(ShopStock* stock)
{
    std::string text;
    // Walks the positions, not the slots, so the text is ordered by position: "1@1 0@2" means slot
    // 1 stands at position 1 and slot 0 at position 2. A slot without a pickup is simply absent,
    // which is how a sold slot shows.
    for (int32_t i = 0; i < stock->positions->GetCount(); ++i)
    {
        NuvraEngine::Transform* at = (*stock->positions)[i];
        for (int32_t child = 0; child < at->get_childCount(); ++child)
            if (auto* pickup = at->GetChild(child)->get_gameObject()->GetComponent<ShopStockPickup>();
                Obj<ShopStockPickup>(pickup))
                text += (text.empty() ? "" : " ") + std::to_string(pickup->slot) + "@" + std::to_string(i);
    }
    return text;
}

void Sizes(GameArena& arena)
{
    // Weight index 0, 1 and 2 by the one positive weight (index 2 on a
    // first run: the special stays back).
    int32_t index = 0;
    for (auto weights : {std::initializer_list<int32_t>{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})
    {
        ShopWorld world(weights);
        // A station is added to a new world for each weight set, so each draw starts with nothing
        // sold and no special drawn.
        ShopStock* stock = world.AddStock();
        arena.StepFrames(1);
        Trace("index %d: %d slots, %d items, %s", index++, stock->GetStockSize(), stock->GetItems()->GetCount(),
              Placement(stock).c_str());
    }

    // Once the special was drawn, a table with a kind-10 row draws again;
    // one with nothing else has no row to give.
    {
        ShopWorld world({1, 0, 0});
        // Slot 0 has the special at weight 90 against 10 for kind 1, so a plain draw would mostly
        // hit the special and the redraw is really exercised. Slot 1 holds only the special, and
        // the one row of slot 2 has weight 0.
        world.m_Data->ShopSlotRows = Tables({Table({Row({10, 0, 90, 1, 2}), Row({1, 0, 10, 5, 6})}),
                                             Table({Row({10, 0, 90, 1, 2})}), Table({Row({0, 0, 0, 1, 2})})});
        ShopStock* stock = world.AddStock();
        // Set after the station is made but before its first frame, so the first draw already
        // counts the special as gone.
        stock->specialDrawn = true;
        arena.StepFrames(1);
        Trace("special out: %s", Describe(stock).c_str());
        // Size index 0 gave two slots, so the table of slot 2 has not been touched yet. The list
        // is emptied and three slots are generated directly, which makes the second trace show the
        // result of all three tables and nothing left over from the first draw.
        stock->GetItems()->Clear();
        stock->GenerateSlots(3);
        Trace("all three tables again: %s", Describe(stock).c_str());
    }

    // The same room seed gives the same stock.
    {
        std::vector<std::string> seen;
        for (int32_t pass = 0; pass < 2; ++pass)
        {
            ShopWorld world({0, 0, 1});
            // The seed must be in the record before the frame that draws the stock. The room, its
            // record and the station are new in both passes, so the seed is what ties the two
            // results together.
            world.m_Room->data->Seed = 4242;
            ShopStock* stock = world.AddStock();
            arena.StepFrames(1);
            seen.push_back(Describe(stock));
        }
        // On a mismatch both stocks are printed, so the failing test shows what differed. The
        // temporary strings live until the Trace call ends, which keeps their c_str() pointers
        // valid.
        Trace("seed 4242 twice: %s", seen[0] == seen[1] ? ("same " + seen[0]).c_str() : (seen[0] + " / " + seen[1]).c_str());
    }
}

TEST_F(ShopStockTest, TheSizeWeightsGiveTwoThreeOrThreeAndASpecialAndTheSpecialIsDrawnOnce)
{
    const ArenaRun run = Run(&Sizes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The count is asserted, not just expected, because the lines below index into the trace.
    ASSERT_EQ(run.m_Trace.size(), 6u) << ::testing::PrintToString(run.m_Trace);
    // The leading number is the count of frames stepped so far. The two traces about the special
    // both start with 4, since no frame is stepped between them, and the two seed passes bring the
    // count to 6.
    EXPECT_EQ(run.m_Trace[0], "1 index 0: 2 slots, 2 items, 1@1 0@2");
    EXPECT_EQ(run.m_Trace[1], "2 index 1: 3 slots, 3 items, 0@0 1@1 2@2");
    EXPECT_EQ(run.m_Trace[2], "3 index 2: 3 slots, 3 items, 0@0 1@1 2@2");
    // Slot 0 never gives the special again; slot 1 (only the special) and
    // the zero-weight slot 2 have nothing to give and stand sold.
    EXPECT_EQ(run.m_Trace[3], "4 special out: 0:1 5 1:sold");
    // The row for kind 1 has the price bounds 5 and 6, and both draws must give 5, so the expected
    // text holds only if the upper bound is never drawn.
    EXPECT_EQ(run.m_Trace[4], "4 all three tables again: 0:1 5 1:sold 2:sold");
    // Three drawn slots, the same twice.
    EXPECT_EQ(run.m_Trace[5].substr(0, 26), "6 seed 4242 twice: same 0:") << run.m_Trace[5];
    // A space, a 2 and a colon can only be the label of the third slot, because kinds and prices
    // are not followed by a colon.
    EXPECT_NE(run.m_Trace[5].find(" 2:"), std::string::npos) << run.m_Trace[5];
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // One error comes from the first draw, where slot 1 has only the special. The direct call for
    // three slots adds two: slot 1 again, then slot 2 with its zero weight. Slot 0 logs nothing,
    // as its redraw finds kind 1.
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("ShopStock: a row table holds nothing but the special, drawn already"), std::string::npos);
    EXPECT_NE(errors[1].find("ShopStock: a row table holds nothing but the special, drawn already"), std::string::npos);
    EXPECT_NE(errors[2].find("ShopStock: a row table has no row with a positive weight"), std::string::npos);
}

// ---------------------------------------------------------------------------

void Sales(GameArena& arena)
{
    ShopWorld world({0, 1, 0});
    ShopStock* stock = world.AddStock();
    arena.StepFrames(1);
    const std::string first = Describe(stock);
    Trace("stock: %s", first.c_str());

    // Slot 1 sold, then a restock: slot 1 stays sold, the others are drawn
    // again from the room's sequence.
    stock->SellSlot(1);
    // The pickups are read one frame after the sale, because the engine carries out a Destroy only
    // at the end of the frame.
    arena.StepFrames(1);
    Trace("sold 1: %s; pickups %s", Describe(stock).c_str(), Placement(stock).c_str());
    // With a delay of 0 a single frame is enough for the routine to draw again. The test does not
    // ask for different offers, since a new draw may give the same kind and price.
    stock->StartCoroutine(stock->RestockRoutine(0));
    arena.StepFrames(1);
    Trace("restocked: %s; pickups %s; generated %d", Describe(stock).c_str(), Placement(stock).c_str(),
          stock->IsGenerated() ? 1 : 0);

    // A purchase through the link the game installed: the station is a
    // shop station, its anchor is the delivery anchor, and the bought
    // offer sells its slot.
    ShopStationLink& link = GetShopStationLink();
    GameObject* anchor = GameObject::New(NewString("Anchor"));
    stock->itemAnchor = anchor->get_transform();
    // Taken after the restock, so it holds the current offers. Index and slot agree here, and
    // because sold offers stay in the list, index 2 is still slot 2 after slot 0 is sold.
    auto* items = stock->GetItems();
    Trace("link: shop station %d, anchor %d", link.IsShopStation(stock) ? 1 : 0,
          link.GetDeliveryAnchor(stock) == anchor->get_transform() ? 1 : 0);
    // Raised before the purchases, so that the 0 in the last trace proves that closing the shop
    // cleared it.
    world.m_Room->data->KindFlag = true;
    link.OfferBought(stock, NuvraEngine::CheckedCastTo<ShopOffer>((*items)[0]));
    Trace("bought 0: %s; available %d", Describe(stock).c_str(), stock->available ? 1 : 0);
    // Slot 1 was sold before the restock and slot 0 just now, so this is the last open slot. The
    // station closes within the call: no frame is stepped before the trace. The three sold slots
    // include the one sold before the restock.
    link.OfferBought(stock, NuvraEngine::CheckedCastTo<ShopOffer>((*items)[2]));
    Trace("bought 2: %s; available %d, room open %d, sold slots %zu", Describe(stock).c_str(),
          stock->available ? 1 : 0, world.m_Room->data->KindFlag ? 1 : 0, stock->GetSoldSlots().size());
}

TEST_F(ShopStockTest, ARestockKeepsTheSoldSlotAndSellingTheLastClosesTheShop)
{
    const ArenaRun run = Run(&Sales);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 6u) << ::testing::PrintToString(run.m_Trace);
    // Kinds and prices are drawn at random, so the checks look for the fixed parts of the text
    // around them. A find result of 0 pins the text to the start of the line.
    EXPECT_EQ(run.m_Trace[1].find("2 sold 1: 0:"), 0u) << run.m_Trace[1];
    EXPECT_NE(run.m_Trace[1].find(" 1:sold 2:"), std::string::npos) << run.m_Trace[1];
    EXPECT_NE(run.m_Trace[1].find("pickups 0@0 2@2"), std::string::npos) << run.m_Trace[1];
    EXPECT_NE(run.m_Trace[2].find(" 1:sold 2:"), std::string::npos) << run.m_Trace[2];
    EXPECT_NE(run.m_Trace[2].find("pickups 0@0 2@2; generated 1"), std::string::npos) << run.m_Trace[2];
    EXPECT_EQ(run.m_Trace[3], "3 link: shop station 1, anchor 1");
    EXPECT_NE(run.m_Trace[4].find("0:sold 1:sold 2:"), std::string::npos) << run.m_Trace[4];
    EXPECT_NE(run.m_Trace[4].find("available 1"), std::string::npos) << run.m_Trace[4];
    EXPECT_EQ(run.m_Trace[5], "3 bought 2: 0:sold 1:sold 2:sold; available 0, room open 0, sold slots 3");
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// ---------------------------------------------------------------------------

void Reentry(GameArena& arena)
{
    FakeServices fakes;
    // The highest price bound in the slot tables is 40, so 100 coins pay for whatever offer slot 1
    // holds.
    fakes.m_Run.m_Resources[LevelDatabase::kMoney] = 100;
    ShopWorld world({0, 1, 0});
    GameObject* optionPrefab = GameObject::New(NewString("Offer"));
    optionPrefab->get_transform()->set_parent(world.m_Prefabs->get_transform());
    optionPrefab->AddComponent<OfferOption>();
    ShopStock* stock = world.AddStock();
    stock->optionPrefab = optionPrefab;
    stock->itemAnchor = GameObject::New(NewString("Anchor"))->get_transform();
    GameObject* panel = GameObject::New(NewString("Panel"));
    stock->set_Panel(panel);
    arena.StepFrames(1);
    const std::string first = Describe(stock);

    // The offer of slot 1, bought with coins through its option.
    stock->CreateOptions();
    OfferOption* bought = nullptr;
    for (int32_t i = 0; i < panel->get_transform()->get_childCount(); ++i)
        if (auto* option = panel->get_transform()->GetChild(i)->GetComponent<OfferOption>();
            Obj<OfferOption>(option) && option->offer != nullptr && option->offer->position == 1)
            bought = option;
    // Read before the press, so the trace compares the coins with the price the option showed,
    // whatever the sale does to the offer.
    const int32_t price = bought->offer->price;
    bought->Press(false);
    arena.StepFrames(1);
    Trace("coins 100 - price %d = %d; sold slots %zu", price, fakes.m_Run.m_Resources[LevelDatabase::kMoney],
          stock->GetSoldSlots().size());

    // The room is left and entered again: a new station on the same room
    // record shows the stored stock, slot 1 sold and without its pickup.
    // Entering hands the stations their slots from the first again.
    NuvraEngine::Object::Destroy(stock->get_gameObject());
    world.m_Room->get_gameObject()->SetActive(false);
    // Destroy takes effect at the end of the frame. This frame removes the old station and its
    // pickups while the room is off, before the new station is added.
    arena.StepFrames(1);
    world.m_Room->get_gameObject()->SetActive(true);
    ShopStock* again = world.AddStock();
    arena.StepFrames(1);
    const std::string second = Describe(again);
    // Both texts are cut before " 1:", which leaves the entry of slot 0: "0:1 14 1:2 33 2:1 12"
    // becomes "0:1 14". Slot 1 cannot match, as it was on offer in the first text and is sold in
    // the second.
    Trace("again: same drawn slots %d, %s; pickups %s", first.substr(0, first.find(" 1:")) ==
          second.substr(0, second.find(" 1:")), second.c_str(), Placement(again).c_str());
}

TEST_F(ShopStockTest, CoinsBuyAnOfferAndReenteringShowsTheSameStockWithTheSoldSlotLeftOut)
{
    const ArenaRun run = Run(&Reentry);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    // Slot tables price from 10 to 40: whatever was drawn, the coins paid it.
    int32_t price = 0;
    int32_t left = 0;
    // The frame number is read by %*d but not stored, and sscanf does not count it, so a full
    // match returns 2.
    ASSERT_EQ(std::sscanf(run.m_Trace[0].c_str(), "%*d coins 100 - price %d = %d", &price, &left), 2) << run.m_Trace[0];
    EXPECT_EQ(left, 100 - price);
    EXPECT_NE(run.m_Trace[0].find("sold slots 1"), std::string::npos) << run.m_Trace[0];
    EXPECT_NE(run.m_Trace[1].find("same drawn slots 1"), std::string::npos) << run.m_Trace[1];
    EXPECT_NE(run.m_Trace[1].find(" 1:sold 2:"), std::string::npos) << run.m_Trace[1];
    EXPECT_NE(run.m_Trace[1].find("pickups 0@0 2@2"), std::string::npos) << run.m_Trace[1];
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// ---------------------------------------------------------------------------

// A room holding two stations, each with an item anchor beside it (the
// first floor's start room: the paid station's and the shop's): each shop
// delivers at the anchor beside it, whichever anchor the room lists first.
void TwoStations(GameArena& arena)
{
    ShopWorld world({0, 1, 0});
    // An anchor is recognised by its name and its marker and belongs to the room. itemAnchor stays
    // unset on the stations of this test, unlike in Sales, so the delivery anchor has to be found
    // through the room.
    auto addAnchor = [&](float x, float z) {
        GameObject* anchor = GameObject::New(NewString(Room::kItemAnchorName));
        anchor->AddComponent<MarkerComponent>();
        anchor->get_transform()->set_parent(world.m_Room->get_transform());
        anchor->get_transform()->set_position(NuvraEngine::Vector3(x, 0.0f, z));
        return anchor->get_transform();
    };
    NuvraEngine::Transform* east = addAnchor(6.0f, -8.0f);
    NuvraEngine::Transform* west = addAnchor(-5.0f, -8.0f);
    // The east anchor was added first, yet the first station stands in the west, so taking the
    // first anchor listed would fail at once. For the station at (-5, -6) the west anchor is 2
    // units away and the east one about 11.
    for (float x : {-5.0f, 6.0f})
    {
        ShopStock* stock = world.AddStock();
        // Moved before the frame is stepped, so the station already stands in its place when it
        // first runs.
        stock->get_transform()->set_position(NuvraEngine::Vector3(x, 0.0f, -6.0f));
        arena.StepFrames(1);
        NuvraEngine::Transform* anchor = GetShopStationLink().GetDeliveryAnchor(stock);
        // %g prints whole numbers without decimals, which gives the "-5" and "6" of the expected
        // lines.
        Trace("stock at %g delivers at %s", x, anchor == west ? "west" : anchor == east ? "east" : "none");
    }
}

TEST_F(ShopStockTest, AShopDeliversAtTheItemAnchorBesideItInARoomWithSeveralStations)
{
    const ArenaRun run = Run(&TwoStations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "1 stock at -5 delivers at west");
    EXPECT_EQ(run.m_Trace[1], "2 stock at 6 delivers at east");
}

void RestockDevice(GameArena& arena)
{
    FakeServices fakes;
    ShopWorld world({0, 1, 0});
    GameObject* managerObject = GameObject::New(NewString("Upgrades"));
    // Under the inactive parent the manager gets no start-up callbacks, so Instance is set by hand
    // below. The input controller is treated the same way: its object is switched off before the
    // component is added.
    managerObject->get_transform()->set_parent(world.m_Prefabs->get_transform());
    auto* manager = managerObject->AddComponent<UpgradeManager>();
    manager->kind3Upgrades = New<Kind3UpgradeCollection>();
    auto* relic = New<UpgradeEffect>();
    // The slot for upgrade 16 matches restockUpgrade = 16 on the station below. The two must
    // change together, or the station would ask for an upgrade that is not there.
    manager->kind3Upgrades->upgrade16 = relic;
    UpgradeManager::Instance = manager;
    GameObject* inputObject = GameObject::New(NewString("Input"));
    inputObject->SetActive(false);
    auto* input = inputObject->AddComponent<InputController>();
    InputController::set_Instance(input);

    GameObject* device = GameObject::New(NewString("Device"));
    device->get_transform()->set_parent(world.m_Prefabs->get_transform());
    auto* prefabTrigger = device->AddComponent<PedestalScreenTrigger>();
    prefabTrigger->touchMarker = GameObject::New(NewString("Touch"));
    // The marker is a child of the template, so an instantiated copy brings its own marker and its
    // touchMarker refers to that one, not to the template's.
    prefabTrigger->touchMarker->get_transform()->set_parent(device->get_transform());

    ShopStock* stock = world.AddStock();
    stock->restockUpgrade = 16;
    stock->restockDevicePrefab = device;
    stock->restockDevicePosition = NuvraEngine::Vector2(10.0f, -380.0f);
    // Long enough that the restock is still running one frame after the click, which is why the
    // trace expects restocking 1.
    stock->restockDelay = 1.0f;
    GameObject* panel = GameObject::New(NewString("Panel"));
    stock->set_Panel(panel);
    arena.StepFrames(1);

    Trace("upgrade not active: device %d", stock->SpawnRestockDevice() != nullptr);
    // The first request came with the upgrade in its initial state and gave null. State 3 makes it
    // count as active, and the same call now returns a device.
    relic->state = 3;
    auto* trigger = dynamic_cast<PedestalScreenTrigger*>(stock->SpawnRestockDevice());
    const NuvraEngine::Vector3 at = trigger->get_transform()->get_localPosition();
    Trace("active: on the panel %d at (%.0f, %.0f), targets the shop %d, the shop's extra object %d",
          trigger->get_transform()->get_parent() == panel->get_transform(), at.x, at.y, trigger->target == stock,
          stock->extraObject == trigger);
    arena.StepFrames(1);
    for (bool pointer : {false, true})
    {
        input->pointerMode = pointer;
        // The marker follows the pointer mode only when the trigger refreshes, so the mode is set
        // first and Refresh called after it.
        trigger->Refresh();
        Trace("pointer mode %d: touch marker %d", pointer, trigger->touchMarker->get_activeSelf());
    }

    const std::string before = Describe(stock);
    trigger->OnClick();
    arena.StepFrames(1);
    // Counts over all calls recorded since the start of the run, so the number is a running total:
    // "sounds 1" after a second attempt means that the attempt made no sound.
    auto sounds = [&] {
        return std::count(fakes.m_Presentation.m_Calls.begin(), fakes.m_Presentation.m_Calls.end(),
                          std::string("sound ") + PedestalScreenTrigger::kInteractSound);
    };
    // The new offers may equal the old ones, and with the delay they may not be drawn yet, so a
    // running restock also counts as restocked. The %td format fits the signed difference type
    // that std::count returns.
    Trace("pressed: restocked %d, generated %d, restocking %d, active %d, shown %d, sounds %td",
          Describe(stock) != before || stock->restocking, stock->IsGenerated(), stock->restocking, trigger->get_Active(),
          trigger->get_gameObject()->get_activeSelf(), sounds());
    // The device is already inactive, so this must change nothing. The station also refuses a
    // second device although the upgrade is still active.
    trigger->Interact();
    Trace("again: sounds %td; a new device %d", sounds(), stock->SpawnRestockDevice() != nullptr);

    // On anything but a shop the trigger does nothing and stays.
    auto* other = GameObject::New(NewString("Other"))->AddComponent<PedestalScreenTrigger>();
    other->target = world.m_Room;
    other->Interact();
    Trace("not a shop: active %d, sounds %td", other->get_Active(), sounds());
    // Both instances were set by hand to objects of this test, so they are cleared by hand as
    // well.
    UpgradeManager::Instance = nullptr;
    InputController::set_Instance(nullptr);
}

TEST_F(ShopStockTest, TheRestockUpgradePutsADeviceOnThePanelThatRestocksTheShopOnce)
{
    const ArenaRun run = Run(&RestockDevice);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 upgrade not active: device 0",
        "1 active: on the panel 1 at (10, -380), targets the shop 1, the shop's extra object 1",
        "2 pointer mode 0: touch marker 0",
        "2 pointer mode 1: touch marker 1",
        "3 pressed: restocked 1, generated 1, restocking 1, active 0, shown 0, sounds 1",
        "3 again: sounds 1; a new device 0",
        "3 not a shop: active 1, sounds 1",
    };
    // The whole trace can be compared, because no line prints a drawn kind or price.
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace
} // namespace Game::Testing
