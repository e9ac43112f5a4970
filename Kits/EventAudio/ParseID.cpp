// IDs and their braced text form, as scenes and settings store them.

#include "Kits/EventAudio/EventAudio.h"
#include "Runtime/Core/Utilities/Word.h"

#include <cstring>

namespace Nuvra::EventAudio
{
namespace
{
constexpr size_t kIDTextLength = 38;
// Where the hyphens sit in "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
constexpr size_t kHyphens[] = {9, 14, 19, 24};

bool IsHyphenPosition(size_t index)
{
    for (size_t hyphen : kHyphens)
        if (index == hyphen)
            return true;
    return false;
}
} // namespace

bool operator==(const ID& a, const ID& b)
{
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::memcmp(a.data4, b.data4, sizeof(a.data4)) == 0;
}

bool IsZeroID(const ID& id)
{
    return id == ID();
}

Result ParseID(const char* text, ID* id)
{
    if (!text || !id)
        return AudioKit::kResultInvalidParam;
    // Bounded: a text longer than an ID is refused without reading it all.
    if (strnlen(text, kIDTextLength + 1) != kIDTextLength || text[0] != '{' || text[kIDTextLength - 1] != '}')
        return AudioKit::kResultInvalidIDText;
    // The 32 digits in order, checked before anything is written.
    uint8_t nibbles[32];
    size_t count = 0;
    for (size_t i = 1; i < kIDTextLength - 1; ++i)
    {
        if (IsHyphenPosition(i))
        {
            if (text[i] != '-')
                return AudioKit::kResultInvalidIDText;
            continue;
        }
        const int value = HexDigitValue(text[i]);
        if (value < 0)
            return AudioKit::kResultInvalidIDText;
        nibbles[count++] = uint8_t(value);
    }
    auto take = [&nibbles](size_t first, size_t digits) {
        uint32_t value = 0;
        for (size_t i = 0; i < digits; ++i)
            value = value << 4 | nibbles[first + i];
        return value;
    };
    ID parsed;
    parsed.data1 = take(0, 8);
    parsed.data2 = uint16_t(take(8, 4));
    parsed.data3 = uint16_t(take(12, 4));
    for (size_t i = 0; i < 8; ++i)
        parsed.data4[i] = uint8_t(take(16 + 2 * i, 2));
    *id = parsed;
    return AudioKit::kResultOK;
}
} // namespace Nuvra::EventAudio
