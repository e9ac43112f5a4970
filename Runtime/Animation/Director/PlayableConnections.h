#pragma once
// The ports of a playable node and the pool their records come from.
// Every node holds one PlayableConnections record: its input ports (each a
// weight and the child connected there) and its output ports (the parent).
// Records come in five size classes (4, 8, 16, 32 and 64 reserved ports per
// array) and are recycled through lock-free free lists, so connecting nodes
// on the main thread and building engine nodes on workers never take a lock
// and never free memory while the director runs.
//
//   PlayableConnections* record = GetPlayableConnectionPool().Acquire(0);
//   record->m_Outputs.push_back(PlayablePort{});
//   ...
//   GetPlayableConnectionPool().Release(record);

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/AtomicNode.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class AtomicStack;
class Playable;

struct PlayablePort
{
    float m_Weight = 0.0f;
    Playable* m_Playable = nullptr; // null when unconnected
};

// An output holding this value marks the node as the root bound to a
// player; it is never a node to visit or hand out.
inline Playable* PlayablePlayerSentinel()
{
    return reinterpret_cast<Playable*>(uintptr_t{2});
}
// A port's node when it is a real one; null for 0 and for the sentinel.
inline Playable* RealPlayable(Playable* playable)
{
    return playable == PlayablePlayerSentinel() ? nullptr : playable;
}

// The link word comes first: idle records sit on the pool's free lists.
struct PlayableConnections : AtomicNode
{
    PlayableConnections();
    dynamic_array<PlayablePort> m_Inputs;
    dynamic_array<PlayablePort> m_Outputs;
    int32_t m_SizeClass = 0;
};

class PlayableConnectionPool
{
public:
    static constexpr int32_t kSizeClassCount = 5;
    static constexpr int32_t kLargestSizeClass = kSizeClassCount - 1;

    PlayableConnectionPool() = default;
    // Frees the idle records and the free lists; records still handed out
    // must have been released before.
    ~PlayableConnectionPool();
    PlayableConnectionPool(const PlayableConnectionPool&) = delete;
    PlayableConnectionPool& operator=(const PlayableConnectionPool&) = delete;

    // Reserved ports per array of a record of the class.
    static int32_t CapacityOfClass(int32_t sizeClass) { return 4 << sizeClass; }

    // A record of the class with both arrays empty: an idle one when there
    // is one, else a new one (which asks for a prefill at the next frame).
    PlayableConnections* Acquire(int32_t sizeClass);
    // Back on its class's free list; never freed while the pool is in use.
    void Release(PlayableConnections* record);
    // Moves the record's ports into a record of the next class and releases
    // it; at the largest class the same record doubles both arrays instead.
    PlayableConnections* Grow(PlayableConnections* record);
    // Once per frame, outside the allocation path: every class that ran dry
    // since the last prefill gets (allocated x growth factor) idle records.
    void Prefill();
    // Frees the idle records (the director's clean-up); records still held
    // by nodes come back through Release later and are kept again.
    void FreeIdleRecords();

    int32_t GetAllocatedCount(int32_t sizeClass) const { return m_Allocated[sizeClass].load(std::memory_order_relaxed); }
    int32_t GetHandedOutCount(int32_t sizeClass) const { return m_HandedOut[sizeClass].load(std::memory_order_relaxed); }
    bool IsPrefillNeeded() const { return m_PrefillNeeded.load(std::memory_order_relaxed) != 0; }

private:
    AtomicStack& FreeList(int32_t sizeClass);
    PlayableConnections* NewRecord(int32_t sizeClass);

    float m_GrowthFactor = 1.0f;
    // Counters are statistics and sizing hints only: relaxed adds suffice,
    // the free lists themselves publish the records.
    std::atomic<uint32_t> m_PrefillNeeded{0};
    std::atomic<int32_t> m_Allocated[kSizeClassCount] = {};
    std::atomic<int32_t> m_HandedOut[kSizeClassCount] = {};
    // Created on first use from whichever thread gets there first; the
    // compare-and-swap publishes each stack once.
    std::atomic<AtomicStack*> m_FreeLists[kSizeClassCount] = {};
};

PlayableConnectionPool& GetPlayableConnectionPool();
} // namespace Nuvra
