#include "Runtime/Core/Utilities/UnicodeConversion.h"

#include <cstdint>

namespace Nuvra
{
namespace
{
constexpr uint32_t kLastBasicPlaneCharacter = 0xFFFF;
constexpr uint32_t kFirstSupplementaryCharacter = 0x10000;
constexpr char16_t kHighSurrogateBase = 0xD800;
constexpr char16_t kLowSurrogateBase = 0xDC00;
constexpr uint32_t kSurrogatePayloadMask = 0x3FF;

inline bool IsContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes one well-formed sequence at bytes[0..available). Returns its
// length, 0 when it is illegal or cut off. The allowed ranges of the second
// byte after E0, ED, F0 and F4 exclude overlong forms, surrogates and
// characters above U+10FFFF.
size_t DecodeOne(const uint8_t* bytes, size_t available, uint32_t& character)
{
    const uint8_t lead = bytes[0];
    size_t length;
    uint8_t secondMin = 0x80;
    uint8_t secondMax = 0xBF;
    if (lead < 0x80)
    {
        character = lead;
        return 1;
    }
    else if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        character = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        character = lead & 0x0F;
        if (lead == 0xE0)
            secondMin = 0xA0;
        else if (lead == 0xED)
            secondMax = 0x9F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        character = lead & 0x07;
        if (lead == 0xF0)
            secondMin = 0x90;
        else if (lead == 0xF4)
            secondMax = 0x8F;
    }
    else
    {
        return 0; // a continuation byte, an overlong two-byte lead (C0, C1) or F5-FF
    }

    if (available < length)
        return 0;
    if (bytes[1] < secondMin || bytes[1] > secondMax)
        return 0;
    for (size_t i = 1; i < length; ++i)
    {
        if (!IsContinuation(bytes[i]))
            return 0;
        character = (character << 6) | (bytes[i] & 0x3F);
    }
    return length;
}
} // namespace

bool ConvertUTF8toUTF16(const char* bytes, size_t byteCount, char16_t* destination, size_t& outCount)
{
    outCount = 0;
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes);
    size_t position = 0;
    size_t written = 0;
    while (position < byteCount)
    {
        uint32_t character = 0;
        const size_t length = DecodeOne(source + position, byteCount - position, character);
        if (length == 0)
            return false;
        position += length;

        // A four-byte sequence gives two units, so the output never outgrows the input.
        if (character <= kLastBasicPlaneCharacter)
        {
            destination[written++] = static_cast<char16_t>(character);
        }
        else
        {
            character -= kFirstSupplementaryCharacter;
            destination[written++] = static_cast<char16_t>(kHighSurrogateBase + (character >> 10));
            destination[written++] =
                static_cast<char16_t>(kLowSurrogateBase + (character & kSurrogatePayloadMask));
        }
    }
    outCount = written;
    return true;
}
} // namespace Nuvra
