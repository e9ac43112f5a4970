/*
 * Hashes a byte range into two 64-bit values that come in as seeds and go out as the result, so a
 * caller must set both first. Hash128 hands lengths below kShortMessageLimit to Short, which works
 * on four state words; longer input goes through Mix in 96-byte blocks over twelve. Both paths
 * then fold in the leftover bytes with a length count and run a closing mix. Nothing is kept
 * between calls.
 */
#include "Runtime/Core/Utilities/SpookyHash.h"

#include <cstring>

namespace Nuvra
{
namespace
{
constexpr int kStateWords = 12;
constexpr size_t kBlockSize = kStateWords * 8; // 96 bytes mixed per round of the long path
// An odd constant with irregular bits that fills the state words the seeds do not.
constexpr uint64_t kSpookyConstant = 0xDEADBEEFDEADBEEFull;

// k must lie between 1 and 63, since 0 would shift right by 64, which is undefined. The constants
// passed here run from 5 to 63.
inline uint64_t Rot64(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

inline uint64_t ReadWord64(const uint8_t* data)
{
    uint64_t word;
    std::memcpy(&word, data, sizeof(word));
    return word;
}

// The first count bytes (up to 8) as a little-endian word.
inline uint64_t ReadPartialWord(const uint8_t* data, size_t count)
{
    // Zeroed first so that bytes not copied read as 0: the two bytes AA BB give 0xBBAA. A count
    // above 8 would write past the word.
    uint64_t word = 0;
    std::memcpy(&word, data, count);
    return word;
}

// One round of the long path: folds a 96-byte block into the twelve state words.
inline void Mix(const uint64_t* data, uint64_t& s0, uint64_t& s1, uint64_t& s2, uint64_t& s3, uint64_t& s4,
                uint64_t& s5, uint64_t& s6, uint64_t& s7, uint64_t& s8, uint64_t& s9, uint64_t& s10,
                uint64_t& s11)
{
    // Each row adds one data word to its own state word and stirs it into others, with indices
    // wrapping at twelve. Rows use values that earlier rows changed, so row order and rotation
    // counts are part of the hash's definition.
    s0 += data[0];   s2 ^= s10;  s11 ^= s0;  s0 = Rot64(s0, 11);   s11 += s1;
    s1 += data[1];   s3 ^= s11;  s0 ^= s1;   s1 = Rot64(s1, 32);   s0 += s2;
    s2 += data[2];   s4 ^= s0;   s1 ^= s2;   s2 = Rot64(s2, 43);   s1 += s3;
    s3 += data[3];   s5 ^= s1;   s2 ^= s3;   s3 = Rot64(s3, 31);   s2 += s4;
    s4 += data[4];   s6 ^= s2;   s3 ^= s4;   s4 = Rot64(s4, 17);   s3 += s5;
    s5 += data[5];   s7 ^= s3;   s4 ^= s5;   s5 = Rot64(s5, 28);   s4 += s6;
    s6 += data[6];   s8 ^= s4;   s5 ^= s6;   s6 = Rot64(s6, 39);   s5 += s7;
    s7 += data[7];   s9 ^= s5;   s6 ^= s7;   s7 = Rot64(s7, 57);   s6 += s8;
    s8 += data[8];   s10 ^= s6;  s7 ^= s8;   s8 = Rot64(s8, 55);   s7 += s9;
    s9 += data[9];   s11 ^= s7;  s8 ^= s9;   s9 = Rot64(s9, 54);   s8 += s10;
    s10 += data[10]; s0 ^= s8;   s9 ^= s10;  s10 = Rot64(s10, 22); s9 += s11;
    s11 += data[11]; s1 ^= s9;   s10 ^= s11; s11 = Rot64(s11, 46); s10 += s0;
}

// Takes no input and only stirs the twelve words among themselves. Hash128 returns just h0 and h1,
// so what was folded into the other ten must reach those two through these passes.
inline void EndPartial(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3, uint64_t& h4, uint64_t& h5,
                       uint64_t& h6, uint64_t& h7, uint64_t& h8, uint64_t& h9, uint64_t& h10, uint64_t& h11)
{
    h11 += h1; h2 ^= h11; h1 = Rot64(h1, 44);
    h0 += h2;  h3 ^= h0;  h2 = Rot64(h2, 15);
    h1 += h3;  h4 ^= h1;  h3 = Rot64(h3, 34);
    h2 += h4;  h5 ^= h2;  h4 = Rot64(h4, 21);
    h3 += h5;  h6 ^= h3;  h5 = Rot64(h5, 38);
    h4 += h6;  h7 ^= h4;  h6 = Rot64(h6, 33);
    h5 += h7;  h8 ^= h5;  h7 = Rot64(h7, 10);
    h6 += h8;  h9 ^= h6;  h8 = Rot64(h8, 13);
    h7 += h9;  h10 ^= h7; h9 = Rot64(h9, 38);
    h8 += h10; h11 ^= h8; h10 = Rot64(h10, 53);
    h9 += h11; h0 ^= h9;  h11 = Rot64(h11, 42);
    h10 += h0; h1 ^= h10; h0 = Rot64(h0, 54);
}

// Folds in the zero-padded last block (its final byte holds the count of
// message bytes in it), then mixes until every input bit reaches every state bit.
inline void End(const uint64_t* data, uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3, uint64_t& h4,
                uint64_t& h5, uint64_t& h6, uint64_t& h7, uint64_t& h8, uint64_t& h9, uint64_t& h10,
                uint64_t& h11)
{
    h0 += data[0];
    h1 += data[1];
    h2 += data[2];
    h3 += data[3];
    h4 += data[4];
    h5 += data[5];
    h6 += data[6];
    h7 += data[7];
    h8 += data[8];
    h9 += data[9];
    h10 += data[10];
    // On a little-endian machine the byte count is the top byte of data[11], so it enters through
    // h11.
    h11 += data[11];
    EndPartial(h0, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11);
    EndPartial(h0, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11);
    EndPartial(h0, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11);
}

// Three laps over the words in the order h2, h3, h0, h1. Short passes c and d as h2 and h3, so the
// words that have just taken input are stirred first.
inline void ShortMix(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    h2 = Rot64(h2, 50); h2 += h3; h0 ^= h2;
    h3 = Rot64(h3, 52); h3 += h0; h1 ^= h3;
    h0 = Rot64(h0, 30); h0 += h1; h2 ^= h0;
    h1 = Rot64(h1, 41); h1 += h2; h3 ^= h1;
    h2 = Rot64(h2, 54); h2 += h3; h0 ^= h2;
    h3 = Rot64(h3, 48); h3 += h0; h1 ^= h3;
    h0 = Rot64(h0, 38); h0 += h1; h2 ^= h0;
    h1 = Rot64(h1, 37); h1 += h2; h3 ^= h1;
    h2 = Rot64(h2, 62); h2 += h3; h0 ^= h2;
    h3 = Rot64(h3, 34); h3 += h0; h1 ^= h3;
    h0 = Rot64(h0, 5);  h0 += h1; h2 ^= h0;
    h1 = Rot64(h1, 36); h1 += h2; h3 ^= h1;
}

// The last two steps settle h0 and h1, the pair that Short returns.
inline void ShortEnd(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    h3 ^= h2; h2 = Rot64(h2, 15); h3 += h2;
    h0 ^= h3; h3 = Rot64(h3, 52); h0 += h3;
    h1 ^= h0; h0 = Rot64(h0, 26); h1 += h0;
    h2 ^= h1; h1 = Rot64(h1, 51); h2 += h1;
    h3 ^= h2; h2 = Rot64(h2, 28); h3 += h2;
    h0 ^= h3; h3 = Rot64(h3, 9);  h0 += h3;
    h1 ^= h0; h0 = Rot64(h0, 47); h1 += h0;
    h2 ^= h1; h1 = Rot64(h1, 54); h2 += h1;
    h3 ^= h2; h2 = Rot64(h2, 32); h3 += h2;
    h0 ^= h3; h3 = Rot64(h3, 25); h0 += h3;
    h1 ^= h0; h0 = Rot64(h0, 63); h1 += h0;
}
} // namespace

// A 50-byte message takes one 32-byte piece, one 16-byte piece and a 2-byte tail. With length 0 no
// input byte is read, and the result comes from the seeds and the constant.
void SpookyHash::Short(const void* bytes, size_t length, uint64_t& hash1, uint64_t& hash2)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    size_t remainder = length % 32;
    uint64_t a = hash1;
    uint64_t b = hash2;
    uint64_t c = kSpookyConstant;
    uint64_t d = kSpookyConstant;

    if (length > 15)
    {
        // Whole 32-byte pieces, then one 16-byte piece when that much is left.
        const uint8_t* end = data + (length / 32) * 32;
        for (; data < end; data += 32)
        {
            c += ReadWord64(data);
            d += ReadWord64(data + 8);
            ShortMix(a, b, c, d);
            // These two words go in after the mix; the next ShortMix, or ShortEnd after the last
            // piece, stirs them.
            a += ReadWord64(data + 16);
            b += ReadWord64(data + 24);
        }
        if (remainder >= 16)
        {
            c += ReadWord64(data);
            d += ReadWord64(data + 8);
            ShortMix(a, b, c, d);
            data += 16;
            remainder -= 16;
        }
    }

    // The last 0 to 15 bytes: the first eight go into c, the rest into d, and
    // the message length into d's top byte.
    d += static_cast<uint64_t>(length) << 56;
    // Zero is left when the length is a multiple of 16, including 0; the constant then stands in
    // for the missing data.
    if (remainder == 0)
    {
        c += kSpookyConstant;
        d += kSpookyConstant;
    }
    else if (remainder <= 8)
    {
        c += ReadPartialWord(data, remainder);
    }
    else
    {
        // Between 9 and 15 bytes remain, so a whole word can be read without passing the end. At
        // most 7 go to d, so this partial word leaves its top byte, where the length was added, at
        // zero.
        c += ReadWord64(data);
        d += ReadPartialWord(data + 8, remainder - 8);
    }
    ShortEnd(a, b, c, d);
    hash1 = a;
    hash2 = b;
}

void SpookyHash::Hash128(const void* bytes, size_t length, uint64_t& hash1, uint64_t& hash2)
{
    // The two paths give unrelated results, so moving the limit changes the hash of the lengths in
    // between.
    if (length < kShortMessageLimit)
    {
        Short(bytes, length, hash1, hash2);
        return;
    }

    uint64_t h0, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11;
    // Each seed and the constant fill four of the twelve words, in a repeating pattern of three.
    h0 = h3 = h6 = h9 = hash1;
    h1 = h4 = h7 = h10 = hash2;
    h2 = h5 = h8 = h11 = kSpookyConstant;

    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    const uint8_t* end = data + (length / kBlockSize) * kBlockSize;
    uint64_t block[kStateWords];
    for (; data < end; data += kBlockSize)
    {
        // Copied so the words are read aligned whatever the caller's buffer.
        std::memcpy(block, data, kBlockSize);
        Mix(block, h0, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11);
    }

    // Between 0 and 95 bytes are left, so byte 95 of the block is free for the count. For 1000
    // bytes, ten blocks cover 960 and 40 remain.
    const size_t remainder = length - (length / kBlockSize) * kBlockSize;
    // Clearing must come before the copy, or the padding would still hold bytes of the previous
    // block.
    std::memset(block, 0, kBlockSize);
    std::memcpy(block, data, remainder);
    // Without the count, the remainders 01 and 01 00 would pad to the same block.
    reinterpret_cast<uint8_t*>(block)[kBlockSize - 1] = static_cast<uint8_t>(remainder);
    End(block, h0, h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11);
    hash1 = h0;
    hash2 = h1;
}
} // namespace Nuvra
