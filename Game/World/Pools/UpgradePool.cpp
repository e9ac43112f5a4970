/*
 * Pairs the sorted nodes of a layout with the sorted upgrades of its collection and turns
 * positions into states and rarities. RebuildForRun guards Rebuild, which fills kinds 3 and 4 by
 * matching list index to list index, and kind 2 by laying out bare nodes first and then giving
 * each group of a head and its members a row. The order of placing matters, since a prerequisite's
 * node must already carry its upgrade when OpenWhenReachable asks for its state. The results are
 * fresh maps, but the upgrades themselves are changed in place.
 */
#include "Game/World/Pools/UpgradePool.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Singletons/PersistentManager.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/Pools/UpgradeLayout.h"
#include "Game/World/Pools/UpgradeNode.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"

#include <algorithm>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// An in-place sort by the elements' CompareTo. Equal keys keep no
// particular order; shipped data never has any (slots and ids are unique).
template <class T>
void SortInPlace(System::Collections::Generic::List<T*>* list)
{
    // Null elements raise here, before the sort, because the comparison dereferences both sides.
    for (int32_t i = 0; i < list->GetCount(); ++i)
        Checked((*list)[i]);
    T** first = list->m_Items->GetData();
    std::sort(first, first + list->GetCount(), [](T* a, T* b) { return a->CompareTo(b) < 0; });
    // Sorting the backing array bypasses the list's own methods, so the version is raised by hand,
    // as a managed list does to let running enumerators notice a change.
    ++list->m_Version;
}

// Both lists sorted, and the two errors when their counts differ; the
// layout's node count.
int32_t PrepareLists(UpgradeLayout* layout, UpgradePool::UpgradeList* upgrades)
{
    UpgradePool::NodeList* nodes = Checked(Checked(layout)->nodes);
    SortInPlace(nodes);
    SortInPlace(Checked(upgrades));
    const int32_t count = nodes->GetCount();
    // A mismatch is only logged, and callers still loop to the node count: 4 nodes against 5
    // upgrades leave the last upgrade unplaced, while 5 nodes against 4 upgrades raise at index 4.
    if (count != upgrades->GetCount())
    {
        NuvraEngine::Debug::LogError(NewString("Upgrade pool: a layout does not match its collection"));
        const std::string detail = "Upgrade pool: the layout of kind " + std::to_string(layout->kind) + " has " +
                                   std::to_string(count) + " nodes, its collection " +
                                   std::to_string(upgrades->GetCount()) + " upgrades";
        NuvraEngine::Debug::LogError(NewString(detail.c_str()));
    }
    return count;
}

bool IsNeitherActiveNorLocked(UpgradeEffect* upgrade)
{
    // State 4 passes too, so an upgrade that is already purchasable is looked at again; nothing
    // here takes that state away from it.
    return upgrade->get_State() != UpgradePool::kAcquiredState && upgrade->get_State() != 0;
}

// A node with no links, or whose prerequisite's upgrade is acquired, makes
// its upgrade purchasable.
void OpenWhenReachable(UpgradePool::NodeMap* map, UpgradeNode* node, UpgradeEffect* upgrade)
{
    if (!IsNeitherActiveNorLocked(upgrade))
        return;
    // The prerequisite's slot must be in the map with its upgrade set, as get_State raises on a
    // bare node. The link test comes first because GetPrerequisite needs a link.
    if (node->HasNoLinks() || map->Get(node->GetPrerequisite())->get_State() == UpgradePool::kAcquiredState)
        upgrade->set_State(UpgradePool::kPurchasableState);
}

bool IsEmptyText(System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

// "kind 3: 24 nodes placed, 6 purchasable".
void LogPlacedGrid(int32_t kind, UpgradePool::NodeMap* map)
{
    int32_t purchasable = 0;
    const int32_t placed = map != nullptr ? map->get_Count() : 0;
    for (int32_t i = 0; i < placed; ++i)
    {
        UpgradeNode* node = map->GetValueAt(i);
        // A kind 2 node stays bare when its row's group is shorter than the row; it still counts
        // as placed.
        if (node->upgrade != nullptr && node->upgrade->get_State() == UpgradePool::kPurchasableState)
            ++purchasable;
    }
    const std::string line = "Upgrade pool: kind " + std::to_string(kind) + " grid, " + std::to_string(placed) +
                             " nodes placed, " + std::to_string(purchasable) + " purchasable";
    NuvraEngine::Debug::Log(NewString(line.c_str()));
}
} // namespace

void UpgradePool::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    kind3Layout = New<UpgradeLayout>();
    kind4Layout = New<UpgradeLayout>();
    kind2Layout = New<UpgradeLayout>();
}

void UpgradePool::Awake()
{
    ClaimPersistentInstance(Instance, this);
}

void UpgradePool::OnDestroy()
{
    // A duplicate that is destroyed must not clear the reference to the pool in use.
    if (Instance == this)
        Instance = nullptr;
}

void UpgradePool::Rebuild()
{
    // Cleared before anything that can raise, so the flags start fresh even if a build fails.
    kind2Seen = false;
    kind3Seen = false;
    kind4Seen = false;
    UpgradeManager* manager = Checked(UpgradeManager::get_Instance());
    // A field is assigned only once its build returns. If kind 4 raises, kind 3 is new while kinds
    // 4 and 2 keep their earlier maps, though upgrades already visited keep their new state and
    // rarity.
    kind3Nodes = BuildGrid(kind3Layout, Checked(manager->kind3Upgrades)->GetAllUpgrades());
    kind4Nodes = BuildGrid(kind4Layout, Checked(manager->kind4Upgrades)->GetAllUpgrades());
    kind2Nodes = BuildGroupedGrid(kind2Layout, Checked(manager->kind2Upgrades)->GetAllUpgrades());
}

void UpgradePool::RebuildForRun()
{
    UpgradePool* pool = get_Instance();
    if (!NuvraEngine::Obj<UpgradePool>(pool))
        return;
    try
    {
        pool->Rebuild();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        // A layout that does not fit its collection: the grids built so far
        // stay, and the run is set up without the rest.
        NuvraEngine::Debug::LogError(NewString("Upgrade pool: the grids could not be built from the layouts"));
        NuvraEngine::Debug::LogException(raised.GetException());
        return;
    }
    LogPlacedGrid(3, pool->kind3Nodes);
    LogPlacedGrid(4, pool->kind4Nodes);
    LogPlacedGrid(2, pool->kind2Nodes);
}

UpgradePool::NodeMap* UpgradePool::BuildGrid(UpgradeLayout* layout, UpgradeList* upgrades)
{
    NodeMap* map = New<NodeMap>();
    const int32_t count = PrepareLists(layout, upgrades);
    NodeList* nodes = layout->nodes;
    // How many unmarked and marked upgrades took the two cheap rarities.
    int32_t unmarkedCheap = 0;
    int32_t markedCheap = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        UpgradeNode* definition = Checked((*nodes)[i]);
        UpgradeEffect* upgrade = Checked((*upgrades)[i]);
        // A node without links is unmarked only at slot 0, since its marker is its own slot.
        const int32_t marker = definition->GetMarker();
        upgrade->set_Rarity(marker != 0 ? 5 : 3);
        // With no active upgrade, markers 0, 0, 0, 7, 7, 7 give rarities 0, 1, 3, 0, 1, 5. An
        // active upgrade takes 0 without using up either count.
        if (upgrade->IsActive())
            upgrade->set_Rarity(0);
        else if (unmarkedCheap < 2 && marker == 0)
            upgrade->set_Rarity(unmarkedCheap++);
        else if (markedCheap < 2 && marker != 0)
            upgrade->set_Rarity(markedCheap++);
        UpgradeNode* node = UpgradeNode::Copy(definition);
        node->upgradeId = upgrade->id;
        node->upgrade = upgrade;
        // Sees only nodes added in earlier passes, which is why the sorted order must hold.
        OpenWhenReachable(map, node, upgrade);
        map->Add(node->slot, node);
    }
    return map;
}

UpgradePool::NodeMap* UpgradePool::BuildGroupedGrid(UpgradeLayout* layout, UpgradeList* upgrades)
{
    const int32_t count = PrepareLists(layout, upgrades);
    NodeMap* map = New<NodeMap>();
    NodeList* nodes = layout->nodes;
    // All slots go in first because the groups are placed from both ends of the grid, not in slot
    // order.
    for (int32_t i = 0; i < count; ++i)
    {
        UpgradeNode* definition = Checked((*nodes)[i]);
        map->Add(definition->slot, UpgradeNode::Copy(definition));
    }

    // Groups by their head's id, in the order the heads stand in the list;
    // members after their head in list order.
    auto* groups = New<OrderedMap<System::String*, UpgradeList*>>();
    for (int32_t i = 0; i < count; ++i)
    {
        UpgradeEffect* upgrade = Checked((*upgrades)[i]);
        if (IsEmptyText(upgrade->parentId))
        {
            UpgradeList* group = New<UpgradeList>();
            group->Add(upgrade);
            groups->Add(upgrade->id, group);
        }
    }
    // A second pass, so that a member may stand ahead of its head in the list.
    for (int32_t i = 0; i < count; ++i)
    {
        UpgradeEffect* upgrade = (*upgrades)[i];
        // The parentId must name a head: groups are keyed by heads alone, so a member of a member
        // finds no group.
        if (!IsEmptyText(upgrade->parentId))
            groups->Get(upgrade->parentId)->Add(upgrade);
    }

    // Groups led by an acquired upgrade fill the rows from the top; in a
    // normal run the others fill them from the bottom unless they are
    // well under way.
    int32_t topRow = 0;
    for (int32_t g = 0; g < groups->get_Count(); ++g)
    {
        UpgradeList* group = groups->GetValueAt(g);
        if ((*group)[0]->IsActive())
            PlaceGroup(map, group, kRowWidth * topRow++);
    }
    const bool normalRun = CurrentGameMode() == 0;
    // Both row counters move toward each other without comparing, so the grid takes at most six
    // groups.
    int32_t bottomRow = kLastRow;
    for (int32_t g = 0; g < groups->get_Count(); ++g)
    {
        UpgradeList* group = groups->GetValueAt(g);
        UpgradeEffect* head = (*group)[0];
        if (head->IsActive())
            continue;
        int32_t unlocked = 0;
        for (int32_t j = 0; j < group->GetCount(); ++j)
            unlocked += (*group)[j]->get_State() != 0 ? 1 : 0;
        // In a normal run, states 4, 4, 0, 0 count two unlocked and go to the bottom, the first
        // such group at slot 20 and the next at 16. States 4, 4, 4, 0 count three and take the
        // next top row. A head in state 0 stays at the bottom whatever its members' states.
        if ((unlocked < 3 || head->get_State() == 0) && normalRun)
            PlaceGroup(map, group, kRowWidth * bottomRow--);
        else
            PlaceGroup(map, group, kRowWidth * topRow++);
    }
    return map;
}

void UpgradePool::PlaceGroup(NodeMap* map, UpgradeList* group, int32_t base)
{
    // The row's second node decides the marking for the whole row, so it must exist and have at
    // least one link.
    UpgradeNode::LinkList* rowLinks = Checked(map->Get(base + 1)->links);
    const int32_t marked = (*rowLinks)[rowLinks->GetCount() - 1];
    // The two top rows: the first members up to two past the acquired ones
    // are cheap, the last of them one step dearer.
    int32_t cheap = 2;
    for (int32_t j = 0; j < group->GetCount(); ++j)
    {
        // Member j takes slot base + j, so a group longer than four would run into the next row.
        UpgradeNode* node = map->Get(base + j);
        UpgradeEffect* upgrade = Checked((*group)[j]);
        node->upgradeId = upgrade->id;
        node->upgrade = upgrade;
        OpenWhenReachable(map, node, upgrade);
        // Bases are multiples of four, so this admits 0 and 4.
        if (base < 6)
        {
            // Counted before the test below, so an acquired member widens the range at once.
            // Unmarked, states 3, 4, 4, 0 give rarities 0, 0, 1, 3; with none acquired they are 0,
            // 1, 3, 3.
            if (upgrade->get_State() == kAcquiredState)
                ++cheap;
            if (j < cheap)
            {
                upgrade->set_Rarity(cheap - j == 1 ? 1 : 0);
                continue;
            }
        }
        // A full lower row gets 4, 3, 3, 3 unmarked and 6, 5, 5, 5 marked.
        upgrade->set_Rarity((j == 0 ? 4 : 3) + (marked != 0 ? 2 : 0));
    }
}

UpgradePool::NodeMap* UpgradePool::IndexBySlot(NodeList* nodes)
{
    NodeMap* map = New<NodeMap>();
    for (int32_t i = 0; i < Checked(nodes)->GetCount(); ++i)
    {
        // The map holds the list's own nodes, not copies as in BuildGrid, so a change made through
        // it reaches the list.
        UpgradeNode* node = Checked((*nodes)[i]);
        map->Add(node->slot, node);
    }
    return map;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UpgradePool, "Game", "UpgradePool", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(kind3Layout, kFieldPublic)
    VORPEX_FIELD(kind4Layout, kFieldPublic)
    VORPEX_FIELD(kind2Layout, kFieldPublic)
    VORPEX_FIELD(kind3Nodes, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(kind4Nodes, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(kind2Nodes, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(kind2Seen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(kind3Seen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(kind4Seen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(get_Instance)
    VORPEX_METHOD(get_Kind2Seen)
    VORPEX_METHOD(set_Kind2Seen)
    VORPEX_METHOD(get_Kind3Seen)
    VORPEX_METHOD(set_Kind3Seen)
    VORPEX_METHOD(get_Kind4Seen)
    VORPEX_METHOD(set_Kind4Seen)
    VORPEX_METHOD(Rebuild)
    VORPEX_METHOD(IndexBySlot)
VORPEX_END_CLASS()
