#include "Runtime/Core/Utilities/Crc32.h"

#include <array>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint32_t kReflectedPolynomial = 0xEDB88320u;
constexpr int kSliceCount = 8;

using Crc32Tables = std::array<std::array<uint32_t, 256>, kSliceCount>;

// Table 0 holds the remainder of every byte value. Table k holds the
// remainder of a byte followed by k zero bytes, so eight bytes can be
// folded in at once with eight independent look-ups ("slicing by 8"); the
// result is the same as folding them in one at a time with table 0.
// Built at compile time: no start-up step, read-only for every thread.
constexpr Crc32Tables MakeCrc32Tables()
{
    Crc32Tables tables{};
    for (uint32_t value = 0; value < 256; ++value)
    {
        uint32_t remainder = value;
        for (int bit = 0; bit < 8; ++bit)
            remainder = (remainder & 1u) ? (remainder >> 1) ^ kReflectedPolynomial : remainder >> 1;
        tables[0][value] = remainder;
    }
    for (int slice = 1; slice < kSliceCount; ++slice)
    {
        for (uint32_t value = 0; value < 256; ++value)
        {
            const uint32_t previous = tables[slice - 1][value];
            tables[slice][value] = (previous >> 8) ^ tables[0][previous & 0xFFu];
        }
    }
    return tables;
}

constexpr Crc32Tables kTables = MakeCrc32Tables();

inline uint32_t UpdateByte(uint32_t crc, uint8_t byte)
{
    return kTables[0][(crc ^ byte) & 0xFFu] ^ (crc >> 8);
}
} // namespace

uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    // Eight bytes at a time, read as two little-endian words.
    for (; length >= 8; data += 8, length -= 8)
    {
        uint32_t low, high;
        std::memcpy(&low, data, 4);
        std::memcpy(&high, data + 4, 4);
        low ^= crc;
        crc = kTables[7][low & 0xFFu] ^ kTables[6][(low >> 8) & 0xFFu] ^ kTables[5][(low >> 16) & 0xFFu] ^
              kTables[4][low >> 24] ^ kTables[3][high & 0xFFu] ^ kTables[2][(high >> 8) & 0xFFu] ^
              kTables[1][(high >> 16) & 0xFFu] ^ kTables[0][high >> 24];
    }
    for (; length > 0; ++data, --length)
        crc = UpdateByte(crc, *data);
    return crc;
}
} // namespace Nuvra
