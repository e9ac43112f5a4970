#pragma once
// PointerMembershipTree: the set of live user pointers of one default
// allocator, one bit per 16-byte address. It answers "is this exactly one of
// my pointers?" in a fixed number of steps without touching the allocation
// itself, which is what lets the memory manager find the owner of any pointer.
//
// An address splits into: bits 32-63 the region (one region per high word),
// bits 25-31 the level-1 entry (128), bits 18-24 the level-2 entry (128),
// bits 13-17 the level-3 entry (32), bits 9-12 the word of the leaf (16 words
// of 32 bits), bits 4-8 the bit. Every node counts the pointers below it and
// is freed when the count drops to 0, so an emptied region costs nothing.
//
// Five regions are built in; an address with a sixth high word still gets a
// region (from a table grown on demand) and Insert says so, so the owner can
// report it. A live pointer is never left out of the tree.
//
// Not thread-safe: the owning allocator holds its lock around every call.
// Node memory comes from LLAllocator and is counted into the overhead figure
// passed to each call.

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
template <class LLAllocator>
class PointerMembershipTree
{
public:
    static constexpr int kBuiltInRegionCount = 5;

    enum class InsertResult
    {
        kInserted,
        kInsertedBeyondRegionLimit, // inserted, in a region past the built-in five
        kFailed,                    // no memory for a node or a region; nothing changed
    };

    PointerMembershipTree() = default;
    ~PointerMembershipTree();
    PointerMembershipTree(const PointerMembershipTree&) = delete;
    PointerMembershipTree& operator=(const PointerMembershipTree&) = delete;

    // pointer must be 16-byte aligned.
    InsertResult Insert(const void* pointer, uint64_t& overheadBytes);
    // Clears the pointer's bit and frees the nodes that become empty; false
    // (and nothing changed) when the pointer is not in the tree.
    bool Remove(const void* pointer, uint64_t& overheadBytes);
    bool Contains(const void* pointer) const;
    // Sets aside one spare node per level and one free region slot, so that the
    // next Insert cannot fail for lack of memory. False when the system refused.
    bool Reserve(uint64_t& overheadBytes);

private:
    static constexpr int kLevel1Entries = 128;
    static constexpr int kLevel2Entries = 128;
    static constexpr int kLevel3Entries = 32;
    static constexpr int kLeafWords = 16;

    struct Leaf
    {
        uint32_t m_Words[kLeafWords];
        uint32_t m_Count;
    };
    struct Level3
    {
        Leaf* m_Children[kLevel3Entries];
        uint32_t m_Count;
    };
    struct Level2
    {
        Level3* m_Children[kLevel2Entries];
        uint32_t m_Count;
    };
    struct Level1
    {
        Level2* m_Children[kLevel1Entries];
        uint32_t m_Count;
    };
    struct Region
    {
        uint32_t m_HighWord;
        Level1* m_Root; // null while the region is free
    };

    Region* FindRegion(uint32_t highWord) const;
    Region* FreeRegion(bool& isBeyondLimit) const;
    bool GrowExtraRegions(uint64_t& overheadBytes);
    template <class Node>
    Node* NewNode(uint64_t& overheadBytes);
    template <class Node>
    Node* NewNodeFromSystem(uint64_t& overheadBytes);
    template <class Node>
    void ReleaseNode(Node* node, uint64_t& overheadBytes);
    template <class Node>
    Node*& Spare();
    void FreeRegionNodes(Region& region);

    Region m_Regions[kBuiltInRegionCount] = {};
    // The region found last: consecutive pointers almost always share one.
    // Only a hint; it is checked like any other region before use.
    mutable Region* m_LastRegion = nullptr;
    Region* m_ExtraRegions = nullptr; // past the built-in five; grown, never shrunk
    int m_ExtraRegionCapacity = 0;

    Level1* m_SpareLevel1 = nullptr;
    Level2* m_SpareLevel2 = nullptr;
    Level3* m_SpareLevel3 = nullptr;
    Leaf* m_SpareLeaf = nullptr;
};
} // namespace Nuvra
