/*
 * Runs script enumerators as coroutines, one MoveNext at a time, and picks from the yielded value
 * what resumes them. CreateCoroutine links a record into its component's list and takes the first
 * step at once. A step goes through Run, ProcessCurrent and HandleYieldValue, and leaves the
 * record queued as a delayed call, tied to another coroutine or an asynchronous operation, or with
 * nothing to resume it. Whatever is to resume the record holds a counted reference on it, and
 * Release cleans up when the last one goes. Stopping cancels queued calls before it detaches the
 * record.
 */
#include "Runtime/Scripting/Coroutine.h"

#include "Platform/Vorpex/MetadataFlags.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"

#include <cassert>
#include <cstring>
#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
// The allocation in CreateCoroutine and the deletes in Release and ReleaseFromManaged must name
// the same label.
constexpr MemLabel kCoroutineLabel = kMemScriptManager;

// The after-update point, not before the next frame.
constexpr int32_t kNextFrameMode = kRunDynamicFrameRate | kWaitForNextFrame;

// The next frame's after-update point, through the manager's next-frame
// array: it keeps the pass's look-up of the component, which a coroutine
// yielding every frame would otherwise repeat each frame.
void QueueNextFrame(Coroutine* coroutine)
{
    // This reference belongs to the queued call, which gives it back through the Release passed
    // along. Without it the record would end as soon as the current step returned its own
    // reference.
    ++coroutine->m_RefCount;
    GetDelayedCallManager().CallNextFrame(&Coroutine::Continue, coroutine->m_Behaviour->GetInstanceID(), coroutine,
                                          &Coroutine::Release);
}

void QueueContinue(Coroutine* coroutine, int32_t mode, float delay)
{
    // Counted for the queued call as in QueueNextFrame. The component is dereferenced here, so
    // callers must know that the coroutine has not been stopped.
    ++coroutine->m_RefCount;
    GetDelayedCallManager().CallDelayed(&Coroutine::Continue, coroutine->m_Behaviour->GetInstanceID(), coroutine,
                                        &Coroutine::Release, mode, delay, 0.0f);
}

int32_t ContextOf(const Coroutine* coroutine)
{
    // A stopped coroutine has no component left, so messages about it carry the context 0.
    return coroutine->m_Behaviour != nullptr ? coroutine->m_Behaviour->GetInstanceID() : 0;
}

// The first class is the one tested and the second the base it must be or derive from. A null on
// either side answers false, so a class that was not found matches nothing.
bool IsOfClass(ScriptingClassPtr klass, ScriptingClassPtr candidate)
{
    return klass != nullptr && candidate != nullptr && ScriptingClassIsSubclassOf(klass, candidate);
}

bool HasMethodNamed(void* userData, void* name)
{
    const Coroutine* coroutine = static_cast<const Coroutine*>(userData);
    // Coroutines started from an enumerator object, nested ones included, have no method and so
    // never match a name.
    return coroutine->m_Method != nullptr &&
           std::strcmp(ScriptingMethodName(coroutine->m_Method), static_cast<const char*>(name)) == 0;
}

bool HasEnumerator(void* userData, void* enumerator)
{
    // Comparing addresses is enough because the record's handle pins the enumerator: the object
    // cannot move or be collected while the record still runs.
    return static_cast<const Coroutine*>(userData)->m_Enumerator == enumerator;
}

bool IsRecord(void* userData, void* record)
{
    return userData == record;
}

// The core enumerator interface and its two methods.
struct EnumeratorInterface
{
    ScriptingClassPtr m_Class = nullptr;
    ScriptingMethodPtr m_MoveNext = nullptr;
    ScriptingMethodPtr m_GetCurrent = nullptr;
};

const EnumeratorInterface& GetEnumeratorInterface()
{
    // Looked up once, on the first call, and kept from then on. Nulls from a failed look-up are
    // kept too, and CreateCoroutine then refuses to start anything.
    static const EnumeratorInterface s_Interface = [] {
        EnumeratorInterface found;
        found.m_Class = System::Collections::IEnumerator::VorpexClass();
        found.m_MoveNext = ScriptingClassFindMethod(found.m_Class, "MoveNext", 0);
        found.m_GetCurrent = ScriptingClassFindMethod(found.m_Class, "get_Current", 0);
        return found;
    }();
    return s_Interface;
}
} // namespace

// --- List -------------------------------------------------------------------

void CoroutineListNode::RemoveFromList()
{
    // A null m_Next marks an unlinked node, which makes a second removal harmless:
    // StopCoroutineRecord unlinks a record and Release does so again later.
    if (m_Next == nullptr)
        return;
    m_Previous->m_Next = m_Next;
    m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
}

void CoroutineListNode::PushBack(CoroutineListNode& head)
{
    // The list is a ring closed by its head, so the head must already be linked, to itself when
    // empty, and this node must not be in a list. With ring head, A, adding B gives head, A, B and
    // back to head.
    m_Previous = head.m_Previous;
    m_Next = &head;
    head.m_Previous->m_Next = this;
    head.m_Previous = this;
}

// --- Steps -------------------------------------------------------------------

Coroutine* CreateCoroutine(ScriptBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method)
{
    const EnumeratorInterface& library = GetEnumeratorInterface();
    // The interface's methods are resolved to the enumerator's own implementations. A null
    // enumerator leaves both null and takes the same refusal path below as a missing method.
    ScriptingMethodPtr moveNext = enumerator != nullptr && library.m_MoveNext != nullptr
                                      ? ScriptingObjectVirtualMethod(enumerator, library.m_MoveNext)
                                      : nullptr;
    ScriptingMethodPtr current = enumerator != nullptr && library.m_GetCurrent != nullptr
                                     ? ScriptingObjectVirtualMethod(enumerator, library.m_GetCurrent)
                                     : nullptr;
    if (moveNext == nullptr || current == nullptr)
    {
        const EngineString message = method != nullptr
                                         ? FormatString("Coroutine '%s' couldn't be started!", ScriptingMethodName(method))
                                         : EngineString("Coroutine couldn't be started!");
        NUVRA_LOG_AT(message.c_str(), kLogModeLog, behaviour.GetInstanceID());
        return nullptr;
    }
    Coroutine* coroutine = NUVRA_NEW(Coroutine, kCoroutineLabel)();
    coroutine->m_Enumerator = enumerator;
    // The record lives in native memory, where its raw pointer alone would not keep the managed
    // object alive. The pinned handle does that until Release frees it.
    coroutine->m_EnumeratorHandle = ScriptingGCHandleNewPinned(enumerator);
    coroutine->m_Method = method;
    coroutine->m_MoveNext = moveNext;
    coroutine->m_Current = current;
    coroutine->m_Behaviour = &behaviour;
    // Linked before the first step, because script code in that step may already call
    // StopAllCoroutines, which finds records only through this list.
    coroutine->PushBack(behaviour.GetActiveCoroutines());

    Coroutine::Run(coroutine);
    // Read before Release, which may free the record. A first step that yields null counts 1 at
    // creation, 2 inside Run, 1 after it and 2 with the queued call, so the pointer returned is
    // still backed by one reference. A first step that finishes leaves 1, the record is freed and
    // the caller gets null, although the enumerator did run.
    const int32_t count = coroutine->m_RefCount;
    Coroutine::Release(coroutine);
    return count >= 2 ? coroutine : nullptr;
}

// Inline: every step of every coroutine passes through it, right after Run's MoveNext.
inline void Coroutine::ProcessCurrent(Coroutine* coroutine)
{
    ScriptingObjectPtr enumerator = coroutine->m_Enumerator;
    ScriptingObjectPtr exception = nullptr;
    // Reads Current through the implementation found at creation. If it throws, nothing is queued,
    // so the coroutine takes no further step and its record goes with the references still held.
    ScriptingObjectPtr value = ScriptingMethodInvoke(coroutine->m_Current, enumerator, nullptr, &exception);
    if (exception != nullptr)
    {
        LogManagedException(exception, ContextOf(coroutine), "");
        return;
    }
    // Script code in Current may have stopped the coroutine or destroyed its component.
    if (coroutine->m_Behaviour == nullptr)
        return;
    if (value == nullptr)
    {
        QueueNextFrame(coroutine);
        return;
    }
    HandleYieldValue(coroutine, value);
}

void Coroutine::Run(Coroutine* coroutine)
{
    // Held for the length of the step, since script code in MoveNext may stop this very coroutine
    // and so give back the other references.
    ++coroutine->m_RefCount;
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    ScriptingMethodPtr invokeMoveNext =
        classes != nullptr ? classes->m_SetupCoroutineInvokeMoveNext.m_Method : nullptr;
    ScriptingObjectPtr enumerator = coroutine->m_Enumerator;
    ScriptingObjectPtr exception = nullptr;
    // Stays 0 when the managed helper is missing or throws, so neither case is taken for a yield.
    uint8_t result = 0;
    if (invokeMoveNext != nullptr)
    {
        // The helper receives the address of result as its second argument and writes MoveNext's
        // answer there, hence the extra level of indirection.
        void* address = &result;
        void* arguments[2] = {&enumerator, &address};
        ScriptingMethodInvoke(invokeMoveNext, nullptr, arguments, &exception);
        if (exception != nullptr)
            LogManagedException(exception, ContextOf(coroutine), "");
    }
    const bool continues = result != 0 && exception == nullptr;

    // The step's own reference: while another is held, giving it back is a decrement.
    const int32_t count = coroutine->m_RefCount;
    // The count is taken before the reference goes back, as the record may not exist afterwards.
    if (count > 1)
        --coroutine->m_RefCount;
    else
        Release(coroutine);
    // A count of 1 means the step held the last reference and the record may be freed, so nothing
    // below may touch it. After an exception a waiting coroutine is not resumed here: Release
    // drops it when this record ends.
    if (count == 1 || exception != nullptr)
        return;
    if (!continues)
    {
        if (Coroutine* waiter = coroutine->m_ContinueWhenFinished)
        {
            // Both links are cleared before the waiter runs. It may start waiting for something
            // else in that step, and a link left on this record would make Release give back the
            // waiter's reference a second time.
            waiter->m_WaitingFor = nullptr;
            coroutine->m_ContinueWhenFinished = nullptr;
            // A waiter can be linked with no component: the nested coroutine's first step may stop
            // the outer one before HandleYieldValue sets the links. It is then only released.
            if (waiter->m_Behaviour != nullptr)
                Run(waiter);
            // Gives back the reference the waiter took when it began to wait. Its step has queued
            // or linked a new one by now if it is to go on.
            Release(waiter);
        }
        return;
    }
    // MoveNext may have returned true and still have stopped this coroutine, in which case its
    // yielded value is ignored.
    if (coroutine->m_Behaviour != nullptr)
        ProcessCurrent(coroutine);
}

void Coroutine::HandleYieldValue(Coroutine* coroutine, ScriptingObjectPtr value)
{
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    ScriptingClassPtr klass = ScriptingObjectClass(value);
    if (classes != nullptr && IsOfClass(klass, classes->m_WaitForSeconds))
    {
        // The next-frame mode goes together with the delay, so a wait of 0 seconds still does not
        // resume within the current frame.
        QueueContinue(coroutine, kNextFrameMode, static_cast<NuvraEngine::WaitForSeconds*>(value)->m_DelaySeconds);
        return;
    }
    if (classes != nullptr && IsOfClass(klass, classes->m_WaitForFixedUpdate))
    {
        QueueContinue(coroutine, kRunFixedFrameRate, 0.0f);
        return;
    }
    if (classes != nullptr && IsOfClass(klass, classes->m_WaitForEndOfFrame))
    {
        QueueContinue(coroutine, kEndOfFrame, -1.0f);
        return;
    }
    if (IsOfClass(klass, GetEnumeratorInterface().m_Class))
    {
        // Taken before the nested coroutine exists because its first step runs inside
        // CreateCoroutine, where script code may stop this one. The same reference then serves the
        // wait, or the delayed call below.
        ++coroutine->m_RefCount;
        Coroutine* nested = CreateCoroutine(*coroutine->m_Behaviour, value, nullptr);
        if (nested != nullptr)
        {
            nested->m_ContinueWhenFinished = coroutine;
            coroutine->m_WaitingFor = nested;
            return;
        }
        // Ended in its first step: next frame, holding the reference just taken.
        if (coroutine->m_Behaviour != nullptr)
        {
            // Calls the manager directly, since QueueContinue would add a second reference that
            // nobody gives back.
            GetDelayedCallManager().CallDelayed(&Continue, coroutine->m_Behaviour->GetInstanceID(), coroutine,
                                                &Release, kNextFrameMode, 0.0f, 0.0f);
        }
        else
            Release(coroutine);
        return;
    }
    if (classes != nullptr && IsOfClass(klass, classes->m_Coroutine))
    {
        Coroutine* awaited = GetCoroutineOfHandle(value);
        if (awaited == nullptr || awaited->m_DoneRunning)
        {
            // There is nothing to wait for, so the next step runs at once, in the same frame and
            // nested inside the current one. A finished asynchronous operation, by contrast, costs
            // a frame.
            Continue(coroutine->m_Behaviour, coroutine);
            return;
        }
        // A record has room for one waiter. The later one is refused without anything being
        // queued, so it takes no further step.
        if (awaited->m_ContinueWhenFinished != nullptr)
        {
            NUVRA_LOG_AT("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                         "wait for another coroutine!",
                         kLogModeLog, ContextOf(coroutine));
            return;
        }
        ++coroutine->m_RefCount;
        awaited->m_ContinueWhenFinished = coroutine;
        coroutine->m_WaitingFor = awaited;
        return;
    }
    if (classes != nullptr && IsOfClass(klass, classes->m_AsyncOperation))
    {
        HandleAsyncOperationYield(coroutine, value);
        return;
    }
    // Downloads come with their module; until then they, like any other
    // value, mean the next frame.
    QueueContinue(coroutine, kNextFrameMode, 0.0f);
}

void Coroutine::HandleAsyncOperationYield(Coroutine* coroutine, ScriptingObjectPtr value)
{
    AsyncOperation* operation =
        static_cast<AsyncOperation*>(static_cast<NuvraEngine::AsyncOperation*>(value)->m_NativeHandle);
    // A null native handle counts as finished, and either way the coroutine goes on next frame.
    if (operation == nullptr || operation->IsDone())
    {
        QueueContinue(coroutine, kNextFrameMode, 0.0f);
        return;
    }
    if (operation->HasCoroutineCallback())
    {
        // The operation carries one continuation: a second waiter would
        // silently replace the first and leave it waiting for ever.
        ErrorString("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                    "operation can only be yielded once.");
        QueueContinue(coroutine, kNextFrameMode, 0.0f);
        return;
    }
    // The continuation holds one reference on the record, the record one on
    // the operation.
    ++coroutine->m_RefCount;
    // The record itself is the callback's user data, which is how StopCoroutineRecord can later
    // ask whether the operation still carries this coroutine's continuation.
    AsyncOperation::SetCoroutineCallback(operation, &Continue, coroutine->m_Behaviour, coroutine, &Release);
    operation->AddRef();
    // The field is not cleared when an operation completes, so an earlier one may still be
    // referenced here. The new reference is added before the old one is released, so that yielding
    // the same operation again cannot drop its count to zero in between.
    AsyncOperation* previous = coroutine->m_AsyncOperation;
    coroutine->m_AsyncOperation = operation;
    AsyncOperation::Release(previous);
}

void Coroutine::Continue(Object* object, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    // A stopped record has a null m_Behaviour, so without the null test a missing object would
    // compare equal to it and be run. The reference stays with the caller, which returns it
    // through Release.
    if (object != nullptr && object == coroutine->m_Behaviour)
        Run(coroutine);
    else
        ErrorString("Coroutine continue failure");
}

void Coroutine::Release(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    // Going from 3 to 2 returns here; going from 1 to 0 falls through to the clean-up.
    if (coroutine->m_RefCount-- > 1)
        return;
    coroutine->m_DoneRunning = true;
    // Reached when the coroutine ended without resuming its waiter, for instance because it was
    // stopped or threw. The waiter is not run: it only loses the reference for this wait, which
    // usually ends it as well, and so on up a chain of waiters.
    if (Coroutine* waiter = coroutine->m_ContinueWhenFinished)
    {
        coroutine->m_ContinueWhenFinished = nullptr;
        waiter->m_WaitingFor = nullptr;
        Release(waiter);
    }
    if (Coroutine* awaited = coroutine->m_WaitingFor)
    {
        awaited->m_ContinueWhenFinished = nullptr;
        coroutine->m_WaitingFor = nullptr;
    }
    coroutine->RemoveFromList();
    // The operation's continuation held a reference, so it has run or been
    // dropped by now; only the record's reference on the operation is left.
    AsyncOperation::Release(coroutine->m_AsyncOperation);
    coroutine->m_AsyncOperation = nullptr;
    if (coroutine->m_EnumeratorHandle != 0)
        ScriptingGCHandleFree(coroutine->m_EnumeratorHandle);
    coroutine->m_EnumeratorHandle = 0;
    coroutine->m_Enumerator = nullptr;
    // While a managed handle points here the ended record is kept, with m_DoneRunning set, so that
    // a script can still yield or stop it. ReleaseFromManaged then deletes it.
    if (coroutine->m_IsReferencedByManaged == 0)
        NUVRA_DELETE(coroutine, kCoroutineLabel);
}

void Coroutine::ReleaseFromManaged(Coroutine* coroutine)
{
    // The counts are main-thread integers; finalisers run on the main thread's drain.
    assert(IsMainThread());
    if (coroutine == nullptr || coroutine->m_IsReferencedByManaged == 0)
        return;
    // Still in use by the native side: only the flag is cleared, and the last Release deletes the
    // record. At 0 that Release has already run and left the deletion to this function.
    if (coroutine->m_RefCount != 0)
    {
        coroutine->m_IsReferencedByManaged = 0;
        return;
    }
    if (coroutine->IsInList())
    {
        // Freeing a linked record would leave its component's list pointing at freed memory.
        ErrorString("coroutine->IsInList()");
        coroutine->RemoveFromList();
    }
    NUVRA_DELETE(coroutine, kCoroutineLabel);
}

ScriptingObjectPtr CreateManagedCoroutineHandle(Coroutine* coroutine)
{
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    // A coroutine that ended in its first step arrives here as null, so the script receives null
    // for it.
    if (coroutine == nullptr || classes == nullptr || classes->m_Coroutine == nullptr)
        return nullptr;
    // This is a flag and not a count, so a record may get only one handle: with two, the first one
    // released could free the record under the other.
    coroutine->m_IsReferencedByManaged = 1;
    ScriptingObjectPtr handle = ScriptingObjectNew(classes->m_Coroutine);
    if (handle != nullptr)
        static_cast<NuvraEngine::Coroutine*>(handle)->m_NativeHandle = coroutine;
    return handle;
}

Coroutine* GetCoroutineOfHandle(ScriptingObjectPtr handle)
{
    return handle != nullptr ? static_cast<Coroutine*>(static_cast<NuvraEngine::Coroutine*>(handle)->m_NativeHandle)
                             : nullptr;
}

// --- Invoking a method that may be a coroutine --------------------------------

ScriptingObjectPtr InvokeMethodChecked(ScriptBehaviour& behaviour, ScriptingMethodPtr method,
                                       ScriptingObjectPtr argument, ScriptingObjectPtr& exception)
{
    exception = nullptr;
    ScriptingObjectPtr instance = behaviour.GetInstance();
    const int parameterCount = ScriptingMethodParameterCount(method);
    if (parameterCount == 0)
        return ScriptingMethodInvoke(method, instance, nullptr, &exception);

    const char* name = ScriptingMethodName(method);
    // A null argument counts as no argument, even when the one parameter is a reference type that
    // could take null. Methods with two or more parameters are refused whatever is given.
    if (argument == nullptr || parameterCount > 1)
    {
        EngineString message =
            FormatString("Failed to call function %s of class %s\n", name, behaviour.GetScriptClassName().c_str());
        message += argument == nullptr
                       ? FormatString("Calling function %s with no parameters but the function requires %d.", name,
                                      parameterCount)
                       : FormatString("Calling function %s with 1 parameter but the function requires %d.", name,
                                      parameterCount);
        ErrorStringObject(message.c_str(), behaviour.GetInstanceID());
        return nullptr;
    }

    ScriptingTypePtr parameterType = ScriptingMethodParameterType(method, 0);
    const int parameterCode = ScriptingTypeCode(parameterType);
    ScriptingClassPtr parameterClass = ScriptingTypeClass(parameterType);
    ScriptingClassPtr argumentClass = ScriptingObjectClass(argument);
    const int argumentCode = ScriptingTypeCode(ScriptingClassType(argumentClass));
    // Stays null while no direct way to pass the argument is found, which selects the managed
    // helper at the end.
    void* passed = nullptr;
    // Declared outside the switch because passed may point into it until the method has been
    // invoked.
    union
    {
        int32_t m_Int;
        float m_Float;
        double m_Double;
    } converted;
    switch (parameterCode)
    {
    case Vorpex::kTypeCodeString:
        // References are passed as the address of the variable holding them, value types as a
        // pointer to the unboxed data.
        if (argumentCode == Vorpex::kTypeCodeString)
            passed = &argument;
        break;
    case Vorpex::kTypeCodeValueType:
        // Value types need exactly the same class; nothing is converted between structures.
        if (argumentClass == parameterClass)
            passed = ScriptingObjectUnbox(argument);
        break;
    case Vorpex::kTypeCodeClass:
        if (IsOfClass(argumentClass, parameterClass))
            passed = &argument;
        break;
    case Vorpex::kTypeCodeObject:
        passed = &argument;
        break;
    default:
        if (parameterCode < Vorpex::kTypeCodeBoolean || parameterCode > Vorpex::kTypeCodeDouble)
            break;
        // Equal primitive codes need no conversion, so the boxed value is handed over as it is.
        if (argumentCode == parameterCode)
        {
            passed = ScriptingObjectUnbox(argument);
            break;
        }
        if (argumentCode != Vorpex::kTypeCodeSingle && argumentCode != Vorpex::kTypeCodeDouble &&
            argumentCode != Vorpex::kTypeCodeInt32)
            break;
        {
            void* raw = ScriptingObjectUnbox(argument);
            // A double holds each int32 and float exactly, so one intermediate serves all pairs.
            // An int 3 for a float parameter becomes 3.0 and then 3.0f; a float 2.5 for an int
            // parameter goes through TruncateToInt32. Other parameter types, such as a 64-bit
            // integer given an int, leave passed null.
            const double value = argumentCode == Vorpex::kTypeCodeSingle  ? *static_cast<float*>(raw)
                                 : argumentCode == Vorpex::kTypeCodeDouble ? *static_cast<double*>(raw)
                                                                           : *static_cast<int32_t*>(raw);
            if (parameterCode == Vorpex::kTypeCodeDouble)
            {
                converted.m_Double = value;
                passed = &converted;
            }
            else if (parameterCode == Vorpex::kTypeCodeSingle)
            {
                converted.m_Float = static_cast<float>(value);
                passed = &converted;
            }
            else if (parameterCode == Vorpex::kTypeCodeInt32 && argumentCode != Vorpex::kTypeCodeInt32)
            {
                converted.m_Int = TruncateToInt32(value);
                passed = &converted;
            }
        }
        break;
    }

    if (passed != nullptr)
    {
        void* arguments[1] = {passed};
        return ScriptingMethodInvoke(method, instance, arguments, &exception);
    }
    // The argument did not fit directly, so a managed helper is asked to call the method by name
    // with the argument still boxed. Without that helper the method is not called and the result
    // is null.
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    ScriptingMethodPtr invokeMember = classes != nullptr ? classes->m_SetupCoroutineInvokeMember.m_Method : nullptr;
    if (invokeMember == nullptr)
        return nullptr;
    ScriptingObjectPtr methodName = ScriptingStringNew(name);
    void* arguments[3] = {&instance, &methodName, &argument};
    return ScriptingMethodInvoke(invokeMember, nullptr, arguments, &exception);
}

Coroutine* InvokeMethodOrCoroutine(ScriptBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    // The instance and the ID are read before the call, since script code may destroy the
    // component and behaviour must not be touched again until the instance is known to be alive.
    ScriptingObjectPtr instance = behaviour.GetInstance();
    const int32_t context = behaviour.GetInstanceID();
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr result = InvokeMethodChecked(behaviour, method, argument, exception);
    if (exception != nullptr)
    {
        LogManagedException(exception, context, "");
        return nullptr;
    }
    // The call may have destroyed the component.
    if (result == nullptr || !IsScriptInstanceAlive(instance))
        return nullptr;
    return StartCoroutineIfEnumerator(behaviour, method, result);
}

Coroutine* StartCoroutineIfEnumerator(ScriptBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr result)
{
    ScriptingTypePtr returnType = ScriptingMethodReturnType(method);
    ScriptingClassPtr enumeratorClass = GetEnumeratorInterface().m_Class;
    // The method's declared return type decides, and it must be the interface itself. A method
    // declared to return object or a class of its own is not started, even if the result is an
    // enumerator.
    if (returnType == nullptr || enumeratorClass == nullptr || ScriptingTypeClass(returnType) != enumeratorClass)
        return nullptr;
    return CreateCoroutine(behaviour, result, method);
}

// --- The component's side ------------------------------------------------------

Coroutine* ScriptBehaviour::StartCoroutine(const char* name, ScriptingObjectPtr argument)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!",
                                       name, GetName())
                              .c_str(),
                          GetInstanceID());
        return nullptr;
    }
    ScriptingClassPtr klass = GetScriptClass();
    ScriptingMethodPtr method =
        klass != nullptr && GetInstance() != nullptr ? FindMethodInClass(klass, name, -1, Vorpex::kFindMethodInstanceOnly)
                                                     : nullptr;
    if (method == nullptr)
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started!", name).c_str(), GetInstanceID());
        return nullptr;
    }
    // Any method found is called, coroutine or not. One that does not return the enumerator
    // interface simply runs, and the answer is null.
    return InvokeMethodOrCoroutine(*this, method, argument);
}

ScriptingObjectPtr ScriptBehaviour::StartCoroutineManaged(const char* name, ScriptingObjectPtr argument)
{
    return CreateManagedCoroutineHandle(StartCoroutine(name, argument));
}

ScriptingObjectPtr ScriptBehaviour::StartCoroutine_Auto(ScriptingObjectPtr enumerator)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
    {
        ErrorStringObject(
            FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName())
                .c_str(),
            GetInstanceID());
        return nullptr;
    }
    // No method is recorded, so such a coroutine can be stopped by its enumerator or its handle
    // but not by name.
    return CreateManagedCoroutineHandle(CreateCoroutine(*this, enumerator, nullptr));
}

void ScriptBehaviour::StopCoroutineRecord(Coroutine* coroutine)
{
    // Callers cancel the queued calls first, as this only gives back references held for a wait.
    // Clearing m_Behaviour is what tells a step still on the stack, and a late Continue, that the
    // coroutine was stopped.
    coroutine->RemoveFromList();
    coroutine->m_Behaviour = nullptr;
    if (Coroutine* awaited = coroutine->m_WaitingFor)
    {
        // The awaited coroutine is not stopped; it merely loses its waiter. Release may free the
        // record, so it comes last.
        awaited->m_ContinueWhenFinished = nullptr;
        coroutine->m_WaitingFor = nullptr;
        Coroutine::Release(coroutine);
    }
    else if (AsyncOperation* operation = coroutine->m_AsyncOperation)
    {
        // The continuation is taken off the operation as its reference is
        // given back: left there it would resume a stopped record later and
        // release it a second time. The clean-up may free the record.
        coroutine->m_AsyncOperation = nullptr;
        // The field outlives a completed wait, so the operation may have no continuation left, or
        // one belonging to another coroutine, which must stay in place.
        if (operation->HasCoroutineCallbackFor(coroutine))
            AsyncOperation::CleanupCoroutineCallback(operation);
        AsyncOperation::Release(operation);
    }
}

void ScriptBehaviour::StopCoroutine(const char* name)
{
    // Cancelling returns the queued calls' references, which already ends and unlinks the records
    // that had no other. The list below then holds those that are waiting for something else or
    // are in the middle of a step.
    GetDelayedCallManager().CancelCallDelayed(GetInstanceID(), &Coroutine::Continue, &HasMethodNamed,
                                              const_cast<char*>(name));
    for (CoroutineListNode* node = m_ActiveCoroutines.m_Next; node != &m_ActiveCoroutines; node = node->m_Next)
    {
        Coroutine* coroutine = Coroutine::FromNode(node);
        if (HasMethodNamed(coroutine, const_cast<char*>(name)))
        {
            // The record may be freed by this call, so the loop must not read its node again and
            // returns after the first match.
            StopCoroutineRecord(coroutine);
            return;
        }
    }
}

void ScriptBehaviour::StopCoroutineViaEnumerator_Auto(ScriptingObjectPtr enumerator)
{
    if (enumerator == nullptr)
        return;
    // Same order as in StopCoroutine: queued calls first, then the record if it is still listed.
    GetDelayedCallManager().CancelCallDelayed(GetInstanceID(), &Coroutine::Continue, &HasEnumerator, enumerator);
    for (CoroutineListNode* node = m_ActiveCoroutines.m_Next; node != &m_ActiveCoroutines; node = node->m_Next)
    {
        Coroutine* coroutine = Coroutine::FromNode(node);
        if (coroutine->m_Enumerator == enumerator)
        {
            StopCoroutineRecord(coroutine);
            return;
        }
    }
}

void ScriptBehaviour::StopCoroutine_Auto(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    // This compares the component and does not look at the list. An ended record keeps its
    // m_Behaviour, which is why m_DoneRunning is tested as well below.
    const bool listedHere = coroutine->m_Behaviour == this;
    // The cancelled continuation may hold the record's last reference: held
    // here too, the record outlives the checks below.
    ++coroutine->m_RefCount;
    GetDelayedCallManager().CancelCallDelayed(GetInstanceID(), &Coroutine::Continue, &IsRecord, coroutine);
    // A record that has ended or belongs elsewhere is not this component's to stop.
    if (listedHere && !coroutine->m_DoneRunning && coroutine->m_Behaviour == this)
        StopCoroutineRecord(coroutine);
    // For a record that had already ended, the count went from 0 to 1 and now returns to 0. The
    // clean-up runs again on cleared fields, and the managed handle keeps the record from being
    // deleted.
    Coroutine::Release(coroutine);
}

void ScriptBehaviour::StopAllCoroutines()
{
    if (m_ActiveCoroutines.IsEmptyHead())
        return;
    // No match function is given, as all of this component's coroutines are to stop.
    GetDelayedCallManager().CancelCallDelayed(GetInstanceID(), &Coroutine::Continue, nullptr, nullptr);
    // Starts again from the head each time, because stopping one record may free it and end others
    // that waited for it. The loop finishes since StopCoroutineRecord unlinks its record before
    // anything else.
    while (!m_ActiveCoroutines.IsEmptyHead())
        StopCoroutineRecord(Coroutine::FromNode(m_ActiveCoroutines.m_Next));
}
} // namespace Nuvra
