#pragma once
// Bodies of PointerMembershipTree; included by NuvraDefaultAllocator-inl.h.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/PointerMembershipTree.h"

#include <cstring>
#include <limits>
#include <type_traits>

namespace Nuvra
{
namespace MembershipTreeDetail
{
constexpr int kRegionShift = 32;
constexpr int kLevel1Shift = 25;
constexpr int kLevel2Shift = 18;
constexpr int kLevel3Shift = 13;
constexpr int kWordShift = 9;
constexpr int kBitShift = 4;

inline uint32_t HighWord(uintptr_t address) { return static_cast<uint32_t>(static_cast<uint64_t>(address) >> kRegionShift); }
inline int Level1Index(uintptr_t address) { return static_cast<int>((address >> kLevel1Shift) & 127); }
inline int Level2Index(uintptr_t address) { return static_cast<int>((address >> kLevel2Shift) & 127); }
inline int Level3Index(uintptr_t address) { return static_cast<int>((address >> kLevel3Shift) & 31); }
inline int WordIndex(uintptr_t address) { return static_cast<int>((address >> kWordShift) & 15); }
inline uint32_t BitMask(uintptr_t address) { return 1u << ((address >> kBitShift) & 31); }

// count × elementSize zero-filled bytes from the system, refused when the
// product overflows.
template <class LLAllocator>
void* AllocateZeroed(size_t count, size_t elementSize)
{
    if (elementSize != 0 && count > std::numeric_limits<size_t>::max() / elementSize)
    {
        LogMessage("Overflow in memory allocator.", 0, __FILE__, __LINE__, kLogModeCallbackOverflow, 0, 0, 0);
        return nullptr;
    }
    void* memory = LLAllocator::Malloc(count * elementSize);
    if (memory != nullptr)
        std::memset(memory, 0, count * elementSize);
    return memory;
}
} // namespace MembershipTreeDetail

template <class LLAllocator>
PointerMembershipTree<LLAllocator>::~PointerMembershipTree()
{
    for (Region& region : m_Regions)
        FreeRegionNodes(region);
    for (int index = 0; index < m_ExtraRegionCapacity; ++index)
        FreeRegionNodes(m_ExtraRegions[index]);
    LLAllocator::Free(m_ExtraRegions);
    LLAllocator::Free(m_SpareLevel1);
    LLAllocator::Free(m_SpareLevel2);
    LLAllocator::Free(m_SpareLevel3);
    LLAllocator::Free(m_SpareLeaf);
}

template <class LLAllocator>
void PointerMembershipTree<LLAllocator>::FreeRegionNodes(Region& region)
{
    Level1* root = region.m_Root;
    if (root == nullptr)
        return;
    for (Level2* level2 : root->m_Children)
    {
        if (level2 == nullptr)
            continue;
        for (Level3* level3 : level2->m_Children)
        {
            if (level3 == nullptr)
                continue;
            for (Leaf* leaf : level3->m_Children)
                LLAllocator::Free(leaf);
            LLAllocator::Free(level3);
        }
        LLAllocator::Free(level2);
    }
    LLAllocator::Free(root);
    region.m_Root = nullptr;
}

template <class LLAllocator>
template <class Node>
Node*& PointerMembershipTree<LLAllocator>::Spare()
{
    if constexpr (std::is_same_v<Node, Level1>)
        return m_SpareLevel1;
    else if constexpr (std::is_same_v<Node, Level2>)
        return m_SpareLevel2;
    else if constexpr (std::is_same_v<Node, Level3>)
        return m_SpareLevel3;
    else
        return m_SpareLeaf;
}

template <class LLAllocator>
template <class Node>
Node* PointerMembershipTree<LLAllocator>::NewNodeFromSystem(uint64_t& overheadBytes)
{
    Node* node = static_cast<Node*>(MembershipTreeDetail::AllocateZeroed<LLAllocator>(1, sizeof(Node)));
    if (node != nullptr)
        overheadBytes += sizeof(Node);
    return node;
}

// A fresh zeroed node; the spare (already counted, still zero) when the system refuses.
template <class LLAllocator>
template <class Node>
Node* PointerMembershipTree<LLAllocator>::NewNode(uint64_t& overheadBytes)
{
    Node* node = NewNodeFromSystem<Node>(overheadBytes);
    if (node == nullptr)
    {
        node = Spare<Node>();
        Spare<Node>() = nullptr;
    }
    return node;
}

template <class LLAllocator>
template <class Node>
void PointerMembershipTree<LLAllocator>::ReleaseNode(Node* node, uint64_t& overheadBytes)
{
    if (node == nullptr)
        return;
    overheadBytes -= sizeof(Node);
    LLAllocator::Free(node);
}

template <class LLAllocator>
typename PointerMembershipTree<LLAllocator>::Region* PointerMembershipTree<LLAllocator>::FindRegion(uint32_t highWord) const
{
    if (m_LastRegion != nullptr && m_LastRegion->m_Root != nullptr && m_LastRegion->m_HighWord == highWord)
        return m_LastRegion;
    // High words are unique among regions in use, so the first match is the only one.
    for (const Region& region : m_Regions)
    {
        if (region.m_Root != nullptr && region.m_HighWord == highWord)
            return m_LastRegion = const_cast<Region*>(&region);
    }
    for (int index = 0; index < m_ExtraRegionCapacity; ++index)
    {
        if (m_ExtraRegions[index].m_Root != nullptr && m_ExtraRegions[index].m_HighWord == highWord)
            return m_LastRegion = &m_ExtraRegions[index];
    }
    return nullptr;
}

template <class LLAllocator>
typename PointerMembershipTree<LLAllocator>::Region* PointerMembershipTree<LLAllocator>::FreeRegion(bool& isBeyondLimit) const
{
    isBeyondLimit = false;
    for (const Region& region : m_Regions)
    {
        if (region.m_Root == nullptr)
            return const_cast<Region*>(&region);
    }
    isBeyondLimit = true;
    for (int index = 0; index < m_ExtraRegionCapacity; ++index)
    {
        if (m_ExtraRegions[index].m_Root == nullptr)
            return &m_ExtraRegions[index];
    }
    return nullptr;
}

template <class LLAllocator>
bool PointerMembershipTree<LLAllocator>::GrowExtraRegions(uint64_t& overheadBytes)
{
    const int capacity = m_ExtraRegionCapacity == 0 ? kBuiltInRegionCount : m_ExtraRegionCapacity * 2;
    Region* regions = static_cast<Region*>(LLAllocator::Realloc(m_ExtraRegions, capacity * sizeof(Region)));
    if (regions == nullptr)
        return false;
    for (int index = m_ExtraRegionCapacity; index < capacity; ++index)
        regions[index] = Region{0, nullptr};
    overheadBytes += (capacity - m_ExtraRegionCapacity) * sizeof(Region);
    m_LastRegion = nullptr; // may point into the table that just moved
    m_ExtraRegions = regions;
    m_ExtraRegionCapacity = capacity;
    return true;
}

template <class LLAllocator>
bool PointerMembershipTree<LLAllocator>::Reserve(uint64_t& overheadBytes)
{
    if (m_SpareLevel1 == nullptr && (m_SpareLevel1 = NewNodeFromSystem<Level1>(overheadBytes)) == nullptr)
        return false;
    if (m_SpareLevel2 == nullptr && (m_SpareLevel2 = NewNodeFromSystem<Level2>(overheadBytes)) == nullptr)
        return false;
    if (m_SpareLevel3 == nullptr && (m_SpareLevel3 = NewNodeFromSystem<Level3>(overheadBytes)) == nullptr)
        return false;
    if (m_SpareLeaf == nullptr && (m_SpareLeaf = NewNodeFromSystem<Leaf>(overheadBytes)) == nullptr)
        return false;
    bool isBeyondLimit = false;
    return FreeRegion(isBeyondLimit) != nullptr || GrowExtraRegions(overheadBytes);
}

template <class LLAllocator>
typename PointerMembershipTree<LLAllocator>::InsertResult
PointerMembershipTree<LLAllocator>::Insert(const void* pointer, uint64_t& overheadBytes)
{
    using namespace MembershipTreeDetail;
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    const uint32_t highWord = HighWord(address);

    bool isBeyondLimit = false;
    Region* region = FindRegion(highWord);
    if (region == nullptr)
    {
        region = FreeRegion(isBeyondLimit);
        if (region == nullptr)
        {
            if (!GrowExtraRegions(overheadBytes))
                return InsertResult::kFailed;
            region = FreeRegion(isBeyondLimit);
        }
    }

    // Make every missing node first, so a refusal leaves the tree as it was.
    const int index1 = Level1Index(address);
    const int index2 = Level2Index(address);
    const int index3 = Level3Index(address);
    Level1* root = region->m_Root;
    Level2* level2 = root != nullptr ? root->m_Children[index1] : nullptr;
    Level3* level3 = level2 != nullptr ? level2->m_Children[index2] : nullptr;
    Leaf* leaf = level3 != nullptr ? level3->m_Children[index3] : nullptr;

    Level1* newRoot = root == nullptr ? NewNode<Level1>(overheadBytes) : nullptr;
    Level2* newLevel2 = level2 == nullptr ? NewNode<Level2>(overheadBytes) : nullptr;
    Level3* newLevel3 = level3 == nullptr ? NewNode<Level3>(overheadBytes) : nullptr;
    Leaf* newLeaf = leaf == nullptr ? NewNode<Leaf>(overheadBytes) : nullptr;
    if ((root == nullptr && newRoot == nullptr) || (level2 == nullptr && newLevel2 == nullptr) ||
        (level3 == nullptr && newLevel3 == nullptr) || (leaf == nullptr && newLeaf == nullptr))
    {
        ReleaseNode(newRoot, overheadBytes);
        ReleaseNode(newLevel2, overheadBytes);
        ReleaseNode(newLevel3, overheadBytes);
        ReleaseNode(newLeaf, overheadBytes);
        return InsertResult::kFailed;
    }
    if (newRoot != nullptr)
    {
        root = region->m_Root = newRoot;
        region->m_HighWord = highWord;
    }
    if (newLevel2 != nullptr)
        level2 = root->m_Children[index1] = newLevel2;
    if (newLevel3 != nullptr)
        level3 = level2->m_Children[index2] = newLevel3;
    if (newLeaf != nullptr)
        leaf = level3->m_Children[index3] = newLeaf;

    uint32_t& word = leaf->m_Words[WordIndex(address)];
    const uint32_t mask = BitMask(address);
    if ((word & mask) == 0)
    {
        word |= mask;
        ++leaf->m_Count;
        ++level3->m_Count;
        ++level2->m_Count;
        ++root->m_Count;
    }
    return isBeyondLimit ? InsertResult::kInsertedBeyondRegionLimit : InsertResult::kInserted;
}

template <class LLAllocator>
bool PointerMembershipTree<LLAllocator>::Remove(const void* pointer, uint64_t& overheadBytes)
{
    using namespace MembershipTreeDetail;
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    if ((address & 15) != 0)
        return false;
    Region* region = FindRegion(HighWord(address));
    if (region == nullptr)
        return false;
    Level1* root = region->m_Root;
    Level2* level2 = root->m_Children[Level1Index(address)];
    Level3* level3 = level2 != nullptr ? level2->m_Children[Level2Index(address)] : nullptr;
    Leaf* leaf = level3 != nullptr ? level3->m_Children[Level3Index(address)] : nullptr;
    if (leaf == nullptr)
        return false;
    uint32_t& word = leaf->m_Words[WordIndex(address)];
    const uint32_t mask = BitMask(address);
    if ((word & mask) == 0)
        return false;

    word &= ~mask;
    if (--leaf->m_Count == 0)
    {
        level3->m_Children[Level3Index(address)] = nullptr;
        ReleaseNode(leaf, overheadBytes);
    }
    if (--level3->m_Count == 0)
    {
        level2->m_Children[Level2Index(address)] = nullptr;
        ReleaseNode(level3, overheadBytes);
    }
    if (--level2->m_Count == 0)
    {
        root->m_Children[Level1Index(address)] = nullptr;
        ReleaseNode(level2, overheadBytes);
    }
    if (--root->m_Count == 0)
    {
        region->m_Root = nullptr;
        ReleaseNode(root, overheadBytes);
    }
    return true;
}

template <class LLAllocator>
bool PointerMembershipTree<LLAllocator>::Contains(const void* pointer) const
{
    using namespace MembershipTreeDetail;
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    // Every registered pointer is 16-byte aligned; the bit covers the whole
    // 16 bytes, so anything else would be a false hit.
    if ((address & 15) != 0)
        return false;
    const Region* region = FindRegion(HighWord(address));
    if (region == nullptr)
        return false;
    const Level2* level2 = region->m_Root->m_Children[Level1Index(address)];
    if (level2 == nullptr)
        return false;
    const Level3* level3 = level2->m_Children[Level2Index(address)];
    if (level3 == nullptr)
        return false;
    const Leaf* leaf = level3->m_Children[Level3Index(address)];
    if (leaf == nullptr)
        return false;
    return (leaf->m_Words[WordIndex(address)] & BitMask(address)) != 0;
}
} // namespace Nuvra
