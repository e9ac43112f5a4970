#pragma once
// BaseAllocator: the interface every engine allocator implements. The memory
// manager routes each label to one of these; it never talks to the system
// allocator itself.
//
// Callers (the memory manager) pass sizes of at least 1 and alignments that
// are multiples of 16. Statistics are plain counters: each allocator keeps
// them consistent under its own lock.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() = default;

    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, int alignment) = 0;
    // Null pointer allocates; on failure null is returned and the old block stays valid.
    virtual void* Reallocate(void* pointer, size_t size, int alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
    // Frees the pointer when it is this allocator's; answers whether it was.
    virtual bool TryDeallocate(void* pointer);
    virtual bool Contains(const void* pointer) const = 0;
    // The requested size of a live allocation of this allocator.
    virtual size_t GetPtrSize(const void* pointer) const = 0;
    // False for allocators that currently serve nothing (a thread without a stack allocator).
    virtual bool IsAssigned() const { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual size_t GetAllocatedMemorySize() const { return m_UsedBytes; }
    virtual size_t GetReservedMemorySize() const { return m_ReservedBytes; }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakUsedBytes; }
    virtual size_t GetAllocatorOverhead() const { return m_OverheadBytes; }
    virtual int GetNumberOfAllocations() const { return m_AllocationCount; }

    // Per-thread and per-frame hooks of the memory manager; nothing by default.
    virtual void ThreadInitialize(BaseAllocator* allocator) {}
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool cleanup) {}

    const char* GetName() const { return m_Name; }
    uint32_t GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }

protected:
    // Raises the peak to the current used bytes; call under the allocator's lock.
    void UpdatePeak()
    {
        if (m_UsedBytes > m_PeakUsedBytes)
            m_PeakUsedBytes = m_UsedBytes;
    }

    const char* m_Name;
    uint32_t m_AllocatorIdentifier;
    int32_t m_AllocationCount = 0;
    uint64_t m_UsedBytes = 0;
    uint64_t m_ReservedBytes = 0;
    uint64_t m_PeakUsedBytes = 0;
    uint64_t m_OverheadBytes = 0;
};
} // namespace Nuvra
