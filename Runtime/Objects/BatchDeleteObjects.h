#pragma once
// Deletion batches: destroying many objects at once (a game object
// hierarchy, a set of unused assets) with the unlinking on the main thread
// and the destructors and frees on the "BatchDeleteObjects" thread.
//
//   BatchDelete batch = CreateBatchDelete(objectCount);   // capacity min(count, 256)
//   AddToBatchDelete(batch, component);                   // a full batch is committed,
//   AddToBatchDelete(batch, gameObject);                  //   a new one of 256 opened
//   CommitBatchDelete(batch);                             // unlinked here, freed there
//
// Committing runs PrepareObjectForDestruction on every object under the
// instance-ID map lock (event callbacks, out of the map, clean-up hooks,
// wrapper released) and then hands the batch to the deletion thread. Only
// DeleteObjectMemory runs there, so every destructor must touch nothing but
// its own object and the allocator: whatever reaches shared engine state
// belongs in CleanupBeforeDestroy.
//
// The stream between the threads is a 1 MiB ring; one batch in it is a
// 32-bit count N (1..256), then, from the next 8-byte boundary, N object
// pointers, the unfilled ones null. A count of 0 stops the thread.
//
// Without a running deletion thread, and for a batch opened while another is
// still open (a callback of the first one destroying more objects), the
// batch is kept in temporary memory and deleted on the main thread when
// committed: the ring is written by one open batch at a time.
//
// All functions but the thread's loop are main thread only.

#include <cstdint>

namespace Nuvra
{
class Object;

// The most objects one batch holds.
constexpr uint32_t kMaxBatchDeleteObjects = 256;
// The size of the stream buffer between the main and the deletion thread.
constexpr int kBatchDeleteBufferSize = 0x100000;

// The main thread's handle of an open batch.
struct BatchDelete
{
    uint32_t m_Capacity = 0;
    uint32_t m_Count = 0;
    Object** m_Objects = nullptr; // in the ring, or temporary memory when m_DeleteOnMainThread
    bool m_DeleteOnMainThread = false;
};

// Opens a batch of capacity min(objectCount, 256); objectCount must be at least 1.
BatchDelete CreateBatchDelete(uint32_t objectCount);
// Adds an object (null: an empty slot); a full batch is committed first and a new one of 256 opened.
void AddToBatchDelete(BatchDelete& batch, Object* object);
// Unlinks every object of the batch and hands it over (or deletes it here).
void CommitBatchDelete(BatchDelete& batch);

// Engine start-up and clean-up: the stream and the thread.
void StartBatchDeleteThread();
// Writes the stop request, waits for the thread to finish every batch before
// it and releases both.
void StopBatchDeleteThread();
bool IsBatchDeleteThreadRunning();

// Called on the deletion thread with each batch as read, before its objects
// are deleted (count = the batch's capacity, slots may be null). For
// diagnostics and tests; set only while the thread is stopped.
using BatchDeleteReadHook = void (*)(uint32_t count, Object* const* slots);
void SetBatchDeleteReadHook(BatchDeleteReadHook hook);
} // namespace Nuvra
