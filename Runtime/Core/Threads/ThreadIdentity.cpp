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
// The main thread is also known by the address of its copy of a
// thread-local: comparing addresses is a register read, where asking for
// the thread's identity is a library call, and the main-thread check runs
// on every engine call that must not leave the main thread. Null until
// recorded, which no thread's copy is.
thread_local char t_ThreadMarker;
std::atomic<const char*> s_MainThreadMarker{nullptr};
} // namespace

ThreadId GetCurrentThreadId()
{
    return pthread_self();
}

void RecordMainThread()
{
    s_MainThreadId = pthread_self();
    s_MainThreadMarker.store(&t_ThreadMarker, std::memory_order_release);
    s_IsMainThreadRecorded.store(true, std::memory_order_release);
}

bool IsMainThreadRecorded()
{
    return s_IsMainThreadRecorded.load(std::memory_order_acquire);
}

bool IsMainThread()
{
    return s_MainThreadMarker.load(std::memory_order_acquire) == &t_ThreadMarker;
}

ThreadId GetMainThreadId()
{
    return s_MainThreadId;
}
} // namespace Nuvra
