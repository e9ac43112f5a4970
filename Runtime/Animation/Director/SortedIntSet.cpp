#include "Runtime/Animation/Director/SortedIntSet.h"

#include <algorithm>

namespace Nuvra
{
SortedIntSetInsertion SortedIntSet::Insert(dynamic_array<int32_t>& set, int32_t value)
{
    int32_t* found = std::lower_bound(set.begin(), set.end(), value);
    const size_t position = static_cast<size_t>(found - set.begin());
    if (found != set.end() && *found == value)
        return {position, false};
    // push_back grows by doubling; the tail then moves up one place.
    set.push_back(value);
    std::move_backward(set.begin() + position, set.end() - 1, set.end());
    set[position] = value;
    return {position, true};
}
} // namespace Nuvra
