#pragma once
// LowLevelAllocator: the system functions the heap allocators draw on. The
// allocators take it as a template parameter so tests can put a failing
// system allocator underneath them.

#include <cstddef>
#include <cstdlib>
#include <malloc.h>

namespace Nuvra
{
struct LowLevelAllocator
{
    // Allocators over this one may keep freed blocks for their own reuse
    // instead of handing each back at once.
    static constexpr bool kMayKeepFreedBlocks = true;
    static void* Malloc(size_t size) { return std::malloc(size); }
    static void* Realloc(void* pointer, size_t size) { return std::realloc(pointer, size); }
    static void Free(void* pointer) { std::free(pointer); }
    // What a block of Malloc really holds (at least what was asked for).
    static size_t UsableSize(void* pointer) { return malloc_usable_size(pointer); }
};
} // namespace Nuvra
