#pragma once
// Calling a managed method from the engine. An invocation names the method,
// the object it runs on and its arguments; invoking it never lets a managed
// exception into engine code: the exception is kept in the invocation,
// logged (unless asked not to) with the context object's instance ID, and
// the call yields null.
//
//   ScriptingInvocation invocation(method);
//   invocation.m_Object = component->GetInstance();
//   invocation.m_ContextInstanceId = component->GetInstanceID();
//   invocation.m_Arguments.AddFloat(damage);
//   invocation.AdjustArgumentsToMethod();
//   invocation.InvokeChecked();
//   if (invocation.m_Exception == nullptr) ...   // it ran without raising
//
// An invocation is a stack object of its caller (it holds managed
// references) and runs on the caller's thread, which must be attached to
// the runtime.

#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Scripting/ScriptingArgumentList.h"

#include <cstdint>

namespace Nuvra
{
class Object;

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr method) : m_Method(method) {}
    ScriptingInvocationNoArgs(const ScriptingInvocationNoArgs&) = delete;
    ScriptingInvocationNoArgs& operator=(const ScriptingInvocationNoArgs&) = delete;
    virtual ~ScriptingInvocationNoArgs() = default;

    // Runs the method; the result (null for none, a box for a value), or null
    // with the exception in the out parameter and in m_Exception.
    virtual ScriptingObjectPtr Invoke(ScriptingObjectPtr& exception);
    // Whether the prepared call fits its method.
    virtual bool Check() { return true; }
    // False when the method was not found: such an invocation must not run.
    bool HasMethod() const { return m_Method != nullptr; }

    // Check, then Invoke; null without running when the check fails.
    ScriptingObjectPtr InvokeChecked();
    // Invoke; the exception is still kept and logged.
    ScriptingObjectPtr InvokeIgnoringException();
    // Invoke; false (0) when it raised, else the boxed result's value. A
    // result that is not a boxed System.Boolean (System.Int32), null
    // included, is logged and answers false (0).
    bool InvokeReturningBool(ScriptingObjectPtr& exception);
    int32_t InvokeReturningInt(ScriptingObjectPtr& exception);

    ScriptingMethodPtr m_Method = nullptr; // null when the look-up that prepared the call failed
    // The receiver; null for a static method; for a method of a value type
    // a pointer to the value's fields.
    void* m_Object = nullptr;
    int32_t m_ContextInstanceId = 0;
    bool m_LogException = true;
    ScriptingObjectPtr m_Exception = nullptr; // of the last call

protected:
    ScriptingObjectPtr Run(void** arguments, int argumentCount, ScriptingObjectPtr& exception);
    // The argument pointers Invoke passes, for the forms that take the
    // result without a box; a subclass that overrides Invoke with other
    // arguments overrides this too.
    virtual void** CallArguments(int& count)
    {
        count = 0;
        return nullptr;
    }

    // Run's body, written into the invocation forms of this file that call
    // it on every call. Defined (inline) in that one file: other subclasses call Run.
    inline ScriptingObjectPtr RunInline(void** arguments, int argumentCount, ScriptingObjectPtr& exception);

private:
    // Runs the call with its result written to result when the method
    // returns exactly that type (exceptions kept and logged as by Run);
    // false, without running, when it must take the boxed path.
    // Defined (inline) in the one file that calls it.
    inline bool RunUnboxed(ScriptingUnboxedResult kind, void* result, ScriptingObjectPtr& exception);
    // The value in a box of System.<systemClassName>; null (logged) for anything else.
    const void* UnboxResult(ScriptingObjectPtr result, const char* systemClassName) const;
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethodPtr method) : ScriptingInvocationNoArgs(method) {}
    // The method of any parameter count (bases included) of the class found
    // by namespace and name in the script assemblies; the assembly name is
    // not used. Null when either is missing.
    ScriptingInvocation(const char* assemblyName, const char* namespaceName, const char* className,
                        const char* methodName);
    ScriptingInvocation(ScriptingClassPtr klass, const char* methodName);

    ScriptingObjectPtr Invoke(ScriptingObjectPtr& exception) override;
    // True when the method takes exactly as many parameters as there are arguments.
    bool Check() override;
    // Drops the arguments the method has no parameters for.
    void AdjustArgumentsToMethod();

    ScriptingArgumentList m_Arguments;

protected:
    void** CallArguments(int& count) override
    {
        count = m_Arguments.GetCount();
        return m_Arguments.GetArguments();
    }
};

// Invokes a static method with one argument, the managed wrapper of the
// native object (the camera passed to the API's "FireOnPreCull" and its
// kind); an exception is logged. The method's result.
ScriptingObjectPtr InvokeStaticWithObject(ScriptingMethodPtr method, Object* nativeObject);
} // namespace Nuvra
