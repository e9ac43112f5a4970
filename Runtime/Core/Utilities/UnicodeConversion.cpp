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
constexpr uint32_t kFirstSurrogate = 0xD800;
constexpr uint32_t kLastSurrogate = 0xDFFF;
constexpr char16_t kReplacementCharacter = 0xFFFD;

inline bool IsContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte opens, from the reference table of
// trailing-byte counts (continuation bytes count as one byte, up to five
// trailing bytes after F8-FD); legality is judged separately.
size_t SequenceLength(uint8_t lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    return 6;
}

// Decodes the well-formed sequence of the given length at bytes[0..length).
// Returns false when it is illegal. The allowed ranges of the second byte
// after E0, ED, F0 and F4 exclude overlong forms, surrogates and characters
// above U+10FFFF.
bool DecodeSequence(const uint8_t* bytes, size_t length, uint32_t& character)
{
    const uint8_t lead = bytes[0];
    uint8_t secondMin = 0x80;
    uint8_t secondMax = 0xBF;
    if (lead < 0x80)
    {
        character = lead;
        return true;
    }
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        character = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        character = lead & 0x0F;
        if (lead == 0xE0)
            secondMin = 0xA0;
        else if (lead == 0xED)
            secondMax = 0x9F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        character = lead & 0x07;
        if (lead == 0xF0)
            secondMin = 0x90;
        else if (lead == 0xF4)
            secondMax = 0x8F;
    }
    else
    {
        return false; // a continuation byte, an overlong two-byte lead (C0, C1) or F5-FF
    }

    if (bytes[1] < secondMin || bytes[1] > secondMax)
        return false;
    for (size_t i = 1; i < length; ++i)
    {
        if (!IsContinuation(bytes[i]))
            return false;
        character = (character << 6) | (bytes[i] & 0x3F);
    }
    return true;
}

// Decodes one well-formed sequence at bytes[0..available). Returns its
// length, 0 when it is illegal or cut off.
size_t DecodeOne(const uint8_t* bytes, size_t available, uint32_t& character)
{
    const size_t length = SequenceLength(bytes[0]);
    if (available < length)
        return 0;
    return DecodeSequence(bytes, length, character) ? length : 0;
}

// Hands every character of well-formed UTF-8 to visit, in order; false at
// the first illegal or cut-off sequence (the characters before it were
// visited).
template <class Visit> bool DecodeAll(const char* bytes, size_t byteCount, Visit&& visit)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes);
    size_t position = 0;
    while (position < byteCount)
    {
        uint32_t character = 0;
        const size_t length = DecodeOne(source + position, byteCount - position, character);
        if (length == 0)
            return false;
        position += length;
        visit(character);
    }
    return true;
}
} // namespace

bool ConvertUTF8toUTF16(const char* bytes, size_t byteCount, char16_t* destination, size_t& outCount)
{
    outCount = 0;
    size_t written = 0;
    const bool legal = DecodeAll(bytes, byteCount, [&](uint32_t character) {
        // A four-byte sequence gives two units, so the output never outgrows the input.
        if (character <= kLastBasicPlaneCharacter)
        {
            destination[written++] = static_cast<char16_t>(character);
        }
        else
        {
            character -= kFirstSupplementaryCharacter;
            destination[written++] = static_cast<char16_t>(kHighSurrogateBase + (character >> 10));
            destination[written++] = static_cast<char16_t>(kLowSurrogateBase + (character & kSurrogatePayloadMask));
        }
    });
    if (!legal)
        return false;
    outCount = written;
    return true;
}

bool IsValidUTF8(const char* bytes, size_t byteCount)
{
    return DecodeAll(bytes, byteCount, [](uint32_t) {});
}

bool ConvertUTF8ToUTF16(const char* source, size_t sourceLength, char16_t* destination, size_t destinationCapacity,
                        size_t& outLength)
{
    outLength = 0;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(source);
    size_t position = 0;
    size_t written = 0;
    while (position < sourceLength && written < destinationCapacity)
    {
        const size_t length = SequenceLength(bytes[position]);
        // A character cut off by the end of the source ends the text there.
        if (length > sourceLength - position)
            break;
        uint32_t character = 0;
        if (!DecodeSequence(bytes + position, length, character))
            return false;
        position += length;
        const bool needsReplacement =
            character >= kFirstSurrogate && (character <= kLastSurrogate || character >= kFirstSupplementaryCharacter);
        destination[written++] = needsReplacement ? kReplacementCharacter : static_cast<char16_t>(character);
    }
    outLength = written;
    return true;
}

bool ConvertUTF16ToUTF8(const char16_t* source, size_t sourceLength, char* destination, size_t destinationCapacity,
                        size_t& outLength)
{
    size_t written = 0;
    for (size_t i = 0; i < sourceLength; ++i)
    {
        uint32_t character = source[i];
        size_t consumed = 1;
        if (character >= kHighSurrogateBase && character < kLowSurrogateBase && i + 1 < sourceLength &&
            source[i + 1] >= kLowSurrogateBase && source[i + 1] <= kLastSurrogate)
        {
            character = ((character - kHighSurrogateBase) << 10) + (source[i + 1] - kLowSurrogateBase) +
                        kFirstSupplementaryCharacter;
            consumed = 2;
        }
        const size_t length = character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
        if (length > destinationCapacity - written)
            break; // what fits is kept
        uint8_t* out = reinterpret_cast<uint8_t*>(destination + written);
        switch (length)
        {
        case 1:
            out[0] = static_cast<uint8_t>(character);
            break;
        case 2:
            out[0] = static_cast<uint8_t>(0xC0 | (character >> 6));
            out[1] = static_cast<uint8_t>(0x80 | (character & 0x3F));
            break;
        case 3:
            out[0] = static_cast<uint8_t>(0xE0 | (character >> 12));
            out[1] = static_cast<uint8_t>(0x80 | ((character >> 6) & 0x3F));
            out[2] = static_cast<uint8_t>(0x80 | (character & 0x3F));
            break;
        default:
            out[0] = static_cast<uint8_t>(0xF0 | (character >> 18));
            out[1] = static_cast<uint8_t>(0x80 | ((character >> 12) & 0x3F));
            out[2] = static_cast<uint8_t>(0x80 | ((character >> 6) & 0x3F));
            out[3] = static_cast<uint8_t>(0x80 | (character & 0x3F));
            break;
        }
        written += length;
        i += consumed - 1;
    }
    outLength = written;
    return true;
}
} // namespace Nuvra
