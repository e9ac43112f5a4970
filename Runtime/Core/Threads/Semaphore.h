#pragma once
// Semaphore: a counting semaphore that starts at 0.
//
// Create reports a platform failure through the log and answers false; an
// uncreated semaphore ignores Signal, and WaitForSignal returns at once.

#include <semaphore.h>

namespace Nuvra
{
class Semaphore
{
public:
    Semaphore();  // creates
    ~Semaphore(); // destroys
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    bool Create();
    void Destroy();
    // Release and create again: the count is 0 afterwards.
    bool Reset();
    void WaitForSignal();
    void Signal();
    bool IsCreated() const { return m_IsCreated; }

private:
    sem_t m_Semaphore;
    bool m_IsCreated = false;
};
} // namespace Nuvra
