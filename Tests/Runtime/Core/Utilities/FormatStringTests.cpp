#include "Runtime/Core/Utilities/FormatString.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace Nuvra
{
namespace
{
EngineString FormatThroughList(const char* format, ...) __attribute__((format(printf, 1, 2)));
EngineString FormatThroughList(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    EngineString result = FormatStringV(format, arguments);
    va_end(arguments);
    return result;
}

// A text whose every position is distinguishable, so a cut in the wrong
// place or a garbled copy shows.
std::string PatternText(size_t length)
{
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return text;
}

TEST(FormatString, FormatsLikePrintf)
{
    EXPECT_EQ(FormatString("%s-%d-%05.1f-%x", "abc", -42, 3.25, 255u), "abc--42-003.2-ff");
    EXPECT_EQ(FormatThroughList("%i items in '%s'", 3, "box"), "3 items in 'box'");
    EXPECT_EQ(FormatTempString("%c%c", 'o', 'k'), "ok");
    EXPECT_EQ(FormatString("%s", ""), "");
}

struct LengthCase
{
    size_t m_OutputLength;
    size_t m_ExpectedLength;
};

TEST(FormatString, OutputIsCutTo10239Characters)
{
    const LengthCase cases[] = {
        {10238, 10238},
        {10239, 10239},
        {10240, 10239},
        {12000, 10239},
    };
    for (const LengthCase& c : cases)
    {
        SCOPED_TRACE(c.m_OutputLength);
        const std::string output = PatternText(c.m_OutputLength);
        const std::string expected = output.substr(0, c.m_ExpectedLength);

        EXPECT_EQ(FormatString("%s", output.c_str()).c_str(), expected);
        EXPECT_EQ(FormatThroughList("%s", output.c_str()).c_str(), expected);
        EXPECT_EQ(FormatTempString("%s", output.c_str()).c_str(), expected);
    }
}
} // namespace
} // namespace Nuvra
