#pragma once
// Identity of the calling thread and of the main thread. Runtime
// initialisation records the main thread once, before any other engine
// thread exists; before that no thread counts as the main thread.

#include <pthread.h>

namespace Nuvra
{
using ThreadId = pthread_t;

ThreadId GetCurrentThreadId();
void RecordMainThread();
bool IsMainThreadRecorded();
bool IsMainThread();
ThreadId GetMainThreadId();
} // namespace Nuvra
