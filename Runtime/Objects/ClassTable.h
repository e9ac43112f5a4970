#pragma once
// The class table as C++: the class IDs by name and one row per class
// (ID, name, base class ID, abstract), all generated from ClassIDs.def.
//
//   static_assert(ClassIDs::RectTransform == 224);
//   const ClassTableRow* row = FindClassTableRow(ClassIDs::RectTransform);
//   row->m_BaseClassID;                          // ClassIDs::Transform (4)
//
// The class registry is filled from these rows at start-up; the object
// declaration macro (ObjectDefines.h) ties a C++ class to its row and checks
// that its C++ base is the row's base.

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// Class IDs index the registry's derivation matrix (kClassLimit x
// kClassLimit bits) and fit the 11 class bits of an object's flags word.
constexpr int32_t kClassLimit = 327;
constexpr int32_t kNoBaseClassID = -1;

namespace ClassIDs
{
enum : int32_t
{
#define NUVRA_CLASS(classID, name, baseClassID, kind) name = classID,
#define NUVRA_UNREGISTERED_CLASS_ID(classID, name) name = classID,
#include "Runtime/Objects/ClassIDs.def"
#undef NUVRA_CLASS
#undef NUVRA_UNREGISTERED_CLASS_ID
};
} // namespace ClassIDs

enum class ClassKind
{
    Concrete,
    Abstract,
};

struct ClassTableRow
{
    int32_t m_ClassID;
    const char* m_Name;
    int32_t m_BaseClassID; // kNoBaseClassID for Object
    bool m_IsAbstract;
};

inline constexpr ClassTableRow kClassTable[] = {
#define NUVRA_CLASS(classID, name, baseClassID, kind) {classID, #name, baseClassID, ClassKind::kind == ClassKind::Abstract},
#include "Runtime/Objects/ClassIDs.def"
#undef NUVRA_CLASS
};
inline constexpr size_t kClassTableRowCount = sizeof(kClassTable) / sizeof(kClassTable[0]);

// The index of a class ID's row in kClassTable; -1 for IDs the table does
// not list. Compile-time checks use the index (pointer comparisons are not
// constant expressions under the undefined-behaviour sanitizer).
constexpr int FindClassTableIndex(int32_t classID)
{
    for (size_t i = 0; i < kClassTableRowCount; ++i)
    {
        if (kClassTable[i].m_ClassID == classID)
            return static_cast<int>(i);
    }
    return -1;
}

// The row of a class ID; null for IDs the table does not list.
inline const ClassTableRow* FindClassTableRow(int32_t classID)
{
    const int index = FindClassTableIndex(classID);
    return index >= 0 ? &kClassTable[index] : nullptr;
}

namespace ClassTableChecks
{
constexpr bool RowsAreValid()
{
    int32_t previous = -1;
    for (const ClassTableRow& row : kClassTable)
    {
        if (row.m_ClassID <= previous || row.m_ClassID >= kClassLimit)
            return false;
        if (row.m_BaseClassID != kNoBaseClassID && FindClassTableIndex(row.m_BaseClassID) < 0)
            return false;
        previous = row.m_ClassID;
    }
    return true;
}
static_assert(RowsAreValid(), "class table rows ascend, stay below kClassLimit and name listed bases");
} // namespace ClassTableChecks
} // namespace Nuvra
