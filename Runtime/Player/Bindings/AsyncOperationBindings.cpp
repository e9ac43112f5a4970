// Native bodies of NuvraEngine.AsyncOperation, a pointer wrapper: the
// receiver's handle field holds the engine's operation. A null receiver or
// handle raises NullReferenceException "GetRef" before any effect.

#include "Runtime/Player/Bindings/AsyncOperationBindings.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"

namespace Nuvra
{
namespace
{
// Borrows the operation without adding a reference, so the result is good only while the wrapper's
// own reference, or another one, keeps the operation alive.
AsyncOperation& OperationOf(NuvraEngine::AsyncOperation* self)
{
    if (self == nullptr || self->m_NativeHandle == nullptr)
        RaiseNullReferenceException("GetRef");
    return *static_cast<AsyncOperation*>(self->m_NativeHandle);
}

// Gives back the reference the wrapper took over in CreateManagedAsyncOperation. With a count of
// 2, say a loader still holding one, it falls to 1 and the operation lives on; from 1 it is
// destroyed and freed.
void AsyncOperation_InternalDestroy(NuvraEngine::AsyncOperation* self)
{
    // The handle is left as it is: the object is being finalised, and a
    // second call would be a second release by the same owner either way.
    AsyncOperation::Release(&OperationOf(self));
}

// In the base class this is an acquire load paired with the release store in SetDone, so a script
// that reads true also sees what the loader thread wrote before it.
bool AsyncOperation_get_isDone(NuvraEngine::AsyncOperation* self)
{
    return OperationOf(self).IsDone();
}

float AsyncOperation_get_progress(NuvraEngine::AsyncOperation* self)
{
    return OperationOf(self).GetProgress();
}

int32_t AsyncOperation_get_priority(NuvraEngine::AsyncOperation* self)
{
    return OperationOf(self).GetPriority();
}

void AsyncOperation_set_priority(NuvraEngine::AsyncOperation* self, int32_t priority)
{
    // Negative values are reported, then clamped rather than rejected: -5 logs the error and sets
    // 0.
    if (priority < 0)
    {
        ErrorString("Priority can't be set to negative value");
        priority = 0;
    }
    OperationOf(self).SetPriority(priority);
}

bool AsyncOperation_get_allowSceneActivation(NuvraEngine::AsyncOperation* self)
{
    return OperationOf(self).GetAllowSceneActivation();
}

// The base class ignores the value and keeps answering true; only an operation that overrides both
// calls reacts to it.
void AsyncOperation_set_allowSceneActivation(NuvraEngine::AsyncOperation* self, bool allow)
{
    OperationOf(self).SetAllowSceneActivation(allow);
}
} // namespace

// Consumes one reference from the caller on every path: the wrapper holds it on success, and it is
// released when no wrapper can be made. After a null result the caller must not use the operation
// unless it holds another reference.
ScriptingObjectPtr CreateManagedAsyncOperation(AsyncOperation* operation)
{
    if (operation == nullptr)
        return nullptr;
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    ScriptingObjectPtr managed =
        classes != nullptr && classes->m_AsyncOperation != nullptr ? ScriptingObjectNew(classes->m_AsyncOperation)
                                                                   : nullptr;
    if (managed == nullptr)
    {
        AsyncOperation::Release(operation);
        return nullptr;
    }
    // No AddRef here, because the caller's reference moves into the handle. Store the pointer as
    // AsyncOperation*, the type OperationOf casts back to; a derived class pointer could have a
    // different address.
    static_cast<NuvraEngine::AsyncOperation*>(managed)->m_NativeHandle = operation;
    return managed;
}

void RegisterAsyncOperationBindings()
{
    RegisterInternalCall("NuvraEngine.AsyncOperation::InternalDestroy", &AsyncOperation_InternalDestroy);
    RegisterInternalCall("NuvraEngine.AsyncOperation::get_isDone", &AsyncOperation_get_isDone);
    RegisterInternalCall("NuvraEngine.AsyncOperation::get_progress", &AsyncOperation_get_progress);
    RegisterInternalCall("NuvraEngine.AsyncOperation::get_priority", &AsyncOperation_get_priority);
    RegisterInternalCall("NuvraEngine.AsyncOperation::set_priority", &AsyncOperation_set_priority);
    RegisterInternalCall("NuvraEngine.AsyncOperation::get_allowSceneActivation",
                         &AsyncOperation_get_allowSceneActivation);
    RegisterInternalCall("NuvraEngine.AsyncOperation::set_allowSceneActivation",
                         &AsyncOperation_set_allowSceneActivation);
}
} // namespace Nuvra
