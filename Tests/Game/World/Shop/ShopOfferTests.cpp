// Shop offers in the running arena: prices scaled by level and rounded to
// multiples of 5 (halves to even), the minimum price of currency 2, a room
// with special prices, the kind-4 upgrade pick, the analytics count of
// currency-1 offers, an empty offer and a row too short.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Shop/ShopOffer.h"
#include "Game/World/Tuning/RunTuning.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;

class ShopOfferTests : public CoreArenaTest
{
};

struct PriceCase
{
    const char* m_Name;
    int32_t m_Level;
    int32_t m_Currency;
    int32_t m_MinPrice;
    int32_t m_MaxPrice;
    bool m_SpecialRoom;
    int32_t m_Expected;
};

const std::vector<PriceCase> kPriceCases = {
    // 20 x 1 x (1 + 3) x 0.25 = 20, already a multiple of 5.
    {"currency 0, level 1, row price 20", 1, 0, 20, 20, false, 20},
    // 10 x 5 x 0.25 = 12.5 -> 12 (half to even) -> 12 / 5 = 2.4 -> 2 -> 10.
    {"currency 0, scaled 12.5", 2, 0, 10, 10, false, 10},
    // 14 x 5 x 0.25 = 17.5 -> 18 (half to even) -> 3.6 -> 4 -> 20.
    {"currency 0, scaled 17.5", 2, 0, 14, 14, false, 20},
    // No level scaling outside currency 0; 12 / 5 = 2.4 -> 10.
    {"currency 1, row price 12", 6, 1, 12, 12, false, 10},
    {"currency 2, row price 0", 1, 2, 0, 0, false, 1},
    {"currency 2, row price 7", 1, 2, 7, 7, false, 7},
    // Room factor 1.33: 10 -> 13.3 -> 13, kept exactly in currency 2.
    {"currency 2 in a special-price room", 1, 2, 10, 10, true, 13},
    // 20 -> 26.6 -> 26 -> 5.2 -> 5 -> 25.
    {"currency 0 in a special-price room", 1, 0, 20, 20, true, 25},
};

System::ArrayOf<int32_t>* Row(std::vector<int32_t> values)
{
    System::ArrayOf<int32_t>* row = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        (*row)[static_cast<int32_t>(i)] = values[i];
    return row;
}

void PricesOffers(GameArena& arena)
{
    FakeServices fakes;
    FakeUpgradeNeighbours neighbours;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    RunTuning* tuning = NuvraEngine::GameObject::New(S("Run Tuning"))->AddComponent<RunTuning>();
    tuning->roomPriceFactor = 1.33f;
    Room* room = NuvraEngine::GameObject::New(S("Shop Room"))->AddComponent<Room>();
    room->data = RoomData::New(0);
    EntityRegistry::get_Instance()->set_CurrentRoom(room);

    for (const PriceCase& c : kPriceCases)
    {
        GameFlowController::set_CurrentLevel(c.m_Level);
        room->data->SpecialPrice = c.m_SpecialRoom;
        ShopOffer* offer = ShopOffer::Make(3, Row({1, 7, 0, c.m_MinPrice, c.m_MaxPrice}), c.m_Currency, 0);
        Trace("%s: %d", c.m_Name, offer->price);
    }
    room->data->SpecialPrice = false;
    Trace("currency-1 offers counted: %d", fakes.m_Analytics.m_ShopOffers);

    // The fields of a built offer, and a range drawn inclusively.
    ShopOffer* offer = ShopOffer::Make(2, Row({3, 10, 99, 15, 16}), 2, 4);
    Trace("offer: position %d, currency %d, extra %d, kind %d, item %d, sold %d, pick %d", offer->position,
          offer->currency, offer->extra, offer->kind, offer->itemId, offer->sold, offer->upgradePick);
    bool low = false;
    bool high = false;
    for (int i = 0; i < 60; ++i)
    {
        const int32_t price = ShopOffer::Make(0, Row({1, 1, 0, 15, 16}), 2, 0)->price;
        low = low || price == 15;
        high = high || price == 16;
    }
    Trace("a range of 15 to 16 gives both: %d %d", low, high);

    // Kind 4: the slot table's draw (entry 2, the reward level 1 + 1) as index x 10 + level.
    UpgradeManager* manager = MakeManager(MakeKind3("r"), MakeKind2("a"));
    for (const char* id : {"e0", "e1", "e2"})
        manager->slotTable->entries->Add(MakeEntry(id, 1));
    neighbours.m_EntryIndices = {2};
    neighbours.m_RewardLevel = 1;
    Trace("kind 4 pick: %d", ShopOffer::Make(0, Row({4, 0, 0, 20, 20}), 0, 0)->upgradePick);
    // A code no entry answers (and no default entry): the empty id.
    Trace("id of an unknown code: '%s'", Utf8(manager->slotTable->GetIdForCode(990)).c_str());

    ShopOffer* empty = New<ShopOffer>();
    Trace("empty offer: sold %d, price %d, kind %d", empty->sold, empty->price, empty->kind);
    offer->MarkSold();
    Trace("marked sold: %d", offer->sold);
    try
    {
        ShopOffer::Make(0, Row({1, 2, 3, 4}), 0, 0);
        Trace("short row: built");
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        Trace("short row: index error %d",
              dynamic_cast<System::IndexOutOfRangeException*>(raised.GetException()) != nullptr);
    }
    arena.StepFrames(1);
}

TEST_F(ShopOfferTests, PricesScaleRoundAndCountByCurrencyAndRoom)
{
    const ArenaRun run = Run(&PricesOffers, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> expected;
    for (const PriceCase& c : kPriceCases)
        expected.push_back(std::string("0 ") + c.m_Name + ": " + std::to_string(c.m_Expected));
    const std::vector<std::string> rest = {
        "0 currency-1 offers counted: 1",
        "0 offer: position 2, currency 2, extra 4, kind 3, item 10, sold 0, pick 0",
        "0 a range of 15 to 16 gives both: 1 1",
        "0 kind 4 pick: 22",
        "0 id of an unknown code: ''",
        "0 empty offer: sold 1, price 0, kind 0",
        "0 marked sold: 1",
        "0 short row: index error 1",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
