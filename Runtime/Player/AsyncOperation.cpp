#include "Runtime/Player/AsyncOperation.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Player/InstanceIDLookup.h"

namespace Nuvra
{
void AsyncOperation::Release(AsyncOperation* operation)
{
    if (operation == nullptr)
        return;
    if (operation->m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    const MemLabel label = operation->m_Label;
    // Freed at the start of the most derived object, where it was allocated.
    void* memory = dynamic_cast<void*>(operation);
    operation->~AsyncOperation();
    LabelledFree(memory, label);
}

void AsyncOperation::SetCoroutineCallback(AsyncOperation* operation, CoroutineCallback callback,
                                          Object* behaviour, void* userData, CoroutineCleanup cleanup)
{
    if (operation == nullptr)
        return;
    operation->m_CoroutineCallback = callback;
    operation->m_CoroutineCleanup = cleanup;
    operation->m_CoroutineUserData = userData;
    operation->m_CoroutineBehaviourInstanceID = GetObjectInstanceID(behaviour);
}

AsyncOperation::Continuation AsyncOperation::TakeContinuation()
{
    const Continuation taken{m_CoroutineCallback, m_CoroutineCleanup, m_CoroutineUserData,
                             m_CoroutineBehaviourInstanceID};
    m_CoroutineCallback = nullptr;
    m_CoroutineCleanup = nullptr;
    m_CoroutineUserData = nullptr;
    m_CoroutineBehaviourInstanceID = 0;
    return taken;
}

void AsyncOperation::InvokeCoroutineCallback(AsyncOperation* operation)
{
    if (operation == nullptr || operation->m_CoroutineCallback == nullptr)
        return;
    // Taken off the operation before anything runs: the resumed coroutine
    // may yield this operation again and install a new continuation, which
    // must survive; and a callback that re-enters here finds nothing to run.
    const Continuation continuation = operation->TakeContinuation();
    if (Object* behaviour = DereferenceInstanceID(continuation.m_BehaviourInstanceID))
        continuation.m_Callback(behaviour, continuation.m_UserData);
    if (continuation.m_Cleanup != nullptr)
        continuation.m_Cleanup(continuation.m_UserData);
}

void AsyncOperation::CleanupCoroutineCallback(AsyncOperation* operation)
{
    if (operation == nullptr || operation->m_CoroutineCallback == nullptr)
        return;
    const Continuation continuation = operation->TakeContinuation();
    if (continuation.m_Cleanup != nullptr)
        continuation.m_Cleanup(continuation.m_UserData);
}
} // namespace Nuvra
