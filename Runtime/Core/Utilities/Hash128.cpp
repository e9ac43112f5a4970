/*
 * Prints a 128-bit hash by viewing its two halves as sixteen bytes in memory order: on a
 * little-endian machine m_Low = 0x12 begins the text "1200".
 */
#include "Runtime/Core/Utilities/Hash128.h"

#include <cstring>

namespace Nuvra
{
EngineString Hash128ToString(const Hash128& hash)
{
    static constexpr char kHexDigits[] = "0123456789abcdef";
    uint8_t bytes[16];
    std::memcpy(bytes, &hash.m_Low, 8);
    std::memcpy(bytes + 8, &hash.m_High, 8);

    EngineString text(32, '0');
    for (int i = 0; i < 16; ++i)
    {
        text[2 * i] = kHexDigits[bytes[i] >> 4];
        text[2 * i + 1] = kHexDigits[bytes[i] & 0xF];
    }
    return text;
}
} // namespace Nuvra
