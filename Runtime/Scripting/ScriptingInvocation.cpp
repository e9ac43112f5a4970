/*
 * Runs managed methods for engine code and turns a raised exception into a null, false or 0
 * result, with the exception kept in the invocation and logged on request. Both Invoke forms go
 * through RunInline, each with its own arguments. The bool and int forms first try RunUnboxed,
 * which writes the value straight into a local, and fall back to the virtual Invoke and a
 * type-checked unboxing. Callers set the method, receiver and arguments first, then trim and check
 * the arguments if needed, then invoke.
 */
#include "Runtime/Scripting/ScriptingInvocation.h"

#include "Platform/Vorpex/InlineInvoke.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptingClassSearch.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Lets the look-up accept a method whatever its parameter count; Check compares the real count
// later.
constexpr int kAnyParameterCount = -1;
} // namespace

[[gnu::always_inline]] inline ScriptingObjectPtr ScriptingInvocationNoArgs::RunInline(void** arguments, int argumentCount,
                                                                                    ScriptingObjectPtr& exception)
{
    // Both are cleared before the early returns below, so a refused call does not show the
    // exception of the previous one.
    exception = nullptr;
    m_Exception = nullptr;
    // Callers prepare invocations only from methods they found, with an
    // argument for every parameter; a call that breaks this is a fault of
    // the caller, reported, not a read of missing arguments.
    if (m_Method == nullptr) [[unlikely]]
    {
        ErrorString("A managed call was invoked without a method");
        return nullptr;
    }
    // Only too few arguments stop the call: for a method with 2 parameters, 1 argument is refused
    // and 3 go through. Check is stricter and wants equal counts.
    if (argumentCount < m_Method->ParameterCount()) [[unlikely]]
    {
        ErrorString(FormatString("Managed method '%s' takes %d arguments; the call has %d",
                                 ScriptingMethodName(m_Method), ScriptingMethodParameterCount(m_Method),
                                 argumentCount)
                        .c_str());
        return nullptr;
    }
    ScriptingObjectPtr result = ScriptingMethodInvokeInline(m_Method, m_Object, arguments, &exception);
    if (exception == nullptr) [[likely]]
        return result;
    m_Exception = exception;
    if (m_LogException)
        LogManagedException(exception, m_ContextInstanceId, "");
    // After a raise the result is dropped, so callers can rely on null.
    return nullptr;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Run(void** arguments, int argumentCount, ScriptingObjectPtr& exception)
{
    return RunInline(arguments, argumentCount, exception);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingObjectPtr& exception)
{
    return RunInline(nullptr, 0, exception);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeChecked()
{
    // A failed check returns before anything is reset, so m_Exception still belongs to the
    // previous call.
    if (!Check())
        return nullptr;
    ScriptingObjectPtr exception = nullptr;
    return Invoke(exception);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeIgnoringException()
{
    // Only fills the out parameter; the caller finds the exception in m_Exception afterwards.
    ScriptingObjectPtr exception = nullptr;
    return Invoke(exception);
}

// Written into both forms: it runs on every call they make.
[[gnu::always_inline]] inline bool ScriptingInvocationNoArgs::RunUnboxed(ScriptingUnboxedResult kind, void* result, ScriptingObjectPtr& exception)
{
    int argumentCount = 0;
    // The virtual call yields the same arguments the class's Invoke would pass, so the fast path
    // and the fallback make the same call.
    void** arguments = CallArguments(argumentCount);
    // Checked before anything is reset: a call that cannot take this path
    // goes through Invoke untouched.
    ScriptingObjectPtr raised = nullptr;
    if (!ScriptingMethodInvokeUnboxed(m_Method, kind, m_Object, arguments, argumentCount, result, &raised))
        return false;
    exception = raised;
    m_Exception = raised;
    if (raised != nullptr && m_LogException)
        LogManagedException(raised, m_ContextInstanceId, "");
    // A call that raised also answers true: it did run, and false would make the caller run the
    // method a second time through Invoke.
    return true;
}

bool ScriptingInvocationNoArgs::InvokeReturningBool(ScriptingObjectPtr& exception)
{
    bool unboxed = false;
    // Once this path has run there is no fallback, and the local counts only when nothing was
    // raised.
    if (RunUnboxed(ScriptingUnboxedResult::kBoolean, &unboxed, exception))
        return exception == nullptr && unboxed;
    ScriptingObjectPtr result = Invoke(exception);
    if (exception != nullptr)
        return false;
    const void* value = UnboxResult(result, "Boolean");
    // A managed Boolean is one byte. Reading it as uint8_t and comparing with 0 avoids loading a
    // C++ bool from a byte that is neither 0 nor 1.
    return value != nullptr && *static_cast<const uint8_t*>(value) != 0;
}

int32_t ScriptingInvocationNoArgs::InvokeReturningInt(ScriptingObjectPtr& exception)
{
    int32_t unboxed = 0;
    // A 0 may be the method's own answer or stand for a raise; the exception parameter tells them
    // apart.
    if (RunUnboxed(ScriptingUnboxedResult::kInt32, &unboxed, exception))
        return exception == nullptr ? unboxed : 0;
    ScriptingObjectPtr result = Invoke(exception);
    if (exception != nullptr)
        return 0;
    const void* value = UnboxResult(result, "Int32");
    return value != nullptr ? *static_cast<const int32_t*>(value) : 0;
}

const void* ScriptingInvocationNoArgs::UnboxResult(ScriptingObjectPtr result, const char* systemClassName) const
{
    // A box of another type may be smaller than the value read from it.
    ScriptingClassPtr klass = result != nullptr ? ScriptingObjectClass(result) : nullptr;
    // The box must be of exactly the named class. An enum's box is refused even when its
    // underlying type is Int32, because its class is the enum. Null, as from a void method, takes
    // the logged path too.
    if (klass != nullptr && std::strcmp(ScriptingClassNamespace(klass), "System") == 0 &&
        std::strcmp(ScriptingClassName(klass), systemClassName) == 0)
        return ScriptingObjectUnbox(result);
    const EngineString returned =
        klass != nullptr ? FormatString("%s.%s", ScriptingClassNamespace(klass), ScriptingClassName(klass)) : EngineString("null");
    ErrorString(FormatString("Managed method '%s' was expected to return System.%s but returned %s",
                             m_Method != nullptr ? ScriptingMethodName(m_Method) : "", systemClassName, returned.c_str())
                    .c_str());
    return nullptr;
}

ScriptingInvocation::ScriptingInvocation(const char* assemblyName, const char* namespaceName, const char* className,
                                         const char* methodName)
{
    ScriptingClassPtr klass = FindScriptingClassInAssemblies(assemblyName, namespaceName, className);
    // When either look-up fails, m_Method is null, which HasMethod and Check report and RunInline
    // refuses to run.
    if (klass != nullptr && methodName != nullptr)
        m_Method = ScriptingClassFindMethod(klass, methodName, kAnyParameterCount);
}

ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
{
    if (klass != nullptr && methodName != nullptr)
        m_Method = ScriptingClassFindMethod(klass, methodName, kAnyParameterCount);
}

ScriptingObjectPtr ScriptingInvocation::Invoke(ScriptingObjectPtr& exception)
{
    return RunInline(m_Arguments.GetArguments(), m_Arguments.GetCount(), exception);
}

bool ScriptingInvocation::Check()
{
    // With 3 arguments for a method of 2 parameters this is false until AdjustArgumentsToMethod
    // has dropped the third, so adjust first and check after.
    return m_Method != nullptr && ScriptingMethodParameterCount(m_Method) == m_Arguments.GetCount();
}

void ScriptingInvocation::AdjustArgumentsToMethod()
{
    if (m_Method != nullptr)
        m_Arguments.Truncate(ScriptingMethodParameterCount(m_Method));
}

ScriptingObjectPtr InvokeStaticWithObject(ScriptingMethodPtr method, Object* nativeObject)
{
    ScriptingInvocation invocation(method);
    invocation.m_Arguments.AddObject(GetOrCreateScriptingWrapper(nativeObject));
    // The receiver stays null, as a static method needs. Check is not called; RunInline still
    // refuses a null method or one that takes more than this one argument, logging an error and
    // giving null.
    return invocation.InvokeIgnoringException();
}
} // namespace Nuvra
