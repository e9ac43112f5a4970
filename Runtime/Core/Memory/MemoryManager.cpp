#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/ThreadHeapRequests.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/DebugAllocator.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/NuvraDefaultAllocator.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/CommandLine.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <malloc.h>
#include <new>

namespace Nuvra
{
namespace
{
using DefaultAllocator = NuvraDefaultAllocator<LowLevelAllocator>;
using FallbackAllocator = DynamicHeapAllocator<LowLevelAllocator>;
using ThreadTempAllocator = TLSAllocator<StackAllocator>;

constexpr uint32_t kFallbackPoolSize = 1024 * 1024;
constexpr size_t kFallbackSmallLargeThreshold = 0;
constexpr uint64_t kOverflowMargin = 65536;
constexpr char kOverflowMessage[] = "Overflow in memory allocator.";

// The manager and every allocator object it makes itself live one after
// another in this arena: none of them may come from the heap they create.
// Each placement is padded to 64 bytes, the arena's own alignment.
constexpr size_t kPlacementAlignment = 64;
constexpr size_t Padded(size_t size)
{
    return (size + kPlacementAlignment - 1) & ~(kPlacementAlignment - 1);
}
constexpr size_t kDefaultSetSize = 4 * Padded(sizeof(DefaultAllocator)) + Padded(sizeof(IphoneNewLabelAllocator)) +
                                  Padded(sizeof(ThreadsafeLinearAllocator));
constexpr size_t kDebugSetSize = Padded(sizeof(DebugAllocator));
constexpr size_t kArenaSize = Padded(sizeof(MemoryManager)) + Padded(sizeof(FallbackAllocator)) +
                              (kDefaultSetSize > kDebugSetSize ? kDefaultSetSize : kDebugSetSize) +
                              Padded(sizeof(ThreadTempAllocator));

// "ALLOC_TEMP_JOB": temporaries of jobs, freed on any thread.
constexpr int kTempJobBlockSize = 262144;
constexpr int kTempJobMaximumBlockCount = 64;

alignas(kPlacementAlignment) unsigned char s_Arena[kArenaSize];
size_t s_ArenaUsed = 0;

// Placements happen only while the manager is built and while the main thread
// sets up the allocator set, before any other engine thread exists.
template <class T, class... Arguments>
T* PlaceInArena(Arguments&&... arguments)
{
    static_assert(alignof(T) <= kPlacementAlignment);
    const size_t size = Padded(sizeof(T));
    if (size > kArenaSize - s_ArenaUsed)
        __builtin_trap(); // the arena is sized for exactly this set: running out is a build fault
    void* memory = s_Arena + s_ArenaUsed;
    s_ArenaUsed += size;
    return new (memory) T(static_cast<Arguments&&>(arguments)...);
}

bool WouldOverflow(size_t size, int alignment)
{
    const uint64_t limit = std::numeric_limits<uint64_t>::max();
    const uint64_t margin = static_cast<uint64_t>(static_cast<uint32_t>(alignment)) + kOverflowMargin;
    return static_cast<uint64_t>(size) > limit - margin;
}

void ReportOverflow(uint32_t options)
{
    const uint32_t mode = (options & kAllocateOptionReturnNullIfOutOfMemory) ? kLogModeWarning : 0x11u;
    LogMessage(kOverflowMessage, 0, "", 0, mode, 0, 0, 0);
}

bool IsCustomSlotFree(uintptr_t slot)
{
    return slot <= static_cast<uintptr_t>(kMaxCustomAllocators);
}

// A label without an allocator (outside the table, or a free custom slot) is
// served by the default allocator; the first such request is reported.
std::atomic<bool> s_HasReportedLabelWithoutAllocator{false};
void ReportLabelWithoutAllocator(MemLabel label)
{
    if (s_HasReportedLabelWithoutAllocator.exchange(true, std::memory_order_relaxed))
        return;
    char message[128];
    std::snprintf(message, sizeof(message),
                  "Memory label %d has no allocator; the default allocator serves it.", label);
    LogMessage(message, 0, "", 0, kLogModeError, 0, 0, 0);
}
} // namespace

void ReportText::Append(const char* format, ...)
{
    if (m_Length >= kCapacity)
        return;
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(m_Text + m_Length, kCapacity + 1 - m_Length, format, arguments);
    va_end(arguments);
    if (written > 0)
        m_Length = std::min(kCapacity, m_Length + static_cast<size_t>(written));
}

MemoryManager::MemoryManager()
{
    m_FallbackAllocator =
        PlaceInArena<FallbackAllocator>(kFallbackPoolSize, kFallbackSmallLargeThreshold, true, "ALLOC_FALLBACK");
    for (int slot = 0; slot < kMaxCustomAllocators; ++slot)
        m_CustomSlots[slot] = static_cast<uintptr_t>(slot + 1);
    m_FirstFreeCustomSlot = 0;
    std::fill(std::begin(m_LabelTable), std::end(m_LabelTable), m_FallbackAllocator);
}

// The manager lives for the whole process; its destructor never runs.
MemoryManager::~MemoryManager() = default;

namespace
{
// Inlined into this file's entry points; other files call GetMemoryManager.
inline __attribute__((always_inline)) MemoryManager& Manager()
{
    // The first allocation of the process constructs the manager, during
    // static initialisation and so on one thread; the guard of the local
    // static makes even a concurrent first call safe. The pointer has no
    // destructor, so the manager outlives every static that frees memory.
    static MemoryManager* const manager = PlaceInArena<MemoryManager>();
    return *manager;
}
} // namespace

MemoryManager& GetMemoryManager()
{
    return Manager();
}

void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (m_RegisteredAllocatorCount >= kMaxRegisteredAllocators)
        __builtin_trap();
    m_RegisteredAllocators[m_RegisteredAllocatorCount++] = allocator;
}

void MemoryManager::InitializeAllocatorSet()
{
    // Every routing goes through here so that the inline table always names
    // the label's allocator where it is a default allocator (whose common
    // requests are then served without a virtual call) and null elsewhere.
    const auto route = [this](std::initializer_list<MemLabel> labels, BaseAllocator* allocator,
                              DefaultAllocator* inlineAllocator)
    {
        for (MemLabel label : labels)
        {
            m_LabelTable[label] = allocator;
            m_DefaultAllocatorOf[label] = inlineAllocator;
        }
    };
    const auto routeAll = [this](BaseAllocator* allocator, DefaultAllocator* inlineAllocator)
    {
        std::fill(std::begin(m_LabelTable), std::end(m_LabelTable), allocator);
        std::fill(std::begin(m_DefaultAllocatorOf), std::end(m_DefaultAllocatorOf), inlineAllocator);
    };

    if (HasCommandLineOption("debugallocator"))
    {
        DebugAllocator* debugAllocator = PlaceInArena<DebugAllocator>("ALLOC_DEBUG");
        const EngineString value = GetCommandLineOptionValue("debugallocator");
        const int guardMode = (!value.empty() && value[0] >= '0' && value[0] <= '2') ? value[0] - '0' : 2;
        debugAllocator->SetGuardMode(guardMode);
        RegisterAllocator(debugAllocator);
        routeAll(debugAllocator, nullptr);
        m_IsDebugAllocatorInUse = true;
    }
    else
    {
        DefaultAllocator* defaultAllocator = PlaceInArena<DefaultAllocator>("ALLOC_DEFAULT");
        RegisterAllocator(defaultAllocator);
        routeAll(defaultAllocator, defaultAllocator);

        BaseAllocator* tempJobAllocator =
            PlaceInArena<ThreadsafeLinearAllocator>(kTempJobBlockSize, kTempJobMaximumBlockCount, "ALLOC_TEMP_JOB");
        RegisterAllocator(tempJobAllocator);
        route({kMemTempJobAlloc}, tempJobAllocator, nullptr);

        m_NewDeleteAllocator = PlaceInArena<IphoneNewLabelAllocator>("IOS new_delete");
        RegisterAllocator(m_NewDeleteAllocator);
        route({kMemNewDelete}, m_NewDeleteAllocator, nullptr);

        DefaultAllocator* gameObjectAllocator = PlaceInArena<DefaultAllocator>("ALLOC_GAMEOBJECT");
        RegisterAllocator(gameObjectAllocator);
        route({kMemBaseObject}, gameObjectAllocator, gameObjectAllocator);

        DefaultAllocator* gfxAllocator = PlaceInArena<DefaultAllocator>("ALLOC_GFX");
        RegisterAllocator(gfxAllocator);
        route({kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry,
               kMemTexture},
              gfxAllocator, gfxAllocator);

        DefaultAllocator* profilerAllocator = PlaceInArena<DefaultAllocator>("ALLOC_PROFILER");
        RegisterAllocator(profilerAllocator);
        route({kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString}, profilerAllocator, profilerAllocator);
    }

    // Label 1 reaches the calling thread's stack allocator, with either set.
    m_PerThreadTempAllocator = PlaceInArena<ThreadTempAllocator>("ALLOC_TEMP_THREAD");
    RegisterAllocator(m_PerThreadTempAllocator);
    route({kMemTempAlloc}, m_PerThreadTempAllocator, nullptr);

    m_ArePerThreadAllocatorsReady = true;
    m_IsInitialized = true;
}

BaseAllocator* MemoryManager::GetAllocator(MemLabel label)
{
    if (label >= 0 && label < kMemLabelCount)
        return m_LabelTable[label];
    if (IsCustomLabel(label))
    {
        const uintptr_t slot = m_CustomSlots[label - kMemFirstCustomLabel];
        return IsCustomSlotFree(slot) ? nullptr : reinterpret_cast<BaseAllocator*>(slot);
    }
    return nullptr;
}

inline BaseAllocator* MemoryManager::GetAllocatorOrDefault(MemLabel label)
{
    // Named labels are the common case; the rest (custom slots, reports) stays out of line.
    if (static_cast<uint32_t>(label) < static_cast<uint32_t>(kMemLabelCount))
        return m_LabelTable[label];
    return GetOtherAllocatorOrDefault(label);
}

BaseAllocator* MemoryManager::GetOtherAllocatorOrDefault(MemLabel label)
{
    if (BaseAllocator* allocator = GetAllocator(label))
        return allocator;
    ReportLabelWithoutAllocator(label);
    return m_LabelTable[kMemDefault];
}

namespace
{
// Requests of the calling thread that went to a heap rather than to its
// temporary stack: what "a frame allocates nothing" is measured by.
thread_local uint64_t t_HeapRequestCount = 0;
} // namespace

uint64_t GetThreadHeapRequestCount()
{
    return t_HeapRequestCount;
}

// The common request (the allocator set is up, a named label other than the
// thread's temporary one, a size far from overflowing) is served here; the
// rest and every failure go out of line, so this stays a few instructions
// in front of the allocator's own call.
void* MemoryManager::Allocate(size_t size, int alignment, MemLabel label, uint32_t options, const char* file,
                              int line)
{
    return AllocateInline(size, alignment, label, options, file, line);
}

inline void* MemoryManager::AllocateInline(size_t size, int alignment, MemLabel label, uint32_t options,
                                           const char* file, int line)
{
    if (__builtin_expect(m_IsInitialized && size - 1 < kOverflowMargin &&
                             static_cast<uint32_t>(label) < static_cast<uint32_t>(kMemLabelCount) &&
                             label != kMemTempAlloc,
                         1))
    {
        ++t_HeapRequestCount;
        alignment = NormalizeAlignment(alignment);
        DefaultAllocator* const defaultAllocator = m_DefaultAllocatorOf[label];
        void* const memory = defaultAllocator != nullptr ? defaultAllocator->AllocateInline(size, alignment)
                                                         : m_LabelTable[label]->Allocate(size, alignment);
        if (__builtin_expect(memory != nullptr, 1))
            return memory;
        if (!(options & kAllocateOptionReturnNullIfOutOfMemory))
            ReportOutOfMemory(size, alignment, label, line, file);
        return nullptr;
    }
    return AllocateOther(size, alignment, label, options, file, line);
}

void* MemoryManager::AllocateOther(size_t size, int alignment, MemLabel label, uint32_t options, const char* file,
                                   int line)
{
    if (size == 0)
        size = 1;
    alignment = NormalizeAlignment(alignment);
    if (WouldOverflow(size, alignment))
    {
        ReportOverflow(options);
        return nullptr;
    }

    if (!m_IsInitialized)
        return m_FallbackAllocator->Allocate(size, alignment);

    void* memory = nullptr;
    if (label != kMemTempAlloc)
        ++t_HeapRequestCount;
    if (label == kMemTempAlloc)
    {
        // A thread without a stack allocator (or one that cannot serve the
        // request) has its temporary memory served by the overflow label.
        if (m_PerThreadTempAllocator != nullptr)
            memory = m_PerThreadTempAllocator->Allocate(size, alignment);
        if (memory == nullptr)
            return Allocate(size, alignment, kMemTempOverflow, options, file, line);
    }
    else
    {
        memory = GetAllocatorOrDefault(label)->Allocate(size, alignment);
    }

    if (memory == nullptr && !(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, alignment, label, line, file);
    return memory;
}

void MemoryManager::Deallocate(void* pointer, MemLabel label)
{
    DeallocateInline(pointer, label);
}

inline void MemoryManager::DeallocateInline(void* pointer, MemLabel label)
{
    // The common free: a named label other than the thread's temporary one.
    if (__builtin_expect(m_IsInitialized && static_cast<uint32_t>(label) < static_cast<uint32_t>(kMemLabelCount) &&
                             label != kMemTempAlloc && pointer != nullptr,
                         1))
    {
        DefaultAllocator* const defaultAllocator = m_DefaultAllocatorOf[label];
        const bool isOwn = defaultAllocator != nullptr ? defaultAllocator->TryDeallocateInline(pointer)
                                                       : m_LabelTable[label]->TryDeallocate(pointer);
        if (!isOwn)
            DeallocateAnywhere(pointer);
        return;
    }
    DeallocateOther(pointer, label);
}

void MemoryManager::DeallocateOther(void* pointer, MemLabel label)
{
    if (pointer == nullptr)
        return;
    if (!m_IsInitialized)
    {
        DeallocateAnywhere(pointer);
        return;
    }
    if (label == kMemTempAlloc)
    {
        if (m_PerThreadTempAllocator != nullptr && m_PerThreadTempAllocator->TryDeallocate(pointer))
            return;
        Deallocate(pointer, kMemTempOverflow);
        return;
    }
    // Every label frees through an ownership test: a block freed under a
    // label that is not its own must reach its real owner, never a foreign
    // allocator that would free a block it never made.
    BaseAllocator* allocator = GetAllocator(label);
    if (allocator != nullptr && allocator->TryDeallocate(pointer))
        return;
    DeallocateAnywhere(pointer);
}

void MemoryManager::DeallocateAnywhere(void* pointer)
{
    if (pointer == nullptr)
        return;
    if (BaseAllocator* owner = GetAllocatorContainingPtr(pointer))
    {
        owner->Deallocate(pointer);
        return;
    }
    // Memory of the system new/delete allocator stays known after the
    // allocator set is torn down, so the deletes of static destructors still
    // return it to the system instead of leaking it.
    if (IphoneNewLabelAllocator::ReleaseSystemBlock(pointer))
        return;
    // Every block the system allocator hands out for the engine is tracked
    // above, so a pointer nobody owns is not a block start of any heap (an
    // interior pointer, a second free, temporary memory freed on another
    // thread): handing it to the system free would corrupt the heap. It is
    // reported and left alone. Once torn down, memory of a destroyed
    // allocator has no owner either, and freeing it quietly does nothing.
    if (m_IsInitialized)
        LogMessage("Free of a pointer no allocator owns was ignored.", 0, "", 0, kLogModeError, 0, 0, 0);
}

BaseAllocator* MemoryManager::GetAllocatorContainingPtr(const void* pointer)
{
    for (int index = 0; index < m_RegisteredAllocatorCount; ++index)
    {
        BaseAllocator* allocator = m_RegisteredAllocators[index];
        if (allocator->IsAssigned() && allocator->Contains(pointer))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(pointer))
        return m_FallbackAllocator;
    {
        ScopedMutexLock lock(m_CustomSlotMutex);
        for (uintptr_t slot : m_CustomSlots)
        {
            if (IsCustomSlotFree(slot))
                continue;
            BaseAllocator* allocator = reinterpret_cast<BaseAllocator*>(slot);
            if (allocator->Contains(pointer))
                return allocator;
        }
    }
    if (m_PerThreadTempAllocator != nullptr && m_PerThreadTempAllocator->Contains(pointer))
        return m_PerThreadTempAllocator;
    return nullptr;
}

void* MemoryManager::Reallocate(void* pointer, size_t size, int alignment, MemLabel label, uint32_t options,
                                const char* file, int line)
{
    if (pointer == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    if (size == 0)
    {
        Deallocate(pointer, label);
        return nullptr;
    }
    const int callerAlignment = alignment;
    alignment = NormalizeAlignment(alignment);
    if (WouldOverflow(size, alignment))
    {
        ReportOverflow(options);
        return nullptr;
    }

    if (!m_IsInitialized)
        return ReallocateWhileNotInitialized(pointer, size, alignment);

    if (label == kMemTempAlloc && (m_PerThreadTempAllocator == nullptr || !m_PerThreadTempAllocator->IsAssigned()))
        return Reallocate(pointer, size, callerAlignment, kMemTempOverflow, options, file, line);

    if (label != kMemTempAlloc)
        ++t_HeapRequestCount;
    BaseAllocator* allocator = label == kMemTempAlloc ? m_PerThreadTempAllocator : GetAllocatorOrDefault(label);
    if (!allocator->Contains(pointer))
        return ReallocateByMoving(pointer, size, callerAlignment, label, options, file, line);

    void* memory = allocator->Reallocate(pointer, size, alignment);
    // A temporary allocator that cannot resize yields null and the old block stays valid.
    if (memory == nullptr && !IsTempLabel(label) && !(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, alignment, label, line, file);
    return memory;
}

void* MemoryManager::ReallocateByMoving(void* pointer, size_t size, int alignment, MemLabel label,
                                        uint32_t options, const char* file, int line)
{
    BaseAllocator* owner = GetAllocatorContainingPtr(pointer);
    size_t oldSize = 0;
    if (owner != nullptr)
        oldSize = owner->GetPtrSize(pointer);
    else if (IphoneNewLabelAllocator::OwnsSystemBlock(pointer))
        oldSize = malloc_usable_size(pointer);
    else
    {
        // Nobody made this block: copying from it would read memory of unknown size.
        LogMessage("Reallocate of a pointer no allocator owns was refused.", 0, "", 0, kLogModeError, 0, 0, 0);
        return nullptr;
    }

    void* memory = Allocate(size, alignment, label, options, file, line);
    if (memory == nullptr)
        return nullptr;
    std::memcpy(memory, pointer, std::min(oldSize, size));
    DeallocateAnywhere(pointer);
    return memory;
}

void* MemoryManager::ReallocateWhileNotInitialized(void* pointer, size_t size, int alignment)
{
    if (m_FallbackAllocator->Contains(pointer))
        return m_FallbackAllocator->Reallocate(pointer, size, alignment);
    // After tear-down, system new/delete memory can still move into the fallback heap.
    if (IphoneNewLabelAllocator::OwnsSystemBlock(pointer))
    {
        void* memory = m_FallbackAllocator->Allocate(size, alignment);
        if (memory == nullptr)
            return nullptr;
        std::memcpy(memory, pointer, std::min(malloc_usable_size(pointer), size));
        IphoneNewLabelAllocator::ReleaseSystemBlock(pointer);
        return memory;
    }
    LogMessage("Reallocate of a pointer no allocator owns was refused.", 0, "", 0, kLogModeError, 0, 0, 0);
    return nullptr;
}

void MemoryManager::ThreadInitialize(size_t stackBlockSize)
{
    size_t defaultBlockSize = kWorkerThreadStackBlockSize;
    if (IsMainThread() && !m_ArePerThreadAllocatorsReady && !m_IsTornDown)
    {
        InitializeAllocatorSet();
        defaultBlockSize = kMainThreadStackBlockSize;
    }
    // With the debugging allocator no thread gets a stack allocator: its
    // temporary memory goes to label 3 and so to the debugging allocator.
    if (!m_IsInitialized || m_IsDebugAllocatorInUse || m_PerThreadTempAllocator == nullptr)
        return;
    // A second initialisation of a thread would orphan the memory of its first allocator.
    if (m_PerThreadTempAllocator->IsAssigned())
        return;

    // The main thread's overflow goes to the job allocator, which is cheap
    // and lock-free; other threads overflow to the regular heap.
    const MemLabel overflowLabel = IsMainThread() ? kMemTempJobAlloc : kMemTempOverflow;
    StackAllocator* stackAllocator = NUVRA_NEW(StackAllocator, kMemManager)(
        stackBlockSize != 0 ? stackBlockSize : defaultBlockSize, overflowLabel, "ALLOC_TEMP_THREAD");
    if (stackAllocator != nullptr)
        m_PerThreadTempAllocator->ThreadInitialize(stackAllocator);
}

StackAllocator* MemoryManager::GetThreadStackAllocator() const
{
    return m_PerThreadTempAllocator != nullptr ? m_PerThreadTempAllocator->GetCurrentAllocator() : nullptr;
}

void MemoryManager::ThreadFrameMaintenance()
{
    if (m_PerThreadTempAllocator != nullptr)
        m_PerThreadTempAllocator->FrameMaintenance(false);
}

void MemoryManager::SetTempAllocatorSize(size_t size)
{
    StackAllocator* stackAllocator = GetThreadStackAllocator();
    if (stackAllocator == nullptr)
        return;
    // Moving the block under live allocations would leave them dangling.
    if (!stackAllocator->ResizeBlock(size))
        LogMessage("SetTempAllocatorSize: the temporary stack block was not resized (allocations alive, size 0, "
                   "or out of memory).",
                   0, "", 0, kLogModeError, 0, 0, 0);
}

void MemoryManager::ThreadCleanup()
{
    for (int index = 0; index < m_RegisteredAllocatorCount; ++index)
        m_RegisteredAllocators[index]->ThreadCleanup();
    if (!IsMainThread() || !m_IsInitialized)
        return;

    // From here on every request takes the not-initialised path.
    m_IsInitialized = false;
    m_IsTornDown = true;
    m_PerThreadTempAllocator = nullptr;
    m_NewDeleteAllocator = nullptr;
    for (int index = m_RegisteredAllocatorCount - 1; index >= 0; --index)
    {
        m_RegisteredAllocators[index]->~BaseAllocator();
        m_RegisteredAllocators[index] = nullptr;
    }
    m_RegisteredAllocatorCount = 0;
    std::fill(std::begin(m_LabelTable), std::end(m_LabelTable), m_FallbackAllocator);
    std::fill(std::begin(m_DefaultAllocatorOf), std::end(m_DefaultAllocatorOf), nullptr);
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    for (int index = 0; index < m_RegisteredAllocatorCount; ++index)
        m_RegisteredAllocators[index]->FrameMaintenance(cleanup);
}

void MemoryManager::PrintMemoryOverview(ReportText& text) const
{
    text.Append("Memory overview\n\n");
    for (int index = 0; index < m_RegisteredAllocatorCount; ++index)
    {
        const BaseAllocator* allocator = m_RegisteredAllocators[index];
        text.Append("[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                    allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                    allocator->GetReservedMemorySize());
    }
}

__attribute__((noinline, cold)) void ReportOutOfMemory(size_t size, int alignment, MemLabel label, int line,
                                                        const char* file)
{
    // One report at a time: the text lives in static storage so that
    // reporting never allocates.
    static Mutex reportMutex;
    static ReportText text;
    ScopedMutexLock lock(reportMutex);

    text.clear();
    text.Append("Could not allocate memory: System out of memory!\n");
    text.Append("Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size, alignment,
                GetMemLabelName(label));
    text.Append("Allocation happend at: Line:%d in %s\n", line, file ? file : "");
    GetMemoryManager().PrintMemoryOverview(text);

    PrintConsole("%s", text.c_str());
    LogMessage(text.c_str(), 0, "", 0, kLogModeFatalForModule, 0, 0, 0);
}

namespace
{
// Failures a test asked for on its own thread (see FailNextAllocationsOnThisThread).
thread_local MemLabel t_FailingLabel = -1;
thread_local int t_FailuresLeft = 0;

inline bool TakeRequestedFailure(MemLabel label)
{
    if (__builtin_expect(t_FailuresLeft == 0, 1) || label != t_FailingLabel)
        return false;
    --t_FailuresLeft;
    return true;
}

__attribute__((noinline, cold)) void* FailAsOutOfMemory(size_t size, int alignment, MemLabel label, uint32_t options,
                                                         const char* file, int line)
{
    if (!(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, alignment, label, line, file);
    return nullptr;
}
} // namespace

void FailNextAllocationsOnThisThread(MemLabel label, int count)
{
    t_FailingLabel = label;
    t_FailuresLeft = count;
}

// The manager's routing is inlined into each entry point, so a request costs
// one call before it reaches its allocator.
void* LabelledAlloc(size_t size, int alignment, MemLabel label, uint32_t options,
                                             const char* file, int line)
{
    if (TakeRequestedFailure(label))
        return FailAsOutOfMemory(size, alignment, label, options, file, line);
    return Manager().AllocateInline(size, alignment, label, options, file, line);
}

void* LabelledNew(size_t size, MemLabel label, int alignment, const char* file, int line)
{
    if (TakeRequestedFailure(label))
        return FailAsOutOfMemory(size, alignment, label, 0, file, line);
    return Manager().AllocateInline(size, alignment, label, 0, file, line);
}

void* LabelledRealloc(void* pointer, size_t size, int alignment, MemLabel label, uint32_t options,
                      const char* file, int line)
{
    return GetMemoryManager().Reallocate(pointer, size, alignment, label, options, file, line);
}

void LabelledFree(void* pointer, MemLabel label)
{
    Manager().DeallocateInline(pointer, label);
}

void LabelledFreeNoThrow(void* pointer, MemLabel label) noexcept
{
    Manager().DeallocateInline(pointer, label);
}

void* GlobalOperatorNew(size_t size)
{
    return Manager().AllocateInline(size == 0 ? 4 : size, 16, kMemNewDelete, 0, "Overloaded New", 0);
}

void* GlobalOperatorNewArray(size_t size)
{
    return Manager().AllocateInline(size == 0 ? 4 : size, 16, kMemNewDelete, 0, "Overloaded New[]", 0);
}

void* GlobalOperatorNewNoThrow(size_t size)
{
    return Manager().AllocateInline(size, 16, kMemNewDelete, 0, "Overloaded New", 0);
}

void GlobalOperatorDelete(void* pointer)
{
    Manager().DeallocateInline(pointer, kMemNewDelete);
}

void GlobalOperatorDeleteArray(void* pointer)
{
    Manager().DeallocateInline(pointer, kMemNewDelete);
}
} // namespace Nuvra
