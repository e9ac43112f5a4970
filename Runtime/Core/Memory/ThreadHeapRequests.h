#pragma once
// The calling thread's count of heap requests, for checks that a stretch of
// work allocates nothing:
//
//   const uint64_t before = GetThreadHeapRequestCount();
//   PlayerLoop();
//   bool allocated = GetThreadHeapRequestCount() != before;

#include <cstdint>

namespace Nuvra
{
// Allocation and growth requests the calling thread has made of heap labels
// (every label but the temporary stack's) once the allocator set exists.
uint64_t GetThreadHeapRequestCount();
} // namespace Nuvra
