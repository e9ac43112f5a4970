/*
 * Forwards memory requests to the allocator that the calling thread has in a thread-local slot,
 * and lists those allocators in a shared table for statistics. ThreadInitialize has to run on a
 * thread before its allocations can succeed; ThreadCleanup empties the slot and destroys the
 * allocator. Allocating and freeing go through the slot without taking the mutex, while the sums
 * walk the table under it and may run on another thread. A free that the slot's allocator refuses
 * continues to the memory manager.
 */
#include "Runtime/Core/Memory/TLSAllocator.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/StackAllocator.h"

#include <atomic>

namespace Nuvra
{
namespace
{
// The calling thread's allocator. A plain pointer: no constructor or
// destructor runs for it, so it is usable from the first allocation of a
// thread to its last.
thread_local BaseAllocator* t_ThreadAllocator = nullptr;

// Live instances; more than one would share the thread-local slot.
std::atomic<int> s_InstanceCount{0};
} // namespace

template <class UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::TLSAllocator(const char* name) : BaseAllocator(name)
{
    // fetch_add answers the count before the increment, so a first instance sees 0 and a second
    // sees 1 and logs the error. Construction still completes, and both would then use the same
    // slot.
    if (s_InstanceCount.fetch_add(1, std::memory_order_relaxed) > 0)
        LogMessage("Only one instance of the TLS allocator is allowed because of TLS implementation", 0, "",
                   0, kLogModeError, 0, 0, 0);
}

template <class UnderlyingAllocator> TLSAllocator<UnderlyingAllocator>::~TLSAllocator()
{
    s_InstanceCount.fetch_sub(1, std::memory_order_relaxed);
}

template <class UnderlyingAllocator>
UnderlyingAllocator* TLSAllocator<UnderlyingAllocator>::GetCurrentAllocator() const
{
    // The cast is unchecked: it relies on ThreadInitialize having been given an
    // UnderlyingAllocator.
    return static_cast<UnderlyingAllocator*>(t_ThreadAllocator);
}

template <class UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::Allocate(size_t size, int alignment)
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator != nullptr ? allocator->Allocate(size, alignment) : nullptr;
}

template <class UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::Reallocate(void* pointer, size_t size, int alignment)
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator != nullptr ? allocator->Reallocate(pointer, size, alignment) : nullptr;
}

template <class UnderlyingAllocator> void TLSAllocator<UnderlyingAllocator>::Deallocate(void* pointer)
{
    // A pointer the calling thread's allocator refuses is not temporary
    // memory of this thread: its real owner frees it.
    if (!TryDeallocate(pointer))
        GetMemoryManager().DeallocateAnywhere(pointer);
}

template <class UnderlyingAllocator> bool TLSAllocator<UnderlyingAllocator>::TryDeallocate(void* pointer)
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator != nullptr && allocator->TryDeallocate(pointer);
}

template <class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::Contains(const void* pointer) const
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator != nullptr && allocator->Contains(pointer);
}

template <class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetPtrSize(const void* pointer) const
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator != nullptr ? allocator->GetPtrSize(pointer) : 0;
}

template <class UnderlyingAllocator> bool TLSAllocator<UnderlyingAllocator>::IsAssigned() const
{
    return GetCurrentAllocator() != nullptr;
}

template <class UnderlyingAllocator>
template <class Reader>
size_t TLSAllocator<UnderlyingAllocator>::SumOverListed(Reader reader) const
{
    // The table lock keeps every listed allocator alive while it is read:
    // a thread unlists its allocator under the same lock before destroying it.
    ScopedMutexLock lock(m_Mutex);
    // The lock keeps the table stable, not the numbers: owners go on allocating meanwhile, so the
    // sum is no exact snapshot. Null entries are holes left by ended threads or never filled.
    size_t sum = 0;
    for (const UnderlyingAllocator* allocator : m_Listed)
        if (allocator != nullptr)
            sum += reader(*allocator);
    return sum;
}

template <class UnderlyingAllocator> size_t TLSAllocator<UnderlyingAllocator>::GetAllocatedMemorySize() const
{
    return SumOverListed([](const UnderlyingAllocator& allocator)
                         { return allocator.GetAllocatedMemorySize(); });
}

template <class UnderlyingAllocator> size_t TLSAllocator<UnderlyingAllocator>::GetReservedMemorySize() const
{
    return SumOverListed([](const UnderlyingAllocator& allocator)
                         { return allocator.GetReservedMemorySize(); });
}

template <class UnderlyingAllocator> size_t TLSAllocator<UnderlyingAllocator>::GetAllocatorOverhead() const
{
    return SumOverListed([](const UnderlyingAllocator& allocator)
                         { return allocator.GetAllocatorOverhead(); });
}

template <class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::ThreadInitialize(BaseAllocator* allocator)
{
    // The slot needs no lock because it belongs to this thread; the table is shared. An earlier
    // slot value is overwritten, not destroyed, so run ThreadCleanup before binding again.
    t_ThreadAllocator = allocator;
    ScopedMutexLock lock(m_Mutex);
    for (UnderlyingAllocator*& entry : m_Listed)
    {
        if (entry == nullptr)
        {
            entry = static_cast<UnderlyingAllocator*>(allocator);
            return;
        }
    }
    // A full table: the allocator is bound but missing from the sums.
}

template <class UnderlyingAllocator> void TLSAllocator<UnderlyingAllocator>::ThreadCleanup()
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    if (allocator == nullptr)
        return;
    // Emptied before the delete, so that nothing this thread does during destruction is routed to
    // the dying allocator.
    t_ThreadAllocator = nullptr;
    ScopedMutexLock lock(m_Mutex);
    for (UnderlyingAllocator*& entry : m_Listed)
        if (entry == allocator)
            entry = nullptr;
    // The label must be the one the allocator was created with.
    NUVRA_DELETE(allocator, kMemManager);
}

template <class UnderlyingAllocator> void TLSAllocator<UnderlyingAllocator>::FrameMaintenance(bool cleanup)
{
    // Reaches the calling thread's allocator alone, so each thread has to make this call for
    // itself.
    if (UnderlyingAllocator* allocator = GetCurrentAllocator())
        allocator->FrameMaintenance(cleanup);
}

// The member definitions live in this file and the header declares this instantiation extern, so
// another underlying type needs its own line here to link.
template class TLSAllocator<StackAllocator>;
} // namespace Nuvra
