#pragma once
// The records behind the job system (internal to Runtime/Core/Jobs).
//
// A JobGroup's state is one tagged pair (list, version). For a fence of
// version F the group is
//   pending  at version F - 2: the list is the group's own jobs, not yet released;
//   running  at version F - 1: the jobs are out; the list holds continuations
//            (jobs of dependent groups and wake-up entries of sleeping waiters);
//   complete at any other version.
// Every transition is a compare-and-swap against the version a thread last
// saw, so a continuation is never added to a completed group and a list is
// never released twice.

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Threads/AtomicNode.h"
#include "Runtime/Core/Threads/AtomicTaggedPair.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
// Index word: with this bit set the function takes the index in bits 0-30.
constexpr uint32_t kJobIndexFlag = 0x80000000u;
// Remaining count: set while the group queue or a batch still holds the group.
constexpr uint32_t kGroupHeldFlag = 0x80000000u;

// A record the job system recycles through its pools (the link chains it
// there). Each has a line of its own: records in use on different threads
// never share one.
struct alignas(64) PooledRecord : AtomicNode
{
    // The record freed kRecordPrefetchDistance records before this one on
    // the same thread: the one to start loading when this one is taken.
    PooledRecord* m_PrefetchHint = nullptr;
};

struct JobInfo : PooledRecord
{
    // The index flag says which one is set.
    union
    {
        JobFunction m_Function = nullptr;
        JobForEachFunction m_ForEachFunction;
    };
    void* m_UserData = nullptr;
    uint32_t m_Index = 0;
    JobGroup* m_Group = nullptr; // null for wake-up entries
    // The job system's list of every job record it made, which owns them
    // (the pool, the ready stack and job lists only link them); set once,
    // when made.
    JobInfo* m_NextMade = nullptr;
};

struct JobGroup : PooledRecord
{
    AtomicTaggedPair m_State; // (job list or continuations, version)
    // Jobs not yet finished, plus 1 for a combine step, plus kGroupHeldFlag.
    std::atomic<uint32_t> m_Remaining{0};
    // Changes the count while only the thread making the group can see it:
    // a plain store, where a locked read-modify-write would also be a full
    // barrier that waits for every store this thread has pending.
    void SetRemainingUnshared(uint32_t value) { m_Remaining.store(value, std::memory_order_relaxed); }
    uint32_t RemainingUnshared() const { return m_Remaining.load(std::memory_order_relaxed); }
    JobInfo* m_LastJob = nullptr;
    JobFunction m_CombineFunction = nullptr;
    void* m_CombineUserData = nullptr;
    // The node that queues the group (payload word 0 is the group); it also
    // links the group in batches. The queue hands back a different node than
    // the one enqueued, so this is updated on dequeue.
    AtomicQueueNode* m_Node = nullptr;
    JobGroup* m_Dependency = nullptr;
    uint32_t m_DependencyVersion = 0;
    // The job system's list of every group it made, which owns the group and
    // its current node (the pool, the group queue and batches only link
    // them); set once, when made.
    JobGroup* m_NextMade = nullptr;
};

inline uint32_t FenceVersion(uint64_t counter)
{
    return static_cast<uint32_t>(counter);
}
} // namespace Nuvra
