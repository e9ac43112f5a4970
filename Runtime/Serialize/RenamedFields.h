#pragma once
// Renamed fields: which old names a field may be stored under. A field
// renamed in a class's field list is still found in data written before the
// rename once its module registers the old name at start-up:
//
//   RegisterAllowedFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
//   // a guided read of a MeshFilter asking for "m_Mesh" now also takes a
//   // stored "m_LodMesh"
//
// The key is the type name under which the field is stored (the class name
// for an object's own fields, the struct's type name for nested ones) and
// the current field name. Texts are not copied: they are the literals the
// caller passed.
//
// The global table is filled on the main thread during start-up and only
// read afterwards, from any thread, without a lock.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"

#include <cstddef>

namespace Nuvra
{
class FieldRenameTable
{
public:
    explicit FieldRenameTable(MemLabel label = kMemSerialization) : m_Entries(label) {}

    void Add(const char* typeName, const char* oldName, const char* newName);
    // Whether storedName is registered as an old name of (typeName, newName).
    bool IsOldName(const char* typeName, const char* newName, const char* storedName) const;
    // Whether any old name is registered for (typeName, newName).
    bool HasOldNames(const char* typeName, const char* newName) const;
    size_t GetCount() const { return m_Entries.size(); }
    void Clear() { m_Entries.clear(); }

private:
    struct Entry
    {
        const char* m_TypeName;
        const char* m_NewName;
        const char* m_OldName;
    };
    // The first entry of the key (typeName, newName), or the end; entries are
    // kept sorted by key.
    size_t LowerBound(const char* typeName, const char* newName) const;
    bool KeyEquals(size_t index, const char* typeName, const char* newName) const;

    dynamic_array<Entry> m_Entries;
};

void RegisterAllowedFieldRename(const char* className, const char* oldName, const char* newName);
// The global table (made on first use).
const FieldRenameTable& GetAllowedFieldRenames();
// Frees the global table at shutdown.
void CleanupAllowedFieldRenames();
} // namespace Nuvra
