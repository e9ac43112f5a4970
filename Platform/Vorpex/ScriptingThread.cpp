/*
 * Ties the calling thread's record to its registration with the collector. Attaching calls
 * InitializeCollector first, hands back the existing record on a repeat call, and otherwise
 * registers the thread's stack before it publishes a new record. Attachments are not counted: one
 * detach undoes however many attaches came before it.
 */
#include "Platform/Vorpex/ScriptingThread.h"

#include "Platform/Vorpex/GarbageCollector.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <gc/gc.h>

#include <pthread.h>

namespace Nuvra::Vorpex
{
namespace
{
// The calling thread's record: a native pointer of the thread's own.
thread_local ScriptingThread* t_Current = nullptr;
} // namespace

ScriptingThread* ThreadAttach(ScriptingDomain* domain)
{
    InitializeCollector();
    if (t_Current != nullptr)
        return t_Current;
    ScriptingThread* thread = NUVRA_NEW(ScriptingThread, kMemScriptRuntime)();
    if (thread == nullptr)
        return nullptr; // out of memory, reported by the memory manager
    thread->m_Thread = GetCurrentThreadId();
    // The thread that started the collector is registered already.
    thread->m_IsCollectorThread = IsCurrentThreadAttached();
    if (!thread->m_IsCollectorThread)
    {
        GC_stack_base stackBase;
        if (GC_get_stack_base(&stackBase) != GC_SUCCESS)
        {
            ErrorString("Could not attach the thread to the scripting runtime");
            NUVRA_DELETE(thread, kMemScriptRuntime);
            return nullptr;
        }
        GC_register_my_thread(&stackBase);
        SetCurrentThreadAttached(true);
    }
    // Set only after registration has succeeded, so a failed attach leaves the thread without a
    // record and a later call tries again.
    t_Current = thread;
    return thread;
}

ScriptingThread* ThreadCurrent()
{
    return t_Current;
}

void ThreadDetach(ScriptingThread* thread)
{
    if (thread == nullptr)
        return;
    if (thread != t_Current)
    {
        ErrorString("A thread can only detach itself from the scripting runtime");
        return;
    }
    // Undoes only what ThreadAttach did itself: a thread that was registered before its record was
    // made stays registered, and just the record goes.
    if (!thread->m_IsCollectorThread)
    {
        GC_unregister_my_thread();
        SetCurrentThreadAttached(false);
    }
    t_Current = nullptr;
    NUVRA_DELETE(thread, kMemScriptRuntime);
}
} // namespace Nuvra::Vorpex
