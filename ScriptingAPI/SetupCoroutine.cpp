/*
 * Steps coroutines and calls script methods by name on the engine's behalf, turning bad input into
 * managed exceptions. InvokeMoveNext writes its answer through a raw address as a single byte.
 * InvokeMember looks the method up by name and parameter count, lets ArgumentFor turn the value
 * into the address the invoker expects, and raises again whatever the script method raised. No
 * state is kept between calls.
 */
#include "ScriptingAPI/SetupCoroutine.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
namespace
{
using namespace Nuvra::Vorpex;

[[noreturn]] void RaiseNullReference()
{
    RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
}

// The address the invoker reads the argument from: the value of a boxed
// value type, the reference itself for a reference type.
void* ArgumentFor(ScriptingMethod* method, System::Object*& variable)
{
    // Only reached when variable is non-null, so the method was looked up with one parameter and
    // index 0 exists.
    ScriptingClass* parameterClass = method->m_ParameterTypes[0]->m_Class;
    ScriptingClass* argumentClass = variable->GetScriptingClass();
    if (parameterClass->IsValueType())
    {
        // Value types need the exact class, with no widening: a boxed Int32 fits an Int32
        // parameter, but raises ArgumentException for an Int64 one.
        if (argumentClass == parameterClass)
            return UnboxValue(variable);
    }
    else if (argumentClass->IsSubclassOf(parameterClass))
        return &variable;
    // Reached by both kinds of mismatch, a value type of another class and a reference type
    // outside the parameter's hierarchy.
    RaiseException(System::ArgumentException::VorpexClass(),
                   Nuvra::FormatString("Object of type '%s' cannot be converted to type '%s'.",
                                       argumentClass->FullName().c_str(), parameterClass->FullName().c_str())
                       .c_str());
}
} // namespace

void SetupCoroutine::InvokeMoveNext(System::Collections::IEnumerator* enumerator, void* resultAddress)
{
    // Checked before the enumerator, so a call with both arguments null raises ArgumentException.
    if (resultAddress == nullptr)
    {
        // Built by hand because the parameter name has to be set on the object before it is
        // raised.
        auto* exception = static_cast<System::ArgumentException*>(
            NewException(System::ArgumentException::VorpexClass(), kResultAddressMessage));
        if (exception != nullptr)
            exception->m_ParamName = NewString(kResultAddressParameter);
        RaiseException(exception);
    }
    if (enumerator == nullptr)
        RaiseNullReference();
    *static_cast<uint8_t*>(resultAddress) = enumerator->MoveNext() ? 1 : 0;
}

System::Object* SetupCoroutine::InvokeMember(System::Object* behaviour, System::String* name, System::Object* variable)
{
    if (behaviour == nullptr || name == nullptr)
        RaiseNullReference();
    const Nuvra::EngineString methodName = StringToUtf8(name);
    ScriptingClass* klass = behaviour->GetScriptingClass();
    // The count selects the overload: with both Fire() and Fire(x) on the class, a null variable
    // picks Fire().
    const int parameterCount = variable != nullptr ? 1 : 0;
    ScriptingMethod* method = klass->FindMethod(methodName.c_str(), parameterCount, kFindMethodInstanceOnly);
    if (method == nullptr)
    {
        RaiseException(System::MissingMethodException::VorpexClass(),
                       Nuvra::FormatString("Method '%s.%s' not found.", klass->FullName().c_str(), methodName.c_str())
                           .c_str());
    }
    void* arguments[1] = {nullptr};
    if (variable != nullptr)
        arguments[0] = ArgumentFor(method, variable);
    // The invoker reports a script exception through this pointer, and the same object is then
    // raised here.
    System::Object* exception = nullptr;
    System::Object* result = Nuvra::ScriptingMethodInvoke(method, behaviour, arguments, &exception);
    if (exception != nullptr)
        RaiseException(static_cast<System::Exception*>(exception));
    return result;
}

// Abstract together with sealed is how a C# static class appears in metadata.
VORPEX_BEGIN_CLASS(SetupCoroutine, "NuvraEngine", "SetupCoroutine", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_METHOD_EX("InvokeMoveNext", &Self::InvokeMoveNext, kMethodPublic)
    VORPEX_METHOD_EX("InvokeMember", &Self::InvokeMember, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
