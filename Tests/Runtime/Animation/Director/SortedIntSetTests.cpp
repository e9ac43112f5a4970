/*
 * Tests insertion into a sorted array of integers: the position returned, whether the value was
 * new, and the array afterwards.
 */
#include "Runtime/Animation/Director/SortedIntSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
namespace
{
TEST(SortedIntSet, InsertsInOrderAndFindsMembers)
{
    struct Case
    {
        std::vector<int32_t> m_Before;
        int32_t m_Value;
        size_t m_Position;
        bool m_Inserted;
        std::vector<int32_t> m_After;
    };
    // Inserting 5 into {1, 3, 7} gives position 2, while 3 is found at position 1 and leaves the
    // array as it was.
    const Case cases[] = {
        {{1, 3, 7}, 5, 2, true, {1, 3, 5, 7}},
        {{1, 3, 7}, 3, 1, false, {1, 3, 7}},
        {{}, 4, 0, true, {4}},
        {{1, 3, 7}, 0, 0, true, {0, 1, 3, 7}},
        {{1, 3, 7}, 9, 3, true, {1, 3, 7, 9}},
        {{-5, 2}, -7, 0, true, {-7, -5, 2}},
    };
    for (const Case& c : cases)
    {
        dynamic_array<int32_t> set(kMemTempAlloc);
        // Plain appends do not sort, so m_Before has to be listed in ascending order.
        for (int32_t value : c.m_Before)
            set.push_back(value);
        const SortedIntSetInsertion result = SortedIntSet::Insert(set, c.m_Value);
        EXPECT_EQ(result.m_Position, c.m_Position) << c.m_Value;
        EXPECT_EQ(result.m_Inserted, c.m_Inserted) << c.m_Value;
        EXPECT_EQ(std::vector<int32_t>(set.begin(), set.end()), c.m_After) << c.m_Value;
    }
}
} // namespace
} // namespace Nuvra::Testing
