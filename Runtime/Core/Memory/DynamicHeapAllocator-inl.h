/*
 * Serves each request from the pool in front of one of two lists, then for small enough requests
 * from the list's other pools or a new pool, and last from a system block of its own. Allocate
 * takes the lock and makes these choices; CreatePool, AllocateLarge, DeallocateLocked and the two
 * Find helpers take no lock and rely on their caller holding it. Freeing searches the pools by
 * address range first and the large records second. The byte and allocation counters change along
 * with the lists, and CheckIntegrity recomputes them from those lists, so a change to one must be
 * matched in the other.
 */
#pragma once
// Bodies of DynamicHeapAllocator. DynamicHeapAllocator.cpp instantiates them
// for LowLevelAllocator; tests include this file to put a fake system
// allocator underneath.

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/NuvraDefaultAllocator.h"
#include "Runtime/Core/Memory/TLSF.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Nuvra
{
namespace DynamicHeapDetail
{
// Five attempts mean at most four pauses: 0.05, 0.10, 0.15 and 0.20 seconds, half a second in all
// before giving up.
constexpr int kLargeAllocationAttempts = 5;
constexpr double kProbePauseSeconds = 0.05; // the k-th failed probe waits k times this
// Above this size the highest set bit is at least bit 5, so the shift by highest -
// kSecondLevelBits cannot go negative. It also keeps a rounded size of 0 away from
// __builtin_clzll, which is undefined for 0.
constexpr size_t kClassRoundingThreshold = 32;
// Splits each power-of-two range into 32 steps: sizes from 4096 to 8191 are 128 bytes apart.
constexpr int kSecondLevelBits = 5;

// Takes the mutex only when asked to; the unlocked instance is used by one thread only.
class ConditionalLock
{
public:
    // The decision is made once and stored as a null or non-null pointer, so the destructor
    // unlocks exactly when the constructor locked.
    ConditionalLock(Mutex& mutex, bool isNeeded) : m_Mutex(isNeeded ? &mutex : nullptr)
    {
        if (m_Mutex != nullptr)
            m_Mutex->Lock();
    }
    ~ConditionalLock()
    {
        if (m_Mutex != nullptr)
            m_Mutex->Unlock();
    }
    ConditionalLock(const ConditionalLock&) = delete;
    ConditionalLock& operator=(const ConditionalLock&) = delete;

private:
    Mutex* m_Mutex;
};

inline void LogSizeOverflow()
{
    LogMessage("Size overflow in allocator.", 0, __FILE__, __LINE__, kLogModeCallbackOverflow, 0, 0, 0);
}

// The size the pool is asked for: rounded up to the alignment and then to the
// first size of its pool class, so a block of the class always fits. False on overflow.
inline bool RoundedPoolRequest(size_t size, size_t alignment, size_t& rounded)
{
    // Checked before the addition, which would otherwise wrap to a small size. The mask below
    // needs alignment to be a power of two.
    if (size > std::numeric_limits<size_t>::max() - (alignment - 1))
        return false;
    rounded = (size + alignment - 1) & ~(alignment - 1);
    if (rounded > kClassRoundingThreshold)
    {
        // For size 5000 at alignment 16, rounded is 5008, the highest bit is 12 and classStep is
        // 127, so the result is 5120, the next multiple of 128. A size already on a step, such as
        // 5120, stays as it is.
        const int highest = 63 - __builtin_clzll(rounded);
        const size_t classStep = (size_t(1) << (highest - kSecondLevelBits)) - 1;
        if (rounded > std::numeric_limits<size_t>::max() - classStep)
            return false;
        rounded = (rounded + classStep) & ~classStep;
    }
    return true;
}
} // namespace DynamicHeapDetail

template <class LLAllocator>
DynamicHeapAllocator<LLAllocator>::DynamicHeapAllocator(uint32_t poolSize, size_t smallLargeThreshold, bool isThreadSafe,
                                                         const char* name)
    : BaseAllocator(name), m_SmallLargeThreshold(smallLargeThreshold), m_IsThreadSafe(isThreadSafe), m_PoolSize(poolSize)
{
    // Each head is a sentinel linked to itself, which is what an empty list looks like. Linking
    // and unlinking therefore need no null checks.
    for (PoolRecord& list : m_PoolLists)
    {
        list = PoolRecord{};
        list.m_Previous = list.m_Next = &list;
    }
}

template <class LLAllocator>
DynamicHeapAllocator<LLAllocator>::~DynamicHeapAllocator()
{
    // Locks even when the allocator is not thread-safe.
    DynamicHeapDetail::ConditionalLock lock(m_Mutex, true);
    for (PoolRecord& list : m_PoolLists)
    {
        while (list.m_Next != &list)
        {
            PoolRecord* pool = list.m_Next;
            // Unlinking comes first because it reads the record's links, and it moves the head on
            // to the next pool, which ends the loop.
            Unlink(pool);
            LLAllocator::Free(pool->m_Memory);
            LLAllocator::Free(pool);
        }
    }
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Unlink(PoolRecord* pool)
{
    pool->m_Previous->m_Next = pool->m_Next;
    pool->m_Next->m_Previous = pool->m_Previous;
    // The record is left pointing at itself, so it keeps no link into the list it came from.
    pool->m_Previous = pool->m_Next = pool;
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::PushFront(PoolRecord& list, PoolRecord* pool)
{
    pool->m_Next = list.m_Next;
    pool->m_Previous = &list;
    // The old front must be relinked before list.m_Next is overwritten on the next line, as it is
    // reached through that link.
    list.m_Next->m_Previous = pool;
    list.m_Next = pool;
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::NeedsLockForQuery() const
{
    return m_IsThreadSafe || !IsMainThread();
}

template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolRecord* DynamicHeapAllocator<LLAllocator>::FindPool(const void* pointer) const
{
    // Matches by range, so an address anywhere inside a pool's memory finds the pool, not only the
    // start of a live block. The cost grows with the number of pools.
    const char* address = static_cast<const char*>(pointer);
    for (const PoolRecord& list : m_PoolLists)
    {
        for (PoolRecord* pool = list.m_Next; pool != &list; pool = pool->m_Next)
        {
            const char* start = static_cast<const char*>(pool->m_Memory);
            if (address >= start && address < start + pool->m_Size)
                return pool;
        }
    }
    return nullptr;
}

template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::LargeAllocationRecord*
DynamicHeapAllocator<LLAllocator>::FindLargeAllocation(const void* pointer) const
{
    // Matches only the exact user pointer that AllocateLarge returned; an address inside the block
    // is not found.
    for (LargeAllocationRecord* record = m_LargeAllocations; record != nullptr; record = record->m_Next)
    {
        if (record->m_User == pointer)
            return record;
    }
    return nullptr;
}

// A new pool at the front of list, able to take a request of size bytes. The
// request is halved while the system refuses it, but never below what a Tlsf
// pool needs: a smaller block could not hold a pool at all.
template <class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::PoolRecord* DynamicHeapAllocator<LLAllocator>::CreatePool(PoolRecord& list,
                                                                                                        size_t size)
{
    uint64_t poolBytes = m_PoolSize;
    if (poolBytes < Tlsf::kMinimumPoolBytes)
        return nullptr;
    void* memory = nullptr;
    for (;;)
    {
        memory = LLAllocator::Malloc(poolBytes);
        if (memory != nullptr)
            break;
        // Halving stops once the half would be no more than twice the request. With 1048576-byte
        // pools and a size of 200000, 524288 is still tried, but 262144 is not, because it is
        // below 400000.
        const uint64_t halved = poolBytes / 2;
        if (halved <= 2 * static_cast<uint64_t>(size) || halved < Tlsf::kMinimumPoolBytes)
            return nullptr;
        poolBytes = halved;
    }

    // The record is a system allocation separate from the pool memory, so both have to be given
    // back when a later step fails. Nothing is linked or counted until both exist.
    PoolRecord* pool = static_cast<PoolRecord*>(LLAllocator::Malloc(sizeof(PoolRecord)));
    Tlsf* tlsf = pool != nullptr ? Tlsf::Create(memory, poolBytes) : nullptr;
    if (tlsf == nullptr)
    {
        LLAllocator::Free(pool);
        LLAllocator::Free(memory);
        return nullptr;
    }
    *pool = PoolRecord{nullptr, nullptr, tlsf, memory, static_cast<uint32_t>(poolBytes), 0};
    m_ReservedBytes += poolBytes;
    // The pool joins the list with a live count of 0. The caller must either place an allocation
    // in it or release it, as CheckIntegrity rejects an empty pool.
    PushFront(list, pool);
    return pool;
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::ReleasePool(PoolRecord* pool)
{
    Unlink(pool);
    // The size is read before the record is freed. It is the size actually obtained, which may be
    // smaller than m_PoolSize after halving.
    m_ReservedBytes -= pool->m_Size;
    LLAllocator::Free(pool->m_Memory);
    LLAllocator::Free(pool);
}

template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateLarge(size_t size, size_t alignment)
{
    size_t blockBytes;
    // blockBytes covers the padded header and alignment as well as the user bytes; the call fails
    // when that sum does not fit.
    if (!PaddedHeaderLayout::SystemBlockBytes(size, alignment, blockBytes))
    {
        DynamicHeapDetail::LogSizeOverflow();
        return nullptr;
    }
    void* block = nullptr;
    for (int attempt = 1; attempt <= DynamicHeapDetail::kLargeAllocationAttempts; ++attempt)
    {
        block = LLAllocator::Malloc(blockBytes);
        if (block != nullptr)
            break;
        if (attempt < DynamicHeapDetail::kLargeAllocationAttempts)
        {
            PrintConsole("DynamicHeapAllocator allocation probe %d failed - Could not get memory for large allocation %llu.\n",
                         attempt, static_cast<unsigned long long>(size));
            Thread::Sleep(attempt * DynamicHeapDetail::kProbePauseSeconds);
        }
        else
        {
            PrintConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation %llu!\n",
                         static_cast<unsigned long long>(size));
            return nullptr;
        }
    }

    // The block is not in any list yet, so when the record cannot be allocated the block is freed
    // here and the counters stay untouched.
    LargeAllocationRecord* record = static_cast<LargeAllocationRecord*>(LLAllocator::Malloc(sizeof(LargeAllocationRecord)));
    if (record == nullptr)
    {
        LLAllocator::Free(block);
        return nullptr;
    }
    void* user = PaddedHeaderLayout::Write(block, size, alignment);
    *record = LargeAllocationRecord{m_LargeAllocations, block, user, blockBytes, size};
    m_LargeAllocations = record;
    // Reserved and used bytes both grow by the requested size, and the rest of the system block
    // counts as overhead. DeallocateLocked and CheckIntegrity use the same split.
    m_ReservedBytes += size;
    m_UsedBytes += size;
    m_OverheadBytes += blockBytes - size;
    UpdatePeak();
    ++m_AllocationCount;
    return user;
}

template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Allocate(size_t size, int alignment)
{
    const size_t effectiveAlignment = PaddedHeaderLayout::EffectiveAlignment(alignment);
    // Held until return, so it also covers the pool and large allocation helpers called below.
    DynamicHeapDetail::ConditionalLock lock(m_Mutex, m_IsThreadSafe);

    size_t rounded;
    if (!DynamicHeapDetail::RoundedPoolRequest(size, effectiveAlignment, rounded))
    {
        DynamicHeapDetail::LogSizeOverflow();
        return nullptr;
    }
    // A threshold of 0 sends every request to the second list, since no rounded size is below it.
    PoolRecord& list = m_PoolLists[rounded < m_SmallLargeThreshold ? 0 : 1];

    PoolRecord* servingPool = nullptr;
    void* result = nullptr;
    // The front pool is tried for sizes up to the pool size, the other pools and a new one only
    // below a quarter of it. With 1048576-byte pools, 300000 bytes may go into the front pool but
    // otherwise become a large allocation, and 2000000 bytes go straight to one.
    if (size < m_PoolSize && list.m_Next != &list)
    {
        servingPool = list.m_Next;
        result = servingPool->m_Tlsf->AllocateAligned(effectiveAlignment, rounded);
    }
    if (result == nullptr && size < m_PoolSize / 4)
    {
        // The front pool just refused; try the others, oldest first.
        for (PoolRecord* pool = list.m_Previous; pool != &list && pool != list.m_Next; pool = pool->m_Previous)
        {
            result = pool->m_Tlsf->AllocateAligned(effectiveAlignment, rounded);
            if (result != nullptr)
            {
                servingPool = pool;
                // Moving the pool to the front makes the next request try it first. Relinking
                // inside the loop is fine only because the loop ends here.
                Unlink(pool);
                PushFront(list, pool);
                break;
            }
        }
        if (result == nullptr && 2 * static_cast<uint64_t>(size) < m_PoolSize)
        {
            servingPool = CreatePool(list, size);
            if (servingPool != nullptr)
            {
                result = servingPool->m_Tlsf->AllocateAligned(effectiveAlignment, rounded);
                // A pool is only kept while it holds something.
                if (result == nullptr)
                    ReleasePool(servingPool);
            }
        }
    }
    if (result == nullptr)
        return AllocateLarge(size, effectiveAlignment);

    ++servingPool->m_LiveCount;
    // Counts the size of the block the pool handed out, not the requested size, because that is
    // the value DeallocateLocked can read back when the block is freed.
    m_UsedBytes += Tlsf::BlockSize(result);
    UpdatePeak();
    ++m_AllocationCount;
    return result;
}

// Returns false without changing anything when neither a pool nor a large record matches. The
// caller holds the lock if one is needed and has already dealt with null.
template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::DeallocateLocked(void* pointer)
{
    if (PoolRecord* pool = FindPool(pointer))
    {
        // The block size has to be read before Free, which may merge or reuse the block's header.
        m_UsedBytes -= Tlsf::BlockSize(pointer);
        --m_AllocationCount;
        --pool->m_LiveCount;
        pool->m_Tlsf->Free(pointer);
        if (pool->m_LiveCount == 0)
            ReleasePool(pool);
        return true;
    }
    // Walks the links rather than the records, so the first record and later ones are removed by
    // the same assignment, with no previous pointer to track.
    for (LargeAllocationRecord** link = &m_LargeAllocations; *link != nullptr; link = &(*link)->m_Next)
    {
        LargeAllocationRecord* record = *link;
        if (record->m_User != pointer)
            continue;
        m_UsedBytes -= record->m_Size;
        m_OverheadBytes -= record->m_BlockBytes - record->m_Size;
        --m_AllocationCount;
        m_ReservedBytes -= record->m_Size;
        *link = record->m_Next;
        // The record goes last, since it holds the block's address and the sizes used above.
        LLAllocator::Free(record->m_Block);
        LLAllocator::Free(record);
        return true;
    }
    return false;
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    DynamicHeapDetail::ConditionalLock lock(m_Mutex, m_IsThreadSafe);
    return DeallocateLocked(pointer);
}

template <class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Deallocate(void* pointer)
{
    // The answer is dropped: a pointer that belongs to neither a pool nor a large record is
    // ignored.
    TryDeallocate(pointer);
}

template <class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (size == 0)
    {
        Deallocate(pointer);
        return nullptr;
    }
    const size_t effectiveAlignment = PaddedHeaderLayout::EffectiveAlignment(alignment);
    // Allocate below takes the same mutex again while this lock is held, which works only because
    // the mutex is recursive.
    DynamicHeapDetail::ConditionalLock lock(m_Mutex, m_IsThreadSafe);

    size_t oldSize;
    if (PoolRecord* pool = FindPool(pointer))
    {
        // Read before the pool reallocates: afterwards the old header may be
        // merged into a free block or reused.
        oldSize = Tlsf::BlockSize(pointer);
        // If aligning would overflow, the pool is skipped and Allocate logs the overflow and
        // returns null, leaving the old block alive.
        if (size <= std::numeric_limits<size_t>::max() - (effectiveAlignment - 1))
        {
            const size_t alignedSize = (size + effectiveAlignment - 1) & ~(effectiveAlignment - 1);
            void* result = pool->m_Tlsf->ReallocateAligned(pointer, effectiveAlignment, alignedSize);
            if (result != nullptr)
            {
                // The new size is added before the old one is removed, so the peak includes both
                // for a moment, just as it does when the block is moved through Allocate. The live
                // count and allocation count stay the same.
                m_UsedBytes += Tlsf::BlockSize(result);
                UpdatePeak();
                m_UsedBytes -= oldSize;
                return result;
            }
        }
    }
    else if (LargeAllocationRecord* record = FindLargeAllocation(pointer))
    {
        // Large allocations are not resized in place: growing and shrinking both go through the
        // copy below.
        oldSize = record->m_Size;
    }
    else
    {
        return nullptr; // not this allocator's: nothing to move
    }

    void* result = Allocate(size, alignment);
    if (result == nullptr)
        return nullptr;
    // Copies no more than the smaller size, so neither block is overrun. The old block is still
    // live here, which also keeps its pool from being released during Allocate.
    std::memcpy(result, pointer, std::min(size, oldSize));
    DeallocateLocked(pointer);
    return result;
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::Contains(const void* pointer) const
{
    DynamicHeapDetail::ConditionalLock lock(m_Mutex, NeedsLockForQuery());
    return pointer != nullptr && (FindPool(pointer) != nullptr || FindLargeAllocation(pointer) != nullptr);
}

template <class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetPtrSize(const void* pointer) const
{
    DynamicHeapDetail::ConditionalLock lock(m_Mutex, NeedsLockForQuery());
    if (pointer == nullptr)
        return 0;
    // A pool block answers its block size, which follows from the rounded request: 100 bytes at
    // alignment 16 are asked for as 112. A large allocation answers the requested size stored in
    // its header.
    if (FindPool(pointer) != nullptr)
        return Tlsf::BlockSize(pointer);
    if (FindLargeAllocation(pointer) != nullptr)
        return PaddedHeaderLayout::RequestedSize(pointer);
    return 0;
}

template <class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::CheckIntegrity()
{
    // Locks in every case, and the early returns below release it through the destructor.
    DynamicHeapDetail::ConditionalLock lock(m_Mutex, true);
    uint64_t usedBytes = 0;
    uint64_t reservedBytes = 0;
    uint64_t overheadBytes = 0;
    int64_t allocationCount = 0;
    for (const PoolRecord& list : m_PoolLists)
    {
        for (const PoolRecord* pool = list.m_Next; pool != &list; pool = pool->m_Next)
        {
            const Tlsf::IntegrityReport report = pool->m_Tlsf->CheckIntegrity();
            // The usable bytes are the pool memory rounded down to a multiple of 8, less the Tlsf
            // control data. A pool must also hold as many used blocks as its live count, and at
            // least one.
            const size_t expectedPoolBytes = (pool->m_Size & ~size_t(7)) - Tlsf::kControlBytes;
            if (!report.m_IsValid || report.m_PoolBytes != expectedPoolBytes || report.m_UsedBlockCount != pool->m_LiveCount ||
                pool->m_LiveCount <= 0)
                return false;
            usedBytes += report.m_UsedBytes;
            reservedBytes += pool->m_Size;
            allocationCount += pool->m_LiveCount;
        }
    }
    for (const LargeAllocationRecord* record = m_LargeAllocations; record != nullptr; record = record->m_Next)
    {
        // Compares the size in the header before the user block with the one in the separate
        // record, so a mismatch shows that one of them was overwritten.
        if (PaddedHeaderLayout::RequestedSize(record->m_User) != record->m_Size)
            return false;
        usedBytes += record->m_Size;
        reservedBytes += record->m_Size;
        overheadBytes += record->m_BlockBytes - record->m_Size;
        ++allocationCount;
    }
    return usedBytes == m_UsedBytes && reservedBytes == m_ReservedBytes && overheadBytes == m_OverheadBytes &&
           allocationCount == m_AllocationCount;
}

template <class LLAllocator>
int DynamicHeapAllocator<LLAllocator>::GetPoolCount() const
{
    DynamicHeapDetail::ConditionalLock lock(m_Mutex, NeedsLockForQuery());
    // Counted by walking both lists; there is no stored total to keep in step.
    int count = 0;
    for (const PoolRecord& list : m_PoolLists)
        for (const PoolRecord* pool = list.m_Next; pool != &list; pool = pool->m_Next)
            ++count;
    return count;
}

template <class LLAllocator>
int DynamicHeapAllocator<LLAllocator>::GetLargeAllocationCount() const
{
    DynamicHeapDetail::ConditionalLock lock(m_Mutex, NeedsLockForQuery());
    int count = 0;
    for (const LargeAllocationRecord* record = m_LargeAllocations; record != nullptr; record = record->m_Next)
        ++count;
    return count;
}
} // namespace Nuvra
