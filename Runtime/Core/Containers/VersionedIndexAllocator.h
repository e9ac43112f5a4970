#pragma once
// VersionedIndexAllocator: hands out 24-bit indices tagged with an 8-bit
// generation, so a handle kept after its index was freed and reused is
// recognised as stale.
//
//   VersionedIndexAllocator indices(kMemDefault);
//   const uint32_t handle = indices.Allocate();   // 0x01000001 first
//   indices.Free(handle);
//   indices.IsValid(handle);                      // false: stale
//
// A handle holds the index in bits 0-23 and the generation in bits 24-31;
// 0 is never a valid handle. Every operation is constant time except
// FreeAll. No lock: the owner guards an allocator shared between threads.

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
class VersionedIndexAllocator
{
public:
    explicit VersionedIndexAllocator(MemLabel label);

    // A new handle; 0 (never valid) once all indices are in use.
    uint32_t Allocate();
    // The index of a new handle (its low 24 bits).
    uint32_t AllocateIndex() { return Allocate() & kIndexMask; }
    // Returns the handle's index for reuse. A handle that is not valid (stale,
    // freed before, never handed out) is ignored: freeing it would give one
    // index to two owners.
    void Free(uint32_t handle);
    bool IsValid(uint32_t handle) const;
    // Frees every handle in use.
    void FreeAll();
    // Releases the storage and goes back to the state of a new allocator.
    void Clear();

    static constexpr uint32_t kIndexMask = 0x00FFFFFF;
    static constexpr int kGenerationShift = 24;
    // Indices run from 1 to 0xFFFFFE: a fresh entry stores its successor's
    // index in 24 bits, and entry 0 is the reserved one.
    static constexpr uint32_t kMaxEntries = kIndexMask;

private:
    void Reset();

    dynamic_array<uint32_t> m_Entries;
    uint32_t m_FreeHead;
};
} // namespace Nuvra
