#pragma once
// PropertyLayout: the animatable fields of one engine class or one script
// class, found once in a type tree and kept sorted by the hash of each
// field's dotted path, so binding a clip's curves (which carry only hashes)
// is a binary search per curve.
//
//   PropertyLayout* layout = BuildPropertyLayout(tree, nullptr, ClassIDs::Light);
//   const PropertyLayoutEntry* entry = FindPropertyLayoutEntry(*layout, Crc32Text("m_Intensity"));
//   FreePropertyLayout(layout);

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>

namespace Nuvra
{
class TypeTree;

// Type-tree meta flags the bindings read: a "UInt8" field that is a
// boolean, and a field animation must never write.
constexpr uint32_t kMetaTreatAsBool = 0x100;
constexpr uint32_t kMetaNotAnimatable = 0x800000;

struct PropertyLayoutEntry
{
    uint32_t m_AttributeHash;
    // From the native object, or from the managed object for script fields.
    int32_t m_Offset;
    // BoundProperty::kBindFloat, kBindBool or kBindManagedReference.
    int32_t m_BindType;
    // For references, the class ID of the referenced engine class; else -1.
    int32_t m_ReferencedClassID;
};

// Header and entries live in one allocation (label Animation).
struct PropertyLayout
{
    ScriptingClassPtr m_ScriptClass; // null for engine classes
    int32_t m_ClassID;
    uint64_t m_EntryCount;
    PropertyLayoutEntry* m_Entries;
};

// The CRC-32 of a text, as clips store attribute and path names.
uint32_t Crc32Text(const char* text);

// Builds the layout of tree: engine fields (offset without bit 31) when
// scriptClass is null, else the script's fields (offset bit 31) and its
// top-level references to engine objects.
PropertyLayout* BuildPropertyLayout(const TypeTree& tree, ScriptingClassPtr scriptClass, int32_t classID);
void FreePropertyLayout(PropertyLayout* layout);
// The entry whose hash is attributeHash, or null.
const PropertyLayoutEntry* FindPropertyLayoutEntry(const PropertyLayout& layout, uint32_t attributeHash);
} // namespace Nuvra
