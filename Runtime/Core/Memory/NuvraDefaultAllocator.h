#pragma once
// NuvraDefaultAllocator: the allocator behind most labels ("ALLOC_DEFAULT",
// "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"). Each allocation is one
// system block with a small header in front of the user bytes; every live
// user pointer is recorded in a membership tree so Contains is exact and
// never reads the allocation.
//
//   NuvraDefaultAllocator<LowLevelAllocator> allocator("ALLOC_DEFAULT");
//   void* p = allocator.Allocate(100, 64);    // 64-byte aligned
//   allocator.GetPtrSize(p);                  // 100
//   allocator.Deallocate(p);
//
// Layout inside the system block (size + alignment - 1 + 8 bytes): padding
// up to the alignment, filled with 0xAA and ending in its own length as
// 32 bits; the 64-bit header (size * 2, plus 1 when there is padding); the
// user bytes. The pool allocator's large allocations use the same layout.
//
// Concurrency: no lock is shared by every call. The membership tree is cut
// into stripes by 32 MiB address chunk; a call takes only the stripe lock of
// its pointer, and a thread working in leaves of the tree it owns (see
// PointerMembershipTree.h) takes no lock at all. The statistics are counted
// in slots, one per thread (by its cache index) written only by that thread,
// and one per stripe for threads without an index, written under the stripe
// lock; they are summed when read. Threads so never write a common cache
// line. The figures are exact whenever no other thread is in the middle of a
// call; the peak is exact while one thread allocates at a time, and an upper
// bound while several do (see RaisePeak).
//
// Small system blocks that a thread frees from its own leaves go to a
// per-thread cache (SmallBlockCache) after they leave the tree and the
// figures, and the thread's next requests take them from there; the system
// sees fewer calls, callers see no difference.

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/PointerMembershipTree.h"
#include "Runtime/Core/Memory/SmallBlockCache.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Nuvra
{
// The padded-header layout shared by the default allocator and the pool
// allocator's large allocations.
namespace PaddedHeaderLayout
{
constexpr size_t kHeaderBytes = 8;
constexpr size_t kMinimumAlignment = 16;
constexpr uint8_t kPaddingFill = 0xAA;

// Alignments arrive as multiples of 16; a multiple that is not a power of two
// (48) is raised to the next power of two, since the system and the pool
// align only to powers of two.
inline size_t EffectiveAlignment(int alignment)
{
    size_t value = alignment < static_cast<int>(kMinimumAlignment) ? kMinimumAlignment : static_cast<size_t>(alignment);
    if ((value & (value - 1)) != 0)
        value = size_t(1) << (64 - __builtin_clzll(value));
    return value;
}

// The system block a request needs; false when the figure overflows.
inline bool SystemBlockBytes(size_t size, size_t alignment, size_t& bytes)
{
    if (size > (SIZE_MAX >> 1) - alignment - kHeaderBytes)
        return false;
    bytes = size + alignment - 1 + kHeaderBytes;
    return true;
}

// Writes padding and header into a block of SystemBlockBytes; returns the user pointer.
inline void* Write(void* block, size_t size, size_t alignment)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t user = (start + kHeaderBytes + alignment - 1) & ~uintptr_t(alignment - 1);
    const size_t padding = user - kHeaderBytes - start;
    if (padding == 8)
    {
        // The usual case (the system aligns to 16): fill and length in one store.
        const uint64_t fillAndLength = 0xAAAAAAAAull | (uint64_t(8) << 32);
        static_assert(kPaddingFill == 0xAA && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
        std::memcpy(block, &fillAndLength, sizeof(fillAndLength));
    }
    else if (padding > 0)
    {
        std::memset(block, kPaddingFill, padding);
        const uint32_t paddingValue = static_cast<uint32_t>(padding);
        std::memcpy(reinterpret_cast<void*>(user - kHeaderBytes - sizeof(uint32_t)), &paddingValue, sizeof(paddingValue));
    }
    const uint64_t header = static_cast<uint64_t>(size) * 2 + (padding > 0 ? 1 : 0);
    std::memcpy(reinterpret_cast<void*>(user - kHeaderBytes), &header, sizeof(header));
    return reinterpret_cast<void*>(user);
}

inline uint64_t Header(const void* user)
{
    uint64_t header;
    std::memcpy(&header, static_cast<const char*>(user) - kHeaderBytes, sizeof(header));
    return header;
}

inline size_t RequestedSize(const void* user) { return static_cast<size_t>(Header(user) / 2); }

inline size_t Padding(const void* user)
{
    if ((Header(user) & 1) == 0)
        return 0;
    uint32_t padding;
    std::memcpy(&padding, static_cast<const char*>(user) - kHeaderBytes - sizeof(uint32_t), sizeof(padding));
    return padding;
}

inline void* BlockStart(const void* user)
{
    return const_cast<char*>(static_cast<const char*>(user)) - kHeaderBytes - Padding(user);
}
} // namespace PaddedHeaderLayout

template <class LLAllocator>
class NuvraDefaultAllocator : public BaseAllocator
{
public:
    explicit NuvraDefaultAllocator(const char* name);

    void* Allocate(size_t size, int alignment) override;
    // Size 0 frees and answers null. On failure null, and the old block stays registered and valid.
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    // Pointers that are not this allocator's are ignored.
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

    // Sums of the per-stripe figures.
    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetPeakAllocatedMemorySize() const override;
    size_t GetAllocatorOverhead() const override;
    int GetNumberOfAllocations() const override;
    // The calling thread's cached blocks go back to the system.
    void ThreadCleanup() override;

    // Statistics figures per allocation, whatever the alignment.
    static constexpr uint64_t kOverheadPerAllocation = 23;

    // The common request and free, for callers that inline them (the memory
    // manager's entry points): a request with the least alignment served by
    // a block of the calling thread's cache in a leaf the thread owns, and
    // the free of a pointer in such a leaf, in a few loads and stores and no
    // call. Everything else goes to Allocate and TryDeallocate, with the same
    // answers and figures.
    inline __attribute__((always_inline)) void* AllocateInline(size_t size, int alignment);
    inline __attribute__((always_inline)) bool TryDeallocateInline(void* pointer);

private:
    using Tree = PointerMembershipTree<LLAllocator>;
    static constexpr int kStripeCount = Tree::kStripeCount;

    // The figures of one slot: a thread's, written only by that thread, or a
    // stripe's, written only under its lock (plain loads and stores of relaxed
    // atomics, so readers see whole values). A slot's own figures may go below
    // zero (blocks freed on another thread than the one that made them), as
    // wrapped values; only sums are read. The reserved bytes and the overhead
    // follow from these (every allocation adds its size and 23 bytes to the
    // first and 23 bytes to the second), so a call writes two figures.
    struct alignas(64) SlotFigures
    {
        std::atomic<uint64_t> m_Used{0};
        // Ever counted up and ever counted down: their difference is the
        // number of allocations; their sum changes with every call, which
        // tells RaisePeak whether the slot is in use at the moment.
        std::atomic<uint64_t> m_Allocations{0};
        std::atomic<uint64_t> m_Deallocations{0};
        // Membership-tree node bytes made and freed by the slot's calls.
        std::atomic<uint64_t> m_NodeBytes{0};
        // This slot's share of the peak, changed only under m_PeakLock: while
        // every slot stays within its share, the total stays within the peak
        // (the shares sum to at most it).
        std::atomic<int64_t> m_PeakShare{0};
    };
    static constexpr int kSlotCount = kStripeCount + kMaxThreadCacheIndices;
    static int SlotOf(int self, int stripe) { return self >= 0 ? kStripeCount + self : stripe; }

    // Under the stripe lock of user. False when the tree could not take it.
    inline __attribute__((always_inline)) bool RegisterLocked(int stripe, const void* user, size_t size, typename Tree::Spares* spares, bool& isReportDue, int self);
    // Under the stripe lock; false when the pointer is not this allocator's.
    inline __attribute__((always_inline)) bool UnregisterLocked(int stripe, const void* user, bool& isRootEmptied, int self);
    // By the slot's thread, or under the slot's stripe lock.
    inline __attribute__((always_inline)) void CountAddition(int slot, uint64_t size, uint64_t nodeBytes);
    inline __attribute__((always_inline)) void CountRemoval(int slot, uint64_t size, uint64_t nodeBytes);
    void RaisePeak(int slot);
    uint64_t LiveAllocationCount() const;
    void ReportRegionLimit();
    static void Add(std::atomic<uint64_t>& figure, uint64_t delta)
    {
        figure.store(figure.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
    }

    // Registers a user pointer just written into block; on failure the block
    // goes back to the system and the answer is null.
    __attribute__((noinline)) void* Register(void* block, void* user, size_t size);
    // Takes a system block of at least bytes: a cached one, else the system's.
    inline __attribute__((always_inline)) void* TakeSystemBlock(size_t bytes);
    inline __attribute__((always_inline)) void ReleaseSystemBlock(void* block);

    Tree m_Tree;
    SmallBlockCache<LLAllocator> m_Cache;
    SlotFigures m_Figures[kSlotCount];
    // Node bytes made or freed outside a stripe (roots released, spares).
    std::atomic<uint64_t> m_SharedOverhead{0};
    std::atomic<uint64_t> m_Peak{0};
    // Lock order: a stripe lock, then this one.
    MembershipSpinLock m_PeakLock;
    std::atomic<bool> m_HasReportedRegionLimit{false};
};

template <class LLAllocator>
void NuvraDefaultAllocator<LLAllocator>::CountAddition(int slot, uint64_t size, uint64_t nodeBytes)
{
    SlotFigures& figures = m_Figures[slot];
    const uint64_t used = figures.m_Used.load(std::memory_order_relaxed) + size;
    figures.m_Used.store(used, std::memory_order_relaxed);
    Add(figures.m_Allocations, 1);
    if (nodeBytes != 0)
        Add(figures.m_NodeBytes, nodeBytes);
    if (__builtin_expect(static_cast<int64_t>(used) > figures.m_PeakShare.load(std::memory_order_relaxed), 0))
        RaisePeak(slot);
}

template <class LLAllocator>
void NuvraDefaultAllocator<LLAllocator>::CountRemoval(int slot, uint64_t size, uint64_t nodeBytes)
{
    SlotFigures& figures = m_Figures[slot];
    Add(figures.m_Used, 0 - size);
    Add(figures.m_Deallocations, 1);
    if (nodeBytes != 0)
        Add(figures.m_NodeBytes, nodeBytes);
}

template <class LLAllocator>
void* NuvraDefaultAllocator<LLAllocator>::AllocateInline(size_t size, int alignment)
{
    using namespace PaddedHeaderLayout;
    constexpr size_t kLargestCachedSize = SmallBlockCache<LLAllocator>::kLargestBlockBytes - kMinimumAlignment + 1 - kHeaderBytes;
    const int self = ThreadCacheIndexDetail::t_Index;
    if (alignment == static_cast<int>(kMinimumAlignment) && size <= kLargestCachedSize && self >= 0)
    {
        if (void* block = m_Cache.TakeForThread(self, size + kMinimumAlignment - 1 + kHeaderBytes))
        {
            void* user = Write(block, size, kMinimumAlignment);
            if (!m_Tree.TryInsertOwned(self, user))
                return Register(block, user, size);
            CountAddition(SlotOf(self, 0), size, 0);
            return user;
        }
    }
    return NuvraDefaultAllocator::Allocate(size, alignment);
}

template <class LLAllocator>
bool NuvraDefaultAllocator<LLAllocator>::TryDeallocateInline(void* pointer)
{
    const int self = ThreadCacheIndexDetail::t_Index;
    if (self >= 0 && m_Tree.TryRemoveOwned(self, pointer))
    {
        CountRemoval(SlotOf(self, 0), PaddedHeaderLayout::RequestedSize(pointer), 0);
        void* block = PaddedHeaderLayout::BlockStart(pointer);
        if (!m_Cache.KeepForThread(self, block))
            LLAllocator::Free(block);
        return true;
    }
    return NuvraDefaultAllocator::TryDeallocate(pointer);
}

extern template class NuvraDefaultAllocator<LowLevelAllocator>;
} // namespace Nuvra
