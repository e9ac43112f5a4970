#pragma once
// StackAllocator: one block of memory used last-in first-out, for short-lived
// memory of a single thread. Each thread of the engine owns one behind label
// "TempAlloc" (see TLSAllocator.h); a subsystem may also make its own for the
// duration of one task. A request that does not fit into the block goes to
// the overflow label's allocator; after a frame that overflowed, the block
// grows at the next FrameMaintenance once everything in it has been freed.
//
//   StackAllocator scratch(32768, kMemTempOverflow, "ALLOC_TEMP_STRINGS");
//   char* text = static_cast<char*>(scratch.Allocate(256, 16));
//   ...
//   scratch.Deallocate(text);
//
// A stack allocator has no lock: only its own thread may use it. Statistics
// are single-writer atomics so that other threads can read the sums.

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemLabel.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t capacity, MemLabel overflowLabel, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    // Resizes the top allocation in place when it fits; anything else moves.
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    // A pointer that is neither in the block nor its overflow allocator's is
    // handed to the memory manager, which finds its real owner.
    void Deallocate(void* pointer) override;
    // Refuses (false) pointers that are neither in the block nor its overflow allocator's.
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;

    size_t GetAllocatedMemorySize() const override { return Read(m_Used); }
    size_t GetReservedMemorySize() const override { return Read(m_Reserved); }
    size_t GetPeakAllocatedMemorySize() const override { return Read(m_Peak); }
    size_t GetAllocatorOverhead() const override { return Read(m_Overhead); }
    int GetNumberOfAllocations() const override { return static_cast<int>(Read(m_Count)); }

    // Grows the block after a frame that overflowed, once it is empty.
    void FrameMaintenance(bool cleanup) override;

    // Replaces the block by one of size bytes. Refused (false, nothing
    // changes) while allocations live in the block or when the system
    // cannot provide the memory.
    bool ResizeBlock(size_t size);

    size_t GetCapacity() const { return m_Capacity; }
    MemLabel GetOverflowLabel() const { return m_OverflowLabel; }
    bool IsEmpty() const { return m_Top == nullptr; }
    // Bytes currently held through the overflow label, and their peak since the last growth.
    int64_t GetOverflowBytes() const { return m_OverflowBytes; }
    int64_t GetOverflowPeak() const { return m_OverflowPeak; }

private:
    struct Header;

    bool IsInBlock(const void* pointer) const;
    // A block pointer that is a live allocation (at or below the top, not yet freed).
    bool IsLiveInBlock(const void* pointer) const;
    void FreeInBlock(void* pointer);
    BaseAllocator* GetOverflowAllocator() const;
    bool OverflowAllocatorOwns(const void* pointer) const;
    void FreeOverflow(BaseAllocator* overflowAllocator, void* pointer);
    uint8_t* EndOfTop() const;
    // Offset from the block start of address rounded up to the alignment.
    size_t AlignedOffset(const uint8_t* address, size_t alignment) const;

    // Only the owning thread writes; other threads may read the statistics
    // (relaxed loads of single-writer counters are enough for sums).
    static uint64_t Read(const std::atomic<uint64_t>& counter)
    {
        return counter.load(std::memory_order_relaxed);
    }
    static void Add(std::atomic<uint64_t>& counter, int64_t delta)
    {
        counter.store(counter.load(std::memory_order_relaxed) + static_cast<uint64_t>(delta),
                      std::memory_order_relaxed);
    }

    uint8_t* m_Block = nullptr;
    size_t m_Capacity = 0;
    MemLabel m_OverflowLabel;
    uint8_t* m_Top = nullptr;
    int64_t m_OverflowBytes = 0;
    int64_t m_OverflowPeak = 0;

    std::atomic<uint64_t> m_Used{0};
    std::atomic<uint64_t> m_Reserved{0};
    std::atomic<uint64_t> m_Peak{0};
    std::atomic<uint64_t> m_Overhead{0};
    std::atomic<uint64_t> m_Count{0};
};

// The capacity a stack allocator grows to: the first value not below
// required in 1, 2, 4 ... 2,097,152, then in steps of 1,048,576.
size_t StackAllocatorGrownCapacity(size_t required);
} // namespace Nuvra
