#pragma once
// How often an entry has left the engine's instance-ID map (and once more
// when the map itself goes). An entry is never replaced in place, only
// erased, so a look-up that found an object stays right while this count is
// unchanged; code that looks the same ID up again and again keeps the first
// answer:
//
//   if (kept != nullptr && keptAt == GetObjectIDMapEraseCount())
//       object = kept;                          // no look-up
//   else
//       keptAt = GetObjectIDMapEraseCount(), kept = object = FindInObjectIDMap(id);
//
// A header of its own: the map's header is included all over the engine.

#include <atomic>
#include <cstdint>

namespace Nuvra
{
// Written only under the map's lock; read on the main thread without it, as
// the map itself is, so relaxed suffices.
extern std::atomic<uint64_t> g_ObjectIDMapEraseCount;

inline uint64_t GetObjectIDMapEraseCount()
{
    return g_ObjectIDMapEraseCount.load(std::memory_order_relaxed);
}
} // namespace Nuvra
