#pragma once
// The memory manager: routes every labelled allocation to the allocator of
// its label, reports allocation failures, and keeps serving requests before
// its allocator set exists and after it is torn down through a fallback heap.
//
// It lives in static storage and is constructed by the first allocation of
// the process (static initialisers and the replaced global operator new
// included). Runtime initialisation sets up the allocator set on the main
// thread; runtime clean-up tears it down; it is never set up again.
//
//   void* p = LabelledAlloc(size, 16, kMemTexture, 0, "", 0);
//   ...
//   LabelledFree(p, kMemTexture);
//
// Prefer the typed helpers in MemoryMacros.h (NUVRA_NEW, NUVRA_DELETE) for objects.

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class BaseAllocator;
class StackAllocator;
struct LowLevelAllocator;
template <class LLAllocator>
class NuvraDefaultAllocator;
template <class UnderlyingAllocator>
class TLSAllocator;

// Fixed-capacity text the out-of-memory report is built in: a report must
// never allocate, since the allocation that failed may fail again.
class ReportText
{
public:
    static constexpr size_t kCapacity = 30720;
    void Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* c_str() const { return m_Text; }
    size_t length() const { return m_Length; }
    void clear() { m_Length = 0; m_Text[0] = 0; }

private:
    char m_Text[kCapacity + 1] = {};
    size_t m_Length = 0;
};

// Option bits of the allocation entry points.
enum AllocateOptions : uint32_t
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1 << 0, // fail silently with null
};

// Global entry points. Size 0 counts as 1; alignment is raised to a multiple of 16.
void* LabelledAlloc(size_t size, int alignment, MemLabel label, uint32_t options, const char* file, int line);
void* LabelledNew(size_t size, MemLabel label, int alignment, const char* file, int line);
void* LabelledRealloc(void* pointer, size_t size, int alignment, MemLabel label, uint32_t options,
                      const char* file, int line);
void LabelledFree(void* pointer, MemLabel label);
void LabelledFreeNoThrow(void* pointer, MemLabel label) noexcept;

// The bodies of the replaced global operator new/delete (label 8 "NewDelete").
// They return null on failure; the operators themselves decide whether to throw.
void* GlobalOperatorNew(size_t size);
void* GlobalOperatorNewArray(size_t size);
void* GlobalOperatorNewNoThrow(size_t size);
void GlobalOperatorDelete(void* pointer);
void GlobalOperatorDeleteArray(void* pointer);

// Prints and logs the out-of-memory report with the memory overview; the process goes on.
void ReportOutOfMemory(size_t size, int alignment, MemLabel label, int line, const char* file);

// For tests of out-of-memory paths: the calling thread's next count requests
// of the label through LabelledAlloc and LabelledNew fail as if memory were
// exhausted (reported as such unless the caller asked for null). Other
// threads and labels are not affected; a count of 0 ends it.
void FailNextAllocationsOnThisThread(MemLabel label, int count);

// The alignment every request is served with: the next multiple of 16, at
// least 16. A caller's 0 or negative alignment means "no requirement".
constexpr int NormalizeAlignment(int alignment)
{
    if (alignment <= 0)
        return 16;
    return static_cast<int>(((static_cast<uint32_t>(alignment) - 1u) | 15u) + 1u);
}

class MemoryManager
{
public:
    MemoryManager();
    ~MemoryManager();

    void* Allocate(size_t size, int alignment, MemLabel label, uint32_t options, const char* file, int line);
    void* Reallocate(void* pointer, size_t size, int alignment, MemLabel label, uint32_t options,
                     const char* file, int line);
    void Deallocate(void* pointer, MemLabel label);
    void DeallocateAnywhere(void* pointer);
    // The bodies of Allocate and Deallocate, defined in MemoryManager.cpp and
    // inlined into the global entry points there; elsewhere call the two above.
    inline __attribute__((always_inline)) void* AllocateInline(size_t size, int alignment, MemLabel label,
                                                               uint32_t options, const char* file, int line);
    inline __attribute__((always_inline)) void DeallocateInline(void* pointer, MemLabel label);

    // The table allocator of a named label, the custom slot's allocator for
    // custom labels (null while the slot is free), null for labels outside both.
    BaseAllocator* GetAllocator(MemLabel label);
    BaseAllocator* GetAllocatorContainingPtr(const void* pointer);

    // Gives the calling thread its temporary stack allocator (a block of
    // stackBlockSize bytes, or the default when 0); the main thread's first
    // call sets up the allocator set. A thread that has one keeps it.
    void ThreadInitialize(size_t stackBlockSize);
    // Destroys the calling thread's stack allocator; on the main thread also
    // tears the allocator set down for good.
    void ThreadCleanup();
    // Once per frame: every registered allocator's maintenance (the calling
    // thread's stack allocator grows after a frame that overflowed).
    void FrameMaintenance(bool cleanup);
    // The calling thread's stack allocator's maintenance, for threads with a work loop of their own.
    void ThreadFrameMaintenance();
    // Replaces the calling thread's stack block by one of size bytes; refused
    // (with an error) while temporary allocations of the thread are alive.
    void SetTempAllocatorSize(size_t size);
    // The calling thread's stack allocator, or null.
    StackAllocator* GetThreadStackAllocator() const;

    // Appends the overview of the registered allocators to text.
    void PrintMemoryOverview(ReportText& text) const;

    bool IsInitialized() const { return m_IsInitialized; }
    bool IsTornDown() const { return m_IsTornDown; }
    bool IsDebugAllocatorInUse() const { return m_IsDebugAllocatorInUse; }
    int GetRegisteredAllocatorCount() const { return m_RegisteredAllocatorCount; }
    BaseAllocator* GetRegisteredAllocator(int index) const { return m_RegisteredAllocators[index]; }
    BaseAllocator* GetFallbackAllocator() const { return m_FallbackAllocator; }

    static constexpr int kMaxRegisteredAllocators = 16;
    static constexpr size_t kMainThreadStackBlockSize = 1024 * 1024;
    static constexpr size_t kWorkerThreadStackBlockSize = 64 * 1024;

private:
    void InitializeAllocatorSet();
    // Everything Allocate and Deallocate do not serve inline.
    __attribute__((noinline)) void* AllocateOther(size_t size, int alignment, MemLabel label, uint32_t options,
                                                  const char* file, int line);
    __attribute__((noinline)) void DeallocateOther(void* pointer, MemLabel label);
    void RegisterAllocator(BaseAllocator* allocator);
    BaseAllocator* GetAllocatorOrDefault(MemLabel label);
    BaseAllocator* GetOtherAllocatorOrDefault(MemLabel label);
    void* ReallocateByMoving(void* pointer, size_t size, int alignment, MemLabel label, uint32_t options,
                             const char* file, int line);
    void* ReallocateWhileNotInitialized(void* pointer, size_t size, int alignment);

    int m_RegisteredAllocatorCount = 0;
    BaseAllocator* m_RegisteredAllocators[kMaxRegisteredAllocators] = {};

    // Written only on the main thread, before other engine threads start and
    // after they stop; every thread reads them without locks.
    bool m_ArePerThreadAllocatorsReady = false;
    bool m_IsInitialized = false;
    bool m_IsDebugAllocatorInUse = false;
    bool m_IsTornDown = false;

    TLSAllocator<StackAllocator>* m_PerThreadTempAllocator = nullptr;
    BaseAllocator* m_FallbackAllocator = nullptr;
    BaseAllocator* m_NewDeleteAllocator = nullptr;

    // Held only while the custom slots are searched.
    mutable Mutex m_CustomSlotMutex;
    // A slot holds an allocator, or while free the number of the next free slot
    // (values up to kMaxCustomAllocators are free-chain links).
    uintptr_t m_CustomSlots[kMaxCustomAllocators];
    int m_FirstFreeCustomSlot = 0;

    BaseAllocator* m_LabelTable[kMemLabelCount];
    // The same entries where they are default allocators (null elsewhere):
    // their common requests and frees are served inline, without a virtual call.
    NuvraDefaultAllocator<LowLevelAllocator>* m_DefaultAllocatorOf[kMemLabelCount] = {};
};

// The one process-wide manager; constructs it on the first call.
MemoryManager& GetMemoryManager();
} // namespace Nuvra
