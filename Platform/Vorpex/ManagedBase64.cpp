/*
 * Converts between raw bytes and Base64 text held in managed strings. Both directions work through
 * a 24-bit group: three bytes in, four 6-bit characters out, or the reverse. ToBase64String pads a
 * short final group with '=', and FromBase64String recognises that padding in the last group alone
 * and reports bad text through its result.
 */
#include "Platform/Vorpex/ManagedBase64.h"

#include "Platform/Vorpex/ManagedString.h"

#include <string>

namespace System
{
namespace
{
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: a character's index in it, or -1 for anything else, '=' included.
int ValueOf(char16_t unit)
{
    if (unit >= u'A' && unit <= u'Z')
        return unit - u'A';
    if (unit >= u'a' && unit <= u'z')
        return unit - u'a' + 26;
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0' + 52;
    if (unit == u'+')
        return 62;
    if (unit == u'/')
        return 63;
    return -1;
}
} // namespace

String* Convert::ToBase64String(const uint8_t* bytes, size_t count)
{
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((count + 2) / 3 * 4);
    for (size_t i = 0; i < count; i += 3)
    {
        const size_t left = count - i;
        // Missing bytes count as zero. A lone 0x4D gives group 0x4D0000, whose first two indices
        // are 19 and 16, so the text is "TQ==".
        const uint32_t group = static_cast<uint32_t>(bytes[i]) << 16 |
                               (left > 1 ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0) |
                               (left > 2 ? static_cast<uint32_t>(bytes[i + 2]) : 0);
        text.push_back(kAlphabet[group >> 18 & 63]);
        text.push_back(kAlphabet[group >> 12 & 63]);
        text.push_back(left > 1 ? kAlphabet[group >> 6 & 63] : '=');
        text.push_back(left > 2 ? kAlphabet[group & 63] : '=');
    }
    return Nuvra::Vorpex::NewString(text.c_str(), text.size());
}

bool Convert::FromBase64String(const String* text, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // Null text fails, while an empty string skips the loop and succeeds with no bytes.
    if (text == nullptr)
        return false;
    const char16_t* units = text->GetChars();
    const size_t count = static_cast<size_t>(text->GetLength());
    if (count % 4 != 0)
        return false;
    bytes.reserve(count / 4 * 3);
    for (size_t i = 0; i < count; i += 4)
    {
        const bool last = i + 4 == count;
        // "xx==" or "xxx=" only in the last group.
        const int padding = last ? (units[i + 3] == u'=' ? (units[i + 2] == u'=' ? 2 : 1) : 0) : 0;
        uint32_t group = 0;
        for (int k = 0; k < 4; ++k)
        {
            // Padding positions contribute zero bits. An '=' anywhere else goes through ValueOf
            // and is rejected.
            const int value = k >= 4 - padding ? 0 : ValueOf(units[i + k]);
            if (value < 0)
            {
                // Discards the groups already decoded, so a failure leaves no partial output.
                bytes.clear();
                return false;
            }
            group = group << 6 | static_cast<uint32_t>(value);
        }
        bytes.push_back(static_cast<uint8_t>(group >> 16));
        // Two padding characters leave one byte in the group, one leaves two.
        if (padding < 2)
            bytes.push_back(static_cast<uint8_t>(group >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<uint8_t>(group));
    }
    return true;
}
} // namespace System
