#pragma once
// A field record: name, type, declaring class, offset and attribute bits.
//
// Offsets count from the start of the whole managed object, its 16-byte
// header included; a field of a value type held inline (unboxed) is at
// offset - 16 from the value's start. Static fields carry the address of
// their storage instead and offset 0.

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::Vorpex
{
class ScriptingClass;
struct ScriptingType;

struct ScriptingField
{
    std::string m_Name;
    ScriptingType* m_Type = nullptr;
    ScriptingClass* m_Parent = nullptr; // the declaring class
    int m_Offset = 0;
    uint32_t m_Attributes = 0;          // FieldAttributes
    void* m_StaticAddress = nullptr;    // static fields only
    std::vector<ScriptingClass*> m_CustomAttributes;

    bool IsStatic() const;
    bool HasAttribute(const ScriptingClass* attributeClass) const;
};
} // namespace Nuvra::Vorpex
