#include "Runtime/Core/Utilities/Crc32.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Eight bytes at a time, read as two little-endian words; the rest byte by byte.
uint32_t UpdateTable(uint32_t crc, const uint8_t* data, size_t length)
{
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

#if defined(__x86_64__)
// ---- carry-less multiplication kernel ----------------------------------------
//
// The checksum is the remainder of the message polynomial modulo P (bit-
// reflected: the lowest bit of a byte is the highest power). Multiplying a
// 128-bit piece by x^n mod P moves it n bits further along the message, so
// four 128-bit accumulators can each jump 512 bits per step and absorb the
// next 64 bytes with two carry-less multiplications apiece; at the end they
// are folded into one, then to 64 and 32 bits, and reduced by Barrett's
// method. The fold constants are powers of x modulo P, computed below from
// the polynomial itself (bit-reflected and shifted by one, the form the
// reflected multiplication needs).

// x^n mod P in the reflected form of a 33-bit polynomial's remainder.
constexpr uint64_t ReflectedPowerOfX(int n)
{
    // Normal (non-reflected) arithmetic on the 32-bit remainder, with
    // P = 0x104C11DB7 (the reflection of 0xEDB88320 plus x^32).
    uint32_t remainder = 1; // x^0
    for (int step = 0; step < n; ++step)
        remainder = (remainder & 0x80000000u) ? (remainder << 1) ^ 0x04C11DB7u : remainder << 1;
    // Reflect the 32 bits and shift left by one: a 33-bit reflected value.
    uint64_t reflected = 0;
    for (int bit = 0; bit < 32; ++bit)
    {
        if (remainder & (1u << bit))
            reflected |= uint64_t(1) << (31 - bit);
    }
    return reflected << 1;
}

// floor(x^64 / P), reflected to 33 bits: the Barrett multiplier.
constexpr uint64_t ReflectedBarrettQuotient()
{
    // Long division of x^64 by P = x^32 + 0x04C11DB7 in normal order.
    // quotient has degree 32 (33 bits).
    uint64_t quotient = 0;
    // remainder holds the running dividend bits 64..0 in a window.
    unsigned __int128 dividend = static_cast<unsigned __int128>(1) << 64;
    const unsigned __int128 poly = (static_cast<unsigned __int128>(1) << 32) | 0x04C11DB7u;
    for (int bit = 64; bit >= 32; --bit)
    {
        if ((dividend >> bit) & 1)
        {
            dividend ^= poly << (bit - 32);
            quotient |= uint64_t(1) << (bit - 32);
        }
    }
    // Reflect the 33 bits.
    uint64_t reflected = 0;
    for (int bit = 0; bit <= 32; ++bit)
    {
        if (quotient & (uint64_t(1) << bit))
            reflected |= uint64_t(1) << (32 - bit);
    }
    return reflected;
}

// Fold distances: 4 x 128 bits (the loop), 128 bits (merging), 64 and 32 bits (the end).
constexpr uint64_t kFold512Low = ReflectedPowerOfX(4 * 128 + 32);
constexpr uint64_t kFold512High = ReflectedPowerOfX(4 * 128 - 32);
constexpr uint64_t kFold128Low = ReflectedPowerOfX(128 + 32);
constexpr uint64_t kFold128High = ReflectedPowerOfX(128 - 32);
constexpr uint64_t kFold64 = ReflectedPowerOfX(64);
constexpr uint64_t kBarrettQuotient = ReflectedBarrettQuotient();
constexpr uint64_t kReflectedPolynomial33 = (uint64_t(kReflectedPolynomial) << 1) | 1;

__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i value, __m128i constants)
{
    const __m128i low = _mm_clmulepi64_si128(value, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(value, constants, 0x11);
    return _mm_xor_si128(low, high);
}

// length >= 64 and a multiple of 16.
__attribute__((target("pclmul,sse4.1"))) uint32_t UpdateCarrylessMultiply(uint32_t crc, const uint8_t* data, size_t length)
{
    auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    __m128i x0 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x1 = load(data + 16);
    __m128i x2 = load(data + 32);
    __m128i x3 = load(data + 48);
    data += 64;
    length -= 64;

    const __m128i fold512 = _mm_set_epi64x(static_cast<long long>(kFold512High), static_cast<long long>(kFold512Low));
    for (; length >= 64; data += 64, length -= 64)
    {
        x0 = _mm_xor_si128(Fold(x0, fold512), load(data));
        x1 = _mm_xor_si128(Fold(x1, fold512), load(data + 16));
        x2 = _mm_xor_si128(Fold(x2, fold512), load(data + 32));
        x3 = _mm_xor_si128(Fold(x3, fold512), load(data + 48));
    }

    const __m128i fold128 = _mm_set_epi64x(static_cast<long long>(kFold128High), static_cast<long long>(kFold128Low));
    x0 = _mm_xor_si128(Fold(x0, fold128), x1);
    x0 = _mm_xor_si128(Fold(x0, fold128), x2);
    x0 = _mm_xor_si128(Fold(x0, fold128), x3);
    for (; length >= 16; data += 16, length -= 16)
        x0 = _mm_xor_si128(Fold(x0, fold128), load(data));

    // 128 -> 64 bits: the low half moves 64 bits on (x^96 mod P) onto the high half.
    x0 = _mm_xor_si128(_mm_clmulepi64_si128(x0, fold128, 0x10), _mm_srli_si128(x0, 8));
    // 64 -> 32 bits, appending the 32 zero bits the remainder needs.
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    const __m128i fold64 = _mm_set_epi64x(0, static_cast<long long>(kFold64));
    x0 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x0, mask32), fold64, 0x00), _mm_srli_si128(x0, 4));
    // Barrett reduction of the 64-bit remainder to 32 bits.
    const __m128i barrett =
        _mm_set_epi64x(static_cast<long long>(kBarrettQuotient), static_cast<long long>(kReflectedPolynomial33));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x0, mask32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), barrett, 0x00);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x0, t), 1));
}

// Chosen once: the processor either has carry-less multiplication or not.
const bool s_HasCarrylessMultiply = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
constexpr size_t kCarrylessMinimumLength = 64;
#endif
} // namespace

uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
#if defined(__x86_64__)
    if (length >= kCarrylessMinimumLength && s_HasCarrylessMultiply)
    {
        const size_t whole = length & ~size_t(15);
        crc = UpdateCarrylessMultiply(crc, data, whole);
        data += whole;
        length -= whole;
    }
#endif
    return UpdateTable(crc, data, length);
}
} // namespace Nuvra
