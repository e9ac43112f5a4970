#include "Platform/Vorpex/UnicodeText.h"

#include <cstdint>

namespace Nuvra::Vorpex
{
namespace
{
constexpr char16_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kLastBmpCodePoint = 0xFFFF;
constexpr uint32_t kSupplementaryBase = 0x10000;
constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kHighSurrogateLast = 0xDBFF;
constexpr char16_t kLowSurrogateFirst = 0xDC00;
constexpr char16_t kLowSurrogateLast = 0xDFFF;
constexpr int kSurrogateShift = 10;
constexpr uint32_t kSurrogatePayloadMask = 0x3FF;

// One decoded step: the code point (U+FFFD for an ill-formed subsequence)
// and how many bytes it used.
struct DecodedCharacter
{
    uint32_t m_CodePoint;
    size_t m_ByteCount;
};

// Well-formed sequences by lead byte: the continuation count, and the range
// the first continuation byte must fall in (which excludes overlong forms,
// surrogates and values above U+10FFFF); later continuation bytes are 80..BF.
DecodedCharacter DecodeOne(const unsigned char* bytes, size_t available)
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return {lead, 1};
    int continuationCount;
    unsigned char low = 0x80, high = 0xBF;
    uint32_t codePoint;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        continuationCount = 1;
        codePoint = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        continuationCount = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        continuationCount = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    }
    else
        return {kReplacementCharacter, 1};

    size_t used = 1;
    for (int i = 0; i < continuationCount; ++i, low = 0x80, high = 0xBF)
    {
        if (used >= available || bytes[used] < low || bytes[used] > high)
            return {kReplacementCharacter, used}; // the maximal ill-formed prefix
        codePoint = (codePoint << 6) | (bytes[used] & 0x3F);
        ++used;
    }
    return {codePoint, used};
}

size_t UnitsOf(uint32_t codePoint)
{
    return codePoint > kLastBmpCodePoint ? 2 : 1;
}
} // namespace

size_t CountUtf16Units(const char* bytes, size_t byteCount)
{
    const unsigned char* source = reinterpret_cast<const unsigned char*>(bytes);
    size_t units = 0;
    for (size_t position = 0; position < byteCount;)
    {
        const DecodedCharacter character = DecodeOne(source + position, byteCount - position);
        units += UnitsOf(character.m_CodePoint);
        position += character.m_ByteCount;
    }
    return units;
}

size_t DecodeUtf8ToUtf16(const char* bytes, size_t byteCount, char16_t* destination)
{
    const unsigned char* source = reinterpret_cast<const unsigned char*>(bytes);
    char16_t* out = destination;
    for (size_t position = 0; position < byteCount;)
    {
        const DecodedCharacter character = DecodeOne(source + position, byteCount - position);
        position += character.m_ByteCount;
        if (character.m_CodePoint > kLastBmpCodePoint)
        {
            const uint32_t payload = character.m_CodePoint - kSupplementaryBase;
            *out++ = static_cast<char16_t>(kHighSurrogateFirst + (payload >> kSurrogateShift));
            *out++ = static_cast<char16_t>(kLowSurrogateFirst + (payload & kSurrogatePayloadMask));
        }
        else
            *out++ = static_cast<char16_t>(character.m_CodePoint);
    }
    return static_cast<size_t>(out - destination);
}

bool ConvertUtf16ToUtf8Lenient(const char16_t* units, size_t unitCount, char* destination, size_t& outLength)
{
    unsigned char* out = reinterpret_cast<unsigned char*>(destination);
    for (size_t i = 0; i < unitCount; ++i)
    {
        uint32_t codePoint = units[i];
        if (codePoint >= kHighSurrogateFirst && codePoint <= kHighSurrogateLast)
        {
            // A pair cut off by the end of the text is the one illegal input.
            if (i + 1 == unitCount)
            {
                outLength = 0;
                return false;
            }
            const char16_t next = units[i + 1];
            if (next >= kLowSurrogateFirst && next <= kLowSurrogateLast)
            {
                codePoint = kSupplementaryBase + ((codePoint - kHighSurrogateFirst) << kSurrogateShift) +
                            (next - kLowSurrogateFirst);
                ++i;
            }
            // Otherwise the unpaired high surrogate is written as it is.
        }
        if (codePoint < 0x80)
            *out++ = static_cast<unsigned char>(codePoint);
        else if (codePoint < 0x800)
        {
            *out++ = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        }
        else if (codePoint < kSupplementaryBase)
        {
            *out++ = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        }
        else
        {
            *out++ = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        }
    }
    outLength = static_cast<size_t>(out - reinterpret_cast<unsigned char*>(destination));
    return true;
}
} // namespace Nuvra::Vorpex
