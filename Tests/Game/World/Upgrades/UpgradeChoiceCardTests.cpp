// The upgrade choice card on a nine-node tree over a kind-3 collection:
// the blocking of the chosen node's dependants by state, the first pick's
// tier raises (two at most, never a node with two inactive prerequisites,
// an active one or one of tier 2 or 3), the tier-0 promotion across the
// manager's collections, a chosen upgrade outside the tree and a node whose
// id its collection does not hold. Then the taps: two cards in one frame,
// and a card type without a tree.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Menus/UpgradePanel.h"
#include "Game/World/Pools/UpgradeNode.h"
#include "Game/World/Pools/UpgradePool.h"
#include "Game/World/Upgrades/UpgradeChoiceCard.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Tree = UpgradeChoiceCard::Tree;

class UpgradeChoiceCardTests : public CoreArenaTest
{
};

void TraceCardLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    if (text.rfind("Upgrade card:", 0) == 0)
        Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

// Nine nodes, in this insertion order: 0 a root with children 1 and 2; 3
// under 1; 4 under 1 and 2; 5 a second root with children 6 and 7; 8
// under 6. Node n holds the collection's upgrade "r0<n+1>".
struct World
{
    UpgradeManager* m_Manager;
    Kind3UpgradeCollection* m_Kind3;
    Tree* m_Tree;
    std::vector<UpgradeEffect*> m_Upgrades;
};

World MakeWorld()
{
    World world{};
    world.m_Kind3 = MakeKind3("r");
    world.m_Manager = MakeManager(world.m_Kind3, MakeKind2("a"));
    world.m_Manager->kind4Upgrades = New<Kind4UpgradeCollection>();
    UpgradeManager::Instance = world.m_Manager;
    world.m_Tree = New<Tree>();
    const std::vector<std::vector<int32_t>> links = {{}, {0}, {0}, {1}, {1, 2}, {}, {5}, {5}, {6}};
    for (int32_t slot = 0; slot < 9; ++slot)
    {
        UpgradeNode* node = New<UpgradeNode>();
        node->slot = slot;
        for (int32_t link : links[slot])
            node->links->Add(link);
        node->upgradeId = S(("r0" + std::to_string(slot + 1)).c_str());
        node->upgrade = world.m_Kind3->GetIdMap()->Get(node->upgradeId);
        node->upgrade->set_State(1);
        node->upgrade->set_Rarity(1);
        world.m_Upgrades.push_back(node->upgrade);
        world.m_Tree->Add(slot, node);
    }
    return world;
}

// "s:1111 t:1111": every node's state and tier, in node order.
std::string Shape(const World& world)
{
    std::string states = "s:";
    std::string tiers = " t:";
    for (UpgradeEffect* upgrade : world.m_Upgrades)
    {
        states += upgrade->get_State() == -1 ? "-" : std::to_string(upgrade->get_State());
        tiers += std::to_string(upgrade->get_Rarity());
    }
    return states + tiers;
}

UpgradeChoiceCard* MakeCard(UpgradeEffect* upgrade, int32_t type, UpgradeCollection* collection)
{
    UpgradeChoiceCard* card = NuvraEngine::GameObject::New(S("Card"))->AddComponent<UpgradeChoiceCard>();
    card->set_Upgrade(upgrade);
    card->set_CardType(type);
    card->set_Collection(collection);
    return card;
}

struct TreeCase
{
    const char* m_Name;
    int32_t m_Chosen;
    bool m_FirstPick;
    // Node: state, tier set before the update.
    std::vector<std::vector<int32_t>> m_Before;
};

void UpdatesTrees(GameArena&)
{
    FakeUpgradeNeighbours neighbours;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceCardLine);
    const std::vector<TreeCase> cases = {
        // 1 and 2 hang on 0 and are blocked; of 3, 5, 6 (4 has two inactive
        // prerequisites) the first two are raised.
        {"first pick of a root", 0, true, {{0, 3, 1}}},
        {"a later pick raises nothing", 0, false, {{0, 3, 1}}},
        // Dependants active, locked or hidden keep their states.
        {"kept states", 0, true, {{0, 3, 1}, {1, 3, 1}, {2, 0, 1}, {3, -1, 1}}},
        // 3 active and 5 of tier 3: 6 and 7 are the candidates; 4's one
        // inactive prerequisite left (2) lets it through once 1 is active.
        {"active and high tiers skipped", 0, true, {{0, 3, 1}, {1, 3, 1}, {3, 3, 1}, {5, 1, 3}}},
        // A prerequisite of tier 2 blocks the node under it.
        {"a high prerequisite", 5, true, {{5, 3, 1}, {1, 1, 2}}},
        // Node 6 chosen: its anchor is its last prerequisite, 5, so the
        // nodes keyed on 5 (6, 7) are no candidates; 8 hangs on 6.
        {"a child's anchor", 6, true, {{6, 3, 1}, {5, 3, 1}}},
    };
    for (const TreeCase& c : cases)
    {
        World world = MakeWorld();
        for (const std::vector<int32_t>& set : c.m_Before)
        {
            world.m_Upgrades[set[0]]->set_State(set[1]);
            world.m_Upgrades[set[0]]->set_Rarity(set[2]);
        }
        UpgradeChoiceCard* card = MakeCard(world.m_Upgrades[c.m_Chosen], 3, world.m_Kind3);
        const bool ok = card->UpdateTree(world.m_Tree, world.m_Kind3->GetIdMap(), c.m_FirstPick);
        Trace("%s: %d %s", c.m_Name, ok, Shape(world).c_str());
    }

    // A tier-0 choice lifts every inactive tier-0 upgrade of the three
    // collections first; an active one stays at 0.
    World world = MakeWorld();
    world.m_Upgrades[0]->set_Rarity(0);
    world.m_Upgrades[0]->set_State(3);
    world.m_Upgrades[8]->set_Rarity(0);
    UpgradeEffect* ability = (*world.m_Manager->kind2Upgrades->GetAllUpgrades())[0];
    ability->set_Rarity(0);
    UpgradeEffect* outside = (*world.m_Kind3->GetAllUpgrades())[20];
    outside->set_Rarity(0);
    outside->set_State(3);
    MakeCard(world.m_Upgrades[0], 3, world.m_Kind3)->UpdateTree(world.m_Tree, world.m_Kind3->GetIdMap(), false);
    Trace("tier 0: %s, ability %d, active outside %d", Shape(world).c_str(), ability->get_Rarity(),
          outside->get_Rarity());

    // An upgrade the tree does not hold: false, nothing changed.
    world = MakeWorld();
    world.m_Upgrades[1]->set_Rarity(0);
    const bool missing =
        MakeCard(outside, 3, world.m_Kind3)->UpdateTree(world.m_Tree, world.m_Kind3->GetIdMap(), true);
    Trace("not in the tree: %d %s", missing, Shape(world).c_str());

    // A node naming an id the collection lacks is skipped; the rest of the
    // tree is still updated.
    world = MakeWorld();
    world.m_Upgrades[0]->set_State(3);
    (*world.m_Tree->get_Values())[2]->upgradeId = S("gone");
    const bool skipped =
        MakeCard(world.m_Upgrades[0], 3, world.m_Kind3)->UpdateTree(world.m_Tree, world.m_Kind3->GetIdMap(), true);
    Trace("an unknown id: %d %s", skipped, Shape(world).c_str());
}

TEST_F(UpgradeChoiceCardTests, TreeUpdatesBlockDependantsRaiseTwoReachableNodesAndSurviveBadIds)
{
    const ArenaRun run = Run(&UpdatesTrees, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 first pick of a root: 1 s:344111111 t:111212111",
        "0 a later pick raises nothing: 1 s:344111111 t:111111111",
        "0 kept states: 1 s:330-11111 t:111221111",
        "0 active and high tiers skipped: 1 s:334311111 t:111123112",
        "0 a high prerequisite: 1 s:111113441 t:222111111",
        "0 a child's anchor: 1 s:111113314 t:221111111",
        "0 tier 0: s:344111111 t:011111111, ability 1, active outside 0",
        "0 not in the tree: 0 s:111111111 t:101111111",
        "0 log: Upgrade card: node 2 names gone, which its collection does not hold; skipped",
        "0 an unknown id: 1 s:341111111 t:111212111",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Two cards tapped in the same frame, then a card type without a tree.
void TapsCards(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceCardLine);
    World world = MakeWorld();
    UpgradePool* pool = NuvraEngine::GameObject::New(S("Upgrade Pool"))->AddComponent<UpgradePool>();
    pool->kind3Nodes = world.m_Tree;
    // Without cards to fill the panel closes itself when shown; the taps
    // finish it again.
    UpgradePanel* panel = NuvraEngine::GameObject::New(S("Choice Panel"))->AddComponent<UpgradePanel>();
    panel->finished = false;
    UpgradeChoiceCard* first = MakeCard(world.m_Upgrades[0], 3, world.m_Kind3);
    UpgradeChoiceCard* second = MakeCard(world.m_Upgrades[5], 3, world.m_Kind3);
    first->panel = panel;
    second->panel = panel;
    UpgradeChoiceCard::ResetChoiceGuard();
    first->Choose();
    second->Choose();
    Trace("two taps: %s, first pick flag %d, panel finished %d", Shape(world).c_str(), pool->get_Kind3Seen(),
          panel->finished);
    arena.StepFrames(1);

    // The next showing: a type outside 2-4 applies its upgrade and finishes.
    panel->finished = false;
    UpgradeChoiceCard::ResetChoiceGuard();
    UpgradeChoiceCard* odd = MakeCard(world.m_Upgrades[7], 7, world.m_Kind3);
    odd->panel = panel;
    odd->Choose();
    Trace("type 7: %s, panel finished %d", Shape(world).c_str(), panel->finished);
}

TEST_F(UpgradeChoiceCardTests, OneCardPerShowingAndATypeWithoutATreeStillApplies)
{
    const ArenaRun run = Run(&TapsCards, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The first card's upgrade alone is acquired (one notice), the second
    // tap does nothing.
    const std::vector<std::string> expected = {
        "0 log: Upgrade card: nothing on offer",
        "0 notice kind 3 r01 1 0",
        "0 log: Upgrade card: taken r01 (type 3)",
        "0 two taps: s:344111111 t:111212111, first pick flag 1, panel finished 1",
        "1 notice kind 3 r08 1 0",
        "1 log: Upgrade card: taken r08 (type 7)",
        "1 log: Upgrade card: type 7 has no upgrade tree",
        "1 type 7: s:344111131 t:111212111, panel finished 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
