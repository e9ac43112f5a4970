#pragma once
// A type record: what a field, a parameter or a return value is typed as.
// Every class owns exactly one (ScriptingClass::m_Type), so a type is always
// "the type of some class" and compares by address.

namespace Nuvra::Vorpex
{
class ScriptingClass;

struct ScriptingType
{
    int m_Code = 0;                    // TypeCode
    ScriptingClass* m_Class = nullptr; // the class the type names
};
} // namespace Nuvra::Vorpex
