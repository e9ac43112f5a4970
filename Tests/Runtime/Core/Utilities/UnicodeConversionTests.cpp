/*
 * Tests two separate UTF-8 to UTF-16 conversions, whose names differ only in the case of one
 * letter, and the way back to UTF-8. ConvertUTF8toUTF16 is strict: it writes surrogate pairs and
 * refuses text that is cut off. ConvertUTF8ToUTF16 takes the destination's capacity, writes one
 * U+FFFD for a four-byte character and drops a cut-off last one. Most tests run a table of cases
 * into a buffer filled with '#' that has one spare element, which must still be '#' afterwards.
 */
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
    // Some literals are split, as in "\x9F" "e", because a hex escape takes in every hex digit
    // that follows and would swallow the letter. Texts with an embedded zero are given a length,
    // since construction from a plain literal stops at the zero.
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
        // A value no case produces, so the checks below fail if the conversion leaves the count
        // unset; a refused text must set it to 0.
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

// The player's conversion: one unit per character, astral characters and
// encoded surrogates as U+FFFD, a cut-off last character dropped.
TEST(PlayerUnicodeConversion, UTF8ToUTF16Cases)
{
    struct Case
    {
        const char* m_Name;
        std::string m_Bytes;
        std::u16string m_Expected;
        bool m_Legal;
    };
    // A stray continuation byte refuses the whole text, and the count goes back to 0 even though
    // the 'a' before it was fine. The two F8 rows differ only in length: cut off by the end, the
    // sequence is dropped and the call succeeds; complete, it is refused.
    const Case cases[] = {
        {"plain", "abc", u"abc", true},
        {"lone continuation byte", "\x80", u"", false},
        {"continuation after text", "a\x80" "b", u"", false},
        {"four-byte character", "a\xF0\x9F\x98\x80" "b", u"a\uFFFDb", true},
        {"cut-off two-byte character", "ab\xC3", u"ab", true},
        {"cut-off three-byte character", "\xE2\x82", u"", true},
        {"cut-off five-byte lead", "a\xF8\x88", u"a", true},
        {"whole five-byte sequence", "\xF8\x88\x80\x80\x80", u"", false},
        {"overlong", "\xC0\xAF", u"", false},
        {"encoded surrogate", "\xED\xA0\x80", u"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::vector<char16_t> units(c.m_Bytes.size() + 1, u'#');
        size_t count = 12345;
        const bool converted = ConvertUTF8ToUTF16(c.m_Bytes.data(), c.m_Bytes.size(), units.data(), c.m_Bytes.size(), count);
        EXPECT_EQ(converted, c.m_Legal);
        EXPECT_EQ(std::u16string(units.data(), count), c.m_Expected);
        EXPECT_EQ(units.back(), u'#');
    }
}

// Regression: the conversions wrote as many units as the source had bytes
// into a destination whose size they never saw.
TEST(PlayerUnicodeConversion, ConversionsNeverWritePastTheDestination)
{
    const std::string text = "h\xC3\xA9llo";
    char16_t units[4] = {u'#', u'#', u'#', u'#'};
    size_t count = 0;
    EXPECT_TRUE(ConvertUTF8ToUTF16(text.data(), text.size(), units, 3, count));
    EXPECT_EQ(std::u16string(units, count), u"h\u00E9l");
    EXPECT_EQ(units[3], u'#');

    const std::u16string wide = u"a\u00E9\u20AC";
    char bytes[5] = {'#', '#', '#', '#', '#'};
    // 'a' takes one byte and U+00E9 two, which leaves one of the four free. The count stays at 3,
    // because a character is written whole or not at all.
    EXPECT_TRUE(ConvertUTF16ToUTF8(wide.data(), wide.size(), bytes, 4, count));
    EXPECT_EQ(std::string(bytes, count), "a\xC3\xA9"); // the euro sign's three bytes do not fit
    EXPECT_EQ(bytes[4], '#');
}

TEST(PlayerUnicodeConversion, UTF16ToUTF8Cases)
{
    struct Case
    {
        const char* m_Name;
        std::u16string m_Units;
        std::string m_Expected;
    };
    const Case cases[] = {
        {"plain", u"abc", "abc"},
        {"two and three bytes", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high surrogate at the end", std::u16string(1, char16_t(0xD83D)), "\xED\xA0\xBD"},
        {"lone low surrogate", std::u16string{char16_t(0xDE00), u'x'}, "\xED\xB8\x80x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Four bytes per unit is more than enough, since a unit yields at most three. The extra
        // last byte is kept out of the capacity passed below.
        std::vector<char> bytes(c.m_Units.size() * 4 + 1, '#');
        size_t count = 12345;
        EXPECT_TRUE(ConvertUTF16ToUTF8(c.m_Units.data(), c.m_Units.size(), bytes.data(), bytes.size() - 1, count));
        EXPECT_EQ(std::string(bytes.data(), count), c.m_Expected);
        EXPECT_EQ(bytes.back(), '#');
    }
}
} // namespace
} // namespace Nuvra
