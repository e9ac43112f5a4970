#pragma once
// LockRank: a checker of lock order. Locks that may be held together get a
// rank; a thread may only take a lock whose rank is above every other lock
// it holds (re-entering a recursive lock it already holds is always fine).
// Taking locks in one global order rules out deadlocks between threads, and
// the checker finds a wrong order on the first run that takes it, whether
// or not the threads happen to collide.
//
//   RankedMutex loadLock(kLockRankPersistentLoad);
//   RankedMutex tableLock(kLockRankPersistentIntegration);
//   ScopedRankedLock a(loadLock);
//   ScopedRankedLock b(tableLock);     // fine: rank rises
//   // taking loadLock first while holding only tableLock reports a violation
//
// Runs whenever assertions are on (NDEBUG not defined); compiled out
// otherwise. Per-thread state only: no lock of its own.

#include "Runtime/Core/Threads/Mutex.h"

#include <cstdio>
#include <cstdlib>

namespace Nuvra
{
enum LockRank : int
{
    kLockRankPersistentLoad = 10,
    kLockRankPersistentIntegration = 20,
    kLockRankPersistentPathSet = 20,
    // An asset-bundle load operation's error text: taken under the persistent manager's load lock.
    kLockRankAssetBundleOperation = 12,
    kLockRankObjectIDMap = 30,
    // The asset-bundle manager: the rank of the instance-ID map's lock, so that
    // the checker refuses holding the two together in either order.
    kLockRankAssetBundleManager = 30,
};

#ifndef NDEBUG
#define NUVRA_LOCK_RANK_CHECKS 1
#else
#define NUVRA_LOCK_RANK_CHECKS 0
#endif

// Called with the held rank and the rank being taken; the default prints
// to standard error (the log takes locks itself) and aborts.
using LockRankViolationHandler = void (*)(int heldRank, int takenRank);

namespace LockRankDetail
{
constexpr int kMaxHeldLocks = 16;

struct HeldLock
{
    const void* m_Lock;
    int m_Rank;
    int m_Depth;
};

struct ThreadState
{
    HeldLock m_Held[kMaxHeldLocks];
    int m_Count = 0;
};

inline ThreadState& GetThreadState()
{
    static thread_local ThreadState state;
    return state;
}

inline void DefaultViolation(int heldRank, int takenRank)
{
    std::fprintf(stderr, "Lock order violation: taking a lock of rank %d while holding rank %d\n", takenRank,
                 heldRank);
    std::abort();
}

// Process-wide; set by tests before threads run.
inline LockRankViolationHandler& Handler()
{
    static LockRankViolationHandler handler = &DefaultViolation;
    return handler;
}
} // namespace LockRankDetail

inline LockRankViolationHandler SetLockRankViolationHandler(LockRankViolationHandler handler)
{
    LockRankViolationHandler previous = LockRankDetail::Handler();
    LockRankDetail::Handler() = handler != nullptr ? handler : &LockRankDetail::DefaultViolation;
    return previous;
}

// Records that the thread is about to take the lock; with check set,
// reports a lock taken at or below the rank of another lock the thread holds.
inline void NoteLockAcquire(const void* lock, int rank, bool check = true)
{
#if NUVRA_LOCK_RANK_CHECKS
    LockRankDetail::ThreadState& state = LockRankDetail::GetThreadState();
    for (int i = 0; i < state.m_Count; ++i)
    {
        if (state.m_Held[i].m_Lock == lock)
        {
            ++state.m_Held[i].m_Depth;
            return;
        }
    }
    for (int i = 0; check && i < state.m_Count; ++i)
    {
        if (state.m_Held[i].m_Rank >= rank)
        {
            LockRankDetail::Handler()(state.m_Held[i].m_Rank, rank);
            break;
        }
    }
    if (state.m_Count < LockRankDetail::kMaxHeldLocks)
        state.m_Held[state.m_Count++] = LockRankDetail::HeldLock{lock, rank, 1};
#else
    (void)lock;
    (void)rank;
    (void)check;
#endif
}

inline void NoteLockRelease(const void* lock)
{
#if NUVRA_LOCK_RANK_CHECKS
    LockRankDetail::ThreadState& state = LockRankDetail::GetThreadState();
    for (int i = state.m_Count - 1; i >= 0; --i)
    {
        if (state.m_Held[i].m_Lock != lock)
            continue;
        if (--state.m_Held[i].m_Depth == 0)
        {
            for (int j = i; j + 1 < state.m_Count; ++j)
                state.m_Held[j] = state.m_Held[j + 1];
            --state.m_Count;
        }
        return;
    }
#else
    (void)lock;
#endif
}

// A recursive Mutex with a rank.
class RankedMutex
{
public:
    explicit RankedMutex(int rank) : m_Rank(rank) {}
    RankedMutex(const RankedMutex&) = delete;
    RankedMutex& operator=(const RankedMutex&) = delete;

    void Lock()
    {
        NoteLockAcquire(this, m_Rank);
        m_Mutex.Lock();
    }
    bool TryLock()
    {
        // A try cannot deadlock: note it only once it holds the lock.
        if (!m_Mutex.TryLock())
            return false;
        NoteLockAcquire(this, m_Rank, false);
        return true;
    }
    void Unlock()
    {
        m_Mutex.Unlock();
        NoteLockRelease(this);
    }

private:
    Mutex m_Mutex;
    int m_Rank;
};

class ScopedRankedLock
{
public:
    explicit ScopedRankedLock(RankedMutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
    ~ScopedRankedLock() { m_Mutex.Unlock(); }
    ScopedRankedLock(const ScopedRankedLock&) = delete;
    ScopedRankedLock& operator=(const ScopedRankedLock&) = delete;

private:
    RankedMutex& m_Mutex;
};
} // namespace Nuvra
