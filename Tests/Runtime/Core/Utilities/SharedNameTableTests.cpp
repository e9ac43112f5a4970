#include "Runtime/Core/Utilities/SharedNameTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Nuvra
{
namespace
{
struct OffsetCase
{
    const char* m_Text;
    uint32_t m_Offset;
};

// The offsets that follow from the fixed list of texts; stored type trees refer to them.
TEST(SharedNameTable, FindsTextsAtTheirFixedOffsets)
{
    const OffsetCase cases[] = {
        {"AABB", 0},    {"Array", 49},   {"Base", 55},    {"data", 106},  {"int", 224},
        {"size", 803},  {"string", 848}, {"vector", 989}, {"m_ScriptingClassIdentifier", 1023},
        {"", 1050},
    };
    for (const OffsetCase& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        // A copy, so the look-up cannot succeed by address.
        const std::string text = c.m_Text;
        const char* found = SharedNameTable::Find(text.c_str());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, GetCommonStringBuffer() + c.m_Offset);
        EXPECT_EQ(GetCommonStringOffset(found), c.m_Offset);
        EXPECT_STREQ(found, c.m_Text);
    }
}

TEST(SharedNameTable, HoldsOneHundredTextsInOneThousandFiftyOneBytes)
{
    const char* buffer = GetCommonStringBuffer();
    int count = 0;
    for (size_t offset = 0; offset < kCommonStringBufferSize; offset += std::strlen(buffer + offset) + 1)
    {
        // Every text is found at its own place, through a copy of it.
        const std::string text = buffer + offset;
        EXPECT_EQ(SharedNameTable::Find(text.c_str()), buffer + offset) << text;
        ++count;
    }
    EXPECT_EQ(count, 100);
    EXPECT_EQ(buffer[kCommonStringBufferSize - 1], '\0');
    EXPECT_EQ(buffer[kCommonStringBufferSize - 2], '\0'); // the last named text ends right before the empty one
}

TEST(SharedNameTable, ReturnsPointersIntoTheBlockUnchangedAndUnknownTextsAsNull)
{
    const char* found = SharedNameTable::Find("PPtr<Transform>");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SharedNameTable::Find(found), found);
    // Any address inside the block comes back as it is, even the middle of a text.
    EXPECT_EQ(SharedNameTable::Find(found + 5), found + 5);
    EXPECT_TRUE(IsCommonString(found + 5));

    const char* unknown[] = {"Int", "in", "ints", "m_LocalPosition", "PPtr<"};
    for (const char* text : unknown)
        EXPECT_EQ(SharedNameTable::Find(text), nullptr) << text;
    EXPECT_EQ(SharedNameTable::Find(nullptr), nullptr);
}
} // namespace
} // namespace Nuvra
