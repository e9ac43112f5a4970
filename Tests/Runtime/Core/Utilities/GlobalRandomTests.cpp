#include "Runtime/Core/Utilities/GlobalRandom.h"

#include <gtest/gtest.h>

#include <bit>

namespace Nuvra
{
namespace
{
TEST(GlobalRandom, SeedingSpreadsTheSeedOverFourWords)
{
    // The state is read back through GetSeed, which gives the first word:
    // each draw shifts the next word into first place.
    GlobalRandom random;
    random.SetSeed(0);
    EXPECT_EQ(random.GetSeed(), 0u);
    random.Next();
    EXPECT_EQ(random.GetSeed(), 1u);
    random.Next();
    EXPECT_EQ(random.GetSeed(), 1812433254u);
    random.Next();
    EXPECT_EQ(random.GetSeed(), 1900727103u);

    // The closed forms of the seeding give the same words.
    const uint32_t seed = 123456789u;
    random.SetSeed(seed);
    EXPECT_EQ(random.GetSeed(), seed);
    random.Next();
    EXPECT_EQ(random.GetSeed(), 1812433253u * seed + 1u);
    random.Next();
    EXPECT_EQ(random.GetSeed(), 88293849u * seed + 1812433254u);
    random.Next();
    EXPECT_EQ(random.GetSeed(), 1790253981u * seed + 1900727103u);
}

TEST(GlobalRandom, DrawsTheXorshiftSequence)
{
    // Values from an independent implementation of xorshift128 with this seeding.
    GlobalRandom random;
    random.SetSeed(12345);
    EXPECT_EQ(random.Next(), 0x294B1DECu);
    EXPECT_EQ(random.Next(), 0xDAF324CCu);
    EXPECT_EQ(random.Next(), 0x2144297Fu);
    EXPECT_EQ(random.Next(), 0x52F52EA2u);

    // Two instances seeded alike stay in step.
    GlobalRandom a, b;
    a.SetSeed(99);
    b.SetSeed(99);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.Next(), b.Next());
}

struct FloatEdgeCase
{
    uint32_t m_Seed;     // a seed whose first draw has the low 23 bits below
    uint32_t m_LowBits;
    float m_Expected;
};

TEST(GlobalRandom, NextFloatEdgeValues)
{
    const FloatEdgeCase cases[] = {
        {3351175u, 0x000000u, 0.0f},
        {7597963u, 0x7FFFFFu, 1.0f}, // exactly 1: the scale is one unit above 2^-23
        {5285862u, 0x7FFFFEu, std::bit_cast<float>(0x3F7FFFFEu)}, // 0.99999988
    };
    for (const FloatEdgeCase& c : cases)
    {
        SCOPED_TRACE(c.m_Seed);
        GlobalRandom probe;
        probe.SetSeed(c.m_Seed);
        ASSERT_EQ(probe.Next() & 0x7FFFFFu, c.m_LowBits);

        GlobalRandom random;
        random.SetSeed(c.m_Seed);
        EXPECT_EQ(random.NextFloat(), c.m_Expected);
    }
}

TEST(GlobalRandom, ProcessInstanceIsOneObject)
{
    EXPECT_EQ(&GetGlobalRandom(), &GetGlobalRandom());
    GetGlobalRandom().SetSeed(7);
    EXPECT_EQ(GetGlobalRandom().GetSeed(), 7u);
}
} // namespace
} // namespace Nuvra
