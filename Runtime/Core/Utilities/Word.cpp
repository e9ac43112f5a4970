/*
 * Compares, parses, formats and joins short texts byte by byte, without tables or locale-aware
 * case folding. The functions taking bare C strings mostly pass them through OrEmpty, so their
 * loops can rely on a terminator and need no null checks; the suffix tests take explicit lengths
 * instead. Case folding goes through ToLowerASCII and hex reading through HexDigitValue, so
 * callers agree on what counts as equal or as a digit. No function here keeps state between calls.
 */
#include "Runtime/Core/Utilities/Word.h"

#include "Runtime/Core/Utilities/FormatString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Nuvra
{
int CompareIgnoreCase(const char* a, const char* b)
{
    if (a == nullptr)
        a = "";
    if (b == nullptr)
        b = "";
    for (;; ++a, ++b)
    {
        // Unsigned, so that bytes above 0x7F sort after ASCII even where char is signed.
        const unsigned char left = static_cast<unsigned char>(ToLowerASCII(*a));
        const unsigned char right = static_cast<unsigned char>(ToLowerASCII(*b));
        // A text that ends first contributes its 0 here, so "ab" sorts before "abc"; equal texts
        // leave the loop when both reach 0.
        if (left != right || left == 0)
            return static_cast<int>(left) - static_cast<int>(right);
    }
}

namespace
{
constexpr char kLowerHexDigits[] = "0123456789abcdef";

inline const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Release letters in the packed version; letters not listed give 0.
uint32_t ReleaseLetterCode(char letter)
{
    // The codes rise in the order d, a, b, f and r, p, so packed versions with the same number
    // compare in that order as plain integers.
    switch (ToLowerASCII(letter))
    {
    case 'a':
        return 4;
    case 'b':
        return 6;
    case 'd':
        return 2;
    case 'f':
        return 8;
    case 'p':
        return 10;
    case 'r':
        return 8;
    default:
        return 0; // 'c' and 'e' among them
    }
}

constexpr uint32_t kFinalReleaseCode = 8; // a text without a release letter counts as 'r'
} // namespace

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool BeginsWith(const char* text, const char* prefix)
{
    text = OrEmpty(text);
    prefix = OrEmpty(prefix);
    for (; *prefix != 0; ++prefix, ++text)
    {
        // A text shorter than the prefix mismatches at its own terminator, so the loop never reads
        // past it. An empty prefix matches everything.
        if (*text != *prefix)
            return false;
    }
    return true;
}

bool EndsWith(const char* text, size_t length, const char* suffix, size_t suffixLength)
{
    // Must come before the subtraction below, which would wrap around for a suffix longer than the
    // text.
    if (suffixLength > length)
        return false;
    // An empty suffix skips memcmp, which may not be given null pointers even for zero bytes.
    return suffixLength == 0 || std::memcmp(text + length - suffixLength, suffix, suffixLength) == 0;
}

bool EndsWithIgnoreCase(const char* text, size_t length, const char* suffix, size_t suffixLength)
{
    if (suffixLength > length)
        return false;
    const char* tail = text + length - suffixLength;
    for (size_t i = 0; i < suffixLength; ++i)
    {
        if (ToLowerASCII(tail[i]) != ToLowerASCII(suffix[i]))
            return false;
    }
    return true;
}

int CompareExact(const char* a, const char* b)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (;; ++a, ++b)
    {
        const unsigned char left = static_cast<unsigned char>(*a);
        const unsigned char right = static_cast<unsigned char>(*b);
        if (left != right || left == 0)
            return static_cast<int>(left) - static_cast<int>(right);
    }
}

EngineString IntToString(int value)
{
    return FormatString("%i", value);
}

long ParseLong(const char* text)
{
    // strtol skips leading white space, stops at the first non-digit and clamps to the range of
    // long on overflow.
    return std::strtol(OrEmpty(text), nullptr, 10);
}

float StringToFloat(const char* text, int* consumed)
{
    // Leading white space is not skipped: " 1" gives 0 with nothing consumed. A lone sign counts
    // as one consumed character.
    const char* position = OrEmpty(text);
    const char* const start = position;
    bool negative = false;
    if (*position == '+' || *position == '-')
    {
        negative = *position == '-';
        ++position;
    }
    // Digits accumulate in double and are narrowed once at the end, which keeps rounding error
    // small. For "-12.5x" the loops build 12, then add 5 * 0.1; the sign is applied last.
    double value = 0.0;
    for (; IsDigit(*position); ++position)
        value = value * 10.0 + (*position - '0');
    if (*position == '.')
    {
        ++position;
        double scale = 0.1;
        for (; IsDigit(*position); ++position, scale *= 0.1)
            value += (*position - '0') * scale;
    }
    if (consumed != nullptr)
        *consumed = static_cast<int>(position - start);
    return static_cast<float>(negative ? -value : value);
}

uint32_t ParseVersionNumber(const char* text)
{
    text = OrEmpty(text);
    // Without this exit an empty text would pack as 0x8000, since the release code defaults to the
    // final one.
    if (*text == 0)
        return 0;

    const char* position = text;
    // Takes one digit and advances, or yields 0 and stays put, so a missing field reads as 0 and
    // each result fits in four bits.
    auto digit = [&position]() -> uint32_t
    {
        if (!IsDigit(*position))
            return 0;
        return static_cast<uint32_t>(*position++ - '0');
    };

    // Major: one digit, or two when the second is '0'-'8' (a second '9' is
    // not taken: stored versions were packed that way).
    uint32_t majorTens = 0;
    uint32_t majorUnits = digit();
    // For "10.2" the first digit moves to the tens and 0 becomes the units; for "2.1" the '.'
    // leaves 2 in the units.
    if (*position >= '0' && *position <= '8')
    {
        majorTens = majorUnits;
        majorUnits = digit();
    }
    uint32_t minor = 0;
    uint32_t patch = 0;
    if (*position == '.')
    {
        ++position;
        minor = digit();
        if (*position == '.')
        {
            ++position;
            patch = digit();
        }
    }

    // Kept when the text ends after the numbers: "2.1.0" gives 0x02108000, above 2.1.0b3 at
    // 0x02106003.
    uint32_t release = kFinalReleaseCode;
    uint32_t build[3] = {0, 0, 0};
    if (*position != 0)
    {
        release = ReleaseLetterCode(*position++);
        int count = 0;
        uint32_t digits[3];
        // At most three digits are taken; whatever follows them is ignored. "b12" fills build with
        // 0, 1, 2.
        while (count < 3 && IsDigit(*position))
            digits[count++] = digit();
        // Right-aligned: "3" is build 003.
        for (int i = 0; i < count; ++i)
            build[3 - count + i] = digits[i];
    }

    // One nibble per field, most significant first, so comparing two packed values compares major,
    // then minor, patch, release and build.
    return majorTens << 28 | majorUnits << 24 | minor << 20 | patch << 16 | release << 12 | build[0] << 8 |
           build[1] << 4 | build[2];
}

bool HexToBytes(const char* text, size_t byteCount, void* out)
{
    // Validate everything before writing anything.
    if (text == nullptr || byteCount > SIZE_MAX / 2)
        return false;
    // Cannot overflow after the SIZE_MAX / 2 check. Characters beyond these digits are not looked
    // at, so a longer text is accepted.
    const size_t digitCount = 2 * byteCount;
    for (size_t i = 0; i < digitCount; ++i)
    {
        // The zero terminator is not a hex digit, so a short text stops here.
        if (HexDigitValue(text[i]) < 0)
            return false;
    }
    uint8_t* bytes = static_cast<uint8_t*>(out);
    // The first digit of each pair is the high nibble: "1f" gives 0x1F.
    for (size_t i = 0; i < byteCount; ++i)
        bytes[i] = static_cast<uint8_t>(HexDigitValue(text[2 * i]) << 4 | HexDigitValue(text[2 * i + 1]));
    return true;
}

EngineString BytesToHex(const void* bytes, size_t count)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    // Sized up front so that the loop can store by index.
    EngineString text(2 * count, '0');
    for (size_t i = 0; i < count; ++i)
    {
        text[2 * i] = kLowerHexDigits[data[i] >> 4];
        text[2 * i + 1] = kLowerHexDigits[data[i] & 0xF];
    }
    return text;
}

EngineString Concat(const char* a, const char* b)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    const size_t lengthA = std::strlen(a);
    const size_t lengthB = std::strlen(b);
    EngineString result;
    result.reserve(lengthA + lengthB);
    result.append(a, lengthA);
    result.append(b, lengthB);
    return result;
}

EngineString Concat(const EngineString& a, const char* b)
{
    // Only b is measured up to its terminator; a is copied by its stored size, so zero bytes
    // inside it survive.
    b = OrEmpty(b);
    const size_t lengthB = std::strlen(b);
    EngineString result;
    result.reserve(a.size() + lengthB);
    result.append(a);
    result.append(b, lengthB);
    return result;
}

TempString JoinWithSeparator(std::string_view a, std::string_view separator, std::string_view b)
{
    TempString result;
    const bool withSeparator = !a.empty() && !b.empty();
    result.reserve(a.size() + (withSeparator ? separator.size() : 0) + b.size());
    result.append(a);
    if (withSeparator)
        result.append(separator);
    result.append(b);
    return result;
}

EngineString Trim(std::string_view text, std::string_view characters)
{
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return EngineString();
    // Cannot fail, because a character outside the set was found above, and last is at least
    // first. For " ab " first is 1 and last is 2, giving two characters.
    const size_t last = text.find_last_not_of(characters);
    return EngineString(text.data() + first, last - first + 1);
}
} // namespace Nuvra
