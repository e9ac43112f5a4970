/*
 * Tests the helpers for byte texts: comparing, trimming, splitting, joining, and converting to and
 * from numbers, versions and hex. The functions are independent of each other, so each test stands
 * alone, and the larger ones run a table of cases under SCOPED_TRACE to name the failing row. Many
 * rows fix the behaviour at the edges, such as empty or null text, a missing part or bytes above
 * 0x7F.
 */
#include "Runtime/Core/Utilities/Word.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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

// Reduces a comparison result to -1, 0 or 1, so the table states only the order: for -32 it gives
// 0 - 1 = -1.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CompareIgnoreCase, FoldsOnlyAsciiLetters)
{
    // The '[' row also fixes the direction of folding: in upper case 'a' would be 0x41, below '['
    // at 0x5B, and the sign would flip.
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
    // The result is the difference of the first folded bytes that differ, here -1.
    EXPECT_EQ(CompareIgnoreCase("ABC", "abd"), 'c' - 'd');
}

TEST(StringComparisons, PrefixesSuffixesAndExactOrder)
{
    EXPECT_TRUE(BeginsWith("m_LocalPosition", "m_"));
    EXPECT_TRUE(BeginsWith("abc", ""));
    EXPECT_FALSE(BeginsWith("m", "m_"));

    // An array rather than a pointer, so that sizeof(path) - 1 gives the length without the
    // terminator.
    const char path[] = "Assets/Player.PREFAB";
    EXPECT_FALSE(EndsWith(path, sizeof(path) - 1, ".prefab", 7));
    EXPECT_TRUE(EndsWith(path, sizeof(path) - 1, ".PREFAB", 7));
    EXPECT_TRUE(EndsWithIgnoreCase(path, sizeof(path) - 1, ".prefab", 7));
    EXPECT_FALSE(EndsWithIgnoreCase("ab", 2, "xab", 3)); // a suffix longer than the text

    EXPECT_EQ(CompareExact("abc", "abc"), 0);
    EXPECT_EQ(CompareExact("abc", "abd"), 'c' - 'd');
    EXPECT_LT(CompareExact("ABC", "abc"), 0); // no case folding
    EXPECT_GT(CompareExact("\xE9", "e"), 0);  // bytes compared unsigned
    EXPECT_LT(CompareExact("ab", "abc"), 0);
    // A comparison that stopped at the zero byte would also call the next pair equal.
    EXPECT_TRUE(StringsEqual(EngineString("a\0b", 3), EngineString("a\0b", 3)));
    EXPECT_FALSE(StringsEqual(EngineString("a\0b", 3), EngineString("a\0c", 3)));
}

TEST(Trim, KeepsThePartBetweenTheOuterNonSetCharacters)
{
    EXPECT_EQ(Trim(" a b "), "a b");
    EXPECT_EQ(Trim("\t \t"), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim("xxhixx", "x"), "hi");
    EXPECT_EQ(Trim("--", "-"), "");
}

TEST(Split, AppendsTheNonEmptyPieces)
{
    struct SplitCase
    {
        const char* m_Text;
        // Zero or less means no limit.
        int m_MaxParts;
        std::vector<std::string> m_Expected;
    };
    // With a limit, the last part takes the rest uncut: "a,b,c,d" with 3 gives "a", "b" and "c,d".
    // An empty rest adds no part, so "a," with 2 gives just "a".
    const SplitCase cases[] = {
        {"a,,b,c", 0, {"a", "b", "c"}},
        {"a,,b,c", 2, {"a", ",b,c"}}, // the rest begins right after the first separator
        {"a,,b,c", 3, {"a", "b", "c"}},
        {"a,b,c,d", 3, {"a", "b", "c,d"}},
        {",a,b,", -1, {"a", "b"}},
        {",a,b", 1, {",a,b"}},
        {"", 1, {}},
        {",,,", 0, {}},
        {"a,", 2, {"a"}},
    };
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Text << " / " << c.m_MaxParts);
        std::vector<std::string> parts = {"kept"}; // Split appends
        Split(c.m_Text, ',', parts, c.m_MaxParts);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.m_Expected.begin(), c.m_Expected.end());
        EXPECT_EQ(parts, expected);
    }
}

TEST(StringToFloat, ReadsSignDigitsAndFractionWithoutExponent)
{
    struct FloatCase
    {
        const char* m_Text;
        float m_Value;
        // Characters read, counting the sign and the point: "-12.5x" gives 5, and a lone "-" gives
        // 1 although no digit follows.
        int m_Consumed;
    };
    const FloatCase cases[] = {
        {"-12.5x", -12.5f, 5},
        {"3.", 3.0f, 2},
        {"+0.25", 0.25f, 5},
        {"1e5", 1.0f, 1}, // no exponent
        {"abc", 0.0f, 0},
        {"-", 0.0f, 1},
        {".5", 0.5f, 2},
    };
    for (const FloatCase& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        int consumed = -1;
        // Exact comparison works here because every value in the table, such as 12.5 or 0.25, has
        // an exact binary form.
        EXPECT_EQ(StringToFloat(c.m_Text, &consumed), c.m_Value);
        EXPECT_EQ(consumed, c.m_Consumed);
    }
    EXPECT_EQ(StringToFloat("7.75"), 7.75f);
}

TEST(NumberTexts, IntegersRoundTrip)
{
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(IntToString(2147483647), "2147483647");
    EXPECT_EQ(ParseLong("-17 apples"), -17);
    // Text without a leading number gives 0, so the result alone cannot tell it from a real zero.
    EXPECT_EQ(ParseLong("apples"), 0);
}

TEST(ParseVersionNumber, PacksVersionsAsBinaryCodedDecimal)
{
    struct VersionCase
    {
        const char* m_Text;
        uint32_t m_Packed;
    };
    // From the top, the hex digits are two for the major, one each for minor, patch and letter
    // code, and three for the final number. "10.2.3p4" becomes 10, 2, 3, A, 004, or 0x1023A004.
    // The rows show code 4 for 'a', 6 for 'b', 8 for 'f' and 'R', and A for 'p'; a missing letter
    // also gives 8, but an empty text gives plain 0.
    const VersionCase cases[] = {
        {"2.1.0b3", 0x02106003u},
        {"10.2.3p4", 0x1023A004u},
        {"9", 0x09008000u},
        {"", 0u},
        {"4.6.2f1", 0x04628001u},
        {"5.0.0a12", 0x05004012u},
        {"3.5.7R123", 0x03578123u}, // upper-case letters count too
        {"4.2", 0x04208000u},       // missing patch and letter
        {"1.2.3c7", 0x01230007u},   // 'c' has code 0
        {"1.2.3x7", 0x01230007u},   // unlisted letters too
        {"19.1", 0x01000000u},      // a second '9' is no digit of the major: it stands where the letter goes
    };
    for (const VersionCase& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        EXPECT_EQ(ParseVersionNumber(c.m_Text), c.m_Packed);
    }
}

TEST(HexText, BytesRoundTripAndBadTextIsRefused)
{
    const uint8_t bytes[] = {0x00, 0x7F, 0xA5, 0xFF};
    EXPECT_EQ(BytesToHex(bytes, sizeof(bytes)), "007fa5ff");

    uint8_t read[4] = {};
    // The count is in bytes, so 4 asks for eight digits, in either case.
    EXPECT_TRUE(HexToBytes("007FA5ff", 4, read));
    EXPECT_EQ(std::memcmp(read, bytes, sizeof(bytes)), 0);
    // With zero bytes asked for, the text does not matter, even when it is not hex.
    EXPECT_TRUE(HexToBytes("anything", 0, read));
}

// Regression: HexToBytes read byteCount pairs whatever the text held, past
// the end of a short text.
TEST(HexText, ShortOrInvalidTextLeavesTheOutputUntouched)
{
    // "0011zz33" and "00 11223" have the full eight characters, so only their content can refuse
    // them; a space is not skipped.
    const char* badTexts[] = {"00112", "0011", "0011zz33", "00 11223", ""};
    for (const char* text : badTexts)
    {
        SCOPED_TRACE(text);
        uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        // A heap copy of exactly the text, so reading past it is caught by the address sanitizer.
        std::vector<char> copy(text, text + std::strlen(text) + 1);
        EXPECT_FALSE(HexToBytes(copy.data(), 4, out));
        // Each non-empty text starts with a valid "00", so writing pairs before checking the whole
        // text would turn this byte into 0.
        EXPECT_EQ(out[0], 0xEE);
    }
    uint8_t out[1];
    EXPECT_FALSE(HexToBytes(nullptr, 1, out));
}

TEST(BuildingTexts, ConcatAndJoin)
{
    EXPECT_EQ(Concat("Assets/", "Player"), "Assets/Player");
    EXPECT_EQ(Concat(EngineString("abc"), "def"), "abcdef");
    // Null counts as an empty text.
    EXPECT_EQ(Concat(nullptr, "x"), "x");

    // The separator appears only when both sides have text.
    EXPECT_EQ(JoinWithSeparator("Data", "/", "level0"), "Data/level0");
    EXPECT_EQ(JoinWithSeparator("", "/", "level0"), "level0");
    EXPECT_EQ(JoinWithSeparator("Data", "/", ""), "Data");
}
} // namespace
} // namespace Nuvra
