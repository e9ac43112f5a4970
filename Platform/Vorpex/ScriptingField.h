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

namespace System
{
class Object;
}

namespace Nuvra::Vorpex
{
class ScriptingClass;
struct ScriptingType;

// Makes one custom attribute object as its declaration wrote it (its
// constructor run with the declared arguments); null when it cannot be had.
using AttributeFactory = System::Object* (*)();
// A custom attribute declared on a class or a field: its class and how to
// make it.
struct CustomAttributeRecord
{
    ScriptingClass* m_Class;
    AttributeFactory m_Create;
};

struct ScriptingField
{
    std::string m_Name;
    ScriptingType* m_Type = nullptr;
    ScriptingClass* m_Parent = nullptr; // the declaring class
    int m_Offset = 0;
    uint32_t m_Attributes = 0;          // FieldAttributes
    void* m_StaticAddress = nullptr;    // static fields only
    std::vector<ScriptingClass*> m_CustomAttributes;
    // The attributes declared with constructor arguments
    // (VORPEX_FIELD_ATTRIBUTE); their classes are in m_CustomAttributes too.
    std::vector<CustomAttributeRecord> m_AttributeRecords;

    bool IsStatic() const;
    bool HasAttribute(const ScriptingClass* attributeClass) const;
};
} // namespace Nuvra::Vorpex
