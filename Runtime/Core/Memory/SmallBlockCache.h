#pragma once
// SmallBlockCache: system blocks a default allocator has unregistered, kept
// per thread for its next requests instead of going back to the system
// right away. A block in the cache belongs to no caller: its pointer is out
// of the membership tree and out of the statistics, exactly as if it had
// been freed, so ownership answers and figures do not change; only the
// system call is saved.
//
//   void* block = cache.Take(bytes);     // a block of at least bytes, or null
//   if (block == nullptr) block = System::Malloc(bytes);
//   ...
//   if (!cache.Keep(block)) System::Free(block);
//
// Blocks are sorted by what the system says they hold (its usable size), in
// classes 16 bytes apart, so a block serves any request of its class or
// below whatever size and alignment first asked for it. The cache works only
// over a system allocator that allows keeping its blocks
// (LLAllocator::kMayKeepFreedBlocks) and can tell a block's usable size
// (LLAllocator::UsableSize); over any other Take and Keep always refuse.
//
// Threads: each thread touches only its own lists (by GetThreadCacheIndex),
// so nothing is locked. The destructor and ReleaseAll must run when no other
// thread uses the owning allocator any more.

#include "Runtime/Core/Memory/ThreadCacheIndex.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(NUVRA_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define NUVRA_POISON_CACHED_BLOCK(address, size) ASAN_POISON_MEMORY_REGION((address), (size))
#define NUVRA_UNPOISON_CACHED_BLOCK(address, size) ASAN_UNPOISON_MEMORY_REGION((address), (size))
#else
#define NUVRA_POISON_CACHED_BLOCK(address, size) ((void)(address), (void)(size))
#define NUVRA_UNPOISON_CACHED_BLOCK(address, size) ((void)(address), (void)(size))
#endif

namespace Nuvra
{
template <class LLAllocator>
class SmallBlockCache
{
public:
    static constexpr bool kIsEnabled =
        requires(void* block) { LLAllocator::kMayKeepFreedBlocks, LLAllocator::UsableSize(block); };
    // Class c holds blocks of at least 16c + 8 usable bytes, the sizes the
    // system's own small chunks come in; the last class ends a little above 4 KiB.
    static constexpr int kClassCount = 264;
    // A thread keeps at most this many blocks of a class and this many bytes in all.
    static constexpr uint32_t kMaxBlocksPerClass = 128;
    static constexpr size_t kMaxBytesPerThread = size_t(1) << 20;

    SmallBlockCache() = default;
    ~SmallBlockCache() { ReleaseAll(); }
    SmallBlockCache(const SmallBlockCache&) = delete;
    SmallBlockCache& operator=(const SmallBlockCache&) = delete;

    static constexpr size_t ClassBytes(int blockClass) { return size_t(16) * static_cast<size_t>(blockClass) + 8; }
    // The largest request a class can serve.
    static constexpr size_t kLargestBlockBytes = ClassBytes(kClassCount - 1);

    void* Take(size_t bytes)
    {
        if constexpr (!kIsEnabled)
            return nullptr;
        const int index = GetThreadCacheIndex();
        if (index < 0)
            return nullptr;
        return TakeForThread(index, bytes);
    }

    // Take for the thread holding index (the calling thread's, >= 0).
    void* TakeForThread(int index, size_t bytes)
    {
        if constexpr (!kIsEnabled)
            return nullptr;
        const size_t blockClass = (bytes + 7) / 16;
        if (blockClass >= kClassCount)
            return nullptr;
        Lists* const lists = m_Threads[index];
        if (lists == nullptr || lists->m_Classes[blockClass].m_Count == 0)
            return nullptr;
        void* const block = lists->m_Classes[blockClass].m_Head;
        NUVRA_UNPOISON_CACHED_BLOCK(block, ClassBytes(static_cast<int>(blockClass)));
        std::memcpy(&lists->m_Classes[blockClass].m_Head, block, sizeof(void*));
        --lists->m_Classes[blockClass].m_Count;
        lists->m_Bytes -= ClassBytes(static_cast<int>(blockClass));
        return block;
    }

    // False when the block should go back to the system (too large, the
    // class or the thread's budget full, no cache for this thread).
    bool Keep(void* block)
    {
        const int index = GetThreadCacheIndex();
        return index >= 0 && KeepForThread(index, block);
    }

    // Keep for the thread holding index (the calling thread's, >= 0).
    bool KeepForThread(int index, void* block)
    {
        if constexpr (!kIsEnabled)
            return false;
        else
        {
            const size_t usable = LLAllocator::UsableSize(block);
            if (usable < ClassBytes(1))
                return false;
            const size_t blockClass = (usable - 8) / 16;
            if (blockClass >= kClassCount)
                return false;
            Lists* lists = m_Threads[index];
            if (lists == nullptr && (lists = CreateLists(index)) == nullptr)
                return false;
            const size_t bytes = ClassBytes(static_cast<int>(blockClass));
            if (lists->m_Classes[blockClass].m_Count >= kMaxBlocksPerClass || lists->m_Bytes + bytes > kMaxBytesPerThread)
                return false;
            std::memcpy(block, &lists->m_Classes[blockClass].m_Head, sizeof(void*));
            NUVRA_POISON_CACHED_BLOCK(static_cast<char*>(block) + sizeof(void*), bytes - sizeof(void*));
            lists->m_Classes[blockClass].m_Head = block;
            ++lists->m_Classes[blockClass].m_Count;
            lists->m_Bytes += bytes;
            return true;
        }
    }

    // The calling thread's blocks go back to the system (a thread that ends).
    void ReleaseThisThread()
    {
        const int index = ThreadCacheIndexDetail::t_Index;
        if (index >= 0)
            ReleaseLists(index);
    }

    // Every thread's blocks go back to the system.
    void ReleaseAll()
    {
        for (int index = 0; index < kMaxThreadCacheIndices; ++index)
            ReleaseLists(index);
    }

private:
    // Head and count side by side: one cache line per class touched.
    struct ClassList
    {
        void* m_Head;
        uint32_t m_Count;
    };
    struct Lists
    {
        size_t m_Bytes;
        ClassList m_Classes[kClassCount];
    };

    Lists* CreateLists(int index)
    {
        void* const memory = LLAllocator::Malloc(sizeof(Lists));
        if (memory == nullptr)
            return nullptr;
        std::memset(memory, 0, sizeof(Lists));
        m_Threads[index] = static_cast<Lists*>(memory);
        return m_Threads[index];
    }

    void ReleaseLists(int index)
    {
        Lists* const lists = m_Threads[index];
        if (lists == nullptr)
            return;
        for (int blockClass = 0; blockClass < kClassCount; ++blockClass)
        {
            void* block = lists->m_Classes[blockClass].m_Head;
            for (uint32_t count = lists->m_Classes[blockClass].m_Count; count > 0; --count)
            {
                NUVRA_UNPOISON_CACHED_BLOCK(block, sizeof(void*));
                void* next;
                std::memcpy(&next, block, sizeof(void*));
                NUVRA_UNPOISON_CACHED_BLOCK(block, ClassBytes(blockClass));
                LLAllocator::Free(block);
                block = next;
            }
        }
        LLAllocator::Free(lists);
        m_Threads[index] = nullptr;
    }

    // Entry i is written only by the thread holding cache index i (and by
    // ReleaseAll once no thread uses the allocator); a thread that takes an
    // index over is ordered after the previous holder by the index handover.
    Lists* m_Threads[kMaxThreadCacheIndices] = {};
};
} // namespace Nuvra
