#include "Runtime/Core/Utilities/Word.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
struct CompareCase
{
    const char* m_Left;
    const char* m_Right;
    int m_Sign;
};

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CompareIgnoreCase, FoldsOnlyAsciiLetters)
{
    const CompareCase cases[] = {
        {"ABC", "abd", -1},
        {"abc", "ABC", 0},
        {"BatchMode", "batchmode", 0},
        {"ab", "abc", -1},
        {"b", "A", 1},
        {"[", "a", -1},              // '[' lies between 'Z' and 'a' and is not folded
        {"\xC3\x89", "\xC3\xA9", -1}, // E and e with acute accent in UTF-8 stay different
        {"\xE9", "e", 1},             // bytes above 0x7F compare unsigned
        {"", "", 0},
    };
    for (const CompareCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Left << " vs " << c.m_Right);
        EXPECT_EQ(Sign(CompareIgnoreCase(c.m_Left, c.m_Right)), c.m_Sign);
    }
    EXPECT_EQ(CompareIgnoreCase("ABC", "abd"), 'c' - 'd');
}
} // namespace
} // namespace Nuvra
