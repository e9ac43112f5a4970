#pragma once
// LoadIntegrationQueue: what a load operation's loader thread hands to the
// main thread for integration: the instance IDs of loaded objects, and the
// texture uploads still in flight. Each is a queue with one producer (the
// loader thread) and one consumer (the main thread) and no lock.
//
//   ChunkedQueue<int32_t> objects(kObjectQueueFirstChunkBytes);
//   objects.Push(instanceID);                  // loader thread
//   int32_t id;
//   if (objects.Peek(id)) { ...; objects.Pop(); }  // main thread
//
// A queue is a list of chunks. The producer fills the newest chunk and,
// when it is full, links a new one as large as all chunks made so far (the
// total doubles, so the loader thread allocates rarely). An entry never
// straddles a chunk's end. The consumer frees a chunk once it has read all
// of it and a successor exists.

#include "Runtime/Core/Memory/MemLabel.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// The type-independent part: chunks of bytes with free-running counters.
class ChunkedByteQueue
{
public:
    ChunkedByteQueue(size_t entrySize, size_t firstChunkBytes);
    ~ChunkedByteQueue();
    ChunkedByteQueue(const ChunkedByteQueue&) = delete;
    ChunkedByteQueue& operator=(const ChunkedByteQueue&) = delete;

    // Producer: copies one entry in. False only when memory cannot be had
    // (the entry is lost; the failure is in the log).
    bool Push(const void* entry);
    // Consumer: copies the oldest entry out; false when there is none.
    bool Peek(void* entry);
    // Consumer: drops the entry Peek answered.
    void Pop();
    // Consumer side: nothing left to read.
    bool IsEmpty();
    // Frees every chunk; only while the producer is done with the queue.
    void FreeChunks();

    size_t GetAllocatedBytes() const { return m_AllocatedBytes.load(std::memory_order_relaxed); }

private:
    struct Chunk
    {
        uint8_t* m_Data;
        size_t m_Capacity; // a power of two
        // Written by the producer only (release), read by the consumer
        // (acquire): entries below it are complete.
        std::atomic<uint64_t> m_Write{0};
        // The consumer's own position.
        uint64_t m_Read = 0;
        // Set once by the producer after its last write to this chunk, so a
        // consumer that sees it also sees the chunk's final write counter.
        std::atomic<Chunk*> m_Next{nullptr};
    };

    Chunk* MakeChunk(size_t capacity);
    static void FreeChunk(Chunk* chunk);
    // Consumer: moves past finished chunks; the chunk holding the next
    // entry, or null when none is readable.
    Chunk* ReadableChunk();

    const size_t m_EntrySize;
    const size_t m_FirstChunkBytes;
    // The first chunk, published by the producer with release order.
    std::atomic<Chunk*> m_Head{nullptr};
    Chunk* m_WriteChunk = nullptr; // producer only
    Chunk* m_ReadChunk = nullptr;  // consumer only
    std::atomic<size_t> m_AllocatedBytes{0};
};

template <class T>
class ChunkedQueue
{
public:
    explicit ChunkedQueue(size_t firstChunkBytes) : m_Bytes(sizeof(T), firstChunkBytes) {}
    bool Push(const T& entry) { return m_Bytes.Push(&entry); }
    bool Peek(T& entry) { return m_Bytes.Peek(&entry); }
    void Pop() { m_Bytes.Pop(); }
    bool IsEmpty() { return m_Bytes.IsEmpty(); }
    void FreeChunks() { m_Bytes.FreeChunks(); }
    size_t GetAllocatedBytes() const { return m_Bytes.GetAllocatedBytes(); }

private:
    ChunkedByteQueue m_Bytes;
};

// A texture upload started by the loader thread: integrated once the
// upload record's sequence has moved past the one it had at the start.
struct PendingUpload
{
    void* m_Record;
    uint64_t m_Sequence;
    int32_t m_InstanceID;
    int32_t m_Padding;
};
static_assert(sizeof(PendingUpload) == 24, "an upload entry is 24 bytes");

struct LoadIntegrationQueue
{
    static constexpr size_t kObjectQueueFirstChunkBytes = 4096;
    static constexpr size_t kUploadQueueFirstChunkBytes = 32768;

    ChunkedQueue<int32_t> m_Objects{kObjectQueueFirstChunkBytes};
    ChunkedQueue<PendingUpload> m_Uploads{kUploadQueueFirstChunkBytes};

    bool IsEmpty() { return m_Objects.IsEmpty() && m_Uploads.IsEmpty(); }
    void FreeChunks()
    {
        m_Objects.FreeChunks();
        m_Uploads.FreeChunks();
    }
};
} // namespace Nuvra
