/*
 * Turns colour text into bytes by one of two routes: text starting with '#' is read as hex digits,
 * and other text is looked up by name in a fixed table. The output starts as opaque white and is
 * replaced only on success, so a failed parse leaves white behind.
 */
#include "Runtime/Core/Math/HtmlColor.h"

#include "Runtime/Core/Utilities/Word.h"

#include <cstring>

namespace Nuvra
{
namespace
{
struct NamedColor
{
    const char* m_Name;
    ColorRGBA32 m_Color;
};

// Scanned from the top. Some names share a colour, such as cyan and aqua, and "green" is the
// half-bright one while "lime" is full green.
constexpr NamedColor kNamedColors[] = {
    {"red", ColorRGBA32(255, 0, 0, 255)},           {"cyan", ColorRGBA32(0, 255, 255, 255)},
    {"blue", ColorRGBA32(0, 0, 255, 255)},          {"darkblue", ColorRGBA32(0, 0, 160, 255)},
    {"lightblue", ColorRGBA32(173, 216, 230, 255)}, {"purple", ColorRGBA32(128, 0, 128, 255)},
    {"yellow", ColorRGBA32(255, 255, 0, 255)},      {"lime", ColorRGBA32(0, 255, 0, 255)},
    {"fuchsia", ColorRGBA32(255, 0, 255, 255)},     {"white", ColorRGBA32(255, 255, 255, 255)},
    {"silver", ColorRGBA32(192, 192, 192, 255)},    {"black", ColorRGBA32(0, 0, 0, 255)},
    {"orange", ColorRGBA32(255, 165, 0, 255)},      {"brown", ColorRGBA32(165, 42, 42, 255)},
    {"maroon", ColorRGBA32(128, 0, 0, 255)},        {"green", ColorRGBA32(0, 128, 0, 255)},
    {"olive", ColorRGBA32(128, 128, 0, 255)},       {"navy", ColorRGBA32(0, 0, 128, 255)},
    {"teal", ColorRGBA32(0, 128, 128, 255)},        {"aqua", ColorRGBA32(0, 255, 255, 255)},
    {"magenta", ColorRGBA32(255, 0, 255, 255)},     {"grey", ColorRGBA32(128, 128, 128, 255)},
};

// "#" and up to four digit pairs.
constexpr size_t kMaxHexColorLength = 9;

// Writes nothing until the digits and their count have passed. With 3 or 6 digits the alpha
// already in out stays as it was.
bool ParseHexColor(const char* digits, size_t digitCount, ColorRGBA32& out)
{
    for (size_t i = 0; i < digitCount; ++i)
    {
        if (HexDigitValue(digits[i]) < 0)
            return false;
    }
    // 3 or 4 single digits stand for doubled digits; 6 or 8 are pairs.
    const bool singleDigits = digitCount == 3 || digitCount == 4;
    const bool digitPairs = digitCount == 6 || digitCount == 8;
    // This also refuses a lone "#", whose zero digits pass the loop above.
    if (!singleDigits && !digitPairs)
        return false;

    const size_t channelCount = singleDigits ? digitCount : digitCount / 2;
    uint8_t* channels[4] = {&out.r, &out.g, &out.b, &out.a};
    for (size_t i = 0; i < channelCount; ++i)
    {
        // A single digit serves as both halves: "8" gives 8 * 16 + 8 = 136, while the pair "80"
        // gives 128.
        const int high = HexDigitValue(digits[singleDigits ? i : 2 * i]);
        const int low = HexDigitValue(digits[singleDigits ? i : 2 * i + 1]);
        *channels[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}
} // namespace

bool ParseHtmlColor(const char* text, ColorRGBA32& out)
{
    out = ColorRGBA32(255, 255, 255, 255);
    if (text == nullptr)
        return false;

    if (text[0] == '#')
    {
        const size_t length = std::strlen(text);
        if (length > kMaxHexColorLength)
            return false;
        // The copy starts with alpha 255, which is what "#F00" keeps: (255, 0, 0, 255).
        ColorRGBA32 parsed = out;
        if (!ParseHexColor(text + 1, length - 1, parsed))
            return false;
        out = parsed;
        return true;
    }

    for (const NamedColor& named : kNamedColors)
    {
        if (CompareIgnoreCase(text, named.m_Name) == 0)
        {
            out = named.m_Color;
            return true;
        }
    }
    return false;
}
} // namespace Nuvra
