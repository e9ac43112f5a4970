#include "Runtime/Core/Memory/PoolAllocator.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <cstring>

namespace Nuvra
{
namespace
{
uint32_t RoundUp(uint32_t value, uint32_t granularity)
{
    return (value + granularity - 1) / granularity * granularity;
}

// Free-list links are read and written bytewise: a block size need not be a
// multiple of a pointer's alignment.
inline void* NextFree(void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

inline void SetNextFree(void* block, void* next)
{
    std::memcpy(block, &next, sizeof(next));
}
} // namespace

PoolAllocator::PoolAllocator(bool growable, const char* name, int blockSize, int chunkBytes, MemLabel label,
                             int alignment)
    : m_Chunks(label), m_Alignment(static_cast<uint32_t>(alignment)), m_Label(label)
{
    m_BlockSize =
        blockSize > static_cast<int>(kMinBlockSize) ? static_cast<uint32_t>(blockSize) : kMinBlockSize;
    // A chunk holds at least one block, or adding a chunk would never yield one.
    const uint32_t requested = chunkBytes > 0 ? static_cast<uint32_t>(chunkBytes) : 0;
    m_ChunkSize = RoundUp(requested > m_BlockSize ? requested : m_BlockSize, kChunkGranularity);
    m_BlocksPerChunk = m_ChunkSize / m_BlockSize;
}

PoolAllocator::~PoolAllocator()
{
    // Blocks still handed out die with their chunks: none is visited.
    for (void* chunk : m_Chunks)
        LabelledFree(chunk, m_Label);
}

bool PoolAllocator::AddChunk()
{
    char* chunk = static_cast<char*>(
        LabelledAlloc(m_ChunkSize, static_cast<int>(m_Alignment), m_Label, 0, __FILE__, __LINE__));
    if (chunk == nullptr)
        return false;
    m_Chunks.push_back(chunk);

    // Blocks are linked in address order, so a fresh chunk is handed out front to back.
    for (uint32_t i = 0; i + 1 < m_BlocksPerChunk; ++i)
        SetNextFree(chunk + i * m_BlockSize, chunk + (i + 1) * m_BlockSize);
    SetNextFree(chunk + (m_BlocksPerChunk - 1) * m_BlockSize, m_FreeList);
    m_FreeList = chunk;
    return true;
}

void* PoolAllocator::Allocate(size_t size)
{
    if (size > m_BlockSize)
    {
        // The request is printed as an int, as the message always has been; clamp so it cannot wrap.
        const int requested = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size);
        ErrorString(FormatString("requested larger amount than block size! requested: %d, blocksize: %d",
                                 requested, static_cast<int>(m_BlockSize))
                        .c_str());
        return nullptr;
    }
    if (m_FreeList == nullptr)
    {
        AddChunk();
        if (m_FreeList == nullptr)
        {
            ErrorString("out of memory!");
            return nullptr;
        }
    }
    void* block = m_FreeList;
    m_FreeList = NextFree(block);
    return block;
}

void PoolAllocator::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    SetNextFree(block, m_FreeList);
    m_FreeList = block;
}

// The process-wide pool list. Pools may be made on any thread, so the list
// is guarded by its own lock; nothing else is locked while it is held.
namespace
{
struct PoolList
{
    Mutex m_Mutex;
    dynamic_array<PoolAllocator*>* m_Pools = nullptr; // made on first registration, freed at clean-up
};

PoolList& GetPoolList()
{
    static PoolList list;
    return list;
}

// The list is made by the runtime's initialisation (a pool made earlier
// makes it on the spot) and every pool is destroyed at its clean-up.
void CreatePoolList(void*)
{
    PoolList& list = GetPoolList();
    ScopedMutexLock lock(list.m_Mutex);
    if (list.m_Pools == nullptr)
        list.m_Pools = NUVRA_NEW(dynamic_array<PoolAllocator*>, kMemPoolAlloc)(kMemPoolAlloc);
}

void DestroyPoolList(void*) { CleanupPoolAllocators(); }

InitCleanupRegistration s_PoolListRegistration(&CreatePoolList, &DestroyPoolList, 0, nullptr);
} // namespace

PoolAllocator* CreatePoolAllocator(const char* name, int blockSize)
{
    PoolAllocator* pool = NUVRA_NEW(PoolAllocator, kMemPoolAlloc)(true, name, blockSize, kTypePoolChunkBytes,
                                                                  kMemPoolAlloc, kTypePoolAlignment);
    if (pool == nullptr)
        return nullptr;

    PoolList& list = GetPoolList();
    ScopedMutexLock lock(list.m_Mutex);
    if (list.m_Pools == nullptr)
        list.m_Pools = NUVRA_NEW(dynamic_array<PoolAllocator*>, kMemPoolAlloc)(kMemPoolAlloc);
    list.m_Pools->push_back(pool);
    return pool;
}

void CleanupPoolAllocators()
{
    PoolList& list = GetPoolList();
    ScopedMutexLock lock(list.m_Mutex);
    if (list.m_Pools == nullptr)
        return;
    for (PoolAllocator* pool : *list.m_Pools)
        NUVRA_DELETE(pool, kMemPoolAlloc);
    NUVRA_DELETE(list.m_Pools, kMemPoolAlloc);
    list.m_Pools = nullptr;
}

size_t GetRegisteredPoolAllocatorCount()
{
    PoolList& list = GetPoolList();
    ScopedMutexLock lock(list.m_Mutex);
    return list.m_Pools != nullptr ? list.m_Pools->size() : 0;
}
} // namespace Nuvra
