#pragma once
// SortedIntSet: a set of 32-bit integers kept in a growable array in
// ascending order without duplicates, for the small sets that are read far
// more often than written (shader tags, device capabilities, component
// rules): a binary search finds a member, and insertion keeps the order.
//
//   dynamic_array<int32_t> set(kMemUtility);
//   SortedIntSet::Insert(set, 5);   // {5}: position 0, inserted

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
struct SortedIntSetInsertion
{
    size_t m_Position; // where the value is now
    bool m_Inserted;   // false when it was already there
};

struct SortedIntSet
{
    static SortedIntSetInsertion Insert(dynamic_array<int32_t>& set, int32_t value);
};
} // namespace Nuvra
