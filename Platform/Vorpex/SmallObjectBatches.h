#pragma once
// The calling thread's batches of small scanned objects, and the inline
// allocation that takes one from them.
//
// Small scanned objects (boxes, enumerators, delegates, most script
// objects) come from per-thread batches the collector hands out in one
// call: taking one is a pointer pop instead of the collector's allocation
// entry with its thread look-up. A batch is a list of cleared objects linked
// through their first word; its head lives in uncollectable memory, which
// the collector scans, so the objects not yet handed out stay reserved.
// Bucket b holds objects of at least 16 * b - 1 bytes, which the collector
// (with its one extra byte for interior pointers) rounds to b granules, as
// it would round a single allocation of the same size.
//
// The collector links a batch cut from one heap block object after object,
// each to the one just below it. Where the list runs so, the next head is
// the popped object's address less its size, found without reading the
// link: the inline pop then does not wait on a load of the object it just
// reached, which a call made again and again would otherwise chain through.
//
//   void* memory = TryTakeBatchedMemory<20>();        // null: AllocateManagedMemory(20, true) instead

#include "Platform/Vorpex/GCStress.h"
#include "Platform/Vorpex/GarbageCollector.h"

#include <atomic>
#include <cstddef>

namespace Nuvra::Vorpex
{
inline constexpr size_t kBatchGranuleBytes = 16;
inline constexpr size_t kBatchBuckets = 6;
inline constexpr size_t kLargestBatchedSize = kBatchGranuleBytes * kBatchBuckets - 1;

constexpr size_t BatchBucketOf(size_t size)
{
    return size / kBatchGranuleBytes + 1;
}

struct ThreadBatches
{
    void* m_Free[kBatchBuckets + 1];
    // The last object of the run that starts at the head: every object from
    // the head down to it links to the one a bucket's size below. Null when
    // the batch is empty; the run's last object is popped by the full path,
    // which reads its link and finds the next run.
    void* m_RunLast[kBatchBuckets + 1];
};
// The calling thread's batch heads: made on the first batched allocation of
// an attached thread, released when it detaches, so a thread that has them
// is attached and the collector has started. Only the thread itself reads
// or writes the pointer; the heads it points at are what the collector scans.
extern constinit thread_local ThreadBatches* t_Batches;

// The common case of AllocateManagedMemory(Size, true), inline: a thread
// that has a batch of the size, outside the stress mode, pops from inside
// its run. Null in every other case (no batches yet, an empty batch, the
// run's last object, the stress mode's collection, an unattached thread):
// the caller then takes its full entry point, which checks, collects and
// refills as before.
template <size_t Size>
[[gnu::always_inline]] inline void* TryTakeBatchedMemory()
{
    static_assert(Size != 0 && Size <= kLargestBatchedSize, "only sizes the batches hold");
    constexpr size_t kBucket = BatchBucketOf(Size);
    ThreadBatches* const batches = t_Batches;
    if (batches == nullptr || g_GCStressInterval.load(std::memory_order_relaxed) != 0) [[unlikely]]
        return nullptr;
    void* const memory = batches->m_Free[kBucket];
    // Also true of an empty batch, whose head and run are both null.
    if (memory == batches->m_RunLast[kBucket]) [[unlikely]]
        return nullptr;
    // The world may stop anywhere in here: the object stays reachable
    // through the register that holds it, its successor through the head
    // until the head moves on to it. Inside the run the successor is the
    // object just below.
    batches->m_Free[kBucket] = static_cast<char*>(memory) - kBucket * kBatchGranuleBytes;
    *static_cast<void**>(memory) = nullptr; // the rest of the object came cleared
    return memory;
}
} // namespace Nuvra::Vorpex
