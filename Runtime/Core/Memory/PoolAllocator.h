#pragma once
// PoolAllocator: fixed-size blocks carved out of large chunks. Allocation
// pops the head of a free list and release pushes onto it (the block freed
// last is reused first); chunks are returned only when the pool is destroyed.
//
//   PoolAllocator pool(true, "Nodes", sizeof(Node), 0x8000, kMemPoolAlloc, 16);
//   void* block = pool.Allocate();
//   ...
//   pool.Deallocate(block);
//
// Pools made for one type with CreatePoolAllocatorFor<T>() join the
// process-wide pool list, which destroys them all at runtime clean-up.
// A pool has no lock: its owner guards it when several threads share it.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class PoolAllocator
{
public:
    // growable and name are accepted for callers' clarity and not kept:
    // every pool grows. blockSize is raised to at least a pointer's size,
    // chunkBytes to a multiple of 4096 that holds at least one block.
    PoolAllocator(bool growable, const char* name, int blockSize, int chunkBytes, MemLabel label,
                  int alignment);
    ~PoolAllocator();
    PoolAllocator(const PoolAllocator&) = delete;
    PoolAllocator& operator=(const PoolAllocator&) = delete;

    // A block for size bytes; null (with an error in the log) when size is
    // larger than the block size or no chunk can be had.
    void* Allocate(size_t size);
    void* Allocate() { return Allocate(m_BlockSize); }
    // Null is ignored.
    void Deallocate(void* block);

    uint32_t GetBlockSize() const { return m_BlockSize; }
    uint32_t GetChunkSize() const { return m_ChunkSize; }
    uint32_t GetBlocksPerChunk() const { return m_BlocksPerChunk; }
    size_t GetChunkCount() const { return m_Chunks.size(); }

    static constexpr uint32_t kMinBlockSize = sizeof(void*); // a free block holds the link to the next
    static constexpr uint32_t kChunkGranularity = 4096;

private:
    bool AddChunk();

    uint32_t m_BlockSize;
    uint32_t m_ChunkSize;
    uint32_t m_BlocksPerChunk;
    dynamic_array<void*> m_Chunks;
    void* m_FreeList = nullptr; // each free block's first bytes point to the next
    uint32_t m_Alignment;
    MemLabel m_Label;
};

// Pools for objects of one type: blocks of the type's size in 32 KB chunks,
// label "PoolAlloc", alignment 16.
constexpr int kTypePoolChunkBytes = 0x8000;
constexpr int kTypePoolAlignment = 16;

// Makes a pool (itself allocated with label "PoolAlloc") and adds it to the
// pool list, which owns it from then on.
PoolAllocator* CreatePoolAllocator(const char* name, int blockSize);

template <class T> PoolAllocator* CreatePoolAllocatorFor(const char* name)
{
    return CreatePoolAllocator(name, static_cast<int>(sizeof(T)));
}

// Runtime clean-up of the pool list: destroys every registered pool in
// registration order, then the list itself.
void CleanupPoolAllocators();
size_t GetRegisteredPoolAllocatorCount();
} // namespace Nuvra
