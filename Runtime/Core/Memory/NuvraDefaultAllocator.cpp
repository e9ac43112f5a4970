/*
 * Instantiates the allocator for LowLevelAllocator once, matching the header's extern declaration.
 */
#include "Runtime/Core/Memory/NuvraDefaultAllocator-inl.h"

namespace Nuvra
{
template class NuvraDefaultAllocator<LowLevelAllocator>;
} // namespace Nuvra
