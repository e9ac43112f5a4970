#pragma once
// Pools made in the running scene for tests whose flow draws from them: an
// item pool with one drawable item per listed category.

#include <cstdint>
#include <vector>

namespace Game
{
class ItemDefinition;
class ItemPool;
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
} // namespace Game::Testing
