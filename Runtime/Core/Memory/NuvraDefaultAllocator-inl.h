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
bool NuvraDefaultAllocator<LLAllocator>::RegisterLocked(const void* user, size_t size)
{
    using Result = typename PointerMembershipTree<LLAllocator>::InsertResult;
    const Result result = m_Tree.Insert(user, m_OverheadBytes);
    if (result == Result::kFailed)
        return false;
    if (result == Result::kInsertedBeyondRegionLimit && !m_HasReportedRegionLimit)
    {
        m_HasReportedRegionLimit = true;
        m_IsRegionLimitPending = true;
    }
    m_UsedBytes += size;
    m_OverheadBytes += kOverheadPerAllocation;
    m_ReservedBytes += size + kOverheadPerAllocation;
    ++m_AllocationCount;
    UpdatePeak();
    return true;
}

template <class LLAllocator>
void NuvraDefaultAllocator<LLAllocator>::UnregisterLocked(const void* user, size_t size)
{
    m_Tree.Remove(user, m_OverheadBytes);
    UpdateStatisticsForRemovalLocked(size);
}

template <class LLAllocator>
void NuvraDefaultAllocator<LLAllocator>::UpdateStatisticsForRemovalLocked(size_t size)
{
    m_UsedBytes -= size;
    m_OverheadBytes -= kOverheadPerAllocation;
    m_ReservedBytes -= size + kOverheadPerAllocation;
    --m_AllocationCount;
}

// Logging may allocate through this very allocator, so the message goes out
// only after the lock is released and the tree is consistent again.
template <class LLAllocator>
void NuvraDefaultAllocator<LLAllocator>::ReportRegionLimitOnce()
{
    bool isDue;
    {
        ScopedMutexLock lock(m_Mutex);
        isDue = m_IsRegionLimitPending;
        m_IsRegionLimitPending = false;
    }
    if (isDue)
        LogMessage("Using memoryadresses from more that 16GB of memory", 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
}

template <class LLAllocator>
void* NuvraDefaultAllocator<LLAllocator>::Allocate(size_t size, int alignment)
{
    const size_t effectiveAlignment = PaddedHeaderLayout::EffectiveAlignment(alignment);
    size_t blockBytes;
    if (!PaddedHeaderLayout::SystemBlockBytes(size, effectiveAlignment, blockBytes))
        return nullptr;
    void* block = LLAllocator::Malloc(blockBytes);
    if (block == nullptr)
        return nullptr;
    void* user = PaddedHeaderLayout::Write(block, size, effectiveAlignment);

    bool isRegistered;
    bool isReportDue;
    {
        ScopedMutexLock lock(m_Mutex);
        isRegistered = RegisterLocked(user, size);
        isReportDue = m_IsRegionLimitPending;
    }
    if (!isRegistered)
    {
        // A pointer the tree does not know would later be freed by the wrong owner.
        LLAllocator::Free(block);
        return nullptr;
    }
    if (isReportDue)
        ReportRegionLimitOnce();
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

    void* user;
    bool isReportDue;
    {
        // The lock is held across the system reallocation: once the system has
        // moved the block the new pointer must be registered, and the spare
        // nodes set aside here guarantee that only while no other thread can
        // use them up.
        ScopedMutexLock lock(m_Mutex);
        if (!m_Tree.Contains(pointer) || !m_Tree.Reserve(m_OverheadBytes))
            return nullptr;
        const size_t oldSize = PaddedHeaderLayout::RequestedSize(pointer);
        const size_t oldPadding = PaddedHeaderLayout::Padding(pointer);
        // The system keeps the bytes at their old offset; a block shrunk below
        // that offset plus the kept bytes (old alignment larger than the new
        // one) would cut them off.
        const size_t keptEnd = oldPadding + PaddedHeaderLayout::kHeaderBytes + std::min(size, oldSize);
        void* block = LLAllocator::Realloc(PaddedHeaderLayout::BlockStart(pointer), std::max(blockBytes, keptEnd));
        if (block == nullptr)
            return nullptr;
        UnregisterLocked(pointer, oldSize);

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
        user = PaddedHeaderLayout::Write(block, size, effectiveAlignment);
        RegisterLocked(user, size); // cannot fail after Reserve
        isReportDue = m_IsRegionLimitPending;
    }
    if (isReportDue)
        ReportRegionLimitOnce();
    return user;
}

template <class LLAllocator>
bool NuvraDefaultAllocator<LLAllocator>::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return false;
    void* block;
    {
        ScopedMutexLock lock(m_Mutex);
        if (!m_Tree.Remove(pointer, m_OverheadBytes))
            return false;
        UpdateStatisticsForRemovalLocked(PaddedHeaderLayout::RequestedSize(pointer));
        block = PaddedHeaderLayout::BlockStart(pointer);
    }
    LLAllocator::Free(block);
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
    ScopedMutexLock lock(m_Mutex);
    return m_Tree.Contains(pointer);
}

template <class LLAllocator>
size_t NuvraDefaultAllocator<LLAllocator>::GetPtrSize(const void* pointer) const
{
    return PaddedHeaderLayout::RequestedSize(pointer);
}
} // namespace Nuvra
