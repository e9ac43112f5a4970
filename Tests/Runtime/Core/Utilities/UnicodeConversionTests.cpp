#include "Runtime/Core/Utilities/UnicodeConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
struct ConversionCase
{
    const char* m_Name;
    std::string m_Bytes;
    std::u16string m_Expected; // ignored when the bytes are illegal
    bool m_Legal;
};

TEST(ConvertUTF8toUTF16, ConvertsWellFormedTextAndRefusesTheRest)
{
    const ConversionCase cases[] = {
        {"ascii", "Hello", u"Hello", true},
        {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
        {"two bytes", "Gr\xC3\xBC\xC3\x9F" "e", u"Gr\u00FC\u00DFe", true},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC", true},
        {"last basic plane character", "\xEF\xBF\xBF", u"\uFFFF", true},
        {"surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600", true},
        {"highest character", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
        {"lone continuation byte", "a\x80", u"", false},
        {"overlong two bytes", "\xC0\xAF", u"", false},
        {"overlong three bytes", "\xE0\x80\xAF", u"", false},
        {"encoded surrogate", "\xED\xA0\x80", u"", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"", false},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", u"", false},
        {"cut off at the end", "ok\xE2\x82", u"", false},
        {"missing continuation", "\xC3" "A", u"", false},
    };
    for (const ConversionCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The destination holds exactly one unit per input byte.
        std::vector<char16_t> units(c.m_Bytes.size() + 1, u'#');
        size_t count = 12345;
        const bool converted = ConvertUTF8toUTF16(c.m_Bytes.data(), c.m_Bytes.size(), units.data(), count);
        EXPECT_EQ(converted, c.m_Legal);
        if (c.m_Legal)
            EXPECT_EQ(std::u16string(units.data(), count), c.m_Expected);
        else
            EXPECT_EQ(count, 0u);
        EXPECT_EQ(units.back(), u'#'); // nothing written past the input's size
    }
}
} // namespace
} // namespace Nuvra
