#pragma once
// DebugAllocator: the allocator behind every label when the process runs
// with "-debugallocator" ("ALLOC_DEBUG"). Each allocation is a private
// anonymous mapping of its own whose last page is a guard page, and the user
// block ends right before it, so writing past the end of a block faults at
// the faulty instruction.
//
//   DebugAllocator allocator("ALLOC_DEBUG");
//   allocator.SetGuardMode(DebugAllocator::kGuardNoAccess);
//   char* p = static_cast<char*>(allocator.Allocate(96, 16));
//   p[96] = 0;                                 // faults: the guard page
//   allocator.Deallocate(p);                   // unmaps the whole mapping
//
// The 16 bytes before the user pointer hold the requested size (64-bit), the
// offset of the user pointer from the mapping start (16-bit), the overhead
// (mapping size - requested size, 16-bit) and the tag 0x0D09F00D (32-bit).
//
// Address space is handed out with an atomic add on the next mapping
// address; the recursive mutex guards only the statistics.

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class DebugAllocator : public BaseAllocator
{
public:
    enum GuardMode
    {
        kGuardNone = 0,     // the last page stays writable
        kGuardReadOnly = 1, // writes past the block fault
        kGuardNoAccess = 2, // any access past the block faults; the page goes back to the system
    };
    static constexpr uint32_t kTag = 0x0D09F00D;

    explicit DebugAllocator(const char* name);

    // Values other than 0, 1 and 2 select kGuardNoAccess.
    void SetGuardMode(int mode);
    int GetGuardMode() const { return m_GuardMode; }

    // Null when no mapping can be made, or when the alignment is so large that
    // the offset or the overhead would not fit the header's 16-bit fields.
    void* Allocate(size_t size, int alignment) override;
    // Always a new block: copy the smaller size, free the old block.
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    // Only pointers inside the address span this allocator has mapped are
    // examined; their tag decides.
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

private:
    void* MapAtOrAbove(size_t bytes);

    size_t m_PageSize;
    int m_GuardMode = kGuardNoAccess;
    mutable Mutex m_Mutex;
    // Each mapping takes the address hint from here with one atomic add, so
    // threads never ask for the same place.
    std::atomic<uintptr_t> m_NextMappingAddress{0};
    // Lowest start and highest end of any mapping ever made; Contains reads no
    // memory outside this span. Widened with compare-and-swap loops.
    std::atomic<uintptr_t> m_SpanStart{UINTPTR_MAX};
    std::atomic<uintptr_t> m_SpanEnd{0};
};
} // namespace Nuvra
