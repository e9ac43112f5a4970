/*
 * Compiles the allocator's bodies for LowLevelAllocator, matching the header's extern template
 * declaration.
 */
#include "Runtime/Core/Memory/DynamicHeapAllocator-inl.h"

namespace Nuvra
{
template class DynamicHeapAllocator<LowLevelAllocator>;
} // namespace Nuvra
