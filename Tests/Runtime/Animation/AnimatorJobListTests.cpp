// The job list of the animator passes: entries stay in the list itself up
// to 124 and move into one block beyond, keeping their order either way,
// also when a pass adds more than it announced.

#include "Runtime/Animation/AnimatorJobList.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Nuvra::Testing
{
namespace
{
Animator* Entry(size_t i)
{
    return reinterpret_cast<Animator*>(uintptr_t(0x1000 + 16 * i));
}

TEST(AnimatorJobList, HoldsUpTo124EntriesInItselfAndMoreInOneBlockInOrder)
{
    const struct
    {
        size_t m_Expected;
        size_t m_Added;
        bool m_OnStack;
    } cases[] = {
        {0, 0, true},     {1, 1, true},      {124, 124, true}, {125, 125, false},
        {300, 200, false}, {10, 125, false}, {0, 500, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.m_Expected << " expected, " << test.m_Added << " added");
        AnimatorJobList list(test.m_Expected);
        for (size_t i = 0; i < test.m_Added; ++i)
            list.push_back(Entry(i));
        EXPECT_EQ(list.OnStack(), test.m_OnStack);
        ASSERT_EQ(list.size(), test.m_Added);
        EXPECT_EQ(list.empty(), test.m_Added == 0);
        size_t i = 0;
        for (Animator* entry : list)
            ASSERT_EQ(entry, Entry(i++));
        EXPECT_EQ(i, test.m_Added);
        // A cleared list is refilled from its start, in the same storage.
        Animator** storage = list.data();
        list.clear();
        list.push_back(Entry(7));
        EXPECT_EQ(list.data(), storage);
        EXPECT_EQ(list.data()[0], Entry(7));
        EXPECT_EQ(list.size(), 1u);
    }
}
} // namespace
} // namespace Nuvra::Testing
