// The upgrade pool in the running arena: grids built from a table of
// layouts and upgrade states (rarities by marker and order, which upgrades
// open), the kind-2 grid's rows by game mode, a row placed with acquired
// members, a layout that does not fit its collection, and a rebuild from
// the manager's collections, with its log lines, cleared flags and a data
// error that leaves the grids built before it. Then an owned upgrade given
// back through its slot.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"
#include "Tests/Support/Game/PoolFixtures.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Hud/OwnedUpgradeSlot.h"
#include "Game/World/Pools/UpgradeLayout.h"
#include "Game/World/Pools/UpgradeNode.h"
#include "Game/World/Pools/UpgradePool.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// The owned-upgrade list a slot refreshes after a removal, by name.
class OwnerListRecorder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OwnerListRecorder, NuvraEngine::ScriptBehaviour)
public:
    void Refresh();
};
void RegisterSlotTestClasses();

namespace
{
using Nuvra::Vorpex::New;
using UpgradeList = UpgradePool::UpgradeList;

class UpgradePoolTests : public CoreArenaTest
{
};

struct NodeSpec
{
    int32_t m_Slot;
    std::vector<int32_t> m_Links;
};

struct UpgradeSpec
{
    const char* m_Id;
    int32_t m_State;
    const char* m_Parent = "";
};

UpgradeLayout* MakeLayout(int32_t kind, const std::vector<NodeSpec>& nodes)
{
    UpgradeLayout* layout = New<UpgradeLayout>();
    layout->kind = kind;
    for (const NodeSpec& spec : nodes)
    {
        UpgradeNode* node = New<UpgradeNode>();
        node->slot = spec.m_Slot;
        for (int32_t link : spec.m_Links)
            node->links->Add(link);
        layout->nodes->Add(node);
    }
    return layout;
}

// Rows of four: a head without links, members linking the slot before
// them, markers 1 from the given row on.
std::vector<NodeSpec> RowNodes(int32_t rows, int32_t markedFrom)
{
    std::vector<NodeSpec> nodes;
    for (int32_t slot = 0; slot < rows * 4; ++slot)
    {
        if (slot % 4 == 0)
            nodes.push_back({slot, {}});
        else
            nodes.push_back({slot, {slot - 1, slot / 4 >= markedFrom ? 1 : 0}});
    }
    return nodes;
}

UpgradeList* MakeUpgrades(const std::vector<UpgradeSpec>& specs)
{
    UpgradeList* list = New<UpgradeList>();
    for (const UpgradeSpec& spec : specs)
    {
        UpgradeEffect* upgrade = MakeUpgrade(spec.m_Id, 9, spec.m_State);
        upgrade->parentId = S(spec.m_Parent);
        list->Add(upgrade);
    }
    return list;
}

struct GridCase
{
    const char* m_Name;
    std::vector<NodeSpec> m_Nodes;
    std::vector<UpgradeSpec> m_Upgrades;
    const char* m_Expected;
};

// The upgrades sort by state (highest first), then id; the nodes by link
// count, then slot: list them here in either order.
const std::vector<GridCase> kGridCases = {
    {"inactive, markers 0: rarities 0, 1, then 3; the root opens, its dependants wait",
     {{0, {}}, {1, {0, 0}}, {2, {0, 0}}, {3, {1, 0}}},
     {{"u1", 1}, {"u2", 1}, {"u3", 1}, {"u4", 1}},
     "0:u1 4/0 1:u2 1/1 2:u3 1/3 3:u4 1/3"},
    {"markers other than 0: 5 but for the first two",
     {{4, {}}, {5, {}}, {6, {}}, {7, {}}},
     {{"u1", 1}, {"u2", 1}, {"u3", 1}, {"u4", 1}},
     "4:u1 4/0 5:u2 4/1 6:u3 4/5 7:u4 4/5"},
    {"acquired: rarity 0 whatever the marker; it opens what hangs on it",
     {{0, {}}, {1, {0, 1}}, {2, {0, 1}}, {3, {0, 0}}},
     {{"a1", 3}, {"a2", 3}, {"u3", 1}, {"u4", 1}},
     "0:a1 3/0 1:a2 3/0 2:u3 4/0 3:u4 4/0"},
    {"state 0 never opens, neither as a root nor under an acquired one",
     {{0, {}}, {1, {0, 0}}, {2, {}}, {3, {0, 0}}},
     {{"a1", 3}, {"z2", 0}, {"z3", 0}, {"u4", 1}},
     "0:a1 3/0 2:u4 4/0 1:z2 0/0 3:z3 0/1"},
    {"a layout listed out of order is placed prerequisites first",
     {{9, {8, 0}}, {8, {}}},
     {{"u2", 1}, {"u1", 1}},
     "8:u1 4/0 9:u2 1/0"},
};

void BuildsGrids(GameArena& arena)
{
    FakeServices fakes;
    for (const GridCase& grid : kGridCases)
        Trace("%s", DescribeGrid(UpgradePool::BuildGrid(MakeLayout(3, grid.m_Nodes), MakeUpgrades(grid.m_Upgrades))).c_str());

    // A row of the two top rows: cheap up to two past the acquired members.
    UpgradeLayout* row = MakeLayout(2, RowNodes(1, 1));
    UpgradePool::NodeMap* map = UpgradePool::IndexBySlot(row->nodes);
    UpgradePool::PlaceGroup(map, MakeUpgrades({{"h", 3}, {"m1", 3}, {"m2", 4}, {"m3", 1}}), 0);
    Trace("row 0 of states 3 3 4 1: %s", DescribeGrid(map).c_str());
    arena.StepFrames(1);
}

TEST_F(UpgradePoolTests, GridRaritiesAndOpeningFollowMarkersOrderAndPrerequisites)
{
    const ArenaRun run = Run(&BuildsGrids, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), kGridCases.size() + 1) << ::testing::PrintToString(run.m_Trace);
    for (size_t i = 0; i < kGridCases.size(); ++i)
        EXPECT_EQ(run.m_Trace[i], std::string("0 ") + kGridCases[i].m_Expected) << kGridCases[i].m_Name;
    EXPECT_EQ(run.m_Trace.back(), "0 row 0 of states 3 3 4 1: 0:h 3/0 1:m1 3/0 2:m2 4/0 3:m3 1/1");
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// Six groups of four: one led by an acquired head, one with two live
// members (the others locked), four well under way.
std::vector<UpgradeSpec> GroupedUpgrades()
{
    static const char* const kHeads[] = {"g1", "g2", "g3", "g4", "g5", "g6"};
    static std::vector<std::string> ids;
    ids.clear();
    for (const char* head : kHeads)
        for (int32_t j = 0; j < 4; ++j)
            ids.push_back(j == 0 ? head : std::string(head) + "m" + std::to_string(j));
    std::vector<UpgradeSpec> specs;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const size_t group = i / 4;
        const size_t member = i % 4;
        int32_t state = 1;
        if (group == 0 && member == 0)
            state = 3;
        if (group == 1 && member >= 2)
            state = 0;
        specs.push_back({ids[i].c_str(), state, member == 0 ? "" : kHeads[group]});
    }
    return specs;
}

// The head of each row, top to bottom.
std::string RowHeads(UpgradePool::NodeMap* map)
{
    std::string text;
    for (int32_t row = 0; row < 6; ++row)
        text += (row == 0 ? "" : " ") + Utf8(map->Get(row * 4)->upgradeId);
    return text;
}

// The four slots of a row.
std::string Row(UpgradePool::NodeMap* map, int32_t row)
{
    auto* slots = New<UpgradePool::NodeList>();
    for (int32_t j = 0; j < 4; ++j)
        slots->Add(map->Get(row * 4 + j));
    return DescribeGrid(UpgradePool::IndexBySlot(slots));
}

void GroupsRowsByMode(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    for (const int32_t mode : {0, 1})
    {
        GameFlowController::get_Instance()->set_GameMode(mode);
        UpgradePool::NodeMap* map =
            UpgradePool::BuildGroupedGrid(MakeLayout(2, RowNodes(6, 4)), MakeUpgrades(GroupedUpgrades()));
        Trace("mode %d rows: %s; g2: %s", mode, RowHeads(map).c_str(), Row(map, mode == 0 ? 5 : 1).c_str());
    }
    arena.StepFrames(1);
}

TEST_F(UpgradePoolTests, GroupedGridPlacesGroupsFromTheBottomInNormalRunsOnly)
{
    const ArenaRun run = Run(&GroupsRowsByMode, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // The bottom rows are the marked ones: dearer, the head dearest.
        "0 mode 0 rows: g1 g3 g4 g5 g6 g2; g2: 20:g2 4/6 21:g2m1 1/5 22:g2m2 0/5 23:g2m3 0/5",
        "0 mode 1 rows: g1 g2 g3 g4 g5 g6; g2: 4:g2 4/0 5:g2m1 1/1 6:g2m2 0/3 7:g2m3 0/3",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

std::string RaisedClass(const Nuvra::Vorpex::ManagedException& raised)
{
    if (dynamic_cast<System::ArgumentOutOfRangeException*>(raised.GetException()) != nullptr)
        return "ArgumentOutOfRangeException";
    if (dynamic_cast<System::Collections::Generic::KeyNotFoundException*>(raised.GetException()) != nullptr)
        return "KeyNotFoundException";
    return "another exception";
}

void ReportsMismatches(GameArena& arena)
{
    FakeServices fakes;
    // More upgrades than nodes: both errors, then the layout's three nodes.
    UpgradePool::NodeMap* shorter = UpgradePool::BuildGrid(MakeLayout(3, {{0, {}}, {1, {}}, {2, {}}}),
                                                          MakeUpgrades({{"u1", 1}, {"u2", 1}, {"u3", 1}, {"u4", 1}}));
    Trace("three nodes for four upgrades: %s", DescribeGrid(shorter).c_str());
    // Fewer upgrades than nodes, and a prerequisite the layout lacks: the
    // checked reads raise instead of reading past the data.
    const std::vector<std::pair<const char*, std::vector<NodeSpec>>> broken = {
        {"four nodes for three upgrades", {{0, {}}, {1, {}}, {2, {}}, {3, {}}}},
        {"a missing prerequisite", {{0, {}}, {1, {7, 0}}, {2, {}}}},
    };
    for (const auto& [name, nodes] : broken)
    {
        try
        {
            UpgradePool::BuildGrid(MakeLayout(4, nodes), MakeUpgrades({{"u1", 1}, {"u2", 1}, {"u3", 1}}));
            Trace("%s: built", name);
        }
        catch (const Nuvra::Vorpex::ManagedException& raised)
        {
            Trace("%s: %s", name, RaisedClass(raised).c_str());
        }
    }
    arena.StepFrames(1);
}

TEST_F(UpgradePoolTests, ALayoutThatDoesNotFitItsCollectionLogsBothErrorsAndBadDataRaises)
{
    const ArenaRun run = Run(&ReportsMismatches, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 three nodes for four upgrades: 0:u1 4/0 1:u2 4/0 2:u3 4/1",
        "0 four nodes for three upgrades: ArgumentOutOfRangeException",
        "0 a missing prerequisite: KeyNotFoundException",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 4u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("does not match its collection"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("kind 3 has 3 nodes, its collection 4 upgrades"), std::string::npos) << log[1];
    EXPECT_NE(log[3].find("kind 4 has 4 nodes, its collection 3 upgrades"), std::string::npos) << log[3];
}

// The pool's run-start lines, in the trace.
void TracePoolLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    if (text.rfind("Upgrade pool", 0) == 0)
        Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

// Kind 3 on a grid of six columns and four tiers, kind 2 in groups of four
// on its six rows; kind 4 left empty.
UpgradePool* MakeRebuildWorld()
{
    Kind2UpgradeCollection* kind2 = MakeKind2("a");
    UpgradeList* abilities = kind2->GetAllUpgrades();
    for (int32_t i = 0; i < abilities->GetCount(); ++i)
        if (i % 4 != 0)
            (*abilities)[i]->parentId = (*abilities)[i - i % 4]->id;
    UpgradeManager* manager = MakeManager(MakeKind3("r"), kind2);
    manager->kind4Upgrades = New<Kind4UpgradeCollection>();
    UpgradePool* pool = NuvraEngine::GameObject::New(S("Upgrade Pool"))->AddComponent<UpgradePool>();
    std::vector<NodeSpec> tiers;
    for (int32_t slot = 0; slot < 24; ++slot)
        tiers.push_back(slot < 6 ? NodeSpec{slot, {}} : NodeSpec{slot, {slot - 6, slot >= 18 ? 1 : 0}});
    pool->kind3Layout = MakeLayout(3, tiers);
    pool->kind4Layout = MakeLayout(4, {});
    pool->kind2Layout = MakeLayout(2, RowNodes(6, 4));
    return pool;
}

void RebuildsForARun(GameArena& arena)
{
    FakeServices fakes;
    FakeUpgradeNeighbours neighbours;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TracePoolLine);
    UpgradePool* pool = MakeRebuildWorld();
    Trace("instance %d, maps before the first rebuild %d", UpgradePool::get_Instance() == pool,
          pool->kind3Nodes == nullptr && pool->kind2Nodes == nullptr);
    pool->set_Kind2Seen(true);
    pool->set_Kind3Seen(true);
    pool->set_Kind4Seen(true);
    UpgradePool::RebuildForRun();
    Trace("seen flags %d %d %d", pool->get_Kind2Seen(), pool->get_Kind3Seen(), pool->get_Kind4Seen());

    // Bad data in the kind-2 layout: the first two grids are rebuilt, the
    // kind-2 grid stays as it was, the run goes on.
    UpgradePool::NodeMap* oldKind3 = pool->kind3Nodes;
    UpgradePool::NodeMap* oldKind2 = pool->kind2Nodes;
    // The first rebuild sorted the layout: find slot 21 by its number.
    for (int32_t i = 0; i < pool->kind2Layout->nodes->GetCount(); ++i)
        if ((*pool->kind2Layout->nodes)[i]->slot == 21)
            (*pool->kind2Layout->nodes)[i]->slot = 99;
    UpgradePool::RebuildForRun();
    Trace("after the data error: kind 3 replaced %d, kind 2 kept %d", pool->kind3Nodes != oldKind3,
          pool->kind2Nodes == oldKind2);
    arena.StepFrames(1);
}

TEST_F(UpgradePoolTests, RebuildClearsTheSeenFlagsLogsEachGridAndSurvivesBadData)
{
    const ArenaRun run = Run(&RebuildsForARun, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 instance 1, maps before the first rebuild 1",
        "0 log: Upgrade pool: kind 3 grid, 24 nodes placed, 6 purchasable",
        "0 log: Upgrade pool: kind 4 grid, 0 nodes placed, 0 purchasable",
        "0 log: Upgrade pool: kind 2 grid, 24 nodes placed, 6 purchasable",
        "0 seen flags 0 0 0",
        "0 log: Upgrade pool: the grids could not be built from the layouts",
        "0 after the data error: kind 3 replaced 1, kind 2 kept 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
    EXPECT_NE(log[1].find("KeyNotFoundException"), std::string::npos) << log[1];
}

// --- Giving an owned upgrade back ---------------------------------------------------

class OwnedUpgradeSlotTests : public CoreArenaTest
{
};

void TraceSlotLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    if (text.rfind("Owned upgrade", 0) == 0)
        Trace("log: %s", text.c_str());
}

struct SlotWorld
{
    Kind3UpgradeCollection* m_Kind3 = nullptr;
    NuvraEngine::GameObject* m_EffectParent = nullptr;
    OwnedUpgradeSlot* m_Slot = nullptr;
};

UpgradeEffect* Kind3Upgrade(SlotWorld& world, const char* id)
{
    return world.m_Kind3->GetIdMap()->Get(S(id));
}

// r01 at slot 0 with three dependants (r02 acquired, r03 locked, r04 open)
// and an unfilled node, r05 at slot 4 with r06 hanging on it; r11 owned but
// on no node. The removed ones are plain upgrades, whose removal hook needs
// no player.
SlotWorld MakeSlotWorld(ProgressWorld& progress)
{
    SlotWorld world;
    ProgressTracker* tracker = progress.MakeTracker(false);
    for (const char* id : {"upgradeBought_r01", "upgradeBought_r11", "kind3UpgradesBought"})
        tracker->definitions->Add(Definition(id, kRun));
    tracker->Load();
    tracker->ResetCategory(1);
    world.m_Kind3 = MakeKind3("r");
    MakeManager(world.m_Kind3, MakeKind2("a"));
    UpgradePool* pool = NuvraEngine::GameObject::New(S("Upgrade Pool"))->AddComponent<UpgradePool>();
    const std::vector<std::pair<NodeSpec, const char*>> nodes = {
        {{0, {}}, "r01"}, {{1, {0, 0}}, "r02"}, {{2, {0, 0}}, "r03"},
        {{3, {0, 0}}, "r04"}, {{4, {}}, "r05"}, {{5, {4, 0}}, "r06"},
        // Left unfilled (more slots than upgrades): nothing to lock, no
        // look-up of its empty id.
        {{6, {0, 0}}, ""},
    };
    auto* list = New<UpgradePool::NodeList>();
    for (const auto& [spec, id] : nodes)
    {
        UpgradeNode* node = (*MakeLayout(3, {spec})->nodes)[0];
        node->upgradeId = S(id);
        node->upgrade = *id != '\0' ? Kind3Upgrade(world, id) : nullptr;
        list->Add(node);
    }
    pool->kind3Nodes = UpgradePool::IndexBySlot(list);
    const std::vector<std::pair<const char*, int32_t>> states = {
        {"r01", 3}, {"r02", 3}, {"r03", 0}, {"r04", 4}, {"r05", 1}, {"r06", 4}, {"r11", 3}};
    for (const auto& [id, state] : states)
        Kind3Upgrade(world, id)->set_State(state);
    world.m_Kind3->owned = New<UpgradeCollection::UpgradeList>();
    for (const char* id : {"r01", "r02", "r11"})
        world.m_Kind3->get_Owned()->Add(Kind3Upgrade(world, id));
    for (const char* stat : {"upgradeBought_r01", "upgradeBought_r11", "kind3UpgradesBought"})
        ProgressTracker::AddToStat(S(stat), 1);

    world.m_EffectParent = NuvraEngine::GameObject::New(S("Effects"));
    NuvraEngine::GameObject* listObject = NuvraEngine::GameObject::New(S("Owned List"));
    world.m_Slot = NuvraEngine::GameObject::New(S("Slot"))->AddComponent<OwnedUpgradeSlot>();
    world.m_Slot->ownerList = listObject->AddComponent<OwnerListRecorder>();
    world.m_Slot->removeEffect = NuvraEngine::GameObject::New(S("Spark"));
    world.m_Slot->effectParent = world.m_EffectParent;
    world.m_Slot->set_Collection(world.m_Kind3);
    return world;
}

std::string States(SlotWorld& world)
{
    std::string text;
    for (const char* id : {"r01", "r02", "r03", "r04", "r05", "r06", "r11"})
        text += (text.empty() ? "" : " ") + std::to_string(Kind3Upgrade(world, id)->get_State());
    return text;
}

std::string Stats()
{
    std::string text;
    for (const char* stat : {"upgradeBought_r01", "upgradeBought_r11", "kind3UpgradesBought"})
        text += (text.empty() ? "" : " ") + std::to_string(ProgressTracker::GetStatValue(S(stat), 1, -1));
    return text;
}

void Removes(GameArena& arena)
{
    ProgressWorld progress;
    FakeUpgradeNeighbours neighbours;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceSlotLine);
    OwnedUpgradeSlot::ResetRemovalLock();
    SlotWorld world = MakeSlotWorld(progress);
    Trace("before: states %s, stats %s", States(world).c_str(), Stats().c_str());

    world.m_Slot->set_Upgrade(Kind3Upgrade(world, "r01"));
    world.m_Slot->set_Kind(3);
    world.m_Slot->RemoveUpgrade();
    Trace("r01 given back: states %s, stats %s, owned %s, effects %d", States(world).c_str(), Stats().c_str(),
          Ids(world.m_Kind3->get_Owned()).c_str(), world.m_EffectParent->get_transform()->get_childCount());

    // Locked: nothing at all until the lock is reset.
    world.m_Slot->set_Upgrade(Kind3Upgrade(world, "r11"));
    world.m_Slot->RemoveUpgrade();
    Trace("locked: states %s, stats %s, owned %s, effects %d", States(world).c_str(), Stats().c_str(),
          Ids(world.m_Kind3->get_Owned()).c_str(), world.m_EffectParent->get_transform()->get_childCount());

    // On no node: out of the collection all the same, the grid untouched.
    OwnedUpgradeSlot::ResetRemovalLock();
    world.m_Slot->RemoveUpgrade();
    Trace("r11 on no node: states %s, stats %s, owned %s", States(world).c_str(), Stats().c_str(),
          Ids(world.m_Kind3->get_Owned()).c_str());

    // A kind without a grid: no kind statistic, no node.
    OwnedUpgradeSlot::ResetRemovalLock();
    world.m_Slot->set_Upgrade(Kind3Upgrade(world, "r02"));
    world.m_Slot->set_Kind(5);
    world.m_Slot->RemoveUpgrade();
    Trace("kind 5: states %s, stats %s", States(world).c_str(), Stats().c_str());

    // A grid never built: nothing to give back to.
    OwnedUpgradeSlot::ResetRemovalLock();
    world.m_Kind3->get_Owned()->Add(Kind3Upgrade(world, "r02"));
    world.m_Slot->set_Kind(2);
    world.m_Slot->RemoveUpgrade();
    Trace("kind 2 before any rebuild: states %s", States(world).c_str());
    arena.StepFrames(1);
}

TEST_F(OwnedUpgradeSlotTests, RemovalReleasesTheNodeRelocksDependantsAndLocksFurtherRemovals)
{
    const ArenaRun run = Run(&Removes, &RegisterSlotTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 before: states 3 3 0 4 1 4 3, stats 1 1 1",
        "0 removed notice kind 3 r01",
        "0 owner list refreshed",
        // r01 purchasable again; of its dependants only the open one locks
        // again; the node on r05 is left alone.
        "0 r01 given back: states 4 3 0 1 1 4 3, stats 0 1 0, owned r02 r11, effects 2",
        "0 locked: states 4 3 0 1 1 4 3, stats 0 1 0, owned r02 r11, effects 2",
        "0 removed notice kind 3 r11",
        "0 log: Owned upgrade: the removed upgrade has no node in the upgrade pool",
        "0 owner list refreshed",
        "0 r11 on no node: states 4 3 0 1 1 4 1, stats 0 0 -1, owned r02",
        "0 removed notice kind 3 r02",
        "0 log: Owned upgrade: the removed upgrade has no node in the upgrade pool",
        "0 owner list refreshed",
        "0 kind 5: states 4 1 0 1 1 4 1, stats 0 0 -1",
        "0 removed notice kind 3 r02",
        "0 log: Owned upgrade: the removed upgrade has no node in the upgrade pool",
        "0 owner list refreshed",
        "0 kind 2 before any rebuild: states 4 1 0 1 1 4 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace

void OwnerListRecorder::Refresh()
{
    Trace("owner list refreshed");
}

void RegisterSlotTestClasses()
{
    RegisterUpgradeTestClasses();
    OwnerListRecorder::VorpexClass();
}
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::OwnerListRecorder, "Game", "ArenaOwnerListRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()
