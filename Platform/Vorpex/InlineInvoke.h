#pragma once
// The managed call's catching frame, shared by ScriptingMethodInvoke and
// the callers that make the same call many times a frame and want it inline
// (the script components' per-frame calls, the engine's invocation forms).
//
//   if (ScriptingObjectPtr exception = ScriptingMethodInvokeNoResultInline(method, instance))
//       ...;                                   // raised: log it with the caller's context

#include "Platform/Vorpex/GCStress.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ScriptingMethod.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/StackTrace.h"

#include <exception>

namespace Nuvra
{
// The managed exception that stands for a C++ failure inside a managed
// method, so that it reaches the caller instead of unwinding through engine
// frames.
ScriptingObjectPtr ScriptingExceptionForFailure(const std::exception& failure);

// Runs call() at the invocation stress point; a managed exception or a C++
// failure inside it comes back through exception. False when it raised.
template <class Call> [[gnu::always_inline]] inline bool ScriptingRunCatching(Call&& call, ScriptingObjectPtr* exception)
{
    Vorpex::CollectIfStressedOnInvocationInline();
    try
    {
        call();
        return true;
    }
    catch (const Vorpex::ManagedException& raised)
    {
        *exception = raised.GetException();
    }
    catch (const std::exception& failure)
    {
        *exception = ScriptingExceptionForFailure(failure);
    }
    return false;
}

// ScriptingMethodInvoke written into its caller, for the invocation forms
// the engine runs on every managed call: the same checks (a method without
// a thunk is reported by ScriptingMethodInvoke and not run), stress point,
// frame and exception handling.
[[gnu::always_inline]] inline ScriptingObjectPtr ScriptingMethodInvokeInline(ScriptingMethodPtr method, void* object, void** arguments,
                                                      ScriptingObjectPtr* exception)
{
    const Vorpex::MethodInvoker invoker = method->m_Invoker;
    if (invoker == nullptr) [[unlikely]]
        return ScriptingMethodInvoke(method, object, arguments, exception);
    *exception = nullptr;
    ScriptingObjectPtr result = nullptr;
    ScriptingRunCatching([&] { result = Vorpex::InvokeInFrame(method, invoker, object, arguments); }, exception);
    return result;
}

// ScriptingMethodInvoke without arguments, its result dropped: the same
// checks (a method without a thunk is reported and not run), stress point,
// frame and exception handling. The exception it raised, or null.
inline ScriptingObjectPtr ScriptingMethodInvokeNoResultInline(ScriptingMethodPtr method, void* object)
{
    const Vorpex::MethodInvoker invoker = method->m_Invoker;
    ScriptingObjectPtr exception = nullptr;
    if (invoker == nullptr)
        ScriptingMethodInvoke(method, object, nullptr, &exception);
    else
        ScriptingRunCatching([&] { Vorpex::InvokeInFrame(method, invoker, object, nullptr); }, &exception);
    return exception;
}
} // namespace Nuvra
