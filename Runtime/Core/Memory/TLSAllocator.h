#pragma once
// TLSAllocator: the one allocator behind label "TempAlloc". It routes every
// request to the calling thread's own allocator, reached through a
// thread-local slot without locks, so temporary memory is a per-thread bump
// allocation. The memory manager binds a StackAllocator to each engine thread
// (ThreadInitialize) and destroys it when the thread ends (ThreadCleanup).
//
//   TLSAllocator<StackAllocator> temp("ALLOC_TEMP_THREAD");
//   temp.ThreadInitialize(NUVRA_NEW(StackAllocator, kMemManager)(65536, kMemTempOverflow,
//   "ALLOC_TEMP_THREAD")); void* scratch = temp.Allocate(128, 16);   // from this thread's block
//   temp.Deallocate(scratch);
//   temp.ThreadCleanup();                      // destroys this thread's allocator
//
// The thread-local slot is process-wide, so only one instance may exist.
// Memory of label "TempAlloc" belongs to the thread that allocated it and is
// freed on that thread.

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace Nuvra
{
template <class UnderlyingAllocator> class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxListedAllocators = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    // Each of these acts on the calling thread's allocator; without one,
    // allocations answer null and frees refuse.
    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool TryDeallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    // Whether the calling thread has an allocator.
    bool IsAssigned() const override;

    // Sums over the bound allocators (the first kMaxListedAllocators of them).
    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetAllocatorOverhead() const override;

    // Binds allocator (an UnderlyingAllocator made with label "Manager") to the calling thread.
    void ThreadInitialize(BaseAllocator* allocator) override;
    // Unbinds and destroys the calling thread's allocator.
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;

    // The calling thread's allocator, or null.
    UnderlyingAllocator* GetCurrentAllocator() const;

private:
    template <class Reader> size_t SumOverListed(Reader reader) const;

    // Guards the table of bound allocators; never held while allocating.
    mutable Mutex m_Mutex;
    UnderlyingAllocator* m_Listed[kMaxListedAllocators] = {};
};

class StackAllocator;
extern template class TLSAllocator<StackAllocator>;
} // namespace Nuvra
