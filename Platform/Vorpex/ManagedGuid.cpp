/*
 * Builds GUID values by cutting the runtime's GUID text into numeric fields, and writes those
 * fields back as the same kind of text. NewGuid reads each group at a fixed position through
 * HexValue, and ToString prints the fields in the same order, so a new value's text round-trips.
 */
#include "Platform/Vorpex/ManagedGuid.h"

#include "Platform/Vorpex/Digests.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingImage.h"

#include <cstdio>
#include <string>

namespace System
{
namespace
{
// The value of the hexadecimal digits text[from .. from + count).
uint32_t HexValue(const std::string& text, size_t from, size_t count)
{
    // Digits are not validated: the caller must pass 0-9 or lower-case a-f and a range inside the
    // text. Each digit shifts the earlier ones up four bits, so "2f" gives 2, then 2 * 16 + 15 =
    // 47.
    uint32_t value = 0;
    for (size_t i = from; i < from + count; ++i)
    {
        const char c = text[i];
        const uint32_t digit =
            c >= 'a' ? static_cast<uint32_t>(c - 'a' + 10) : static_cast<uint32_t>(c - '0');
        value = (value << 4) | digit;
    }
    return value;
}
} // namespace

Guid Guid::NewGuid()
{
    // The runtime's one source of GUID texts; its groups become the fields.
    const std::string text = Vorpex::NewGuidText();
    Guid guid{};
    guid._a = static_cast<int32_t>(HexValue(text, 0, 8));
    guid._b = static_cast<int16_t>(HexValue(text, 9, 4));
    guid._c = static_cast<int16_t>(HexValue(text, 14, 4));
    // The last two groups are read byte by byte; the offsets jump from 21 to 24 to step over the
    // hyphen at 23.
    uint8_t* bytes[] = {&guid._d, &guid._e, &guid._f, &guid._g, &guid._h, &guid._i, &guid._j, &guid._k};
    const size_t offsets[] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (size_t i = 0; i < 8; ++i)
        *bytes[i] = static_cast<uint8_t>(HexValue(text, offsets[i], 2));
    return guid;
}

String* Guid::ToString()
{
    char text[37];
    // The 16-bit fields pass through uint16_t first, because a negative one would otherwise be
    // sign-extended: -1 must print as ffff, not ffffffff.
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<uint32_t>(_a), static_cast<uint32_t>(static_cast<uint16_t>(_b)),
                  static_cast<uint32_t>(static_cast<uint16_t>(_c)), _d, _e, _f, _g, _h, _i, _j, _k);
    return Nuvra::Vorpex::NewString(text);
}

bool Guid::Equals(Guid other)
{
    return _a == other._a && _b == other._b && _c == other._c && _d == other._d && _e == other._e &&
           _f == other._f && _g == other._g && _h == other._h && _i == other._i && _j == other._j &&
           _k == other._k;
}

VORPEX_BEGIN_VALUE_TYPE(Guid, "System", "Guid", ::Nuvra::Vorpex::kCoreLibraryImageName,
                        kTypeAttributePublic | kTypeAttributeSealed | kTypeAttributeSerializable)
VORPEX_FIELD(_a, kFieldPrivate)
VORPEX_FIELD(_b, kFieldPrivate)
VORPEX_FIELD(_c, kFieldPrivate)
VORPEX_FIELD(_d, kFieldPrivate)
VORPEX_FIELD(_e, kFieldPrivate)
VORPEX_FIELD(_f, kFieldPrivate)
VORPEX_FIELD(_g, kFieldPrivate)
VORPEX_FIELD(_h, kFieldPrivate)
VORPEX_FIELD(_i, kFieldPrivate)
VORPEX_FIELD(_j, kFieldPrivate)
VORPEX_FIELD(_k, kFieldPrivate)
VORPEX_METHOD(NewGuid)
VORPEX_METHOD(ToString)
VORPEX_METHOD(Equals)
VORPEX_END_CLASS()
} // namespace System
