/*
 * Hands out port records and takes them back through one free list per size class. Acquire pops an
 * idle record and falls back on NewRecord, which also raises the flag that makes the next Prefill
 * stock the classes that ran dry. Grow is an Acquire of the next class, a copy and a Release, so a
 * caller must go on with the pointer it returns. Records return to the heap through
 * FreeIdleRecords alone.
 */
#include "Runtime/Animation/Director/PlayableConnections.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/AtomicStack.h"

#include <new>

namespace Nuvra
{
PlayableConnections::PlayableConnections() : m_Inputs(kMemDynamicArray), m_Outputs(kMemDynamicArray)
{
    m_Next = nullptr;
}

PlayableConnectionPool::~PlayableConnectionPool()
{
    // Must come first: it reaches the idle records through the stacks that the loop below
    // destroys.
    FreeIdleRecords();
    for (std::atomic<AtomicStack*>& slot : m_FreeLists)
    {
        if (AtomicStack* stack = slot.exchange(nullptr, std::memory_order_acq_rel))
            DestroyAtomicStack(stack);
    }
}

AtomicStack& PlayableConnectionPool::FreeList(int32_t sizeClass)
{
    std::atomic<AtomicStack*>& slot = m_FreeLists[sizeClass];
    AtomicStack* stack = slot.load(std::memory_order_acquire);
    if (stack != nullptr)
        return *stack;
    AtomicStack* made = CreateAtomicStack();
    // Acquire/release: the winner's stack is fully constructed before any
    // other thread pushes on it; the loser frees its own.
    if (slot.compare_exchange_strong(stack, made, std::memory_order_acq_rel, std::memory_order_acquire))
        return *made;
    DestroyAtomicStack(made);
    // The failed exchange has loaded the winner's stack into this variable, so it is no longer
    // null here.
    return *stack;
}

PlayableConnections* PlayableConnectionPool::NewRecord(int32_t sizeClass)
{
    PlayableConnections* record = NUVRA_NEW(PlayableConnections, kMemDirector)();
    if (record == nullptr)
        throw std::bad_alloc(); // after the out-of-memory report: a node cannot exist without ports
    // Release picks the free list and the counter from this field, so it must match the reserved
    // capacity: class 2 reserves 4 << 2 = 16 ports per array.
    record->m_SizeClass = sizeClass;
    record->m_Inputs.reserve(static_cast<size_t>(CapacityOfClass(sizeClass)));
    record->m_Outputs.reserve(static_cast<size_t>(CapacityOfClass(sizeClass)));
    m_Allocated[sizeClass].fetch_add(1, std::memory_order_relaxed);
    return record;
}

PlayableConnections* PlayableConnectionPool::Acquire(int32_t sizeClass)
{
    PlayableConnections* record = static_cast<PlayableConnections*>(FreeList(sizeClass).Pop());
    if (record == nullptr)
    {
        record = NewRecord(sizeClass);
        uint32_t expected = 0;
        m_PrefillNeeded.compare_exchange_strong(expected, 1, std::memory_order_relaxed);
    }
    m_HandedOut[sizeClass].fetch_add(1, std::memory_order_relaxed);
    // Release leaves the old ports in place, so a recycled record is emptied here.
    record->m_Inputs.clear();
    record->m_Outputs.clear();
    return record;
}

void PlayableConnectionPool::Release(PlayableConnections* record)
{
    if (record == nullptr)
        return;
    // Counted before the push: once pushed, the record may already belong to another thread and
    // must not be touched.
    m_HandedOut[record->m_SizeClass].fetch_sub(1, std::memory_order_relaxed);
    FreeList(record->m_SizeClass).Push(record);
}

PlayableConnections* PlayableConnectionPool::Grow(PlayableConnections* record)
{
    if (record->m_SizeClass >= kLargestSizeClass)
    {
        // The record keeps its size class, so after growing from 64 to 128 ports it still returns
        // to the last free list.
        record->m_Inputs.reserve(record->m_Inputs.capacity() * 2);
        record->m_Outputs.reserve(record->m_Outputs.capacity() * 2);
        return record;
    }
    PlayableConnections* larger = Acquire(record->m_SizeClass + 1);
    for (const PlayablePort& port : record->m_Inputs)
        larger->m_Inputs.push_back(port);
    for (const PlayablePort& port : record->m_Outputs)
        larger->m_Outputs.push_back(port);
    // Only after both copies, since another thread may acquire the old record and clear it at
    // once.
    Release(record);
    return larger;
}

void PlayableConnectionPool::Prefill()
{
    if (!IsPrefillNeeded())
        return;
    for (int32_t sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass)
    {
        const int32_t allocated = GetAllocatedCount(sizeClass);
        AtomicStack& freeList = FreeList(sizeClass);
        if (allocated == 0 || !freeList.IsEmpty())
            continue;
        // With 6 records allocated and a factor of 1.0, 6 more are made and the class then counts
        // 12.
        const int32_t count = static_cast<int32_t>(static_cast<float>(allocated) * m_GrowthFactor);
        for (int32_t i = 0; i < count; ++i)
            freeList.Push(NewRecord(sizeClass));
    }
    m_PrefillNeeded.store(0, std::memory_order_relaxed);
}

void PlayableConnectionPool::FreeIdleRecords()
{
    for (int32_t sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass)
    {
        AtomicStack* stack = m_FreeLists[sizeClass].load(std::memory_order_acquire);
        if (stack == nullptr)
            continue;
        for (AtomicNode* node = stack->PopAll(); node != nullptr;)
        {
            // The link lives inside the record, so it is read before the delete.
            AtomicNode* next = node->Next();
            NUVRA_DELETE(static_cast<PlayableConnections*>(node), kMemDirector);
            m_Allocated[sizeClass].fetch_sub(1, std::memory_order_relaxed);
            node = next;
        }
    }
}

PlayableConnectionPool& GetPlayableConnectionPool()
{
    // Never destroyed: nodes may return records during static destruction,
    // after the memory manager has gone; the director's clean-up frees the
    // idle records while it still can.
    alignas(PlayableConnectionPool) static unsigned char s_Storage[sizeof(PlayableConnectionPool)];
    // Initialisation of a local static runs once even when several threads make the first call
    // together.
    static PlayableConnectionPool* const s_Pool = new (s_Storage) PlayableConnectionPool();
    return *s_Pool;
}
} // namespace Nuvra
