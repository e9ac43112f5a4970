#pragma once
// A method record: name, signature, attribute bits and the invoker thunk
// through which the engine calls it by name.
//
// The invoker receives the object (for a method of a value type: a pointer
// to the value's fields; null for a static method) and one pointer per
// argument, each pointing at the argument's value (for a reference, at the
// reference). It returns the result boxed (a reference result as it is, null
// for void). A managed exception leaves the invoker as a C++
// Vorpex::ManagedException; ScriptingMethodInvoke turns it into its out value.

#include <cstdint>
#include <string>
#include <vector>

namespace System
{
class Object;
}

namespace Nuvra::Vorpex
{
class ScriptingClass;
struct ScriptingType;

using MethodInvoker = System::Object* (*)(void* self, void** arguments);
// The same call for a method whose result is a primitive value (bool, an
// integer, a floating-point number): the result is written, unboxed, as the
// C++ value of the return type to the address given, so a caller that only
// wants the value allocates nothing.
using MethodValueInvoker = void (*)(void* self, void** arguments, void* result);

struct ScriptingMethod
{
    std::string m_Name;
    ScriptingClass* m_Class = nullptr;
    ScriptingType* m_ReturnType = nullptr;
    std::vector<ScriptingType*> m_ParameterTypes;
    uint32_t m_Attributes = 0; // MethodAttributes
    // An open generic method (a definition with its type parameters unbound):
    // listed by reflection, never found by name and never invoked.
    bool m_IsGenericDefinition = false;
    MethodInvoker m_Invoker = nullptr;
    MethodValueInvoker m_ValueInvoker = nullptr; // null unless the result is a primitive value
    std::vector<ScriptingClass*> m_CustomAttributes;

    int ParameterCount() const { return static_cast<int>(m_ParameterTypes.size()); }
    bool IsStatic() const;
    bool HasAttribute(const ScriptingClass* attributeClass) const;
};
} // namespace Nuvra::Vorpex
