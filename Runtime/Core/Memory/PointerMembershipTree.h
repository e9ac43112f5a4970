#pragma once
// PointerMembershipTree: the set of live user pointers of one default
// allocator, one bit per 16-byte address. It answers "is this exactly one of
// my pointers?" in a fixed number of steps without touching the allocation
// itself, which is what lets the memory manager find the owner of any pointer.
//
// An address splits into: bits 32-63 the region (one region per high word),
// bits 25-31 the level-1 entry (128), bits 18-24 the level-2 entry (128),
// bits 13-17 the level-3 entry (32), bits 9-12 the word of the leaf (16 words
// of 32 bits), bits 4-8 the bit. A leaf counts its pointers, every other
// node its children; a node is freed as soon as nothing is left below it, so
// an emptied region costs nothing. Each stripe remembers the leaf it used
// last: consecutive pointers of one thread almost always share a leaf, and
// then a call touches only that leaf.
//
// Five regions are built in; an address with a sixth high word still gets a
// region (from blocks added on demand) and Insert says so, so the owner can
// report it. A live pointer is never left out of the tree.
//
// Concurrency. The tree is cut into stripes by 32 MiB chunk (region and
// level-1 entry): a chunk's level-2 node and everything below it belong to
// that chunk's stripe alone, and Insert, Remove and Contains run with the
// caller holding the stripe lock of the pointer (StripeOf). Threads working
// in different chunks (the system allocator gives every thread its own
// arena) never share a lock or a written cache line. What chunks share is
// guarded apart:
//   - a region's root is made under the tree's own lock (m_TopLock) and
//     published with a release store; its child count is atomic;
//   - a root left without children is freed only by ReleaseEmptyRoots,
//     which holds every stripe lock, so no reader can be inside it.
// Lock order: stripe locks (ascending index) before m_TopLock.
//
//   tree.LockStripe(index); tree.Insert(pointer, overhead, nullptr); tree.UnlockStripe(index);
//
// Owned leaves. Over a system allocator that lets us keep memory
// (LLAllocator::kMayKeepFreedBlocks) a thread may own leaves: each thread
// (by its cache index, ThreadCacheIndex.h) has a small table of the leaves it
// owns, and sets and clears its own bits in them without any lock, with plain
// loads and stores of relaxed atomics: an uncontended lock costs more than the
// rest of a small allocation. Only the owner ever writes a leaf's own bits
// (an owned leaf keeps no count). Other threads work on an owned leaf under the stripe lock, beside
// those bits: a pointer they register goes into the leaf's foreign bits, and
// an owner's pointer they unregister is marked in its remote-freed bits
// (member = own bit and not remote-freed, or foreign bit). The owner folds the
// remote-freed marks back in whenever it holds the stripe lock. An owned leaf
// stays linked while it is owned, empty or not, so a thread that frees and
// allocates around one address does not unlink and remake it every time; the
// bytes of such idle nodes are left out of the overhead (IdleBytes). A leaf is
// owned exactly while it is in its owner's table (an empty one gives its slot
// to a new leaf of the same chunk); a thread that cleans up
// hands its leaves back to the shared state, in which every bit is written
// under the stripe lock, and emptied ones are unlinked.
//
// Node memory comes from LLAllocator; its bytes are added to the overhead
// figure passed to each call (the caller keeps one per thread or stripe).

#include "Runtime/Core/Memory/ThreadCacheIndex.h"
#include "Runtime/Core/Threads/SpinWait.h"

#include <atomic>
#include <type_traits>
#include <cstddef>
#include <cstdint>
#include <sched.h>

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
} // namespace MembershipTreeDetail

// A test-and-test-and-set lock for the short critical sections of the tree:
// an uncontended acquire is one exchange on a line the owner already holds.
// A waiter yields its time slice after a while, since the holder may be
// inside a system reallocation.
class MembershipSpinLock
{
public:
    void Lock()
    {
        // acquire: the holder's writes before its Unlock are visible to us.
        while (m_Flag.exchange(1, std::memory_order_acquire) != 0)
        {
            int spins = 0;
            while (m_Flag.load(std::memory_order_relaxed) != 0)
            {
                if (++spins < kSpinsBeforeYield)
                    SpinWaitHint();
                else
                    sched_yield();
            }
        }
    }
    void Unlock() { m_Flag.store(0, std::memory_order_release); }

private:
    static constexpr int kSpinsBeforeYield = 128;
    std::atomic<uint32_t> m_Flag{0};
};

template <class LLAllocator>
class PointerMembershipTree
{
public:
    static constexpr int kBuiltInRegionCount = 5;
    static constexpr int kStripeCount = 16;

    enum class InsertResult
    {
        kInserted,
        kInsertedBeyondRegionLimit, // inserted, in a region past the built-in five
        kFailed,                    // no memory for a node or a region; nothing changed
    };

    struct Leaf;
    struct Level3;
    struct Level2;
    struct Level1;
    // Nodes set aside so that one Insert cannot fail for lack of memory; the
    // caller owns them (see CheckOutSpares).
    struct Spares
    {
        Level1* m_Level1 = nullptr;
        Level2* m_Level2 = nullptr;
        Level3* m_Level3 = nullptr;
        Leaf* m_Leaf = nullptr;
    };

    PointerMembershipTree() = default;
    ~PointerMembershipTree();
    PointerMembershipTree(const PointerMembershipTree&) = delete;
    PointerMembershipTree& operator=(const PointerMembershipTree&) = delete;

    // The stripe whose lock covers a pointer.
    static int StripeOf(const void* pointer)
    {
        using namespace MembershipTreeDetail;
        // One stripe per 32 MiB chunk, spread by a multiplicative hash: threads'
        // arenas are 64 MiB apart, so their chunks land on different stripes.
        const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        const uint32_t key = HighWord(address) * 0x9E3779B1u + static_cast<uint32_t>(Level1Index(address)) * 0x85EBCA77u;
        return static_cast<int>(key >> 28) & (kStripeCount - 1);
    }

    // ---- with the pointer's stripe lock held --------------------------------
    // self is the calling thread's cache index (-1 for none): it decides on
    // which side of an owned leaf the caller works.
    // pointer must be 16-byte aligned. spares (may be null) stand in for nodes
    // the system refuses; the ones used are taken out of it.
    // The stripe's last leaf answers most calls, inline; the rest walk the tree.
    InsertResult Insert(const void* pointer, uint64_t& overheadBytes, Spares* spares, int self)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        if (Leaf* last = LastLeaf(address))
        {
            SetBitLocked(*last, address, self);
            if (last->m_Owner < 0 && self >= 0)
                AdoptLocked(self, address, *last, overheadBytes);
            return InsertResult::kInserted;
        }
        return InsertWalking(pointer, overheadBytes, spares, self);
    }
    // Clears the pointer's bit and frees the nodes that become empty; false
    // (and nothing changed) when the pointer is not in the tree. Sets
    // isRootEmptied when a root was left without children: the caller then
    // calls ReleaseEmptyRoots after unlocking.
    bool Remove(const void* pointer, uint64_t& overheadBytes, bool& isRootEmptied, int self)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        Leaf* const last = (address & 15) == 0 ? LastLeaf(address) : nullptr;
        // The common case: a shared leaf that keeps other pointers, nothing else changes.
        if (last != nullptr && last->m_Owner < 0 && last->m_Count.load(std::memory_order_relaxed) > 1)
        {
            isRootEmptied = false;
            return ClearBitLocked(*last, address, self);
        }
        return RemoveWalking(pointer, overheadBytes, isRootEmptied, self);
    }
    bool Contains(const void* pointer) const;

    // ---- the calling thread's own leaves, with no lock held -------------------
    // self >= 0. Sets the pointer's bit when its leaf is the caller's and the
    // bit is plainly clear; false sends the caller to the locked Insert.
    bool TryInsertOwned(int self, const void* pointer)
    {
        if constexpr (!kOwnsLeaves)
            return false;
        using namespace MembershipTreeDetail;
        const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        Leaf* const leaf = OwnedLeaf(self, address);
        if (leaf == nullptr)
            return false;
        std::atomic<uint32_t>& word = leaf->m_Words[WordIndex(address)];
        const uint32_t value = word.load(std::memory_order_relaxed);
        const uint32_t mask = BitMask(address);
        // A set bit is an own pointer another thread freed, coming back: the locked path clears the mark.
        if ((value & mask) != 0)
            return false;
        word.store(value | mask, std::memory_order_relaxed);
        return true;
    }
    // Clears the pointer's bit when it is a live own pointer of one of the
    // caller's leaves; false sends the caller to the locked Remove. An
    // emptied own leaf stays linked for the owner's next pointers there (see IdleBytes).
    bool TryRemoveOwned(int self, const void* pointer)
    {
        if constexpr (!kOwnsLeaves)
            return false;
        using namespace MembershipTreeDetail;
        const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        if ((address & 15) != 0)
            return false;
        Leaf* const leaf = OwnedLeaf(self, address);
        if (leaf == nullptr)
            return false;
        const int index = WordIndex(address);
        const uint32_t mask = BitMask(address);
        const uint32_t value = leaf->m_Words[index].load(std::memory_order_relaxed);
        if ((value & mask) == 0 || (leaf->m_RemoteFreed[index].load(std::memory_order_relaxed) & mask) != 0)
            return false;
        leaf->m_Words[index].store(value & ~mask, std::memory_order_relaxed);
        return true;
    }
    // With no lock held: the bytes of nodes with no live pointer below them
    // (emptied leaves their owners keep, and parents holding only such
    // leaves); they are not overhead of anything live. Takes every stripe lock.
    uint64_t IdleBytes() const;
    // With no lock held: the calling thread's leaves go back to the shared
    // state (emptied ones are unlinked) and its table is freed.
    // True when a root was left without children (call ReleaseEmptyRoots).
    bool DisownAll(int self, uint64_t& overheadBytes);

    // ---- with no lock held ----------------------------------------------------
    // Frees every root without children; takes every stripe lock. Node bytes
    // freed here are taken from overheadBytes.
    void ReleaseEmptyRoots(std::atomic<uint64_t>& overheadBytes);
    // Hands the caller one node per level (kept spares first, then new ones
    // from the system) and makes sure a region slot is free. False when the
    // system refused; what was taken is then in spares anyway (return it).
    bool CheckOutSpares(Spares& spares, std::atomic<uint64_t>& overheadBytes);
    // Keeps the caller's unused spares for the next check-out.
    void ReturnSpares(Spares& spares, std::atomic<uint64_t>& overheadBytes);

    void LockStripe(int stripe) const { m_Stripes[stripe].m_Lock.Lock(); }
    void UnlockStripe(int stripe) const { m_Stripes[stripe].m_Lock.Unlock(); }

    static constexpr int kLevel1Entries = 128;
    static constexpr int kLevel2Entries = 128;
    static constexpr int kLevel3Entries = 32;
    static constexpr int kLeafWords = 16;

    struct Leaf
    {
        // The owner's pointers (every pointer while shared). Written by the
        // owner without a lock, or under the stripe lock while shared; read
        // by anyone.
        std::atomic<uint32_t> m_Words[kLeafWords];
        // How many bits m_Words holds, kept only while the leaf is shared (an
        // owner's lock-free calls touch one word and nothing else; its bits
        // are counted when the leaf is shared again).
        std::atomic<uint32_t> m_Count;
        // Under the stripe lock: own pointers other threads freed (always a
        // subset of m_Words), and pointers other threads registered here.
        std::atomic<uint32_t> m_RemoteFreed[kLeafWords];
        uint32_t m_Foreign[kLeafWords];
        uint32_t m_ForeignCount;
        // Under the stripe lock: the owner's cache index, -1 while shared.
        int32_t m_Owner = -1;
    };
    struct Level3
    {
        Leaf* m_Children[kLevel3Entries];
        uint32_t m_Count; // leaves present
    };
    struct Level2
    {
        Level3* m_Children[kLevel2Entries];
        uint32_t m_Count; // level-3 nodes present
    };
    struct Level1
    {
        // Entry i is read and written only under the stripe lock of chunk i.
        Level2* m_Children[kLevel1Entries];
        // Children present; atomic, since chunks of different stripes share it.
        std::atomic<uint32_t> m_ChildCount;
    };

private:
    struct Region
    {
        // m_HighWord is written before m_Root is published (release) and read
        // after m_Root (acquire); it changes only while the root is null.
        std::atomic<uint32_t> m_HighWord{0};
        std::atomic<Level1*> m_Root{nullptr}; // null while the region is free
    };
    // Regions past the built-in five, in blocks that never move while the
    // tree lives (readers walk them without a lock).
    static constexpr int kExtraRegionsPerBlock = 8;
    struct ExtraRegionBlock
    {
        Region m_Regions[kExtraRegionsPerBlock];
        std::atomic<ExtraRegionBlock*> m_Next{nullptr};
    };

    InsertResult InsertWalking(const void* pointer, uint64_t& overheadBytes, Spares* spares, int self);
    bool RemoveWalking(const void* pointer, uint64_t& overheadBytes, bool& isRootEmptied, int self);
    Leaf* FindLeaf(uintptr_t address) const;
    // Unlinks an empty leaf and every node left without children.
    void UnlinkLeafLocked(uintptr_t address, Leaf* leaf, uint64_t& overheadBytes, bool& isRootEmptied);

    // ---- owned leaves -------------------------------------------------------
    static constexpr bool kOwnsLeaves = requires { LLAllocator::kMayKeepFreedBlocks; };
    // A thread owns at most this many leaves (2 MiB of its arena), one per
    // slot by the low bits of the leaf's key.
    static constexpr int kOwnedSlots = 256;
    struct OwnedTable
    {
        uintptr_t m_Keys[kOwnedSlots]; // LeafKey of the leaf, 0 for a free slot
        Leaf* m_Leaves[kOwnedSlots];
    };
    Leaf* OwnedLeaf(int self, uintptr_t address) const
    {
        const OwnedTable* const table = m_Owned[self];
        if (table == nullptr)
            return nullptr;
        const uintptr_t key = LeafKey(address);
        const int slot = static_cast<int>(key & (kOwnedSlots - 1));
        return table->m_Keys[slot] == key ? table->m_Leaves[slot] : nullptr;
    }
    // Under the stripe lock. The bit operations by the side the caller is on.
    static bool IsMemberLocked(const Leaf& leaf, uintptr_t address);
    static void SetBitLocked(Leaf& leaf, uintptr_t address, int self);
    static bool ClearBitLocked(Leaf& leaf, uintptr_t address, int self);
    // The owner folds other threads' frees of its pointers into its bits.
    static void FoldRemoteFreedLocked(Leaf& leaf);
    static bool IsEmptyLocked(const Leaf& leaf)
    {
        if (leaf.m_ForeignCount != 0)
            return false;
        if (leaf.m_Owner < 0)
            return leaf.m_Count.load(std::memory_order_relaxed) == 0;
        for (int index = 0; index < kLeafWords; ++index)
        {
            if ((leaf.m_Words[index].load(std::memory_order_relaxed) &
                 ~leaf.m_RemoteFreed[index].load(std::memory_order_relaxed)) != 0)
                return false;
        }
        return true;
    }
    // A shared leaf becomes the caller's when its table slot is free.
    void AdoptLocked(int self, uintptr_t address, Leaf& leaf, uint64_t& overheadBytes);
    // The caller's leaf back to the shared state, out of its table.
    void DisownLocked(int self, uintptr_t address, Leaf& leaf);
    void ForgetOwnedLocked(int self, uintptr_t address);
    Region* FindRegion(uint32_t highWord) const;
    // Under m_TopLock.
    Region* FreeRegionLocked(bool& isBeyondLimit);
    bool AddExtraBlockLocked(std::atomic<uint64_t>* sharedOverhead, uint64_t* overheadBytes);
    template <class Node>
    class Pending;
    template <class Node>
    static Node* NewNodeFromSystem();
    template <class Node>
    static void FreeNode(Node* node);
    void FreeRegionNodes(Region& region);
    template <class Callback>
    void ForEachRegion(Callback callback);

    // Emptied nodes a stripe keeps for its next inserts instead of handing
    // them back to the system, over a system allocator that allows it
    // (LLAllocator::kMayKeepFreedBlocks): a chunk whose pointers come and go
    // in waves would otherwise free and remake the same nodes every time. A
    // kept node is out of the tree and out of the overhead figure.
    static constexpr bool kKeepsEmptiedNodes = requires { LLAllocator::kMayKeepFreedBlocks; };
    struct NodeList
    {
        void* m_Head = nullptr;
        int m_Count = 0;
    };
    template <class Node>
    static constexpr int kMaxKeptNodes = std::is_same_v<Node, Leaf> ? 64 : std::is_same_v<Node, Level3> ? 8 : 2;

    // The lock of a stripe and, under it, the leaves the stripe used last
    // (the address bits above a leaf's 8 KiB, and the leaf; null when none),
    // one per slot by the low bits of that key, and the kept nodes.
    static constexpr int kRecentLeafCount = 4;
    struct alignas(64) Stripe
    {
        MembershipSpinLock m_Lock;
        uintptr_t m_RecentLeafKeys[kRecentLeafCount] = {};
        Leaf* m_RecentLeaves[kRecentLeafCount] = {};
        NodeList m_KeptLeaves;
        NodeList m_KeptLevel3;
        NodeList m_KeptLevel2;
    };
    static uintptr_t LeafKey(uintptr_t address) { return address >> 13; }
    static int RecentSlot(uintptr_t key) { return static_cast<int>(key & (kRecentLeafCount - 1)); }
    Leaf* LastLeaf(uintptr_t address) const
    {
        const Stripe& stripe = m_Stripes[StripeOf(reinterpret_cast<const void*>(address))];
        const uintptr_t key = LeafKey(address);
        const int slot = RecentSlot(key);
        return stripe.m_RecentLeafKeys[slot] == key ? stripe.m_RecentLeaves[slot] : nullptr;
    }
    void RememberLeaf(uintptr_t address, Leaf* leaf) const
    {
        Stripe& stripe = m_Stripes[StripeOf(reinterpret_cast<const void*>(address))];
        const uintptr_t key = LeafKey(address);
        stripe.m_RecentLeafKeys[RecentSlot(key)] = key;
        stripe.m_RecentLeaves[RecentSlot(key)] = leaf;
    }
    template <class Node>
    static NodeList* KeptNodesOf(Stripe& stripe)
    {
        if constexpr (std::is_same_v<Node, Leaf>)
            return &stripe.m_KeptLeaves;
        else if constexpr (std::is_same_v<Node, Level3>)
            return &stripe.m_KeptLevel3;
        else if constexpr (std::is_same_v<Node, Level2>)
            return &stripe.m_KeptLevel2;
        else
            return nullptr;
    }
    // Under the stripe lock: a zeroed node, kept or new; null when the system refuses.
    template <class Node>
    Node* NewNode(int stripe);
    // Under the stripe lock: an emptied node is kept or freed.
    template <class Node>
    void DiscardNode(int stripe, Node* node);

    mutable Stripe m_Stripes[kStripeCount];
    MembershipSpinLock m_TopLock;
    Region m_Regions[kBuiltInRegionCount];
    std::atomic<ExtraRegionBlock*> m_ExtraBlocks{nullptr};
    // Under m_TopLock.
    Spares m_KeptSpares;
    // Table i is read and written only by the thread holding cache index i
    // (made on its first owned leaf), and by the destructor.
    OwnedTable* m_Owned[kMaxThreadCacheIndices] = {};
};
} // namespace Nuvra
