/*
 * Passes requests to the labelled heap under the allocator's own label and returns blocks under
 * that label, ignoring a null pointer on release.
 */
#include "Runtime/Animation/Motivo/MotivoAllocator.h"

#include "Runtime/Core/Memory/MemoryManager.h"

namespace Nuvra::Motivo::memory
{
void* MotivoAllocator::Allocate(uint64_t size, uint64_t alignment)
{
    return LabelledAlloc(static_cast<size_t>(size), static_cast<int>(alignment), m_Label, 0, __FILE__, __LINE__);
}

void MotivoAllocator::Deallocate(void* pointer)
{
    if (pointer != nullptr)
        LabelledFree(pointer, m_Label);
}
} // namespace Nuvra::Motivo::memory
