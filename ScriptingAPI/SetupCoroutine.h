#pragma once
// NuvraEngine.SetupCoroutine: the two methods the engine calls by name while
// it steps coroutines and calls script methods by name.
//
//   InvokeMoveNext(enumerator, &byte)      one step; byte = 1 while the enumerator goes on, else 0
//   InvokeMember(behaviour, "Fire", value) calls behaviour.Fire(value), or Fire() for a null value

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedString.h"

namespace NuvraEngine
{
class SetupCoroutine : public System::Object
{
    VORPEX_CLASS(SetupCoroutine, System::Object)

    // Raises System.ArgumentException for a zero result address and
    // System.NullReferenceException for a null enumerator.
    static void InvokeMoveNext(System::Collections::IEnumerator* enumerator, void* resultAddress);
    // Calls the instance method of that name (public or not, found from the
    // behaviour's own class towards its bases) that takes no parameter when
    // variable is null, else one parameter receiving variable. Raises
    // System.NullReferenceException for a null behaviour,
    // System.MissingMethodException when no such method exists and
    // System.ArgumentException when variable does not fit the parameter; an
    // exception of the method itself reaches the caller unchanged.
    static System::Object* InvokeMember(System::Object* behaviour, System::String* name, System::Object* variable);

    static constexpr const char* kResultAddressMessage = "The address for the step's result must not be zero.";
    static constexpr const char* kResultAddressParameter = "resultAddress";
};
} // namespace NuvraEngine
