#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Core/Utilities/HashName.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/Core/Utilities/SpookyHash.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace Nuvra
{
namespace
{
std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(generator());
    return bytes;
}

TEST(Crc32, IsTheStandardChecksum)
{
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("", 0), 0u);
}

TEST(Crc32, EqualsZlibOnRandomBuffersWholeAndInPieces)
{
    const size_t lengths[] = {1, 3, 7, 64, 255, 1000, 4096, 65537};
    for (size_t length : lengths)
    {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> bytes = RandomBytes(length, static_cast<uint32_t>(length));
        const uint32_t expected =
            static_cast<uint32_t>(crc32(crc32(0, Z_NULL, 0), bytes.data(), static_cast<uInt>(length)));

        EXPECT_EQ(Crc32(bytes.data(), length), expected);

        // Summing in two uneven pieces gives the same checksum.
        const size_t split = length / 3;
        uint32_t crc = Crc32Update(Crc32Init(), bytes.data(), split);
        crc = Crc32Update(crc, bytes.data() + split, length - split);
        EXPECT_EQ(Crc32Finish(crc), expected);
    }
}

// Every length around the block sizes of the fast kernel (64-byte steps,
// 16-byte folds, the table tail) at every alignment, started from zlib's
// running value of a random prefix: any wrong fold constant or tail shows.
TEST(Crc32, EqualsZlibOnEveryLengthAndAlignment)
{
    const std::vector<uint8_t> bytes = RandomBytes(4096 + 16, 77);
    const size_t largeLengths[] = {1023, 1024, 1025, 4000, 4096};
    std::vector<size_t> lengths;
    for (size_t length = 0; length <= 300; ++length)
        lengths.push_back(length);
    lengths.insert(lengths.end(), std::begin(largeLengths), std::end(largeLengths));
    int mismatches = 0;
    for (size_t offset = 0; offset < 16; ++offset)
    {
        for (size_t length : lengths)
        {
            const uint8_t* data = bytes.data() + offset;
            // A running value from an earlier piece, as a streamed checksum has.
            const uLong zlibStart = crc32(crc32(0, Z_NULL, 0), bytes.data() + 4096, 16);
            const uint32_t expected = static_cast<uint32_t>(crc32(zlibStart, data, static_cast<uInt>(length)));
            const uint32_t actual = Crc32Finish(Crc32Update(Crc32Finish(static_cast<uint32_t>(zlibStart)), data, length));
            if (actual != expected)
            {
                ++mismatches;
                ADD_FAILURE() << "length " << length << " offset " << offset;
            }
            if (mismatches > 10)
                return;
        }
    }
}

struct NameCase
{
    const char* m_Text;
    uint32_t m_Hash;
};

// Values from an independent implementation of the modified FNV-1a.
TEST(HashName, KnownValues)
{
    const NameCase cases[] = {
        {"", 0x5902879Eu}, // the final mix of the start value alone
        {"a", 0xD94AA0CFu},
        {"Horizontal", 0xF9FFCCC3u},
        {"Mouse X", 0xE5073768u},
        {"\xC3\xA9", 0x4ACA278Eu}, // bytes above 0x7F are sign-extended before mixing
    };
    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        EXPECT_EQ(HashName(c.m_Text), c.m_Hash);
    }
    EXPECT_EQ(HashName(nullptr), HashName(""));
}

// The published verification procedure of the MurmurHash family: key i is
// the bytes 0..i-1 hashed with seed 256-i; the 256 results, laid end to end,
// are hashed with seed 0, and the first four bytes of that hash, read
// little-endian, are the verification code.
template <class HashFunction>
uint32_t VerificationCode(size_t hashBytes, HashFunction hash)
{
    uint8_t key[256] = {};
    std::vector<uint8_t> hashes(hashBytes * 256);
    for (int i = 0; i < 256; ++i)
    {
        key[i] = static_cast<uint8_t>(i);
        hash(key, static_cast<size_t>(i), static_cast<uint32_t>(256 - i), &hashes[i * hashBytes]);
    }
    std::vector<uint8_t> final(hashBytes);
    hash(hashes.data(), hashes.size(), 0u, final.data());
    return static_cast<uint32_t>(final[0]) | static_cast<uint32_t>(final[1]) << 8 |
           static_cast<uint32_t>(final[2]) << 16 | static_cast<uint32_t>(final[3]) << 24;
}

TEST(MurmurHash, PublishedVerificationCodes)
{
    const uint32_t code64A = VerificationCode(8, [](const void* key, size_t length, uint32_t seed, void* out) {
        const uint64_t hash = MurmurHash64A(key, length, seed);
        std::memcpy(out, &hash, sizeof(hash));
    });
    EXPECT_EQ(code64A, 0x1F0D3804u);

    const uint32_t code2A = VerificationCode(4, [](const void* key, size_t length, uint32_t seed, void* out) {
        const uint32_t hash = MurmurHash2A(key, length, seed);
        std::memcpy(out, &hash, sizeof(hash));
    });
    EXPECT_EQ(code2A, 0x7FBD4396u);
}

struct MurmurCase
{
    const char* m_Text;
    uint32_t m_PropertySeedHash;
    uint32_t m_SecondSeedHash;
    uint64_t m_Hash64;
};

// At the engine's own seeds; values from an independent implementation.
TEST(MurmurHash, KnownValuesAtEngineSeeds)
{
    const MurmurCase cases[] = {
        {"", 0xE37C4F59u, 0xE4263F0Fu, 0x8397626CD6895052ull},
        {"_MainTex", 0x0E1C2573u, 0xC794F6AEu, 0x1EABFDC89EF9CFA9ull},
        {"_Color", 0xC9C4E40Bu, 0x78D0C656u, 0xCC676F3B9D7A1A26ull},
        {"hello world!", 0x55224D84u, 0xB1BB5743u, 0x6188B430048DC67Dull},
    };
    for (const MurmurCase& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        const size_t length = std::strlen(c.m_Text);
        EXPECT_EQ(MurmurHash2A(c.m_Text, length, kMurmurHashSeed), c.m_PropertySeedHash);
        EXPECT_EQ(MurmurHash2A(c.m_Text, length, kMurmurHashSecondSeed), c.m_SecondSeedHash);
        EXPECT_EQ(MurmurHash64A(c.m_Text, length, kMurmurHashSeed), c.m_Hash64);
    }

    // A chain of fields: each result seeds the next field.
    const int32_t index = 7;
    uint32_t chained = MurmurHash2A("_MainTex", 8, kMurmurHashSeed);
    chained = MurmurHash2A(&index, sizeof(index), chained);
    EXPECT_EQ(chained, 0xB87F4C38u);
}

TEST(MurmurHash, IgnoresAlignmentOfTheInput)
{
    const std::vector<uint8_t> bytes = RandomBytes(64 + 8, 5);
    std::vector<uint8_t> shifted(bytes.size() + 3);
    std::memcpy(shifted.data() + 3, bytes.data(), bytes.size());
    EXPECT_EQ(MurmurHash64A(shifted.data() + 3, bytes.size(), 1), MurmurHash64A(bytes.data(), bytes.size(), 1));
    EXPECT_EQ(MurmurHash2A(shifted.data() + 3, bytes.size(), 1), MurmurHash2A(bytes.data(), bytes.size(), 1));
}

// A second, deliberately plain SpookyHash V2 written from the algorithm's
// definition with the state in an array and the round structure as index
// formulas, to check the unrolled product code on the paths no published
// vector below covers (32-byte pieces, the long path, seeds).
class ReferenceSpooky
{
public:
    static void Hash128(const uint8_t* data, size_t length, uint64_t& hash1, uint64_t& hash2)
    {
        if (length < 192)
            Short(data, length, hash1, hash2);
        else
            Long(data, length, hash1, hash2);
    }

private:
    static constexpr uint64_t kConstant = 0xDEADBEEFDEADBEEFull;

    static uint64_t Rot(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static uint64_t Word(const uint8_t* data, size_t count)
    {
        uint64_t word = 0;
        for (size_t i = 0; i < count; ++i)
            word |= static_cast<uint64_t>(data[i]) << (8 * i);
        return word;
    }

    static void ShortMix(uint64_t h[4])
    {
        static const int rotations[12] = {50, 52, 30, 41, 54, 48, 38, 37, 62, 34, 5, 36};
        for (int step = 0; step < 12; ++step)
        {
            const int a = (step + 2) % 4, b = (step + 3) % 4, c = step % 4;
            h[a] = Rot(h[a], rotations[step]);
            h[a] += h[b];
            h[c] ^= h[a];
        }
    }

    static void ShortEnd(uint64_t h[4])
    {
        static const int rotations[11] = {15, 52, 26, 51, 28, 9, 47, 54, 32, 25, 63};
        for (int step = 0; step < 11; ++step)
        {
            const int target = (step + 3) % 4, source = (step + 2) % 4;
            h[target] ^= h[source];
            h[source] = Rot(h[source], rotations[step]);
            h[target] += h[source];
        }
    }

    static void Short(const uint8_t* data, size_t length, uint64_t& hash1, uint64_t& hash2)
    {
        uint64_t h[4] = {hash1, hash2, kConstant, kConstant};
        size_t position = 0;
        while (length - position >= 32)
        {
            h[2] += Word(data + position, 8);
            h[3] += Word(data + position + 8, 8);
            ShortMix(h);
            h[0] += Word(data + position + 16, 8);
            h[1] += Word(data + position + 24, 8);
            position += 32;
        }
        if (length - position >= 16)
        {
            h[2] += Word(data + position, 8);
            h[3] += Word(data + position + 8, 8);
            ShortMix(h);
            position += 16;
        }
        const size_t rest = length - position;
        h[3] += static_cast<uint64_t>(length) << 56;
        if (rest == 0)
        {
            h[2] += kConstant;
            h[3] += kConstant;
        }
        else
        {
            h[2] += Word(data + position, rest < 8 ? rest : 8);
            if (rest > 8)
                h[3] += Word(data + position + 8, rest - 8);
        }
        ShortEnd(h);
        hash1 = h[0];
        hash2 = h[1];
    }

    static void Mix(const uint64_t block[12], uint64_t s[12])
    {
        static const int rotations[12] = {11, 32, 43, 31, 17, 28, 39, 57, 55, 54, 22, 46};
        for (int i = 0; i < 12; ++i)
        {
            s[i] += block[i];
            s[(i + 2) % 12] ^= s[(i + 10) % 12];
            s[(i + 11) % 12] ^= s[i];
            s[i] = Rot(s[i], rotations[i]);
            s[(i + 11) % 12] += s[(i + 1) % 12];
        }
    }

    static void EndPartial(uint64_t h[12])
    {
        static const int rotations[12] = {44, 15, 34, 21, 38, 33, 10, 13, 38, 53, 42, 54};
        for (int i = 0; i < 12; ++i)
        {
            h[(i + 11) % 12] += h[(i + 1) % 12];
            h[(i + 2) % 12] ^= h[(i + 11) % 12];
            h[(i + 1) % 12] = Rot(h[(i + 1) % 12], rotations[i]);
        }
    }

    static void Long(const uint8_t* data, size_t length, uint64_t& hash1, uint64_t& hash2)
    {
        uint64_t s[12];
        for (int i = 0; i < 12; ++i)
            s[i] = i % 3 == 0 ? hash1 : (i % 3 == 1 ? hash2 : kConstant);
        uint64_t block[12];
        size_t position = 0;
        for (; length - position >= 96; position += 96)
        {
            for (int i = 0; i < 12; ++i)
                block[i] = Word(data + position + 8 * i, 8);
            Mix(block, s);
        }
        uint8_t last[96] = {};
        const size_t rest = length - position;
        for (size_t i = 0; i < rest; ++i)
            last[i] = data[position + i];
        last[95] = static_cast<uint8_t>(rest);
        for (int i = 0; i < 12; ++i)
            s[i] += Word(last + 8 * i, 8);
        EndPartial(s);
        EndPartial(s);
        EndPartial(s);
        hash1 = s[0];
        hash2 = s[1];
    }
};

// The published test of SpookyHash V2: buffer byte i is i+128, the first n
// bytes hashed with seeds 0 and 0, low 32 bits of the first word.
TEST(SpookyHash, PublishedShortVectors)
{
    const uint32_t expected[] = {0x6bf50919, 0x70de1d26, 0xa2b37298, 0x35bc5fbf, 0x8223b279, 0x5bcb315e, 0x53fe88a1,
                                 0xf9f1a233, 0xee193982, 0x54f86f29, 0xc8772d36, 0x9ed60886, 0x5f23d1da, 0x1ed9f474};
    uint8_t buffer[sizeof(expected) / sizeof(expected[0])];
    for (size_t i = 0; i < sizeof(buffer); ++i)
        buffer[i] = static_cast<uint8_t>(i + 128);
    for (size_t length = 0; length < sizeof(buffer); ++length)
    {
        SCOPED_TRACE(length);
        uint64_t hash1 = 0, hash2 = 0;
        SpookyHash::Hash128(buffer, length, hash1, hash2);
        EXPECT_EQ(static_cast<uint32_t>(hash1), expected[length]);
    }
}

TEST(SpookyHash, ShortAndLongPathsMatchTheReference)
{
    const std::vector<uint8_t> bytes = RandomBytes(1000, 11);
    // Lengths around every boundary: 16- and 32-byte pieces, the switch to
    // the long path at 192, whole 96-byte blocks and partial ones.
    const size_t lengths[] = {15, 16, 17, 31, 32, 33, 47, 48, 100, 191, 192, 193, 287, 288, 289, 383, 384, 999};
    for (size_t length : lengths)
    {
        SCOPED_TRACE(length);
        uint64_t hash1 = 0x0123456789ABCDEFull, hash2 = 0xFEDCBA9876543210ull;
        uint64_t expected1 = hash1, expected2 = hash2;
        SpookyHash::Hash128(bytes.data() + 1, length, hash1, hash2); // unaligned on purpose
        ReferenceSpooky::Hash128(bytes.data() + 1, length, expected1, expected2);
        EXPECT_EQ(hash1, expected1);
        EXPECT_EQ(hash2, expected2);
    }
}

TEST(SpookyHash, ChainedSeedsHashFieldByField)
{
    const std::vector<uint8_t> bytes = RandomBytes(300, 3);
    // A record of a short field and a long field, each call seeded with the previous result.
    uint64_t hash1 = 0, hash2 = 0;
    SpookyHash::Hash128(bytes.data(), 20, hash1, hash2);
    SpookyHash::Hash128(bytes.data() + 20, 280, hash1, hash2);

    uint64_t expected1 = 0, expected2 = 0;
    ReferenceSpooky::Hash128(bytes.data(), 20, expected1, expected2);
    ReferenceSpooky::Hash128(bytes.data() + 20, 280, expected1, expected2);
    EXPECT_EQ(hash1, expected1);
    EXPECT_EQ(hash2, expected2);

    // Chaining is not hashing the concatenation.
    uint64_t whole1 = 0, whole2 = 0;
    SpookyHash::Hash128(bytes.data(), 300, whole1, whole2);
    EXPECT_NE(hash1, whole1);
}
} // namespace
} // namespace Nuvra
