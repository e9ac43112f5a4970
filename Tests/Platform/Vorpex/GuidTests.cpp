// System.Guid as scripts name things with it: every new GUID is a fresh
// random version-4 value, and its text is the 36-character hyphenated form
// that shows the fields in their declared order.

#include "Platform/Vorpex/ManagedGuid.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/TypeMapping.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra
{
namespace
{
// The guid is taken by value, so const values can be passed and ToString runs on a copy.
std::string TextOf(System::Guid guid)
{
    // The UTF-8 temporary lives until the end of this statement, so its characters are copied into
    // the result before c_str() dangles.
    return Vorpex::StringToUtf8(guid.ToString()).c_str();
}

TEST(ManagedGuid, NewGuidsDifferAndReadAsVersionFourText)
{
    const System::Guid first = System::Guid::NewGuid();
    const System::Guid second = System::Guid::NewGuid();
    const std::string text = TextOf(first);
    ASSERT_EQ(text.size(), 36u) << text;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 8+1+4 = 13, 18 and 23.
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(text[i], '-') << text;
        else
            EXPECT_TRUE((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f')) << text;
    }
    // Index 14 opens the third group and is the high digit of _c, which holds the version.
    EXPECT_EQ(text[14], '4') << text;
    // Index 19 is the high digit of _d: its top bits are 10, leaving 8 to b.
    EXPECT_TRUE(text[19] == '8' || text[19] == '9' || text[19] == 'a' || text[19] == 'b') << text;
    EXPECT_FALSE(System::Guid(first).Equals(second));
    EXPECT_NE(text, TextOf(second));
}

TEST(ManagedGuid, TheTextShowsTheFieldsInOrderAndTheClassIsTheCoreLibrarys)
{
    System::Guid guid{};
    guid._a = static_cast<int32_t>(0xf1e2d3c4u);
    // This is negative as an int16_t, so widening it carelessly would print ffffb5a6.
    guid._b = static_cast<int16_t>(0xb5a6);
    guid._c = 0x4978;
    const uint8_t bytes[] = {0x8a, 0x9b, 0x0c, 0x1d, 0x2e, 0x3f, 0x40, 0x05};
    uint8_t* fields[] = {&guid._d, &guid._e, &guid._f, &guid._g, &guid._h, &guid._i, &guid._j, &guid._k};
    for (int i = 0; i < 8; ++i)
        *fields[i] = bytes[i];
    EXPECT_EQ(TextOf(guid), "f1e2d3c4-b5a6-4978-8a9b-0c1d2e3f4005");
    EXPECT_EQ(Vorpex::ClassOf<System::Guid>()->FullName(), "System.Guid");
    EXPECT_EQ(Vorpex::ClassOf<System::Guid>()->m_ValueSize, 16);
}
} // namespace
} // namespace Nuvra
