#include "Runtime/Serialize/RenamedFields.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Ordered by type name, then current field name, as texts.
int CompareKeys(const char* typeA, const char* nameA, const char* typeB, const char* nameB)
{
    const int byType = std::strcmp(typeA, typeB);
    return byType != 0 ? byType : std::strcmp(nameA, nameB);
}

FieldRenameTable* s_AllowedRenames = nullptr;

FieldRenameTable& AllowedRenames()
{
    if (s_AllowedRenames == nullptr)
        s_AllowedRenames = NUVRA_NEW(FieldRenameTable, kMemSerialization)(kMemSerialization);
    return *s_AllowedRenames;
}
} // namespace

size_t FieldRenameTable::LowerBound(const char* typeName, const char* newName) const
{
    size_t low = 0;
    size_t high = m_Entries.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        const Entry& entry = m_Entries[middle];
        if (CompareKeys(entry.m_TypeName, entry.m_NewName, typeName, newName) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

bool FieldRenameTable::KeyEquals(size_t index, const char* typeName, const char* newName) const
{
    return index < m_Entries.size() &&
           CompareKeys(m_Entries[index].m_TypeName, m_Entries[index].m_NewName, typeName, newName) == 0;
}

void FieldRenameTable::Add(const char* typeName, const char* oldName, const char* newName)
{
    // Registration is rare and happens at start-up: insertion keeps the
    // order that the look-ups bisect.
    size_t index = LowerBound(typeName, newName);
    for (; KeyEquals(index, typeName, newName); ++index)
    {
        if (std::strcmp(m_Entries[index].m_OldName, oldName) == 0)
            return;
    }
    m_Entries.push_back(Entry{typeName, newName, oldName});
    for (size_t i = m_Entries.size() - 1; i > index; --i)
        m_Entries[i] = m_Entries[i - 1];
    m_Entries[index] = Entry{typeName, newName, oldName};
}

bool FieldRenameTable::IsOldName(const char* typeName, const char* newName, const char* storedName) const
{
    for (size_t index = LowerBound(typeName, newName); KeyEquals(index, typeName, newName); ++index)
    {
        if (std::strcmp(m_Entries[index].m_OldName, storedName) == 0)
            return true;
    }
    return false;
}

bool FieldRenameTable::HasOldNames(const char* typeName, const char* newName) const
{
    return KeyEquals(LowerBound(typeName, newName), typeName, newName);
}

void RegisterAllowedFieldRename(const char* className, const char* oldName, const char* newName)
{
    AllowedRenames().Add(className, oldName, newName);
}

const FieldRenameTable& GetAllowedFieldRenames()
{
    return AllowedRenames();
}

void CleanupAllowedFieldRenames()
{
    NUVRA_DELETE(s_AllowedRenames, kMemSerialization);
    s_AllowedRenames = nullptr;
}
} // namespace Nuvra
