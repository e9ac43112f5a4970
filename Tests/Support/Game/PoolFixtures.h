#pragma once
// Pools made in the running scene for tests whose flow draws from them: an
// item pool with one drawable item per listed category; and the text of an
// upgrade grid as the tests compare it.

#include <cstdint>
#include <string>
#include <vector>

namespace Game
{
template <class K, class V>
class OrderedMap;
class ItemDefinition;
class ItemPool;
class UpgradeNode;
}

namespace Game::Testing
{
struct PoolItem
{
    int32_t m_Category;
    const char* m_Id;
    int32_t m_CutsceneIndex;
};

// A new item definition (not yet in any pool).
ItemDefinition* MakeItemDefinition(const PoolItem& item);
// A game object "Item Pool" whose pool holds the items in order, woken
// (recorded and initialised) before this returns.
ItemPool* MakeItemPool(const std::vector<PoolItem>& items);
// "<slot>:<id> <state>/<rarity>" per node in the map's order (a node
// without an upgrade: "<slot>:<id>").
std::string DescribeGrid(OrderedMap<int32_t, UpgradeNode*>* map);
} // namespace Game::Testing
