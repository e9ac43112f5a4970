#include "Runtime/Core/Memory/DebugAllocator.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace Nuvra
{
namespace
{
constexpr int kMaximumPlacementAttempts = 33; // hints spaced by one page, then 2, 4, ... 2^32 pages
constexpr size_t kHeaderBytes = 16;
constexpr size_t kMinimumAlignment = 16;

struct DebugHeader
{
    uint64_t m_Size;
    uint16_t m_Offset;
    uint16_t m_Overhead;
    uint32_t m_Tag;
};
static_assert(sizeof(DebugHeader) == kHeaderBytes);

size_t UserAlignment(int alignment)
{
    size_t value = alignment < static_cast<int>(kMinimumAlignment) ? kMinimumAlignment : static_cast<size_t>(alignment);
    if ((value & (value - 1)) != 0)
        value = size_t(1) << (64 - __builtin_clzll(value));
    return value;
}

DebugHeader ReadHeader(const void* pointer)
{
    DebugHeader header;
    std::memcpy(&header, static_cast<const char*>(pointer) - kHeaderBytes, sizeof(header));
    return header;
}

void WidenMinimum(std::atomic<uintptr_t>& value, uintptr_t candidate)
{
    uintptr_t current = value.load(std::memory_order_relaxed);
    while (candidate < current && !value.compare_exchange_weak(current, candidate, std::memory_order_release,
                                                              std::memory_order_relaxed))
    {
    }
}

void WidenMaximum(std::atomic<uintptr_t>& value, uintptr_t candidate)
{
    uintptr_t current = value.load(std::memory_order_relaxed);
    while (candidate > current && !value.compare_exchange_weak(current, candidate, std::memory_order_release,
                                                              std::memory_order_relaxed))
    {
    }
}
} // namespace

DebugAllocator::DebugAllocator(const char* name) : BaseAllocator(name), m_PageSize(static_cast<size_t>(sysconf(_SC_PAGESIZE)))
{
    // Start handing out addresses where the system would put a fresh mapping.
    void* probe = mmap(nullptr, m_PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe != MAP_FAILED)
    {
        m_NextMappingAddress.store(reinterpret_cast<uintptr_t>(probe) + m_PageSize, std::memory_order_relaxed);
        munmap(probe, m_PageSize);
    }
}

void DebugAllocator::SetGuardMode(int mode)
{
    m_GuardMode = (mode == kGuardNone || mode == kGuardReadOnly) ? mode : kGuardNoAccess;
}

// A mapping of bytes at or above the next mapping address: consecutive
// mappings then keep a gap behind each other's guard page. The system may
// place a mapping elsewhere when the hint is taken; a mapping below the hint
// is given back and the next, further hint tried.
void* DebugAllocator::MapAtOrAbove(size_t bytes)
{
    for (int attempt = 0; attempt < kMaximumPlacementAttempts; ++attempt)
    {
        const uintptr_t stride = bytes + (m_PageSize << attempt);
        // Relaxed: the hint only has to be distinct per caller, it orders nothing.
        const uintptr_t hint = m_NextMappingAddress.fetch_add(stride, std::memory_order_relaxed);
        void* mapping = mmap(reinterpret_cast<void*>(hint), bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED)
            return nullptr;
        if (reinterpret_cast<uintptr_t>(mapping) >= hint)
            return mapping;
        munmap(mapping, bytes);
    }
    return nullptr;
}

void* DebugAllocator::Allocate(size_t size, int alignment)
{
    const size_t userAlignment = UserAlignment(alignment);
    const size_t page = m_PageSize;
    if (size > SIZE_MAX / 2 - userAlignment - 3 * page)
        return nullptr;
    const size_t bytes = (size + userAlignment + 2 * page + kHeaderBytes - 1 + page - 1) & ~(page - 1);
    const size_t overhead = bytes - size;

    // Validate before mapping: the offset is at most the overhead.
    if (overhead > UINT16_MAX)
        return nullptr;

    void* mapping = MapAtOrAbove(bytes);
    if (mapping == nullptr)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapping);
    const uintptr_t guardPage = start + bytes - page;
    if (m_GuardMode == kGuardNoAccess)
    {
        mprotect(reinterpret_cast<void*>(guardPage), page, PROT_NONE);
        madvise(reinterpret_cast<void*>(guardPage), page, MADV_DONTNEED);
    }
    else if (m_GuardMode == kGuardReadOnly)
    {
        mprotect(reinterpret_cast<void*>(guardPage), page, PROT_READ);
    }

    const uintptr_t user = (guardPage - size) & ~uintptr_t(userAlignment - 1);
    const DebugHeader header{size, static_cast<uint16_t>(user - start), static_cast<uint16_t>(overhead), kTag};
    std::memcpy(reinterpret_cast<void*>(user - kHeaderBytes), &header, sizeof(header));

    WidenMinimum(m_SpanStart, start);
    WidenMaximum(m_SpanEnd, start + bytes);
    {
        ScopedMutexLock lock(m_Mutex);
        m_UsedBytes += size;
        m_OverheadBytes += overhead;
        m_ReservedBytes += bytes;
        UpdatePeak();
        ++m_AllocationCount;
    }
    return reinterpret_cast<void*>(user);
}

void* DebugAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer != nullptr && !Contains(pointer))
        return nullptr;
    void* result = Allocate(size, alignment);
    if (result == nullptr || pointer == nullptr)
        return result;
    std::memcpy(result, pointer, std::min(size, static_cast<size_t>(ReadHeader(pointer).m_Size)));
    Deallocate(pointer);
    return result;
}

void DebugAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr || !Contains(pointer))
        return;
    const DebugHeader header = ReadHeader(pointer);
    const size_t bytes = header.m_Size + header.m_Overhead;
    {
        ScopedMutexLock lock(m_Mutex);
        m_UsedBytes -= header.m_Size;
        m_OverheadBytes -= header.m_Overhead;
        m_ReservedBytes -= bytes;
        --m_AllocationCount;
    }
    munmap(static_cast<char*>(pointer) - header.m_Offset, bytes);
}

bool DebugAllocator::Contains(const void* pointer) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    if ((address & (kMinimumAlignment - 1)) != 0)
        return false;
    // Acquire: pairs with the widening after a mapping was made, so a pointer
    // inside the span lies in memory that was mapped by then.
    const uintptr_t spanStart = m_SpanStart.load(std::memory_order_acquire);
    const uintptr_t spanEnd = m_SpanEnd.load(std::memory_order_acquire);
    if (address < spanStart + kHeaderBytes || address >= spanEnd)
        return false;
    return ReadHeader(pointer).m_Tag == kTag;
}

size_t DebugAllocator::GetPtrSize(const void* pointer) const
{
    return static_cast<size_t>(ReadHeader(pointer).m_Size);
}
} // namespace Nuvra
