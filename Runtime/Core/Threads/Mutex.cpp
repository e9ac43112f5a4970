/*
 * Wraps a pthread mutex whose creation can fail without an exception: the constructor sets one
 * flag as its last step, and the destructor and lock calls test it before touching the platform
 * object.
 */
#include "Runtime/Core/Threads/Mutex.h"

#include <cstdio>
#include <cstring>

namespace Nuvra
{
Mutex::Mutex()
{
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
    {
        // The log takes locks and allocates, so this cannot go through it.
        std::fputs("Mutex: could not initialise mutex attributes\n", stderr);
        return;
    }
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    const int result = pthread_mutex_init(&m_Mutex, &attributes);
    // The attributes matter only while the mutex is being created, so they are released before the
    // result is checked, on failure too.
    pthread_mutexattr_destroy(&attributes);
    if (result != 0)
    {
        std::fprintf(stderr, "Mutex: could not create mutex: %s\n", std::strerror(result));
        return;
    }
    m_IsValid = true;
}

Mutex::~Mutex()
{
    if (m_IsValid)
        pthread_mutex_destroy(&m_Mutex);
}

void Mutex::Lock()
{
    if (m_IsValid)
        pthread_mutex_lock(&m_Mutex);
}

void Mutex::Unlock()
{
    if (m_IsValid)
        pthread_mutex_unlock(&m_Mutex);
}

bool Mutex::TryLock()
{
    return m_IsValid && pthread_mutex_trylock(&m_Mutex) == 0;
}
} // namespace Nuvra
