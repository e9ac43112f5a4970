#pragma once
// Bodies of NuvraDefaultAllocator. NuvraDefaultAllocator.cpp instantiates
// them for LowLevelAllocator; tests include this file to put a fake system
// allocator underneath.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/NuvraDefaultAllocator.h"
#include "Runtime/Core/Memory/PointerMembershipTree-inl.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
template <class LLAllocator>
NuvraDefaultAllocator<LLAllocator>::NuvraDefaultAllocator(const char* name) : BaseAllocator(name)
{
}

template <class LLAllocator>
bool NuvraDefaultAllocator<LLAllocator>::RegisterLocked(int stripe, const void* user, size_t size,
                                                        typename Tree::Spares* spares, bool& isReportDue, int self)
{
    using Result = typename Tree::InsertResult;
    uint64_t nodeBytes = 0;
    const Result result = m_Tree.Insert(user, nodeBytes, spares, self);
    if (result == Result::kFailed)
        return false;
    // Reported once per allocator; the message goes out after the lock is released.
    isReportDue = result == Result::kInsertedBeyondRegionLimit &&
                  !m_HasReportedRegionLimit.exchange(true, std::memory_order_relaxed);
    CountAddition(SlotOf(self, stripe), size, nodeBytes);
    return true;
}

template <class LLAllocator>
bool NuvraDefaultAllocator<LLAllocator>::UnregisterLocked(int stripe, const void* user, bool& isRootEmptied, int self)
{
    uint64_t nodeBytes = 0;
    if (!m_Tree.Remove(user, nodeBytes, isRootEmptied, self))
        return false;
    CountRemoval(SlotOf(self, stripe), PaddedHeaderLayout::RequestedSize(user), nodeBytes);
    return true;
}

// The peak without a shared counter: the peak is split into one share per
// slot, and the shares sum to at most it. A slot whose used bytes stay within
// its share cannot have lifted the total above the peak, so only a slot going
// past its share comes here, and the total is summed and the peak raised to
// it when above.
//
// Then the shares are dealt again. When no other slot changed while the total
// was summed (one thread allocating at a time), every other slot's share
// becomes its use and this slot gets headroom from what is left of the peak:
// the peak stays exact. When others are allocating at this moment, taking
// their headroom would only send them here in turn, every batch, each time
// writing every thread's line; so their shares stay, this slot takes what no
// share holds, and the peak grows by what that does not cover. While threads
// allocate at the same time the peak is thereby an upper bound of the true
// one (at most what the threads held at most, with the headroom they were
// dealt), and it is exact whenever one thread allocates at a time.
//
// The headroom dealt is a quarter of the slot's use (and 1 KiB): a thread
// that grows comes back here a few times per doubling, not on every call,
// and a thread keeps little that others could need.
template <class LLAllocator>
void NuvraDefaultAllocator<LLAllocator>::RaisePeak(int slot)
{
    m_PeakLock.Lock();
    int64_t used[kSlotCount];
    uint64_t changes[kSlotCount];
    int64_t total = 0;
    int64_t shares = 0;
    for (int index = 0; index < kSlotCount; ++index)
    {
        const SlotFigures& figures = m_Figures[index];
        changes[index] = figures.m_Allocations.load(std::memory_order_relaxed) +
                         figures.m_Deallocations.load(std::memory_order_relaxed);
        used[index] = static_cast<int64_t>(figures.m_Used.load(std::memory_order_relaxed));
        total += used[index];
        shares += figures.m_PeakShare.load(std::memory_order_relaxed);
    }
    bool isQuiet = true;
    for (int index = 0; index < kSlotCount && isQuiet; ++index)
    {
        const SlotFigures& figures = m_Figures[index];
        isQuiet = index == slot || changes[index] == figures.m_Allocations.load(std::memory_order_relaxed) +
                                                        figures.m_Deallocations.load(std::memory_order_relaxed);
    }
    int64_t peak = std::max(total, static_cast<int64_t>(m_Peak.load(std::memory_order_relaxed)));
    SlotFigures& own = m_Figures[slot];
    const int64_t headroom = std::max<int64_t>(used[slot], 0) / 4 + 1024;
    if (isQuiet)
    {
        for (int index = 0; index < kSlotCount; ++index)
        {
            if (index != slot)
                m_Figures[index].m_PeakShare.store(used[index], std::memory_order_relaxed);
        }
        own.m_PeakShare.store(used[slot] + std::min(peak - total, headroom), std::memory_order_relaxed);
    }
    else
    {
        const int64_t past = used[slot] - own.m_PeakShare.load(std::memory_order_relaxed);
        if (past > 0)
        {
            const int64_t unshared = std::max<int64_t>(peak - shares, 0);
            peak += std::max<int64_t>(past - unshared, 0);
            own.m_PeakShare.store(used[slot] + std::clamp<int64_t>(unshared - past, 0, headroom),
                                  std::memory_order_relaxed);
        }
    }
    m_Peak.store(static_cast<uint64_t>(peak), std::memory_order_relaxed);
    m_PeakLock.Unlock();
}

// Logging may allocate through this very allocator, so the message goes out
// only once no lock is held.
template <class LLAllocator>
void NuvraDefaultAllocator<LLAllocator>::ReportRegionLimit()
{
    LogMessage("Using memoryadresses from more that 16GB of memory", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
}

template <class LLAllocator>
void* NuvraDefaultAllocator<LLAllocator>::TakeSystemBlock(size_t bytes)
{
    if (void* block = m_Cache.Take(bytes))
        return block;
    return LLAllocator::Malloc(bytes);
}

template <class LLAllocator>
void NuvraDefaultAllocator<LLAllocator>::ReleaseSystemBlock(void* block)
{
    if (!m_Cache.Keep(block))
        LLAllocator::Free(block);
}

template <class LLAllocator>
void NuvraDefaultAllocator<LLAllocator>::ThreadCleanup()
{
    m_Cache.ReleaseThisThread();
    const int self = ThreadCacheIndexDetail::t_Index;
    if (self < 0)
        return;
    uint64_t nodeBytes = 0;
    const bool isRootEmptied = m_Tree.DisownAll(self, nodeBytes);
    Add(m_Figures[SlotOf(self, 0)].m_NodeBytes, nodeBytes);
    if (isRootEmptied)
        m_Tree.ReleaseEmptyRoots(m_SharedOverhead);
}

template <class LLAllocator>
void* NuvraDefaultAllocator<LLAllocator>::Allocate(size_t size, int alignment)
{
    const size_t effectiveAlignment = PaddedHeaderLayout::EffectiveAlignment(alignment);
    size_t blockBytes;
    if (!PaddedHeaderLayout::SystemBlockBytes(size, effectiveAlignment, blockBytes))
        return nullptr;
    void* block = TakeSystemBlock(blockBytes);
    if (block == nullptr)
        return nullptr;
    return Register(block, PaddedHeaderLayout::Write(block, size, effectiveAlignment), size);
}

template <class LLAllocator>
void* NuvraDefaultAllocator<LLAllocator>::Register(void* block, void* user, size_t size)
{
    // A pointer in one of the thread's own leaves needs no lock.
    const int self = GetThreadCacheIndex();
    if (self >= 0 && m_Tree.TryInsertOwned(self, user))
    {
        CountAddition(SlotOf(self, 0), size, 0);
        return user;
    }
    const int stripe = Tree::StripeOf(user);
    bool isReportDue = false;
    m_Tree.LockStripe(stripe);
    const bool isRegistered = RegisterLocked(stripe, user, size, nullptr, isReportDue, self);
    m_Tree.UnlockStripe(stripe);
    if (!isRegistered)
    {
        // A pointer the tree does not know would later be freed by the wrong owner.
        LLAllocator::Free(block);
        return nullptr;
    }
    if (isReportDue)
        ReportRegionLimit();
    return user;
}

template <class LLAllocator>
void* NuvraDefaultAllocator<LLAllocator>::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (size == 0)
    {
        Deallocate(pointer);
        return nullptr;
    }
    const size_t effectiveAlignment = PaddedHeaderLayout::EffectiveAlignment(alignment);
    size_t blockBytes;
    if (!PaddedHeaderLayout::SystemBlockBytes(size, effectiveAlignment, blockBytes))
        return nullptr;

    // Once the system has moved the block the new pointer must be registered:
    // nodes set aside for this call alone guarantee it.
    typename Tree::Spares spares;
    if (!m_Tree.CheckOutSpares(spares, m_SharedOverhead))
    {
        m_Tree.ReturnSpares(spares, m_SharedOverhead);
        return nullptr;
    }

    // The old pointer's stripe is held across the system reallocation, so
    // the block cannot be freed under us by another caller.
    const int self = GetThreadCacheIndex();
    const int oldStripe = Tree::StripeOf(pointer);
    m_Tree.LockStripe(oldStripe);
    if (!m_Tree.Contains(pointer))
    {
        m_Tree.UnlockStripe(oldStripe);
        m_Tree.ReturnSpares(spares, m_SharedOverhead);
        return nullptr;
    }
    const size_t oldSize = PaddedHeaderLayout::RequestedSize(pointer);
    const size_t oldPadding = PaddedHeaderLayout::Padding(pointer);
    // The system keeps the bytes at their old offset; a block shrunk below
    // that offset plus the kept bytes (old alignment larger than the new
    // one) would cut them off.
    const size_t keptEnd = oldPadding + PaddedHeaderLayout::kHeaderBytes + std::min(size, oldSize);
    void* block = LLAllocator::Realloc(PaddedHeaderLayout::BlockStart(pointer), std::max(blockBytes, keptEnd));
    if (block == nullptr)
    {
        m_Tree.UnlockStripe(oldStripe);
        m_Tree.ReturnSpares(spares, m_SharedOverhead);
        return nullptr;
    }
    bool isRootEmptied = false;
    {
        // The old header is gone with the old block: the size read above is counted.
        uint64_t nodeBytes = 0;
        m_Tree.Remove(pointer, nodeBytes, isRootEmptied, self);
        CountRemoval(SlotOf(self, oldStripe), oldSize, nodeBytes);
    }
    m_Tree.UnlockStripe(oldStripe);

    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t newUser =
        (start + PaddedHeaderLayout::kHeaderBytes + effectiveAlignment - 1) & ~uintptr_t(effectiveAlignment - 1);
    const size_t newPadding = newUser - PaddedHeaderLayout::kHeaderBytes - start;
    if (newPadding != oldPadding)
    {
        // The system copied the bytes to the old offset inside the new block.
        std::memmove(reinterpret_cast<void*>(newUser),
                     static_cast<char*>(block) + oldPadding + PaddedHeaderLayout::kHeaderBytes, std::min(size, oldSize));
    }
    void* user = PaddedHeaderLayout::Write(block, size, effectiveAlignment);

    const int newStripe = Tree::StripeOf(user);
    bool isReportDue = false;
    m_Tree.LockStripe(newStripe);
    RegisterLocked(newStripe, user, size, &spares, isReportDue, self); // cannot fail with the spares
    m_Tree.UnlockStripe(newStripe);
    m_Tree.ReturnSpares(spares, m_SharedOverhead);
    if (isRootEmptied)
        m_Tree.ReleaseEmptyRoots(m_SharedOverhead);
    if (isReportDue)
        ReportRegionLimit();
    return user;
}

template <class LLAllocator>
bool NuvraDefaultAllocator<LLAllocator>::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return false;
    const int self = GetThreadCacheIndex();
    bool isRootEmptied = false;
    if (self >= 0)
    {
        // A live pointer of one of the thread's own leaves needs no lock.
        if (m_Tree.TryRemoveOwned(self, pointer))
        {
            CountRemoval(SlotOf(self, 0), PaddedHeaderLayout::RequestedSize(pointer), 0);
            ReleaseSystemBlock(PaddedHeaderLayout::BlockStart(pointer));
            return true;
        }
    }
    const int stripe = Tree::StripeOf(pointer);
    m_Tree.LockStripe(stripe);
    const bool isOwn = UnregisterLocked(stripe, pointer, isRootEmptied, self);
    m_Tree.UnlockStripe(stripe);
    if (!isOwn)
        return false;
    // Only blocks of the thread's own leaves are kept for it: a block made by
    // another thread, kept and handed out here, would put this thread's
    // pointers into that thread's leaves, where both would take the locked
    // path and share the leaf's lines for as long as the block circulates.
    LLAllocator::Free(PaddedHeaderLayout::BlockStart(pointer));
    if (isRootEmptied)
        m_Tree.ReleaseEmptyRoots(m_SharedOverhead);
    return true;
}

template <class LLAllocator>
void NuvraDefaultAllocator<LLAllocator>::Deallocate(void* pointer)
{
    TryDeallocate(pointer);
}

template <class LLAllocator>
bool NuvraDefaultAllocator<LLAllocator>::Contains(const void* pointer) const
{
    const int stripe = Tree::StripeOf(pointer);
    m_Tree.LockStripe(stripe);
    const bool isMember = m_Tree.Contains(pointer);
    m_Tree.UnlockStripe(stripe);
    return isMember;
}

template <class LLAllocator>
size_t NuvraDefaultAllocator<LLAllocator>::GetPtrSize(const void* pointer) const
{
    return PaddedHeaderLayout::RequestedSize(pointer);
}

template <class LLAllocator>
size_t NuvraDefaultAllocator<LLAllocator>::GetAllocatedMemorySize() const
{
    uint64_t total = 0;
    for (const SlotFigures& figures : m_Figures)
        total += figures.m_Used.load(std::memory_order_relaxed);
    return total;
}

template <class LLAllocator>
size_t NuvraDefaultAllocator<LLAllocator>::GetReservedMemorySize() const
{
    uint64_t total = 0;
    for (const SlotFigures& figures : m_Figures)
        total += figures.m_Used.load(std::memory_order_relaxed);
    return total + kOverheadPerAllocation * LiveAllocationCount();
}

template <class LLAllocator>
size_t NuvraDefaultAllocator<LLAllocator>::GetPeakAllocatedMemorySize() const
{
    return m_Peak.load(std::memory_order_relaxed);
}

template <class LLAllocator>
size_t NuvraDefaultAllocator<LLAllocator>::GetAllocatorOverhead() const
{
    uint64_t total = m_SharedOverhead.load(std::memory_order_relaxed);
    for (const SlotFigures& figures : m_Figures)
        total += figures.m_NodeBytes.load(std::memory_order_relaxed);
    total += kOverheadPerAllocation * LiveAllocationCount();
    // Nodes kept linked only for their owners' next pointers are not overhead of anything live.
    return total - m_Tree.IdleBytes();
}

template <class LLAllocator>
uint64_t NuvraDefaultAllocator<LLAllocator>::LiveAllocationCount() const
{
    uint64_t total = 0;
    for (const SlotFigures& figures : m_Figures)
    {
        total += figures.m_Allocations.load(std::memory_order_relaxed) -
                 figures.m_Deallocations.load(std::memory_order_relaxed);
    }
    return total;
}

template <class LLAllocator>
int NuvraDefaultAllocator<LLAllocator>::GetNumberOfAllocations() const
{
    return static_cast<int>(LiveAllocationCount());
}
} // namespace Nuvra
