/*
 * Wraps an unnamed POSIX semaphore and a flag telling whether it exists, which makes repeated
 * Create or Destroy calls harmless.
 */
#include "Runtime/Core/Threads/Semaphore.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Nuvra
{
Semaphore::Semaphore()
{
    Create();
}

Semaphore::~Semaphore()
{
    Destroy();
}

bool Semaphore::Create()
{
    if (m_IsCreated)
        return true;
    // The first 0 keeps the semaphore within this process; the second is the starting count.
    if (sem_init(&m_Semaphore, 0, 0) != 0)
    {
        char message[160];
        std::snprintf(message, sizeof(message), "Could not create semaphore: %s", std::strerror(errno));
        ErrorString(message);
        return false;
    }
    m_IsCreated = true;
    return true;
}

void Semaphore::Destroy()
{
    if (!m_IsCreated)
        return;
    sem_destroy(&m_Semaphore);
    m_IsCreated = false;
}

bool Semaphore::Reset()
{
    // Posts not yet consumed are lost here, and no thread may still be waiting, since destroying a
    // semaphore with waiters is undefined.
    Destroy();
    return Create();
}

void Semaphore::WaitForSignal()
{
    if (!m_IsCreated)
        return;
    // A signal delivered to the thread interrupts the wait; it is not a post.
    while (sem_wait(&m_Semaphore) != 0 && errno == EINTR)
    {
    }
}

void Semaphore::Signal()
{
    if (m_IsCreated)
        sem_post(&m_Semaphore);
}
} // namespace Nuvra
