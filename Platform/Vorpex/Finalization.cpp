#include "Platform/Vorpex/Finalization.h"

#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedObject.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/UnhandledExceptions.h"
#include "Runtime/Core/Logging/LogAssert.h"

#include <gc/gc.h>

namespace Nuvra::Vorpex
{
namespace
{
// Main thread only (the drain runs nowhere else), so a plain flag.
bool s_IsDraining = false;

void RunFinalizer(void* object, void*)
{
    System::Object* managed = static_cast<System::Object*>(object);
    // No managed caller waits for a finaliser: an exception that escapes one
    // is reported through the domain's unhandled-exception event, and the
    // drain goes on with the next. It must not unwind into the collector.
    try
    {
        managed->GetScriptingClass()->m_Finalize(managed);
    }
    catch (const ManagedException& raised)
    {
        NotifyUnhandledException(raised.GetException(), false);
    }
}

// Restores the previous state, so a drain entered from a finaliser leaves
// the outer one marked.
struct DrainScope
{
    DrainScope() : m_WasDraining(s_IsDraining) { s_IsDraining = true; }
    ~DrainScope() { s_IsDraining = m_WasDraining; }
    const bool m_WasDraining;
};
} // namespace

void RegisterFinalizer(System::Object* object)
{
    // Without ordering: the collector's ordered finalisation never finalises
    // an object that reaches itself, and a coroutine enumerator always does
    // (its frame points back at it).
    GC_register_finalizer_no_order(object, &RunFinalizer, nullptr, nullptr, nullptr);
}

size_t RunPendingFinalizers()
{
    InitializeCollector();
    if (!IsCollectorMainThread())
    {
        NUVRA_LOG_AT("RunPendingFinalizers must be called on the main thread", kLogModeAssert, 0);
        return 0;
    }
    size_t count = 0;
    const DrainScope drain;
    // Finalisers may make new garbage; drain until the queue stays empty.
    while (GC_should_invoke_finalizers() != 0)
        count += static_cast<size_t>(GC_invoke_finalizers());
    return count;
}

bool IsRunningFinalizers()
{
    return s_IsDraining;
}

bool HasPendingFinalizers()
{
    InitializeCollector();
    return GC_should_invoke_finalizers() != 0;
}
} // namespace Nuvra::Vorpex
