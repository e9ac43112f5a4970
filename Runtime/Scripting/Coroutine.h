#pragma once
// Coroutine: the engine's record of one script enumerator it steps on
// behalf of a script component. Each step runs the enumerator's MoveNext;
// the value it then offers decides when the next step runs (next frame,
// after some seconds, at the next fixed step, at the end of the frame, when
// another coroutine ends, or when an asynchronous operation completes).
// Continuations go through the delayed-call manager or the awaited
// operation's continuation, and each one holds a reference on the record.
//
//   Coroutine* running = CreateCoroutine(component, enumerator, method);  // first step at once
//   component->StopCoroutine("Spawn");                                    // cancels and detaches
//
// The record lives in engine memory; the enumerator is kept by a pinned GC
// handle. Main thread only: the counts are plain integers.

#include "Platform/Vorpex/NumberConversion.h"
#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>

namespace Nuvra
{
class AsyncOperation;
class Object;
class ScriptBehaviour;

// A link of a component's list of running coroutines; the list head is a
// node of its own that links to itself while the list is empty.
struct CoroutineListNode
{
    CoroutineListNode* m_Previous = nullptr;
    CoroutineListNode* m_Next = nullptr;

    bool IsInList() const { return m_Next != nullptr; }
    void RemoveFromList();
    void MakeEmptyHead() { m_Previous = m_Next = this; }
    bool IsEmptyHead() const { return m_Next == this; }
    void PushBack(CoroutineListNode& head);
};

struct Coroutine : CoroutineListNode
{
    ScriptingObjectPtr m_Enumerator = nullptr;
    ScriptingGCHandle m_EnumeratorHandle = 0;
    ScriptingMethodPtr m_Method = nullptr; // its name is the coroutine's name; null when started from an enumerator
    ScriptingMethodPtr m_MoveNext = nullptr;
    ScriptingMethodPtr m_Current = nullptr;
    ScriptBehaviour* m_Behaviour = nullptr; // cleared when stopped
    int32_t m_RefCount = 1;
    int32_t m_IsReferencedByManaged = 0;
    bool m_DoneRunning = false;
    Coroutine* m_ContinueWhenFinished = nullptr;
    Coroutine* m_WaitingFor = nullptr;
    AsyncOperation* m_AsyncOperation = nullptr; // counted: the operation this one waits for

    // One step: MoveNext, then the yielded value's continuation.
    static void Run(Coroutine* coroutine);
    static void ProcessCurrent(Coroutine* coroutine);
    static void HandleYieldValue(Coroutine* coroutine, ScriptingObjectPtr value);
    static void HandleAsyncOperationYield(Coroutine* coroutine, ScriptingObjectPtr value);
    // The delayed call's callback: steps the record when it still belongs to the object.
    static void Continue(Object* object, void* userData);
    // The delayed call's clean-up: gives up one reference.
    static void Release(void* userData);
    // From the managed handle's finaliser.
    static void ReleaseFromManaged(Coroutine* coroutine);

    static Coroutine* FromNode(CoroutineListNode* node) { return static_cast<Coroutine*>(node); }
};

// Starts a coroutine: its first step runs at once. The record while it is
// still running after that step, else null.
Coroutine* CreateCoroutine(ScriptBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method);
// The managed NuvraEngine.Coroutine handle of a record; null for null.
ScriptingObjectPtr CreateManagedCoroutineHandle(Coroutine* coroutine);
// The record of a managed handle; null for null.
Coroutine* GetCoroutineOfHandle(ScriptingObjectPtr handle);

// Calls the method on the component's instance with at most one argument,
// matching it to the parameter (the reflective call of SetupCoroutine when
// it cannot be passed directly). The result; the exception in exception.
ScriptingObjectPtr InvokeMethodChecked(ScriptBehaviour& behaviour, ScriptingMethodPtr method,
                                       ScriptingObjectPtr argument, ScriptingObjectPtr& exception);
// InvokeMethodChecked, then a coroutine when the method returned an enumerator.
Coroutine* InvokeMethodOrCoroutine(ScriptBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument);
// A coroutine from result when the method's declared return type is the enumerator interface; else null.
Coroutine* StartCoroutineIfEnumerator(ScriptBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr result);

// A float or double for an int parameter goes through the shared cut.
using Nuvra::Vorpex::TruncateToInt32;
} // namespace Nuvra
