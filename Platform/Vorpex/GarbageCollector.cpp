#include "Platform/Vorpex/GarbageCollector.h"

#include "Platform/Vorpex/GCStress.h"
#include "Platform/Vorpex/SmallObjectBatches.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"

#include <gc/gc.h>

#include <atomic>
#include <cstring>
#include <mutex>

#if defined(NUVRA_ADDRESS_SANITIZER)
// The bounds of the sanitizers' check records and of a runtime linked into
// the program (cmake/SanitizerRecords.ld); absent (null) in a program linked
// without that layout.
extern "C" char nuvra_sanitizer_records_start[] __attribute__((weak));
extern "C" char nuvra_sanitizer_records_end[] __attribute__((weak));
extern "C" char nuvra_sanitizer_runtime_zeroed_start[] __attribute__((weak));
extern "C" char nuvra_sanitizer_runtime_zeroed_end[] __attribute__((weak));
// The fuzzer coverage's counters and table of instrumented code addresses
// (a tree built with fuzzer coverage): the linker names the bounds of these
// sections; absent (null) elsewhere.
extern "C" char __start___sancov_cntrs[] __attribute__((weak));
extern "C" char __stop___sancov_cntrs[] __attribute__((weak));
extern "C" char __start___sancov_pcs[] __attribute__((weak));
extern "C" char __stop___sancov_pcs[] __attribute__((weak));
#endif

namespace Nuvra::Vorpex
{
namespace
{
std::once_flag s_InitializeOnce;
std::atomic<bool> s_IsInitialized{false};
// Whether the collector scans this thread's stack. A plain flag of the
// thread's own: only the thread itself reads or writes it.
thread_local bool t_IsAttached = false;
// The thread that started the collector. Written once inside call_once,
// before s_IsInitialized is released; read only after acquiring it.
ThreadId s_CollectorThread{};

// The heap the collector starts with. Every collection pays a fixed cost
// (stopping threads, scanning stacks and static data) however little is
// live, and a collection comes after about a third of the heap has been
// allocated; a small starting heap makes a game that allocates a few
// megabytes per frame collect many times per frame.
constexpr size_t kInitialHeapSize = 32 * 1024 * 1024;

#if defined(NUVRA_ADDRESS_SANITIZER)
// The sanitizers' own static data: their runtime's state (a shared library
// under g++, part of the program under clang) and, in a program linked with
// nuvra_gather_sanitizer_records, the check records the compiler writes for
// every instrumented operation and global. None of it ever holds a managed
// reference, yet it is far larger than everything else the collector scans,
// so each collection would spend nearly all its time there.

bool IsSanitizerRuntime(const char* path)
{
    if (path == nullptr)
        return false;
    const char* name = std::strrchr(path, '/');
    name = name != nullptr ? name + 1 : path;
    return std::strncmp(name, "libasan.so", 10) == 0 || std::strncmp(name, "libubsan.so", 11) == 0;
}

// Asked for each writable segment of each loaded library at every
// collection: nonzero keeps it among the roots.
int GC_CALLBACK RegistersLibrarySegment(const char* path, void*, size_t)
{
    return IsSanitizerRuntime(path) ? 0 : 1;
}

// The library filter goes in before the collector starts, the records'
// range once it has started.
void LeaveSanitizerLibrariesUnscanned()
{
    GC_register_has_static_roots_callback(RegistersLibrarySegment);
}

void LeaveRangeUnscanned(char* start, char* end)
{
    if (start != nullptr && end > start)
        GC_exclude_static_roots(start, end);
}

void LeaveSanitizerRecordsUnscanned()
{
    LeaveRangeUnscanned(nuvra_sanitizer_records_start, nuvra_sanitizer_records_end);
    LeaveRangeUnscanned(nuvra_sanitizer_runtime_zeroed_start, nuvra_sanitizer_runtime_zeroed_end);
    LeaveRangeUnscanned(__start___sancov_cntrs, __stop___sancov_cntrs);
    LeaveRangeUnscanned(__start___sancov_pcs, __stop___sancov_pcs);
}
#endif
} // namespace

void InitializeCollector()
{
    // Acquire pairs with the release below: a thread that sees true also sees
    // the collector's start-up complete.
    if (s_IsInitialized.load(std::memory_order_acquire))
        return;
    std::call_once(s_InitializeOnce, [] {
        // Finalisers wait in the collector's queue until the main thread
        // drains it (RunPendingFinalizers): without this the collector would
        // run them inside whichever thread's allocation noticed them.
        GC_set_finalize_on_demand(1);
#if defined(NUVRA_ADDRESS_SANITIZER)
        LeaveSanitizerLibrariesUnscanned();
#endif
        // The stress mode's collections come before every allocation, when
        // little is live: waking a marker thread per core for each of them
        // costs more than the marking, so they mark on the collecting thread
        // alone. The marker count is fixed when the collector starts.
        ReadGCStressSetting();
        if (GetGCStressInterval() != 0)
            GC_set_markers_count(1);
        GC_INIT();
#if defined(NUVRA_ADDRESS_SANITIZER)
        LeaveSanitizerRecordsUnscanned();
#endif
        GC_expand_hp(kInitialHeapSize);
        // Threads other than this one join through ScriptingThreadAttach.
        GC_allow_register_threads();
        t_IsAttached = true;
        s_CollectorThread = GetCurrentThreadId();
        s_IsInitialized.store(true, std::memory_order_release);
    });
}

bool IsCollectorInitialized()
{
    return s_IsInitialized.load(std::memory_order_acquire);
}

constinit thread_local ThreadBatches* t_Batches = nullptr;

namespace
{
// The last object of the run that starts at head (see ThreadBatches). Each
// read is of an object already known to be in the list, at an address
// worked out rather than loaded, so the reads do not wait on each other.
void* FindRunLast(void* head, size_t stride)
{
    if (head == nullptr)
        return nullptr;
    char* last = static_cast<char*>(head);
    while (static_cast<char*>(GC_NEXT(last)) == last - stride)
        last -= stride;
    return last;
}

void* AllocateFromBatch(size_t size)
{
    ThreadBatches* batches = t_Batches;
    if (batches == nullptr)
    {
        batches = static_cast<ThreadBatches*>(GC_MALLOC_UNCOLLECTABLE(sizeof(ThreadBatches)));
        if (batches == nullptr)
            return nullptr;
        t_Batches = batches;
    }
    const size_t bucket = BatchBucketOf(size);
    const size_t stride = kBatchGranuleBytes * bucket;
    void* memory = batches->m_Free[bucket];
    if (memory == nullptr)
    {
        memory = GC_malloc_many(stride - 1);
        if (memory == nullptr)
            return nullptr;
        batches->m_RunLast[bucket] = FindRunLast(memory, stride);
    }
    void* next = GC_NEXT(memory);
    batches->m_Free[bucket] = next;
    // Inside a run its last object stays where it was; past it the next run
    // starts at the new head (none when the batch is used up).
    if (memory == batches->m_RunLast[bucket])
        batches->m_RunLast[bucket] = FindRunLast(next, stride);
    GC_NEXT(memory) = nullptr; // the rest of the object came cleared
    return memory;
}

// The thread's unused batches go back to the collector with the thread: its
// objects are then unreachable and reclaimed by the next collection.
void ReleaseThreadBatches()
{
    if (t_Batches == nullptr)
        return;
    GC_FREE(t_Batches);
    t_Batches = nullptr;
}

void* AllocateFromCollector(size_t size, bool containsReferences)
{
    if (containsReferences)
        return GC_MALLOC(size); // cleared by the collector
    void* memory = GC_MALLOC_ATOMIC(size);
    if (memory != nullptr)
        std::memset(memory, 0, size);
    return memory;
}
} // namespace

void* AllocateManagedMemory(size_t size, bool containsReferences)
{
    InitializeCollector();
    if (t_IsAttached)
    {
        // The off test inline: this runs on every managed allocation.
        if (g_GCStressInterval.load(std::memory_order_relaxed) != 0)
            CollectIfStressedOnAllocation();
        // Batches belong to attached threads only: their heads must be
        // released when the thread leaves the runtime.
        if (containsReferences && size != 0 && size <= kLargestBatchedSize)
            return AllocateFromBatch(size);
        return AllocateFromCollector(size, containsReferences);
    }
    // An unattached thread's stack is not scanned: the new object can be
    // reclaimed while the thread still uses it. That is the caller's fault;
    // but a collection started from a thread the collector does not know
    // would abort the process, so the thread is registered for the
    // allocation itself.
#ifndef NDEBUG
    NUVRA_LOG_AT("Managed allocation from a thread that is not attached to the scripting runtime", kLogModeAssert, 0);
#endif
    GC_stack_base stackBase;
    const bool registered = GC_get_stack_base(&stackBase) == GC_SUCCESS && GC_register_my_thread(&stackBase) == GC_SUCCESS;
    void* memory = AllocateFromCollector(size, containsReferences);
    if (registered)
        GC_unregister_my_thread();
    return memory;
}

void* AllocateUncollectableMemory(size_t size)
{
    InitializeCollector();
    return GC_MALLOC_UNCOLLECTABLE(size);
}

void FreeUncollectableMemory(void* memory)
{
    GC_FREE(memory);
}

void CollectGarbage()
{
    InitializeCollector();
    GC_gcollect();
}

size_t GetCollectedHeapSize()
{
    InitializeCollector();
    return GC_get_heap_size();
}

size_t GetCollectionCount()
{
    InitializeCollector();
    return static_cast<size_t>(GC_get_gc_no());
}

bool IsCollectorMainThread()
{
    return IsCollectorInitialized() && pthread_equal(s_CollectorThread, GetCurrentThreadId()) != 0;
}

bool IsCurrentThreadAttached()
{
    return t_IsAttached;
}

void SetCurrentThreadAttached(bool attached)
{
    if (!attached)
        ReleaseThreadBatches();
    t_IsAttached = attached;
}
} // namespace Nuvra::Vorpex
