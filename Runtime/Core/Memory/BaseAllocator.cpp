#include "Runtime/Core/Memory/BaseAllocator.h"

namespace Nuvra
{
namespace
{
// Identifiers only need to be distinct; relaxed order is enough.
std::atomic<uint32_t> s_NextAllocatorIdentifier{1};
} // namespace

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_AllocatorIdentifier(s_NextAllocatorIdentifier.fetch_add(1, std::memory_order_relaxed))
{
}

bool BaseAllocator::TryDeallocate(void* pointer)
{
    if (!Contains(pointer))
        return false;
    Deallocate(pointer);
    return true;
}
} // namespace Nuvra
