#pragma once
// DynamicHeapAllocator: a pool allocator. Small and medium requests are
// carved out of large system blocks (pools) by a two-level segregated-fit
// pool (Tlsf); requests too big for a pool get a system block of their own
// (a "large allocation"). The memory manager uses one instance,
// "ALLOC_FALLBACK", for everything before its allocator set exists and after
// it is torn down.
//
//   DynamicHeapAllocator<LowLevelAllocator> heap(1024 * 1024, 0, true, "ALLOC_FALLBACK");
//   void* small = heap.Allocate(100, 16);        // creates the first pool
//   void* large = heap.Allocate(2000000, 16);    // a system block of its own
//   heap.Deallocate(small);                      // the emptied pool goes back to the system
//
// Pools live in two lists, chosen by the request's rounded size against the
// threshold; each list keeps the pool that last served a request in front.
// A pool whose last allocation is freed is returned to the system. Large
// allocations carry the default allocator's padded header.
//
// Lock: one recursive mutex, taken for every operation when the allocator is
// thread-safe; membership and size queries also take it when called off the
// main thread.

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Tlsf;

template <class LLAllocator>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    DynamicHeapAllocator(uint32_t poolSize, size_t smallLargeThreshold, bool isThreadSafe, const char* name);
    // Frees every pool; large allocations are left to the system.
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    // Size 0 frees and answers null; on failure null and the old block stays valid.
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    // True for null and for pointers of this allocator (then freed); false changes nothing.
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    // Every pool's structure is sound and the statistics add up.
    bool CheckIntegrity() override;

    int GetPoolCount() const;
    int GetLargeAllocationCount() const;

private:
    struct PoolRecord
    {
        PoolRecord* m_Previous;
        PoolRecord* m_Next;
        Tlsf* m_Tlsf;
        void* m_Memory;
        uint32_t m_Size;
        int32_t m_LiveCount;
    };
    struct LargeAllocationRecord
    {
        LargeAllocationRecord* m_Next;
        void* m_Block;
        void* m_User;
        size_t m_BlockBytes;
        size_t m_Size;
    };

    bool NeedsLockForQuery() const;
    PoolRecord* FindPool(const void* pointer) const;
    LargeAllocationRecord* FindLargeAllocation(const void* pointer) const;
    PoolRecord* CreatePool(PoolRecord& list, size_t size);
    void ReleasePool(PoolRecord* pool);
    void* AllocateLarge(size_t size, size_t alignment);
    bool DeallocateLocked(void* pointer);

    static void Unlink(PoolRecord* pool);
    static void PushFront(PoolRecord& list, PoolRecord* pool);

    size_t m_SmallLargeThreshold;
    PoolRecord m_PoolLists[2]; // circular list heads: [0] rounded size below the threshold, [1] the rest
    mutable Mutex m_Mutex;
    bool m_IsThreadSafe;
    uint64_t m_PoolSize;
    LargeAllocationRecord* m_LargeAllocations = nullptr; // newest first
};

extern template class DynamicHeapAllocator<LowLevelAllocator>;
} // namespace Nuvra
