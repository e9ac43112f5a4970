#include "Runtime/Assets/LoadIntegrationQueue.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cassert>
#include <cstring>
#include <new>

namespace Nuvra
{
namespace
{
size_t RoundUpToPowerOfTwo(size_t value)
{
    size_t power = 1;
    while (power < value)
        power <<= 1;
    return power;
}
} // namespace

ChunkedByteQueue::ChunkedByteQueue(size_t entrySize, size_t firstChunkBytes)
    : m_EntrySize(entrySize), m_FirstChunkBytes(RoundUpToPowerOfTwo(firstChunkBytes < entrySize ? entrySize : firstChunkBytes))
{
}

ChunkedByteQueue::~ChunkedByteQueue()
{
    FreeChunks();
}

ChunkedByteQueue::Chunk* ChunkedByteQueue::MakeChunk(size_t capacity)
{
    void* memory = NUVRA_MALLOC(kMemSerialization, sizeof(Chunk));
    uint8_t* data = static_cast<uint8_t*>(NUVRA_MALLOC(kMemSerialization, capacity));
    if (memory == nullptr || data == nullptr)
    {
        LabelledFree(memory, kMemSerialization);
        LabelledFree(data, kMemSerialization);
        ErrorString("Could not allocate the loader's integration queue");
        return nullptr;
    }
    Chunk* chunk = new (memory) Chunk();
    chunk->m_Data = data;
    chunk->m_Capacity = capacity;
    m_AllocatedBytes.fetch_add(capacity, std::memory_order_relaxed);
    return chunk;
}

void ChunkedByteQueue::FreeChunk(Chunk* chunk)
{
    LabelledFree(chunk->m_Data, kMemSerialization);
    chunk->~Chunk();
    LabelledFree(chunk, kMemSerialization);
}

bool ChunkedByteQueue::Push(const void* entry)
{
    Chunk* chunk = m_WriteChunk;
    if (chunk == nullptr)
    {
        chunk = MakeChunk(m_FirstChunkBytes);
        if (chunk == nullptr)
            return false;
        m_WriteChunk = chunk;
        // Publishes the chunk's set-up to the consumer.
        m_Head.store(chunk, std::memory_order_release);
    }
    uint64_t write = chunk->m_Write.load(std::memory_order_relaxed);
    const size_t position = static_cast<size_t>(write) & (chunk->m_Capacity - 1);
    if (write >= chunk->m_Capacity || chunk->m_Capacity - position < m_EntrySize)
    {
        // Full: the rest of this chunk is skipped, and the new chunk is as
        // large as everything made so far.
        Chunk* next = MakeChunk(m_AllocatedBytes.load(std::memory_order_relaxed));
        if (next == nullptr)
            return false;
        // Release: the consumer that sees the link also sees this chunk's
        // final write counter (stored before) and the new chunk's set-up.
        chunk->m_Next.store(next, std::memory_order_release);
        m_WriteChunk = next;
        chunk = next;
        write = 0;
    }
    std::memcpy(chunk->m_Data + (static_cast<size_t>(write) & (chunk->m_Capacity - 1)), entry, m_EntrySize);
    // Release: the entry's bytes are visible before the counter that covers them.
    chunk->m_Write.store(write + m_EntrySize, std::memory_order_release);
    return true;
}

ChunkedByteQueue::Chunk* ChunkedByteQueue::ReadableChunk()
{
    if (m_ReadChunk == nullptr)
    {
        m_ReadChunk = m_Head.load(std::memory_order_acquire);
        if (m_ReadChunk == nullptr)
            return nullptr;
    }
    for (;;)
    {
        Chunk* chunk = m_ReadChunk;
        // The link first: once it is seen, the write counter read after it is final.
        Chunk* next = chunk->m_Next.load(std::memory_order_acquire);
        if (chunk->m_Read < chunk->m_Write.load(std::memory_order_acquire))
            return chunk;
        if (next == nullptr)
            return nullptr;
        // Read to its end and superseded: nothing will write it again.
        m_ReadChunk = next;
        if (m_Head.load(std::memory_order_relaxed) == chunk)
            m_Head.store(next, std::memory_order_relaxed);
        FreeChunk(chunk);
    }
}

bool ChunkedByteQueue::Peek(void* entry)
{
    Chunk* chunk = ReadableChunk();
    if (chunk == nullptr)
        return false;
    std::memcpy(entry, chunk->m_Data + (static_cast<size_t>(chunk->m_Read) & (chunk->m_Capacity - 1)), m_EntrySize);
    return true;
}

void ChunkedByteQueue::Pop()
{
    Chunk* chunk = ReadableChunk();
    assert(chunk != nullptr);
    if (chunk != nullptr)
        chunk->m_Read += m_EntrySize;
}

bool ChunkedByteQueue::IsEmpty()
{
    return ReadableChunk() == nullptr;
}

void ChunkedByteQueue::FreeChunks()
{
    Chunk* chunk = m_ReadChunk != nullptr ? m_ReadChunk : m_Head.load(std::memory_order_acquire);
    while (chunk != nullptr)
    {
        Chunk* next = chunk->m_Next.load(std::memory_order_acquire);
        FreeChunk(chunk);
        chunk = next;
    }
    m_Head.store(nullptr, std::memory_order_relaxed);
    m_ReadChunk = nullptr;
    m_WriteChunk = nullptr;
    m_AllocatedBytes.store(0, std::memory_order_relaxed);
}
} // namespace Nuvra
