#pragma once
// How many objects have been freed or have left the instance-ID map so far.
// Code that keeps raw addresses of objects (animation's bound records, a
// clone's copies, a coroutine's owner) checks them through the map only when
// this count moved since it last looked, which keeps the common case of a
// frame without destruction to one load.
//
//   if (record.m_VerifiedAt != GetObjectFreeCount())
//       alive = GetObjectIDMap().Find(record.m_ID) == record.m_Object;

#include <atomic>
#include <cstdint>

namespace Nuvra
{
// Counted by the object model as it frees objects and erases map entries. Atomic because objects
// may be freed on the loading thread (reads that fail before integration);
// relaxed suffices: readers only care about objects they reach on the main
// thread, whose frees happen there too.
extern std::atomic<uint64_t> g_ObjectFreeCount;

// Inline: animation asks once per written value.
inline uint64_t GetObjectFreeCount()
{
    return g_ObjectFreeCount.load(std::memory_order_relaxed);
}
} // namespace Nuvra
