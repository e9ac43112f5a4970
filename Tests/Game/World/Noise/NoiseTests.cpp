// The game's noise: gradient noise's lattice zeros, its tables (the wrap
// past the end, unit gradients, a permutation, an all-zero row drawn
// again), instances that differ and seeds that repeat; the multifractal
// sums' octave counts, remainder weights and the ridged sum's gain.

#include "Game/World/Noise/GradientNoise.h"
#include "Game/World/Noise/MultifractalNoise.h"
#include "Game/World/Noise/NoiseSeedSource.h"
#include "Game/World/Noise/NoiseTableGenerator.h"

#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
constexpr int kRows = GradientNoise::kTableLength;

// Seeds 1000, 1001, ... for as long as it is in scope.
class FixedSeeds
{
public:
    explicit FixedSeeds(int32_t first) : m_Source(first), m_Previous(SetNoiseSeedSource(&m_Source)) {}
    ~FixedSeeds() { SetNoiseSeedSource(m_Previous); }

private:
    FixedNoiseSeedSource m_Source;
    NoiseSeedSource* m_Previous;
};

// Answers the scripted draws first, then the seeded sequence.
class ScriptedGenerator : public NoiseTableGenerator
{
public:
    explicit ScriptedGenerator(std::deque<int32_t> draws) : NoiseTableGenerator(7), m_Draws(std::move(draws)) {}
    int32_t Next(int32_t n) override
    {
        if (m_Draws.empty())
            return NoiseTableGenerator::Next(n);
        const int32_t draw = m_Draws.front();
        m_Draws.pop_front();
        return draw;
    }

private:
    std::deque<int32_t> m_Draws;
};

TEST(GradientNoise, IsZeroAtWholeNumberPoints)
{
    FixedSeeds seeds(1000);
    GradientNoise* noise = GradientNoise::New();
    for (const float x : {0.0f, 1.0f, -3.0f, 7.0f, 255.0f, 256.0f, 1000.0f, -4000.0f})
    {
        EXPECT_EQ(noise->Noise1(x), 0.0f) << x;
        EXPECT_EQ(noise->Noise2(x, x + 3.0f), 0.0f) << x;
        EXPECT_EQ(noise->Noise3(x, -x, x + 11.0f), 0.0f) << x;
    }
    // Between the lattice points the field is not flat.
    EXPECT_NE(noise->Noise1(0.3f), 0.0f);
    EXPECT_NE(noise->Noise2(0.3f, 0.6f), 0.0f);
    EXPECT_NE(noise->Noise3(0.3f, 0.6f, 0.2f), 0.0f);
}

TEST(GradientNoise, TwoInstancesDifferAndOneRepeats)
{
    // The clock-reading default: made one right after the other.
    GradientNoise* first = GradientNoise::New();
    GradientNoise* second = GradientNoise::New();
    int differing = 0;
    for (int i = 0; i < 16; ++i)
    {
        const float x = 0.37f + 1.13f * static_cast<float>(i);
        const float y = 0.71f - 0.53f * static_cast<float>(i);
        differing += first->Noise3(x, y, 0.5f) != second->Noise3(x, y, 0.5f) ? 1 : 0;
        EXPECT_EQ(first->Noise2(x, y), first->Noise2(x, y));
    }
    EXPECT_GT(differing, 12);
}

TEST(GradientNoise, AFixedSeedSourceRepeatsTheSameInstances)
{
    std::vector<float> runs[2];
    for (std::vector<float>& values : runs)
    {
        FixedSeeds seeds(42);
        GradientNoise* a = GradientNoise::New();
        GradientNoise* b = GradientNoise::New();
        values = {a->Noise2(0.25f, 0.75f), a->Noise3(1.5f, 2.25f, 0.125f), b->Noise2(0.25f, 0.75f)};
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Successive instances of one source still get their own tables.
    EXPECT_NE(runs[0][0], runs[0][2]);
}

TEST(GradientNoise, TablesRepeatTheirFirstRowsPastTheEndAndHoldUnitGradients)
{
    FixedSeeds seeds(7);
    GradientNoise* noise = GradientNoise::New();
    const int32_t* perm = noise->perm->GetData();
    const float* g1 = noise->grad1->GetData();
    const float* g2 = noise->grad2->GetData();
    const float* g3 = noise->grad3->GetData();
    ASSERT_EQ(noise->perm->GetLength(), kRows);
    ASSERT_EQ(noise->grad3->GetLength(), kRows * 3);

    for (int row = 0; row < 258; ++row)
    {
        EXPECT_EQ(perm[256 + row], perm[row]) << row;
        EXPECT_EQ(g1[256 + row], g1[row]) << row;
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(g2[2 * (256 + row) + c], g2[2 * row + c]) << row;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(g3[3 * (256 + row) + c], g3[3 * row + c]) << row;
    }
    EXPECT_EQ(perm[512], perm[0]);
    EXPECT_EQ(perm[513], perm[1]);

    std::vector<int32_t> first(perm, perm + 256);
    std::sort(first.begin(), first.end());
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(first[i], i) << "entries 0-255 are a permutation of 0..255";

    for (int row = 0; row < kRows; ++row)
    {
        EXPECT_NEAR(std::hypot(g2[2 * row], g2[2 * row + 1]), 1.0, 1e-6) << row;
        EXPECT_NEAR(std::sqrt(g3[3 * row] * g3[3 * row] + g3[3 * row + 1] * g3[3 * row + 1] +
                              g3[3 * row + 2] * g3[3 * row + 2]),
                    1.0, 1e-6)
            << row;
        EXPECT_GE(g1[row], -1.0f);
        EXPECT_LT(g1[row], 1.0f);
    }
}

// Regression: a row drawn as all 256s (all zero components) used to be
// normalised by zero, leaving NaN gradients and NaN noise.
TEST(GradientNoise, AnAllZeroGradientRowIsDrawnAgain)
{
    // Row 0: grad1, then grad2 as (0, 0) and again as (0.5, 0), then grad3
    // as (0, 0, 0) and again as (0, -0.5, 0).
    ScriptedGenerator draws({300, 256, 256, 384, 256, 256, 256, 256, 256, 128, 256});
    GradientNoise* noise = GradientNoise::New(draws);
    const float* g2 = noise->grad2->GetData();
    const float* g3 = noise->grad3->GetData();
    EXPECT_EQ(noise->grad1->GetData()[0], 44.0f / 256.0f);
    EXPECT_EQ(g2[0], 1.0f);
    EXPECT_EQ(g2[1], 0.0f);
    EXPECT_EQ(g3[0], 0.0f);
    EXPECT_EQ(g3[1], -1.0f);
    EXPECT_EQ(g3[2], 0.0f);
    for (int i = 0; i < 64; ++i)
    {
        const float x = 0.5f + static_cast<float>(i) * 0.77f;
        EXPECT_FALSE(std::isnan(noise->Noise2(x, x * 0.5f))) << x;
        EXPECT_FALSE(std::isnan(noise->Noise3(x, x * 0.5f, 0.25f))) << x;
    }
}

// ---------------------------------------------------------------------------

struct Octave
{
    float m_X;
    float m_Y;
};

// The coordinates of octave i: multiplied by the lacunarity i times, in
// order, as the sums do.
Octave OctaveAt(float x, float y, float lacunarity, int i)
{
    for (int k = 0; k < i; ++k)
    {
        x *= lacunarity;
        y *= lacunarity;
    }
    return {x, y};
}

TEST(MultifractalNoise, TheFractionalOctaveCountWeightsOneRemainderOctave)
{
    FixedSeeds seeds(11);
    GradientNoise* noise = GradientNoise::New();
    const float H = 1.27f, L = 2.04f, x = 0.31f, y = 0.47f;
    MultifractalNoise* fractional = MultifractalNoise::New(H, L, 8.36f, noise);
    MultifractalNoise* whole = MultifractalNoise::New(H, L, 8.0f, noise);
    ASSERT_EQ(fractional->intOctaves, 8);
    ASSERT_EQ(fractional->exponents->GetLength(), 9);
    const float w = std::pow(L, -H);
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ((*fractional->exponents)[i], w) << "every octave has the same weight";

    // 8 full octaves are shared; the ninth, at L^8, enters with 0.36.
    const Octave ninth = OctaveAt(x, y, L, 8);
    const float remainder = noise->Noise2(ninth.m_X, ninth.m_Y) * w;
    ASSERT_NE(remainder, 0.0f);
    EXPECT_NEAR(fractional->HybridMultifractal(x, y, 0.58f) - whole->HybridMultifractal(x, y, 0.58f),
                (8.36f - 8.0f) * remainder, 1e-6f);
    EXPECT_NEAR(fractional->BrownianMotion(x, y) - whole->BrownianMotion(x, y), (8.36f - 8.0f) * remainder, 1e-6f);

    // With a whole count the sum is its octaves alone.
    MultifractalNoise* three = MultifractalNoise::New(H, L, 3.0f, noise);
    float brownian = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const Octave at = OctaveAt(x, y, L, i);
        brownian += noise->Noise2(at.m_X, at.m_Y) * w;
    }
    EXPECT_FLOAT_EQ(three->BrownianMotion(x, y), brownian);

    // The hybrid sum's first two octaves, by hand.
    MultifractalNoise* two = MultifractalNoise::New(H, L, 2.0f, noise);
    const Octave second = OctaveAt(x, y, L, 1);
    const float first = (noise->Noise2(x, y) + 0.58f) * w;
    const float signal = (noise->Noise2(second.m_X, second.m_Y) + 0.58f) * w;
    EXPECT_FLOAT_EQ(two->HybridMultifractal(x, y, 0.58f), first + std::min(first, 1.0f) * signal);
}

TEST(MultifractalNoise, RidgedWithGainZeroIsItsFirstOctave)
{
    FixedSeeds seeds(12);
    GradientNoise* noise = GradientNoise::New();
    MultifractalNoise* ridged = MultifractalNoise::New(1.0f, 2.0f, 6.0f, noise);
    for (const float x : {0.13f, 0.5f, 2.71f})
    {
        const float first = 1.0f - std::fabs(noise->Noise2(x, 0.4f));
        EXPECT_FLOAT_EQ(ridged->RidgedMultifractal(x, 0.4f, 1.0f, 0.0f), first * first) << x;
        // With gain the later octaves add to it.
        EXPECT_GT(ridged->RidgedMultifractal(x, 0.4f, 1.0f, 2.0f), first * first) << x;
    }
}

TEST(MultifractalNoise, FewerThanOneOctaveIsAnErrorAndCountsOne)
{
    FixedSeeds seeds(13);
    GradientNoise* noise = GradientNoise::New();
    for (const float octaves : {0.5f, 0.0f, -3.0f, std::nanf("")})
    {
        Nuvra::ConsoleCapture console;
        Nuvra::LogCapture log;
        MultifractalNoise* sum = MultifractalNoise::New(1.0f, 2.0f, octaves, noise);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].m_LogType, Nuvra::kLogTypeError);
        EXPECT_EQ(log.Entries()[0].m_Message, "Multifractal noise needs at least one octave; 1 is used");
        EXPECT_EQ(sum->intOctaves, 1);
        EXPECT_FLOAT_EQ(sum->BrownianMotion(0.3f, 0.6f), noise->Noise2(0.3f, 0.6f) * 0.5f);
    }
}
} // namespace
} // namespace Game::Testing
