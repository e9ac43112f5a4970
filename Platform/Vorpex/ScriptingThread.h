#pragma once
// Attaching native threads to the runtime.
//
// The collector scans the stacks of attached threads only, and stops only
// them during a collection. A thread attaches before it touches a managed
// object and detaches before it ends; the thread that started the collector
// (normally the main thread) is attached from the start.

#include "Runtime/Core/Threads/ThreadIdentity.h"

namespace Nuvra::Vorpex
{
struct ScriptingDomain;

struct ScriptingThread
{
    ThreadId m_Thread;
    bool m_IsCollectorThread; // started the collector; stays registered with it
};

// Attaches the calling thread (the record it already has when attached).
ScriptingThread* ThreadAttach(ScriptingDomain* domain);
// The calling thread's record; null when it is not attached.
ScriptingThread* ThreadCurrent();
// Detaches the calling thread. A record of another thread is refused with an
// error: only a thread itself can leave the collector's thread set.
void ThreadDetach(ScriptingThread* thread);
} // namespace Nuvra::Vorpex
