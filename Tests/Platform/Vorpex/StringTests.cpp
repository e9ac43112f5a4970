/*
 * Checks the conversions between UTF-8 bytes and managed UTF-16 strings in both directions, and
 * the memory layout of a managed string. Two tables drive the conversion tests: every row goes
 * through a scripting call and is compared in full, so a wrong count of replacement characters
 * fails as surely as a wrong character. The two directions treat bad input differently: ill-formed
 * bytes become U+FFFD on the way in, while on the way out a lone surrogate is written as three
 * bytes and a high surrogate at the very end fails the conversion.
 */
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/UnicodeText.h"
#include "Platform/Vorpex/Vorpex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Nuvra
{
namespace
{
// Copies by the stored length, not up to a terminator, so units after an embedded NUL take part in
// the comparison. The cast is unchecked: the object must be a non-null string.
std::u16string UnitsOf(ScriptingObjectPtr object)
{
    const auto* text = static_cast<const System::String*>(object);
    return std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

struct Utf8Case
{
    const char* m_Name;
    std::string m_Bytes;
    std::u16string m_Units;
};

// Well-formed text, surrogate pairs, and each kind of ill-formed input with
// the U+FFFD count of its maximal ill-formed subsequences.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "Turret", u"Turret"},
    {"two and three bytes", "h\xC3\xA9\xE2\x82\xAC", u"h\u00E9\u20AC"},
    {"four bytes become a surrogate pair", "\xF0\x9D\x84\x9E!", u"\xD834\xDD1E!"},
    {"last code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
    {"overlong two-byte form", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"invalid lead byte", "\xF5x", u"\uFFFDx"},
    {"sequence cut by the end", "ok\xE2\x82", u"ok\uFFFD"},
    {"sequence cut by an ascii byte", "\xF0\x9D\x84z", u"\uFFFDz"},
};

TEST(ManagedStringFromUtf8, ConvertsWellFormedAndReplacesIllFormedInput)
{
    for (const Utf8Case& testCase : kUtf8Cases)
    {
        SCOPED_TRACE(testCase.m_Name);
        ScriptingObjectPtr text = ScriptingStringNewWithLength(testCase.m_Bytes.data(), testCase.m_Bytes.size());
        EXPECT_EQ(UnitsOf(text), testCase.m_Units);
    }
}

TEST(ManagedStringFromUtf8, ZeroTerminatedTextEndsAtTheFirstNulAndCountedTextKeepsIt)
{
    EXPECT_EQ(UnitsOf(ScriptingStringNew("ab\0cd")), u"ab");
    // The literal needs an explicit count here too: without the 5, the expected string would
    // itself stop at "ab".
    EXPECT_EQ(UnitsOf(ScriptingStringNewWithLength("ab\0cd", 5)), std::u16string(u"ab\0cd", 5));
    // Empty and null text give the empty string, never null.
    ScriptingObjectPtr empty = ScriptingStringNew("");
    // An assertion that ends the test, because UnitsOf reads through the pointer on the next line.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(UnitsOf(empty), u"");
    EXPECT_EQ(UnitsOf(ScriptingStringNew(nullptr)), u"");
}

TEST(ManagedStringLayout, LengthAtSixteenUnitsAtTwentyThenATerminator)
{
    ScriptingObjectPtr text = ScriptingStringNew("xyz");
    const char* bytes = reinterpret_cast<const char*>(text);
    int32_t length;
    std::memcpy(&length, bytes + 16, sizeof(length));
    EXPECT_EQ(length, 3);
    char16_t units[4];
    std::memcpy(units, bytes + 20, sizeof(units));
    // Three units fill bytes 20 to 25, so the fourth, at 26, must be the terminator. The count of
    // 4 makes the comparison include it.
    EXPECT_EQ(std::u16string(units, 4), std::u16string(u"xyz\0", 4));
    EXPECT_EQ(ScriptingObjectClass(text), ScriptingClassFromName(ScriptingCoreLibraryImage(), "System", "String"));
}

struct Utf16Case
{
    const char* m_Name;
    std::u16string m_Units;
    std::string m_Bytes; // empty: the conversion fails
};

// The pair D834 DD1E stands for 0x10000 + (0x34 << 10) + 0x11E = U+1D11E, hence four bytes. The
// literals before "A" are split because a hex escape would otherwise take the A as another digit.
const Utf16Case kUtf16Cases[] = {
    {"mixed widths", u"h\u00E9\u20AC", "h\xC3\xA9\xE2\x82\xAC"},
    {"surrogate pair", u"\xD834\xDD1E", "\xF0\x9D\x84\x9E"},
    {"lone low surrogate is written as it is", u"a\xDC00", "a\xED\xB0\x80"},
    {"high surrogate before a non-surrogate", u"\xD800" u"A", "\xED\xA0\x80" "A"},
    {"high surrogate at the end is illegal", u"ab\xD800", ""},
};

TEST(ManagedStringToUtf8, IsLenientExceptForAPairCutByTheEnd)
{
    for (const Utf16Case& testCase : kUtf16Cases)
    {
        SCOPED_TRACE(testCase.m_Name);
        ScriptingObjectPtr text = Vorpex::NewStringFromUtf16(testCase.m_Units.data(), testCase.m_Units.size());
        const EngineString bytes = ScriptingStringToUtf8(text);
        // A failed conversion shows as an empty result, which is what the last row's empty bytes
        // expect.
        EXPECT_EQ(std::string(bytes.data(), bytes.size()), testCase.m_Bytes);
    }
}

TEST(ManagedStringToUtf8, NullStringGivesTheEmptyEngineString)
{
    EXPECT_TRUE(ScriptingStringToUtf8(nullptr).empty());
}

TEST(ManagedStringToUtf8, RoundTripsTextWithSupplementaryCharacters)
{
    const char* original = "Caf\xC3\xA9 \xF0\x9F\x8E\xAE \xE2\x82\xAC";
    const EngineString back = ScriptingStringToUtf8(ScriptingStringNew(original));
    EXPECT_STREQ(back.c_str(), original);
}
} // namespace
} // namespace Nuvra
