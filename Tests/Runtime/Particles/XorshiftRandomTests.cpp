/*
 * Checks the xorshift generator against a second implementation written in wider arithmetic, draw
 * by draw and bit for bit. Both start from the same seed, so any difference in seeding, shifting
 * or order shows at the first draw it touches. Further tests fix the unseeded state, the
 * conversion of draws to unit floats and colour weights, and the seeding of per-particle streams.
 */
#include "Runtime/Particles/XorshiftRandom.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra
{
namespace
{
// A second implementation in 64-bit arithmetic masked to 32 bits, written
// from the recurrence, so a wrong shift or truncation in the product shows.
struct ReferenceXorshift
{
    uint64_t s[4];
    explicit ReferenceXorshift(uint64_t seed)
    {
        const uint64_t mask = 0xFFFFFFFFull;
        s[0] = seed & mask;
        for (int i = 1; i < 4; ++i)
            s[i] = (1812433253ull * s[i - 1] + 1ull) & mask;
    }
    uint64_t Next()
    {
        const uint64_t mask = 0xFFFFFFFFull;
        // In 64 bits the left shift keeps bits that a 32-bit value would lose, so the mask drops
        // them. The right shifts below bring in no such bits.
        const uint64_t t = (s[0] ^ (s[0] << 11)) & mask;
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = (s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8)) & mask;
        return s[3];
    }
};

float ReferenceUnit(uint64_t draw)
{
    float scale;
    // The scale is given by its bit pattern, so no decimal literal has to round to it.
    const uint32_t bits = 0x34000001u;
    std::memcpy(&scale, &bits, 4);
    return static_cast<float>(draw & 0x7FFFFF) * scale;
}

TEST(XorshiftRandom, NeverSeededHoldsTheSeedZeroState)
{
    const XorshiftRandom fresh;
    // From seed 0 each word is 1812433253 times the one before, plus 1: 0, then 1, then
    // 1812433254.
    EXPECT_EQ(fresh.x, 0u);
    EXPECT_EQ(fresh.y, 1u);
    EXPECT_EQ(fresh.z, 1812433254u);
    EXPECT_EQ(fresh.w, 1900727103u);
    const XorshiftRandom seeded(0);
    EXPECT_EQ(seeded.w, fresh.w);
}

TEST(XorshiftRandom, DrawsAndUnitValuesMatchAnIndependentImplementation)
{
    for (uint32_t seed : {0u, 1u, 12345u})
    {
        XorshiftRandom random(seed);
        ReferenceXorshift reference(seed);
        for (int i = 0; i < 8; ++i)
        {
            const uint64_t expected = reference.Next();
            const uint32_t draw = random.Get();
            ASSERT_EQ(draw, expected) << "seed " << seed << " draw " << i;
            const float unit = XorshiftRandom::ToUnit(draw);
            EXPECT_EQ(unit, ReferenceUnit(expected));
            EXPECT_GE(unit, 0.0f);
            EXPECT_LE(unit, 1.0f);
        }
    }
    // The largest mantissa pattern rounds to exactly 1.
    EXPECT_EQ(XorshiftRandom::ToUnit(0x7FFFFFu), 1.0f);
}

TEST(XorshiftRandom, PerParticleStreamsSeedWithTheSumWrappingAround)
{
    // The offsets are negative for some uses: the sum wraps in 32 bits.
    struct Case
    {
        uint32_t particleSeed;
        int32_t offset;
    };
    for (const Case& c : {Case{1000u, kStreamStartSpeed}, Case{0xFFFFFFF0u, kStreamColorOverLifetime}})
    {
        XorshiftRandom stream = ParticleRandomStream(c.particleSeed, c.offset);
        // The offset goes through uint32_t first, so -1 becomes 0xFFFFFFFF. With a seed of 1000
        // the masked sum is then 999, as in wrapping 32-bit arithmetic.
        ReferenceXorshift reference((static_cast<uint64_t>(c.particleSeed) + static_cast<uint64_t>(
                                                                                  static_cast<uint32_t>(c.offset))) &
                                    0xFFFFFFFFull);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(stream.Get(), reference.Next());
    }
    // The weight is the eight bits 15 to 22 of the draw: 0x7F8000 >> 15 is 0xFF and 0x8000 >> 15
    // is 1.
    EXPECT_EQ(XorshiftRandom::ToColorWeight(0x007F8000u), 0xFFu);
    EXPECT_EQ(XorshiftRandom::ToColorWeight(0x00008000u), 1u);
}
} // namespace
} // namespace Nuvra
