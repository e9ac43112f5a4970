#pragma once
// Byte-order reversal of 1-, 2-, 4- and 8-byte values. Floating-point values
// are reversed as bit patterns, never converted.
//
//   uint32_t word = SwapEndianBytes(uint32_t(0x01020304));   // 0x04030201
//   float f = SwapEndianBytes(storedFloat);

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Nuvra
{
template <class T> inline T SwapEndianBytes(T value)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte order");
    if constexpr (sizeof(T) == 1)
    {
        return value;
    }
    else if constexpr (sizeof(T) == 2)
    {
        uint16_t bits;
        std::memcpy(&bits, &value, 2);
        bits = __builtin_bswap16(bits);
        std::memcpy(&value, &bits, 2);
        return value;
    }
    else if constexpr (sizeof(T) == 4)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        bits = __builtin_bswap32(bits);
        std::memcpy(&value, &bits, 4);
        return value;
    }
    else
    {
        static_assert(sizeof(T) == 8, "values of 1, 2, 4 or 8 bytes only");
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        bits = __builtin_bswap64(bits);
        std::memcpy(&value, &bits, 8);
        return value;
    }
}
} // namespace Nuvra
