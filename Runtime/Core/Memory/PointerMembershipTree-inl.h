/*
 * Records live pointers as bits in the leaves of a tree with one root per high word, and answers
 * membership from those bits. An insert prepares the missing nodes, links them, sets the bit and
 * may make the leaf the calling thread's own. A remove clears the bit and unlinks nodes that
 * became empty, but leaves an empty root to ReleaseEmptyRoots. Functions ending in Locked expect
 * the lock to be held already: the stripe lock for leaves, m_TopLock for free regions and extra
 * blocks. Where both are needed, stripe locks come first.
 */
#pragma once
// Bodies of PointerMembershipTree; included by NuvraDefaultAllocator-inl.h.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/PointerMembershipTree.h"

#include <cstring>
#include <limits>
#include <new>

namespace Nuvra
{
namespace MembershipTreeDetail
{
// count × elementSize zero-filled bytes from the system, refused when the
// product overflows.
template <class LLAllocator>
void* AllocateZeroed(size_t count, size_t elementSize)
{
    // Dividing keeps the test itself from overflowing, and the elementSize check keeps the
    // division from being by zero. With a 64-bit size_t and 16-byte elements the largest accepted
    // count is 2^60 - 1; a count of 2^60 would wrap the product to 0.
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

// Nothing is counted here: whoever links or keeps the node adds sizeof(Node) to the overhead. Null
// means the system refused.
template <class LLAllocator>
template <class Node>
Node* PointerMembershipTree<LLAllocator>::NewNodeFromSystem()
{
    void* memory = MembershipTreeDetail::AllocateZeroed<LLAllocator>(1, sizeof(Node));
    return memory != nullptr ? new (memory) Node() : nullptr;
}

// Gives back the raw memory without running a destructor and without following child pointers, so
// children must be freed or unlinked first. Null is accepted, which lets callers pass empty child
// slots.
template <class LLAllocator>
template <class Node>
void PointerMembershipTree<LLAllocator>::FreeNode(Node* node)
{
    if (node != nullptr)
        LLAllocator::Free(node);
}

// Prefers a node the stripe kept over a call to the system. Kept nodes form a list threaded
// through their own first bytes, so popping one reads the next head out of the node itself. The
// stripe lock guards the list.
template <class LLAllocator>
template <class Node>
Node* PointerMembershipTree<LLAllocator>::NewNode(int stripe)
{
    if constexpr (kKeepsEmptiedNodes)
    {
        if (NodeList* kept = KeptNodesOf<Node>(m_Stripes[stripe]); kept != nullptr && kept->m_Count > 0)
        {
            void* const memory = kept->m_Head;
            std::memcpy(&kept->m_Head, memory, sizeof(void*));
            --kept->m_Count;
            // The list link, and whatever the node held before, must be gone: a stale child
            // pointer or bit would be read as live.
            std::memset(memory, 0, sizeof(Node));
            return new (memory) Node();
        }
    }
    return NewNodeFromSystem<Node>();
}

// Takes a node that is already unlinked and has no children left. Up to kMaxKeptNodes of a type
// stay in the stripe for NewNode; beyond that the node goes to the system. Either way the caller
// has to count it off, since Pending::Take counts a kept node again when it is relinked. The
// node's first bytes are overwritten, so it must not be read afterwards.
template <class LLAllocator>
template <class Node>
void PointerMembershipTree<LLAllocator>::DiscardNode(int stripe, Node* node)
{
    if constexpr (kKeepsEmptiedNodes)
    {
        NodeList* const kept = KeptNodesOf<Node>(m_Stripes[stripe]);
        if (kept != nullptr && kept->m_Count < kMaxKeptNodes<Node>)
        {
            std::memcpy(static_cast<void*>(node), &kept->m_Head, sizeof(void*));
            kept->m_Head = node;
            ++kept->m_Count;
            return;
        }
    }
    FreeNode(node);
}

// Visits unused regions too, so the callback has to check for a null root.
template <class LLAllocator>
template <class Callback>
void PointerMembershipTree<LLAllocator>::ForEachRegion(Callback callback)
{
    for (Region& region : m_Regions)
        callback(region);
    for (ExtraRegionBlock* block = m_ExtraBlocks.load(std::memory_order_acquire); block != nullptr;
         block = block->m_Next.load(std::memory_order_acquire))
    {
        for (Region& region : block->m_Regions)
            callback(region);
    }
}

// Takes no locks, so no other thread may still be using the tree.
template <class LLAllocator>
PointerMembershipTree<LLAllocator>::~PointerMembershipTree()
{
    // The nodes go before the extra blocks, because the blocks hold the regions through which
    // their nodes are found.
    ForEachRegion([this](Region& region) { FreeRegionNodes(region); });
    ExtraRegionBlock* block = m_ExtraBlocks.load(std::memory_order_relaxed);
    while (block != nullptr)
    {
        ExtraRegionBlock* next = block->m_Next.load(std::memory_order_relaxed);
        LLAllocator::Free(block);
        block = next;
    }
    FreeNode(m_KeptSpares.m_Level1);
    FreeNode(m_KeptSpares.m_Level2);
    FreeNode(m_KeptSpares.m_Level3);
    FreeNode(m_KeptSpares.m_Leaf);
    // Ownership tables merely point at leaves, which were freed with their regions above, so just
    // the tables are released.
    for (OwnedTable*& table : m_Owned)
    {
        FreeNode(table);
        table = nullptr;
    }
    for (Stripe& stripe : m_Stripes)
    {
        for (NodeList* kept : {&stripe.m_KeptLeaves, &stripe.m_KeptLevel3, &stripe.m_KeptLevel2})
        {
            while (kept->m_Count > 0)
            {
                void* const memory = kept->m_Head;
                std::memcpy(&kept->m_Head, memory, sizeof(void*));
                --kept->m_Count;
                LLAllocator::Free(memory);
            }
        }
    }
}

// Frees bottom-up, reading each node's children before the node itself is released. Counts and
// overhead are not adjusted, as nothing reads them after this.
template <class LLAllocator>
void PointerMembershipTree<LLAllocator>::FreeRegionNodes(Region& region)
{
    Level1* root = region.m_Root.load(std::memory_order_relaxed);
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
                FreeNode(leaf);
            FreeNode(level3);
        }
        FreeNode(level2);
    }
    FreeNode(root);
    region.m_Root.store(nullptr, std::memory_order_relaxed);
}

template <class LLAllocator>
typename PointerMembershipTree<LLAllocator>::Region* PointerMembershipTree<LLAllocator>::FindRegion(uint32_t highWord) const
{
    // High words are unique among regions in use, so the first match is the
    // only one. A root is published after its high word (release), so a
    // non-null root read with acquire comes with the right high word.
    auto matches = [highWord](const Region& region) {
        // A released region keeps its old high word, so the root must be tested as well; the high
        // word alone could match an unused entry.
        return region.m_Root.load(std::memory_order_acquire) != nullptr &&
               region.m_HighWord.load(std::memory_order_relaxed) == highWord;
    };
    for (const Region& region : m_Regions)
    {
        if (matches(region))
            return const_cast<Region*>(&region);
    }
    for (ExtraRegionBlock* block = m_ExtraBlocks.load(std::memory_order_acquire); block != nullptr;
         block = block->m_Next.load(std::memory_order_acquire))
    {
        for (Region& region : block->m_Regions)
        {
            if (matches(region))
                return &region;
        }
    }
    return nullptr;
}

// Needs m_TopLock, under which roots are published and withdrawn; that is why relaxed loads
// suffice. The fixed array is searched first, and isBeyondLimit becomes true as soon as it is
// full, even when the answer is null.
template <class LLAllocator>
typename PointerMembershipTree<LLAllocator>::Region* PointerMembershipTree<LLAllocator>::FreeRegionLocked(bool& isBeyondLimit)
{
    isBeyondLimit = false;
    for (Region& region : m_Regions)
    {
        if (region.m_Root.load(std::memory_order_relaxed) == nullptr)
            return &region;
    }
    isBeyondLimit = true;
    for (ExtraRegionBlock* block = m_ExtraBlocks.load(std::memory_order_relaxed); block != nullptr;
         block = block->m_Next.load(std::memory_order_relaxed))
    {
        for (Region& region : block->m_Regions)
        {
            if (region.m_Root.load(std::memory_order_relaxed) == nullptr)
                return &region;
        }
    }
    return nullptr;
}

// Call with m_TopLock held. The new block's bytes go to sharedOverhead when that is given,
// otherwise to overheadBytes, so one of the two must be non-null. Blocks are unlinked in the
// destructor and not when their regions fall empty, so readers can walk the list without
// m_TopLock.
template <class LLAllocator>
bool PointerMembershipTree<LLAllocator>::AddExtraBlockLocked(std::atomic<uint64_t>* sharedOverhead,
                                                             uint64_t* overheadBytes)
{
    ExtraRegionBlock* block = NewNodeFromSystem<ExtraRegionBlock>();
    if (block == nullptr)
        return false;
    if (sharedOverhead != nullptr)
        sharedOverhead->fetch_add(sizeof(ExtraRegionBlock), std::memory_order_relaxed);
    else
        *overheadBytes += sizeof(ExtraRegionBlock);
    // Pushed at the front; release: readers walking the list see it whole.
    block->m_Next.store(m_ExtraBlocks.load(std::memory_order_relaxed), std::memory_order_relaxed);
    m_ExtraBlocks.store(block, std::memory_order_release);
    return true;
}

// Fills spares with one node per level, taking the tree's kept ones first and the system's for the
// rest. Nodes are counted in overheadBytes when made, so Pending::Take does not count them a
// second time. On false, spares may still hold some nodes, and they have to go back through
// ReturnSpares.
template <class LLAllocator>
bool PointerMembershipTree<LLAllocator>::CheckOutSpares(Spares& spares, std::atomic<uint64_t>& overheadBytes)
{
    m_TopLock.Lock();
    spares = m_KeptSpares;
    m_KeptSpares = Spares{};
    bool isBeyondLimit = false;
    // Makes sure a free region exists but does not reserve it: another thread may take it once the
    // lock is released, in which case InsertWalking tries to add a block itself.
    const bool hasRegion = FreeRegionLocked(isBeyondLimit) != nullptr || AddExtraBlockLocked(&overheadBytes, nullptr);
    m_TopLock.Unlock();

    auto fill = [&overheadBytes](auto*& node) {
        using Node = std::remove_pointer_t<std::remove_reference_t<decltype(node)>>;
        if (node == nullptr && (node = NewNodeFromSystem<Node>()) != nullptr)
            overheadBytes.fetch_add(sizeof(Node), std::memory_order_relaxed);
        return node != nullptr;
    };
    // Stops at the first level the system refuses; the nodes already obtained stay in spares.
    return fill(spares.m_Level1) && fill(spares.m_Level2) && fill(spares.m_Level3) && fill(spares.m_Leaf) && hasRegion;
}

// Hands back what an insert left unused and sets the caller's pointers to null, so a second call
// does nothing. A surplus node is freed and its bytes taken off, undoing the count made in
// CheckOutSpares.
template <class LLAllocator>
void PointerMembershipTree<LLAllocator>::ReturnSpares(Spares& spares, std::atomic<uint64_t>& overheadBytes)
{
    m_TopLock.Lock();
    auto keep = [&overheadBytes](auto*& kept, auto*& returned) {
        using Node = std::remove_pointer_t<std::remove_reference_t<decltype(kept)>>;
        if (returned == nullptr)
            return;
        if (kept == nullptr)
        {
            kept = returned;
        }
        else
        {
            // One spare per level is enough; a concurrent check-out made another.
            FreeNode(returned);
            overheadBytes.fetch_sub(sizeof(Node), std::memory_order_relaxed);
        }
        returned = nullptr;
    };
    keep(m_KeptSpares.m_Level1, spares.m_Level1);
    keep(m_KeptSpares.m_Level2, spares.m_Level2);
    keep(m_KeptSpares.m_Level3, spares.m_Level3);
    keep(m_KeptSpares.m_Leaf, spares.m_Leaf);
    m_TopLock.Unlock();
}

// A node Insert may need: made up front (from the system, else from the
// caller's spare), linked by Take, and otherwise returned on destruction.
template <class LLAllocator>
template <class Node>
class PointerMembershipTree<LLAllocator>::Pending
{
public:
    // Needs the lock of the given stripe, since NewNode may use that stripe's kept list. Taking
    // the spare empties the caller's slot, so one spare cannot be linked twice.
    Pending(PointerMembershipTree& tree, int stripe, bool isNeeded, Node*& spare) : m_Spare(spare)
    {
        if (!isNeeded)
            return;
        m_Node = tree.template NewNode<Node>(stripe);
        if (m_Node == nullptr && spare != nullptr)
        {
            m_Node = spare;
            m_IsSpare = true;
            spare = nullptr;
        }
        // Stays true when no node was needed. False therefore means that one was needed and the
        // kept list, the system and the spare all failed to give it.
        m_IsReady = m_Node != nullptr;
    }
    // Runs on each way out of InsertWalking and acts when the node was not linked. A fresh node
    // was not counted yet, so freeing it needs no correction of the overhead.
    ~Pending()
    {
        if (m_Node == nullptr)
            return;
        if (m_IsSpare)
            m_Spare = m_Node;
        else
            FreeNode(m_Node);
    }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

    bool IsReady() const { return m_IsReady; }
    // Passes ownership to the tree; clearing m_Node keeps the destructor from freeing a linked
    // node. Call it once, and only if the node was needed and is ready.
    Node* Take(uint64_t& overheadBytes)
    {
        if (!m_IsSpare)
            overheadBytes += sizeof(Node);
        Node* node = m_Node;
        m_Node = nullptr;
        return node;
    }

private:
    Node*& m_Spare;
    Node* m_Node = nullptr;
    bool m_IsSpare = false;
    bool m_IsReady = true;
};

// Runs under the pointer's stripe lock. It first reads the path as far as it exists, then obtains
// a node for every gap, and only then links from the root downwards. If just the leaf is missing,
// overheadBytes grows by sizeof(Leaf), or by nothing when the leaf came from the spares.
template <class LLAllocator>
typename PointerMembershipTree<LLAllocator>::InsertResult
PointerMembershipTree<LLAllocator>::InsertWalking(const void* pointer, uint64_t& overheadBytes, Spares* spares,
                                                  int self)
{
    using namespace MembershipTreeDetail;
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    const uint32_t highWord = HighWord(address);
    const int index1 = Level1Index(address);
    const int index2 = Level2Index(address);
    const int index3 = Level3Index(address);

    // Everything from the chunk's level-2 node down is ours under the stripe lock.
    Region* region = FindRegion(highWord);
    Level1* root = region != nullptr ? region->m_Root.load(std::memory_order_relaxed) : nullptr;
    Level2* level2 = root != nullptr ? root->m_Children[index1] : nullptr;
    Level3* level3 = level2 != nullptr ? level2->m_Children[index2] : nullptr;
    Leaf* leaf = level3 != nullptr ? level3->m_Children[index3] : nullptr;

    // Make every missing node first, so a refusal leaves the tree as it was.
    // A node from the spares was counted when it was made; a fresh one is
    // counted when it is linked. Unused nodes go back where they came from.
    Spares none;
    Spares& from = spares != nullptr ? *spares : none;
    const int stripe = StripeOf(pointer);
    Pending<Level1> newRoot(*this, stripe, root == nullptr, from.m_Level1);
    Pending<Level2> newLevel2(*this, stripe, level2 == nullptr, from.m_Level2);
    Pending<Level3> newLevel3(*this, stripe, level3 == nullptr, from.m_Level3);
    Pending<Leaf> newLeaf(*this, stripe, leaf == nullptr, from.m_Leaf);
    if (!newRoot.IsReady() || !newLevel2.IsReady() || !newLevel3.IsReady() || !newLeaf.IsReady())
        return InsertResult::kFailed;

    bool isBeyondLimit = false;
    if (root == nullptr)
    {
        // A new region root: regions are shared by every stripe.
        m_TopLock.Lock();
        // The first lookup ran without m_TopLock, so a thread in another stripe may have added the
        // same high word since. Without this second lookup two regions could carry it. If one is
        // found, newRoot stays untaken and its destructor disposes of the node.
        region = FindRegion(highWord);
        if (region != nullptr)
        {
            // Another stripe made this region's root meanwhile.
            root = region->m_Root.load(std::memory_order_relaxed);
        }
        else
        {
            region = FreeRegionLocked(isBeyondLimit);
            // A new block starts with null roots, so the second search under the same lock finds a
            // free entry in it.
            if (region == nullptr && AddExtraBlockLocked(nullptr, &overheadBytes))
                region = FreeRegionLocked(isBeyondLimit);
            if (region == nullptr)
            {
                m_TopLock.Unlock();
                return InsertResult::kFailed;
            }
            root = newRoot.Take(overheadBytes);
            region->m_HighWord.store(highWord, std::memory_order_relaxed);
            // release: the zeroed root and the high word before the root is seen.
            region->m_Root.store(root, std::memory_order_release);
        }
        m_TopLock.Unlock();
    }
    if (level2 == nullptr)
    {
        // level2 is still null even if another stripe supplied the root: this child slot belongs
        // to the chunk whose stripe lock is held.
        level2 = root->m_Children[index1] = newLevel2.Take(overheadBytes);
        // Atomic because chunks of different stripes share the root; the counts further down
        // change under a single stripe lock and are plain.
        root->m_ChildCount.fetch_add(1, std::memory_order_relaxed);
    }
    if (level3 == nullptr)
    {
        level3 = level2->m_Children[index2] = newLevel3.Take(overheadBytes);
        ++level2->m_Count;
    }
    if (leaf == nullptr)
    {
        leaf = level3->m_Children[index3] = newLeaf.Take(overheadBytes);
        ++level3->m_Count;
    }
    // The bit is set before adoption. In a leaf without an owner it lands in m_Words, where it
    // then counts as one of the new owner's own bits.
    SetBitLocked(*leaf, address, self);
    if (leaf->m_Owner < 0 && self >= 0)
        AdoptLocked(self, address, *leaf, overheadBytes);
    RememberLeaf(address, leaf);
    return isBeyondLimit ? InsertResult::kInsertedBeyondRegionLimit : InsertResult::kInserted;
}

// The caller holds the address's stripe lock. That keeps the root from being freed between the two
// loads, since ReleaseEmptyRoots needs every stripe lock.
template <class LLAllocator>
typename PointerMembershipTree<LLAllocator>::Leaf* PointerMembershipTree<LLAllocator>::FindLeaf(uintptr_t address) const
{
    using namespace MembershipTreeDetail;
    const Region* region = FindRegion(HighWord(address));
    if (region == nullptr)
        return nullptr;
    const Level2* level2 = region->m_Root.load(std::memory_order_relaxed)->m_Children[Level1Index(address)];
    if (level2 == nullptr)
        return nullptr;
    const Level3* level3 = level2->m_Children[Level2Index(address)];
    return level3 != nullptr ? level3->m_Children[Level3Index(address)] : nullptr;
}

// Answers false for null-bit, misaligned and already removed pointers, leaving the tree unchanged.
// Unlinking follows only when the leaf has no owner and no live pointer left.
template <class LLAllocator>
bool PointerMembershipTree<LLAllocator>::RemoveWalking(const void* pointer, uint64_t& overheadBytes, bool& isRootEmptied,
                                                       int self)
{
    isRootEmptied = false;
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    if ((address & 15) != 0)
        return false;
    Leaf* const leaf = FindLeaf(address);
    if (leaf == nullptr || !ClearBitLocked(*leaf, address, self))
        return false;
    // The owner is the one thread that may write m_Words here, so it uses the visit to apply frees
    // other threads left in m_RemoteFreed.
    if (self >= 0 && leaf->m_Owner == self)
        FoldRemoteFreedLocked(*leaf);
    // An owned leaf stays linked while it is owned, empty or not.
    if (leaf->m_Owner >= 0 || !IsEmptyLocked(*leaf))
    {
        RememberLeaf(address, leaf);
        return true;
    }
    UnlinkLeafLocked(address, leaf, overheadBytes, isRootEmptied);
    return true;
}

// The leaf must be linked, empty and without an owner. The walk upwards stops at the first parent
// that still has a child: if the leaf was alone in its level-3 node and that node was one of two,
// both go and the level-2 count drops from 2 to 1. isRootEmptied becomes true when the root's
// count falls from 1 to 0.
template <class LLAllocator>
void PointerMembershipTree<LLAllocator>::UnlinkLeafLocked(uintptr_t address, Leaf* leaf, uint64_t& overheadBytes,
                                                          bool& isRootEmptied)
{
    using namespace MembershipTreeDetail;
    isRootEmptied = false;
    Level1* root = FindRegion(HighWord(address))->m_Root.load(std::memory_order_relaxed);
    Level2* level2 = root->m_Children[Level1Index(address)];
    Level3* level3 = level2->m_Children[Level2Index(address)];
    // Each emptied node leaves its parent one child short.
    const int stripe = StripeOf(reinterpret_cast<const void*>(address));
    // The remembered leaf must be dropped before its memory is reused, or a later lookup would
    // read a discarded node.
    if (LastLeaf(address) == leaf)
        RememberLeaf(address, nullptr);
    level3->m_Children[Level3Index(address)] = nullptr;
    DiscardNode(stripe, leaf);
    // The counter is unsigned and may wrap below zero; added to a total modulo 2^64, the wrapped
    // value still lowers it by the right amount.
    overheadBytes -= sizeof(Leaf);
    if (--level3->m_Count != 0)
        return;
    level2->m_Children[Level2Index(address)] = nullptr;
    DiscardNode(stripe, level3);
    overheadBytes -= sizeof(Level3);
    if (--level2->m_Count != 0)
        return;
    root->m_Children[Level1Index(address)] = nullptr;
    DiscardNode(stripe, level2);
    overheadBytes -= sizeof(Level2);
    // The root itself may be read by other stripes: it goes in ReleaseEmptyRoots.
    isRootEmptied = root->m_ChildCount.fetch_sub(1, std::memory_order_relaxed) == 1;
}

// A pointer is live if its bit is in m_Words and not in m_RemoteFreed, or if it is in m_Foreign.
// With words 0110, remote 0010 and foreign 1000, the bits 0100 and 1000 are live and 0010 is not.
template <class LLAllocator>
bool PointerMembershipTree<LLAllocator>::IsMemberLocked(const Leaf& leaf, uintptr_t address)
{
    using namespace MembershipTreeDetail;
    const int index = WordIndex(address);
    const uint32_t mask = BitMask(address);
    if ((leaf.m_Words[index].load(std::memory_order_relaxed) & mask) != 0)
        return (leaf.m_RemoteFreed[index].load(std::memory_order_relaxed) & mask) == 0;
    return (leaf.m_Foreign[index] & mask) != 0;
}

// Chooses the place by who owns the leaf: m_Words with a count when nobody does, m_Words without a
// count for the owner, m_Foreign for any other thread. If thread 3 inserts into a leaf owned by
// thread 1, the bit goes to m_Foreign and m_ForeignCount rises by one.
template <class LLAllocator>
void PointerMembershipTree<LLAllocator>::SetBitLocked(Leaf& leaf, uintptr_t address, int self)
{
    using namespace MembershipTreeDetail;
    const int index = WordIndex(address);
    const uint32_t mask = BitMask(address);
    const uint32_t value = leaf.m_Words[index].load(std::memory_order_relaxed);
    if ((value & mask) != 0)
    {
        // An own pointer another thread freed is live again (a second insert changes nothing).
        const uint32_t remote = leaf.m_RemoteFreed[index].load(std::memory_order_relaxed);
        if ((remote & mask) != 0)
            leaf.m_RemoteFreed[index].store(remote & ~mask, std::memory_order_relaxed);
        return;
    }
    if (leaf.m_Owner < 0)
    {
        leaf.m_Words[index].store(value | mask, std::memory_order_relaxed);
        leaf.m_Count.store(leaf.m_Count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    else if (leaf.m_Owner == self)
    {
        leaf.m_Words[index].store(value | mask, std::memory_order_relaxed);
    }
    else if ((leaf.m_Foreign[index] & mask) == 0)
    {
        leaf.m_Foreign[index] |= mask;
        ++leaf.m_ForeignCount;
    }
}

// Mirrors SetBitLocked and returns false when the pointer is not live, so a repeated free changes
// nothing.
template <class LLAllocator>
bool PointerMembershipTree<LLAllocator>::ClearBitLocked(Leaf& leaf, uintptr_t address, int self)
{
    using namespace MembershipTreeDetail;
    const int index = WordIndex(address);
    const uint32_t mask = BitMask(address);
    const uint32_t value = leaf.m_Words[index].load(std::memory_order_relaxed);
    if ((value & mask) != 0)
    {
        const uint32_t remote = leaf.m_RemoteFreed[index].load(std::memory_order_relaxed);
        // Another thread already freed this pointer and the owner has not folded it in yet; it
        // counts as gone although its word bit is still set.
        if ((remote & mask) != 0)
            return false;
        if (leaf.m_Owner < 0)
        {
            leaf.m_Words[index].store(value & ~mask, std::memory_order_relaxed);
            leaf.m_Count.store(leaf.m_Count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        }
        else if (leaf.m_Owner == self)
        {
            leaf.m_Words[index].store(value & ~mask, std::memory_order_relaxed);
        }
        else
        {
            // The owner writes its bits without a lock: only it may clear one.
            leaf.m_RemoteFreed[index].store(remote | mask, std::memory_order_relaxed);
        }
        return true;
    }
    if ((leaf.m_Foreign[index] & mask) != 0)
    {
        leaf.m_Foreign[index] &= ~mask;
        --leaf.m_ForeignCount;
        return true;
    }
    return false;
}

// Call it on the owner's thread: the load and store of m_Words are separate steps, and a bit the
// owner set between them would be lost. Words 0111 with remote 0010 become 0101 and 0000.
template <class LLAllocator>
void PointerMembershipTree<LLAllocator>::FoldRemoteFreedLocked(Leaf& leaf)
{
    // An owned leaf keeps no count (see Leaf::m_Count): only the bits change.
    for (int index = 0; index < kLeafWords; ++index)
    {
        const uint32_t remote = leaf.m_RemoteFreed[index].load(std::memory_order_relaxed);
        if (remote == 0)
            continue;
        leaf.m_Words[index].store(leaf.m_Words[index].load(std::memory_order_relaxed) & ~remote, std::memory_order_relaxed);
        leaf.m_RemoteFreed[index].store(0, std::memory_order_relaxed);
    }
}

// Gives an unowned leaf to thread self if its slot in that thread's table is free or can be freed.
// Returning early is a normal outcome and leaves the insert valid.
template <class LLAllocator>
void PointerMembershipTree<LLAllocator>::AdoptLocked(int self, uintptr_t address, Leaf& leaf, uint64_t& overheadBytes)
{
    if constexpr (kOwnsLeaves)
    {
        OwnedTable* table = m_Owned[self];
        if (table == nullptr)
        {
            table = static_cast<OwnedTable*>(MembershipTreeDetail::AllocateZeroed<LLAllocator>(1, sizeof(OwnedTable)));
            if (table == nullptr)
                return; // the leaf stays shared, which is always correct
            m_Owned[self] = table;
        }
        const uintptr_t key = LeafKey(address);
        // The low bits of the key pick one slot, with no probing, so two leaves whose keys differ
        // by a multiple of kOwnedSlots compete for it. Masking needs kOwnedSlots to be a power of
        // two. Key 0 marks a free slot, which is what the zeroed table starts with.
        const int slot = static_cast<int>(key & (kOwnedSlots - 1));
        if (const uintptr_t heldKey = table->m_Keys[slot]; heldKey != 0)
        {
            // The slot's leaf gives way when it is empty and in the same
            // 32 MiB chunk (so under the stripe lock held, and its unlinking
            // cannot empty the chunk, which holds this leaf): a thread whose
            // pointers move on through its arena keeps owning the leaves it
            // works in. Otherwise this leaf stays shared, which is always correct.
            Leaf* const held = table->m_Leaves[slot];
            const uintptr_t heldAddress = heldKey << 13;
            // Shifting by 13 and then 12 more bits leaves the 32 MiB chunk number. Addresses
            // 0x12000000 and 0x13FFE000 both give 9, while 0x14000000 gives 10 and may lie under
            // another stripe lock.
            if ((heldKey >> 12) != (key >> 12) || !IsEmptyLocked(*held))
                return;
            // Disowning writes to the leaf and clears its slot, so it has to come before the
            // unlinking, which may free the leaf.
            DisownLocked(self, heldAddress, *held);
            bool isRootEmptied = false;
            UnlinkLeafLocked(heldAddress, held, overheadBytes, isRootEmptied);
        }
        table->m_Keys[slot] = key;
        table->m_Leaves[slot] = &leaf;
        leaf.m_Owner = self;
    }
}

// Compares the whole key, because the slot may by now belong to a different leaf with the same low
// bits.
template <class LLAllocator>
void PointerMembershipTree<LLAllocator>::ForgetOwnedLocked(int self, uintptr_t address)
{
    OwnedTable* const table = m_Owned[self];
    const uintptr_t key = LeafKey(address);
    const int slot = static_cast<int>(key & (kOwnedSlots - 1));
    if (table != nullptr && table->m_Keys[slot] == key)
    {
        table->m_Keys[slot] = 0;
        table->m_Leaves[slot] = nullptr;
    }
}

// Must run on the owner's thread with the stripe lock held, as it rewrites bits the owner
// otherwise changes without a lock. The leaf may turn out empty and remains linked; unlinking it
// is up to the caller.
template <class LLAllocator>
void PointerMembershipTree<LLAllocator>::DisownLocked(int self, uintptr_t address, Leaf& leaf)
{
    // Shared again: every live pointer in the plain bits, nothing beside them.
    uint32_t count = 0;
    for (int index = 0; index < kLeafWords; ++index)
    {
        // For example, words 0111, remote 0010 and foreign 1000 merge to 1101, which adds 3 to the
        // count. The count is rebuilt from the bits because an owned leaf does not maintain it.
        const uint32_t words = (leaf.m_Words[index].load(std::memory_order_relaxed) &
                                ~leaf.m_RemoteFreed[index].load(std::memory_order_relaxed)) |
                               leaf.m_Foreign[index];
        leaf.m_Words[index].store(words, std::memory_order_relaxed);
        leaf.m_RemoteFreed[index].store(0, std::memory_order_relaxed);
        leaf.m_Foreign[index] = 0;
        count += static_cast<uint32_t>(__builtin_popcount(words));
    }
    leaf.m_Count.store(count, std::memory_order_relaxed);
    leaf.m_ForeignCount = 0;
    leaf.m_Owner = -1;
    ForgetOwnedLocked(self, address);
}

// Adds up nodes that are linked but lead to no live pointer. Such nodes exist because owned leaves
// stay linked when empty; without ownership the answer is 0. All stripe locks are taken in
// ascending order, so the caller must hold none of them.
template <class LLAllocator>
uint64_t PointerMembershipTree<LLAllocator>::IdleBytes() const
{
    if constexpr (!kOwnsLeaves)
        return 0;
    for (int stripe = 0; stripe < kStripeCount; ++stripe)
        LockStripe(stripe);
    uint64_t idle = 0;
    auto visit = [&idle](const Region& region) {
        const Level1* root = region.m_Root.load(std::memory_order_acquire);
        if (root == nullptr)
            return;
        // A root without children is released (and counted off) by ReleaseEmptyRoots.
        bool isRootIdle = root->m_ChildCount.load(std::memory_order_relaxed) != 0;
        for (const Level2* level2 : root->m_Children)
        {
            if (level2 == nullptr)
                continue;
            bool isLevel2Idle = true;
            for (const Level3* level3 : level2->m_Children)
            {
                if (level3 == nullptr)
                    continue;
                bool isLevel3Idle = true;
                for (const Leaf* leaf : level3->m_Children)
                {
                    if (leaf == nullptr)
                        continue;
                    if (IsEmptyLocked(*leaf))
                        idle += sizeof(Leaf);
                    else
                        isLevel3Idle = false;
                }
                // A node is idle if everything below it is. A level-3 node with two empty leaves
                // adds two leaves and itself; with one live leaf it adds just the empty one, and
                // its ancestors are not idle either.
                if (isLevel3Idle)
                    idle += sizeof(Level3);
                else
                    isLevel2Idle = false;
            }
            if (isLevel2Idle)
                idle += sizeof(Level2);
            else
                isRootIdle = false;
        }
        if (isRootIdle)
            idle += sizeof(Level1);
    };
    for (const Region& region : m_Regions)
        visit(region);
    for (ExtraRegionBlock* block = m_ExtraBlocks.load(std::memory_order_acquire); block != nullptr;
         block = block->m_Next.load(std::memory_order_acquire))
    {
        for (const Region& region : block->m_Regions)
            visit(region);
    }
    for (int stripe = kStripeCount - 1; stripe >= 0; --stripe)
        UnlockStripe(stripe);
    return idle;
}

// For the thread that holds index self, and with no stripe lock held, since each slot takes its
// own. Shares or unlinks every owned leaf, then frees the table. True means some root lost its
// last child, so ReleaseEmptyRoots has something to free.
template <class LLAllocator>
bool PointerMembershipTree<LLAllocator>::DisownAll(int self, uint64_t& overheadBytes)
{
    OwnedTable* const table = m_Owned[self];
    if (table == nullptr)
        return false;
    bool isAnyRootEmptied = false;
    for (int slot = 0; slot < kOwnedSlots; ++slot)
    {
        const uintptr_t key = table->m_Keys[slot];
        if (key == 0)
            continue;
        const uintptr_t address = key << 13;
        const int stripe = StripeOf(reinterpret_cast<const void*>(address));
        LockStripe(stripe);
        Leaf* const leaf = table->m_Leaves[slot];
        DisownLocked(self, address, *leaf);
        if (IsEmptyLocked(*leaf))
        {
            bool isRootEmptied = false;
            UnlinkLeafLocked(address, leaf, overheadBytes, isRootEmptied);
            isAnyRootEmptied = isAnyRootEmptied || isRootEmptied;
        }
        UnlockStripe(stripe);
    }
    // Cleared after the loop, because DisownLocked finds the slot to empty through this entry.
    m_Owned[self] = nullptr;
    FreeNode(table);
    return isAnyRootEmptied;
}

// Frees roots whose child count is zero. The caller must hold neither a stripe lock nor m_TopLock,
// as all of them are taken here. The regions become reusable and the extra blocks stay.
template <class LLAllocator>
void PointerMembershipTree<LLAllocator>::ReleaseEmptyRoots(std::atomic<uint64_t>& overheadBytes)
{
    for (int stripe = 0; stripe < kStripeCount; ++stripe)
        LockStripe(stripe);
    // Needed besides the stripes: CheckOutSpares looks through the roots for a free region holding
    // this lock alone.
    m_TopLock.Lock();
    // Every stripe is held: no thread is inside any root, and none can add a child.
    ForEachRegion([&overheadBytes](Region& region) {
        Level1* root = region.m_Root.load(std::memory_order_relaxed);
        if (root == nullptr || root->m_ChildCount.load(std::memory_order_relaxed) != 0)
            return;
        region.m_Root.store(nullptr, std::memory_order_relaxed);
        FreeNode(root);
        overheadBytes.fetch_sub(sizeof(Level1), std::memory_order_relaxed);
    });
    m_TopLock.Unlock();
    for (int stripe = kStripeCount - 1; stripe >= 0; --stripe)
        UnlockStripe(stripe);
}

// Looks at the tree alone and not at the memory behind the pointer, so any address may be asked
// about. The caller holds the address's stripe lock.
template <class LLAllocator>
bool PointerMembershipTree<LLAllocator>::Contains(const void* pointer) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    // Every registered pointer is 16-byte aligned; the bit covers the whole
    // 16 bytes, so anything else would be a false hit.
    if ((address & 15) != 0)
        return false;
    // A remembered leaf answers by itself, hit or miss, and saves the walk from the region down.
    if (const Leaf* last = LastLeaf(address))
        return IsMemberLocked(*last, address);
    const Leaf* leaf = FindLeaf(address);
    return leaf != nullptr && IsMemberLocked(*leaf, address);
}
} // namespace Nuvra
