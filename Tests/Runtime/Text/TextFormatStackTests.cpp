/*
 * Checks that the stack begins with an entry built from its constructor's arguments, that a pushed
 * entry becomes the top, and that surplus pops leave the first entry in place.
 */
#include "Runtime/Text/TextFormatStack.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
TEST(TextFormatStack, StartsWithTheBaseEntryAndNeverLosesIt)
{
    TextFormatStack stack(-1, 14, 2);
    const TextFormatEntry& base = stack.GetBase();
    // The constructor's arguments land in words 1 to 3; the others start at zero.
    const int32_t words[] = {0, -1, 14, 2, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(base.m_Words[i], words[i]) << i;
    EXPECT_EQ(base.m_Scales[0], 1.0f);
    EXPECT_EQ(base.m_Scales[1], 1.0f);

    stack.Push(TextFormatEntry{{1, 2, 3, 4, 5, 6}, {0.5f, 2.0f}});
    EXPECT_EQ(stack.GetTop().m_Words[0], 1);
    stack.Pop();
    stack.Pop(); // an unbalanced closing tag
    EXPECT_EQ(stack.GetDepth(), 1u);
    EXPECT_EQ(stack.GetTop().m_Words[2], 14);
}
} // namespace
} // namespace Nuvra
