#include "Runtime/Core/Threads/ThreadIdentity.h"

#include <atomic>

namespace Nuvra
{
namespace
{
// Written once by runtime initialisation before any other engine thread
// exists; the release/acquire pair makes the identity visible together with
// the flag to threads started later.
ThreadId s_MainThreadId{};
std::atomic<bool> s_IsMainThreadRecorded{false};
} // namespace

ThreadId GetCurrentThreadId()
{
    return pthread_self();
}

void RecordMainThread()
{
    s_MainThreadId = pthread_self();
    s_IsMainThreadRecorded.store(true, std::memory_order_release);
}

bool IsMainThreadRecorded()
{
    return s_IsMainThreadRecorded.load(std::memory_order_acquire);
}

bool IsMainThread()
{
    return IsMainThreadRecorded() && pthread_equal(s_MainThreadId, pthread_self()) != 0;
}

ThreadId GetMainThreadId()
{
    return s_MainThreadId;
}
} // namespace Nuvra
