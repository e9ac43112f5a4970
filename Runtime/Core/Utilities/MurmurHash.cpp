/*
 * Hashes a byte range by multiplying and xor-shifting one word at a time, then folding in the
 * leftover bytes and scrambling the result. The functions keep no state between calls. They differ
 * in where the length enters: the 64-bit one mixes it into the starting value, the 32-bit one
 * after the tail.
 */
#include "Runtime/Core/Utilities/MurmurHash.h"

#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint64_t kMultiplier64 = 0xC6A4A7935BD1E995ull;
constexpr int kShift64 = 47;
constexpr uint32_t kMultiplier32 = 0x5BD1E995u;
constexpr int kShift32 = 24;

// Word reads through memcpy: the input has no alignment promise.
inline uint64_t ReadWord64(const uint8_t* data)
{
    uint64_t word;
    std::memcpy(&word, data, sizeof(word));
    return word;
}

inline uint32_t ReadWord32(const uint8_t* data)
{
    uint32_t word;
    std::memcpy(&word, data, sizeof(word));
    return word;
}

inline void Mix32(uint32_t& h, uint32_t k)
{
    k *= kMultiplier32;
    k ^= k >> kShift32;
    k *= kMultiplier32;
    h *= kMultiplier32;
    h ^= k;
}
} // namespace

uint64_t MurmurHash64A(const void* bytes, size_t length, uint64_t seed)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    uint64_t h = seed ^ (static_cast<uint64_t>(length) * kMultiplier64);

    const size_t wholeWords = length / 8;
    for (size_t i = 0; i < wholeWords; ++i, data += 8)
    {
        uint64_t k = ReadWord64(data);
        k *= kMultiplier64;
        k ^= k >> kShift64;
        k *= kMultiplier64;
        h ^= k;
        h *= kMultiplier64;
    }

    const size_t tail = length & 7;
    if (tail != 0)
    {
        // Tail bytes land in little-endian places: three bytes 01 02 03 xor 0x030201 into h. A
        // length divisible by 8 skips this multiply.
        for (size_t i = tail; i-- > 0;)
            h ^= static_cast<uint64_t>(data[i]) << (8 * i);
        h *= kMultiplier64;
    }

    h ^= h >> kShift64;
    h *= kMultiplier64;
    h ^= h >> kShift64;
    return h;
}

uint32_t MurmurHash2A(const void* bytes, size_t length, uint32_t seed)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    uint32_t h = seed;

    const size_t wholeWords = length / 4;
    for (size_t i = 0; i < wholeWords; ++i, data += 4)
        Mix32(h, ReadWord32(data));

    uint32_t tail = 0;
    for (size_t i = length & 3; i-- > 0;)
        tail ^= static_cast<uint32_t>(data[i]) << (8 * i);
    // Runs even when no bytes are left and tail is 0: Mix32 still multiplies h, so skipping it
    // would change the hash.
    Mix32(h, tail);
    // The length is mixed in as a 32-bit word, as the stored hashes were made.
    Mix32(h, static_cast<uint32_t>(length));

    h ^= h >> 13;
    h *= kMultiplier32;
    h ^= h >> 15;
    return h;
}
} // namespace Nuvra
