#pragma once
// NuvraDefaultAllocator: the allocator behind most labels ("ALLOC_DEFAULT",
// "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"). Each allocation is one
// system block with a small header in front of the user bytes; every live
// user pointer is recorded in a membership tree so Contains is exact and
// never reads the allocation.
//
//   NuvraDefaultAllocator<LowLevelAllocator> allocator("ALLOC_DEFAULT");
//   void* p = allocator.Allocate(100, 64);    // 64-byte aligned
//   allocator.GetPtrSize(p);                  // 100
//   allocator.Deallocate(p);
//
// Layout inside the system block (size + alignment - 1 + 8 bytes): padding
// up to the alignment, filled with 0xAA and ending in its own length as
// 32 bits; the 64-bit header (size * 2, plus 1 when there is padding); the
// user bytes. The pool allocator's large allocations use the same layout.
//
// Lock: one recursive mutex guards the statistics and the tree. Allocate and
// Deallocate call the system outside it; Reallocate holds it across the
// system reallocation (see there).

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/PointerMembershipTree.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Nuvra
{
// The padded-header layout shared by the default allocator and the pool
// allocator's large allocations.
namespace PaddedHeaderLayout
{
constexpr size_t kHeaderBytes = 8;
constexpr size_t kMinimumAlignment = 16;
constexpr uint8_t kPaddingFill = 0xAA;

// Alignments arrive as multiples of 16; a multiple that is not a power of two
// (48) is raised to the next power of two, since the system and the pool
// align only to powers of two.
inline size_t EffectiveAlignment(int alignment)
{
    size_t value = alignment < static_cast<int>(kMinimumAlignment) ? kMinimumAlignment : static_cast<size_t>(alignment);
    if ((value & (value - 1)) != 0)
        value = size_t(1) << (64 - __builtin_clzll(value));
    return value;
}

// The system block a request needs; false when the figure overflows.
inline bool SystemBlockBytes(size_t size, size_t alignment, size_t& bytes)
{
    if (size > (SIZE_MAX >> 1) - alignment - kHeaderBytes)
        return false;
    bytes = size + alignment - 1 + kHeaderBytes;
    return true;
}

// Writes padding and header into a block of SystemBlockBytes; returns the user pointer.
inline void* Write(void* block, size_t size, size_t alignment)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t user = (start + kHeaderBytes + alignment - 1) & ~uintptr_t(alignment - 1);
    const size_t padding = user - kHeaderBytes - start;
    if (padding > 0)
    {
        std::memset(block, kPaddingFill, padding);
        const uint32_t paddingValue = static_cast<uint32_t>(padding);
        std::memcpy(reinterpret_cast<void*>(user - kHeaderBytes - sizeof(uint32_t)), &paddingValue, sizeof(paddingValue));
    }
    const uint64_t header = static_cast<uint64_t>(size) * 2 + (padding > 0 ? 1 : 0);
    std::memcpy(reinterpret_cast<void*>(user - kHeaderBytes), &header, sizeof(header));
    return reinterpret_cast<void*>(user);
}

inline uint64_t Header(const void* user)
{
    uint64_t header;
    std::memcpy(&header, static_cast<const char*>(user) - kHeaderBytes, sizeof(header));
    return header;
}

inline size_t RequestedSize(const void* user) { return static_cast<size_t>(Header(user) / 2); }

inline size_t Padding(const void* user)
{
    if ((Header(user) & 1) == 0)
        return 0;
    uint32_t padding;
    std::memcpy(&padding, static_cast<const char*>(user) - kHeaderBytes - sizeof(uint32_t), sizeof(padding));
    return padding;
}

inline void* BlockStart(const void* user)
{
    return const_cast<char*>(static_cast<const char*>(user)) - kHeaderBytes - Padding(user);
}
} // namespace PaddedHeaderLayout

template <class LLAllocator>
class NuvraDefaultAllocator : public BaseAllocator
{
public:
    explicit NuvraDefaultAllocator(const char* name);

    void* Allocate(size_t size, int alignment) override;
    // Size 0 frees and answers null. On failure null, and the old block stays registered and valid.
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    // Pointers that are not this allocator's are ignored.
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

    // Statistics figures per allocation, whatever the alignment.
    static constexpr uint64_t kOverheadPerAllocation = 23;

private:
    // Under m_Mutex. False when the tree could not take the pointer.
    bool RegisterLocked(const void* user, size_t size);
    void UnregisterLocked(const void* user, size_t size);
    void UpdateStatisticsForRemovalLocked(size_t size);
    void ReportRegionLimitOnce();

    mutable Mutex m_Mutex;
    PointerMembershipTree<LLAllocator> m_Tree;
    bool m_IsRegionLimitPending = false;   // the message is due once the lock is released
    bool m_HasReportedRegionLimit = false;
};

extern template class NuvraDefaultAllocator<LowLevelAllocator>;
} // namespace Nuvra
