/*
 * Allocates and frees the ring of atomic slots that the deque's inline push, pop and steal code
 * indexes.
 */
#include "Runtime/Core/Jobs/JobDeque.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <new>

namespace Nuvra
{
bool JobDeque::Create(int capacityLog2)
{
    const int64_t capacity = int64_t{1} << capacityLog2;
    void* const memory =
        NUVRA_MALLOC(kMemThread, sizeof(std::atomic<uintptr_t>) * static_cast<size_t>(capacity));
    if (memory == nullptr)
        return false;
    m_Slots = static_cast<std::atomic<uintptr_t>*>(memory);
    for (int64_t index = 0; index < capacity; ++index)
        new (&m_Slots[index]) std::atomic<uintptr_t>(0);
    m_Capacity = capacity;
    // Masking replaces a modulo because the capacity is a power of two: with 16 slots, index 18
    // lands in slot 2.
    m_Mask = capacity - 1;
    return true;
}

void JobDeque::Destroy()
{
    NUVRA_FREE(kMemThread, m_Slots);
    m_Slots = nullptr;
    m_Capacity = 0;
    m_Mask = 0;
}
} // namespace Nuvra
