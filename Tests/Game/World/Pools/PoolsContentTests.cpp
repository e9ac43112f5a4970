// The pools and the shop on the game's own content: two runs started in a
// row with the same seed place the same grids, draw the same items and
// price the same shelf; an upgrade acquired between them changes the grid
// of the rebuild that follows.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/PoolFixtures.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/World/Pools/ItemDefinition.h"
#include "Game/World/Pools/ItemPool.h"
#include "Game/World/Pools/UpgradeNode.h"
#include "Game/World/Pools/UpgradePool.h"
#include "Game/World/Shop/ShopOffer.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Math/Random.h"

#include <sstream>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
class PoolsContentTest : public GameContentArenaTest<PoolsContentTest>
{
public:
    static constexpr const char* kBundleName = "pools-main";
};

void TracePoolLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    if (text.rfind("Upgrade pool", 0) == 0)
        Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

void TraceRun(const char* label)
{
    UpgradePool* pool = UpgradePool::get_Instance();
    Trace("%s kind 3 grid: %s", label, DescribeGrid(pool->kind3Nodes).c_str());
    Trace("%s kind 4 grid: %s", label, DescribeGrid(pool->kind4Nodes).c_str());
    Trace("%s kind 2 grid: %s", label, DescribeGrid(pool->kind2Nodes).c_str());
    ItemPool* items = ItemPool::get_Instance();
    for (int32_t category = 0; category < items->categoryCount; ++category)
    {
        std::string draws;
        for (int i = 0; i < 3; ++i)
        {
            ItemDefinition* item = items->PickRandom(category);
            draws += (i == 0 ? "" : " ") + (item != nullptr ? Utf8(item->id) : std::string("-"));
        }
        Trace("%s items %d: %s", label, category, draws.c_str());
    }
    LevelDatabase::RowList* rows = LevelDatabase::get_Instance()->ShopRows;
    std::string shelf;
    for (int32_t i = 0; rows != nullptr && i < rows->GetCount(); ++i)
    {
        ShopOffer* offer = ShopOffer::Make(i, (*rows)[i], 0, 0);
        shelf += (i == 0 ? "" : " ") + std::to_string(offer->kind) + "/" + std::to_string(offer->itemId) + "=" +
                 std::to_string(offer->price);
    }
    Trace("%s shelf: %s", label, shelf.c_str());
}

void TwoRuns(GameArena& arena)
{
    FakeServices fakes;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TracePoolLine);
    arena.StepFrames(1);
    GameFlowController* flow = GameFlowController::get_Instance();
    GameFlowController::set_CurrentLevel(1);
    for (const char* label : {"run 1", "run 2"})
    {
        NuvraEngine::Random::set_seed(1234);
        flow->StartNewRunLoadout(0, nullptr);
        ItemPool::Refresh();
        TraceRun(label);
        if (std::string(label) != "run 1")
            continue;
        // The upgrade on the first root is bought: the grid rebuilt now puts
        // it first, acquired and cheapest, and opens what hangs on it.
        UpgradePool* pool = UpgradePool::get_Instance();
        UpgradeEffect* bought = pool->kind3Nodes->Get(0)->upgrade;
        UpgradeManager::get_Instance()->kind3Upgrades->Acquire(bought, false, false);
        UpgradePool::RebuildForRun();
        Trace("acquired %s: kind 3 grid: %s", Utf8(bought->id).c_str(), DescribeGrid(pool->kind3Nodes).c_str());
    }
    arena.StepFrames(1);
}

// The lines of one label, with the frame and the label cut off.
std::vector<std::string> LinesOf(const std::vector<std::string>& trace, const std::string& label)
{
    std::vector<std::string> lines;
    for (const std::string& line : trace)
    {
        const size_t at = line.find(' ' + label + ' ');
        if (at != std::string::npos)
            lines.push_back(line.substr(at + label.size() + 2));
    }
    return lines;
}

// The "<id> <state>/<rarity>" of a slot in a traced grid line.
std::string Node(const std::string& line, int32_t slot)
{
    std::istringstream entries(line.substr(line.find("grid: ") + 6));
    const std::string key = std::to_string(slot) + ":";
    std::string place;
    std::string values;
    while (entries >> place >> values)
        if (place.rfind(key, 0) == 0)
            return place.substr(key.size()) + " " + values;
    return "";
}

TEST_F(PoolsContentTest, TwoRunsWithTheSameSeedPlaceDrawAndPriceAlikeAndABoughtUpgradeChangesTheGrid)
{
    const ArenaRun run = Run(&TwoRuns);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    const std::vector<std::string> first = LinesOf(run.m_Trace, "run 1");
    const std::vector<std::string> second = LinesOf(run.m_Trace, "run 2");
    // Three grids, four item categories, one shelf.
    ASSERT_EQ(first.size(), 8u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(first, second);
    for (const std::string& line : first)
        EXPECT_EQ(line.find(" - "), std::string::npos) << "an empty draw: " << line;
    EXPECT_NE(first[7].find("3/1="), std::string::npos) << first[7];

    // One line per grid at each of the three rebuilds: 24 nodes each, 31
    // for kind 4 with its world-object upgrades.
    int32_t gridLines = 0;
    for (const std::string& line : run.m_Trace)
        if (line.find("log: Upgrade pool: kind ") != std::string::npos)
        {
            ++gridLines;
            const bool kind4 = line.find("kind 4 grid") != std::string::npos;
            EXPECT_NE(line.find(kind4 ? "31 nodes placed" : "24 nodes placed"), std::string::npos) << line;
        }
    EXPECT_EQ(gridLines, 9);

    // The bought upgrade stood on slot 0 and waited for nothing; what
    // hung on it (slot 6) was closed. Rebuilt, it is acquired at rarity 0
    // and sorts after the still purchasable upgrades (state 4 sorts before
    // 3), and the node hanging on its new slot opens.
    std::string acquired;
    for (const std::string& line : run.m_Trace)
        if (line.find(" acquired ") != std::string::npos)
            acquired = line;
    ASSERT_FALSE(acquired.empty()) << ::testing::PrintToString(run.m_Trace);
    const size_t idAt = acquired.find("acquired ") + 9;
    const std::string boughtId = acquired.substr(idAt, acquired.find(':', idAt) - idAt);
    EXPECT_EQ(Node(first[0], 0), boughtId + " 4/0") << first[0];
    EXPECT_EQ(Node(first[0], 6).substr(0, Node(first[0], 6).find('/')).back(), '1') << first[0];
    int32_t boughtSlot = -1;
    for (int32_t slot = 0; slot < 6; ++slot)
        if (Node(acquired, slot) == boughtId + " 3/0")
            boughtSlot = slot;
    ASSERT_GE(boughtSlot, 0) << acquired;
    for (int32_t slot = 0; slot < boughtSlot; ++slot)
        EXPECT_EQ(Node(acquired, slot).substr(Node(acquired, slot).find(' ') + 1, 2), "4/") << acquired;
    EXPECT_EQ(Node(acquired, boughtSlot + 6).substr(Node(acquired, boughtSlot + 6).find(' ') + 1, 2), "4/")
        << acquired;
}
// Regression: the loadout drew the upgrades' order, rarities and prices
// from wherever the menus left the generator, which the engine seeds from
// the clock at start-up, so one seed offered other upgrades from run to run.
// The grids and prices of two loadouts, each after another generator
// state, without a seed and then with one.
void LoadoutsAfterOtherDraws(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    GameFlowController* flow = GameFlowController::get_Instance();
    GameFlowController::set_CurrentLevel(1);
    const auto loadout = [&](const char* label, int32_t before) {
        NuvraEngine::Random::set_seed(before);
        for (int32_t i = 0; i < before % 7; ++i)
            NuvraEngine::Random::get_value();
        flow->StartNewRunLoadout(3, nullptr);
        UpgradePool* pool = UpgradePool::get_Instance();
        std::string prices;
        UpgradeCollection::UpgradeList* all = UpgradeManager::get_Instance()->kind3Upgrades->GetAllUpgrades();
        for (int32_t i = 0; i < all->GetCount(); ++i)
            prices += (i == 0 ? "" : " ") + std::to_string((*all)[i]->GetPrice());
        Trace("%s %d: %s | %s | %s | %s", label, before, DescribeGrid(pool->kind3Nodes).c_str(),
              DescribeGrid(pool->kind4Nodes).c_str(), DescribeGrid(pool->kind2Nodes).c_str(), prices.c_str());
    };
    loadout("unseeded", 1);
    loadout("unseeded", 99999);
    SetRunSeedText("1234");
    loadout("seeded", 1);
    loadout("seeded", 99999);
    arena.StepFrames(1);
}

TEST_F(PoolsContentTest, ASeededRunsLoadoutDrawsTheSameGridsAndPricesWhateverTheGeneratorHeldBefore)
{
    const ArenaRun run = Run(&LoadoutsAfterOtherDraws);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    const std::vector<std::string> unseeded = LinesOf(run.m_Trace, "unseeded");
    const std::vector<std::string> seeded = LinesOf(run.m_Trace, "seeded");
    ASSERT_EQ(unseeded.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    ASSERT_EQ(seeded.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    // Without a seed the loadout follows the generator (so the check below
    // can tell a followed stream from the seed's own)...
    EXPECT_NE(unseeded[0].substr(unseeded[0].find(':')), unseeded[1].substr(unseeded[1].find(':')));
    // ...with one it is the seed's alone.
    EXPECT_EQ(seeded[0].substr(seeded[0].find(':')), seeded[1].substr(seeded[1].find(':')));
}

// The price rows the game's upgrades draw from: the shipped price table's
// coin section, and its heart section for the heart-paying character.
void PriceRowsFromTheTable(GameArena& arena)
{
    arena.StepFrames(1);
    struct Case
    {
        int32_t m_Rarity;
        bool m_Hearts;
    };
    for (const Case c : {Case{0, false}, Case{2, false}, Case{0, true}, Case{3, true}, Case{7, true}, Case{-1, false}})
    {
        int32_t minimum = -1;
        int32_t maximum = -1;
        const bool found = GetUpgradeNeighbours().GetPriceRow(c.m_Rarity, c.m_Hearts, minimum, maximum);
        Trace("rarity %d in %s: %s %d..%d", c.m_Rarity, c.m_Hearts ? "hearts" : "coins", found ? "row" : "none", minimum,
              maximum);
    }
}

// Regression: every upgrade was priced from fallback coin rows (12 to 90),
// so the heart-paying character, with a handful of hearts, could buy
// nothing at the station.
TEST_F(PoolsContentTest, UpgradesArePricedFromTheShippedTableWithTheHeartPayersOwnRows)
{
    const ArenaRun run = Run(&PriceRowsFromTheTable);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 rarity 0 in coins: row 20..35",   "1 rarity 2 in coins: row 50..75",     "1 rarity 0 in hearts: row 2..4",
        "1 rarity 3 in hearts: row 5..10",   "1 rarity 7 in hearts: none -1..-1",   "1 rarity -1 in coins: none -1..-1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
