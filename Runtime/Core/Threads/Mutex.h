#pragma once
// Mutex: a recursive lock (the owning thread may lock it again; each Lock
// needs its Unlock). ScopedMutexLock holds one for a scope.
//
// A platform failure to create the lock is reported on standard error (the
// log itself takes locks, so it cannot be used here) and leaves the Mutex
// unusable: Lock and Unlock then do nothing and TryLock answers false. No
// half-made platform object is ever locked or destroyed.

#include <pthread.h>

namespace Nuvra
{
class Mutex
{
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    // True when the lock was taken.
    bool TryLock();
    bool IsValid() const { return m_IsValid; }

private:
    pthread_mutex_t m_Mutex;
    bool m_IsValid = false;
};

class ScopedMutexLock
{
public:
    explicit ScopedMutexLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
    ~ScopedMutexLock() { m_Mutex.Unlock(); }
    ScopedMutexLock(const ScopedMutexLock&) = delete;
    ScopedMutexLock& operator=(const ScopedMutexLock&) = delete;

private:
    Mutex& m_Mutex;
};
} // namespace Nuvra
