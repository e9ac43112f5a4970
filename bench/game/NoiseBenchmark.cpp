// The game's gradient noise: one million Noise2 and Noise3 samples and the
// hybrid multifractal at 8 octaves over 125,000 points, against two
// references sampling the same points: a plain loop of the same classic
// gradient-noise formula over plain C++ arrays holding copies of the same
// tables, so both sides compute the same field (checked once before
// timing), and libnoise's Perlin module (one octave for a single sample,
// eight for the fractal sum), a packaged gradient noise of the same cost
// class whose values differ from ours.

#include "Game/World/Noise/GradientNoise.h"
#include "Game/World/Noise/MultifractalNoise.h"
#include "Game/World/Noise/NoiseSeedSource.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// Times the game's gradient noise and its fractal sum against a plain-array version of the same
// formula and against libnoise. Prepare creates the game's objects from a fixed seed, copies their
// tables into s_Plain and aborts the process if the two disagree. Samples then drives each
// benchmark over the same grid of points, so only the sampling function differs between runs. The
// plain version has to follow the game's arithmetic step by step, or the check in Prepare stops
// the program.
constexpr int kSamples = 1000000;
constexpr int kFractalPoints = 125000;
constexpr float kH = 1.27f;
constexpr float kLacunarity = 2.04f;
// Only the game's fractal reads this count. The loop bound in Hybrid and the octaves of s_Perlin8
// are written out separately and must change with it.
constexpr float kOctaves = 8.0f;
constexpr float kOffset = 0.58f;

// Held in static data, where the collector sees them.
Game::GradientNoise* s_Noise = nullptr;
Game::MultifractalNoise* s_Fractal = nullptr;

// The reference: the same formula over plain arrays.
struct PlainNoise
{
    // Indexed with a table value plus a lattice coordinate of up to 255, without wrapping the sum,
    // so it has to reach beyond 256 entries.
    std::array<int32_t, Game::GradientNoise::kTableLength> m_Perm;
    std::array<float, Game::GradientNoise::kTableLength * 2> m_Grad2;
    std::array<float, Game::GradientNoise::kTableLength * 3> m_Grad3;

    // Goes from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease;
    // 0.5 maps to 0.5.
    static float SCurve(float t) { return t * t * (3.0f - 2.0f * t); }
    // The blend factor comes first, unlike std::lerp.
    static float Lerp(float t, float a, float b) { return a + t * (b - a); }
    static void Setup(float x, int32_t& b0, int32_t& b1, float& r0, float& r1)
    {
        // The shift keeps t positive for x above -4096, where truncation then equals floor. 4096
        // is a multiple of 256, so the masked cell is unaffected. For x = -0.25, t is 4095.75,
        // giving b0 = 255, b1 = 0, r0 = 0.75 and r1 = -0.25. The sum also rounds x, so leaving it
        // out would change the results.
        const float t = x + 4096.0f;
        const int32_t whole = static_cast<int32_t>(t);
        b0 = whole & 255;
        b1 = (b0 + 1) & 255;
        r0 = t - static_cast<float>(whole);
        r1 = r0 - 1.0f;
    }

    float Noise2(float x, float y) const
    {
        int32_t bx0, bx1, by0, by1;
        float rx0, rx1, ry0, ry1;
        Setup(x, bx0, bx1, rx0, rx1);
        Setup(y, by0, by1, ry0, ry1);
        // Hashes the cell's corners in two steps: the x coordinate picks a table value, and that
        // plus the y coordinate picks the gradient for each of the four corners.
        const int32_t i = m_Perm[bx0], j = m_Perm[bx1];
        const int32_t b00 = m_Perm[i + by0], b10 = m_Perm[j + by0], b01 = m_Perm[i + by1], b11 = m_Perm[j + by1];
        const float sx = SCurve(rx0), sy = SCurve(ry0);
        // Dot product of a corner's gradient with the offset from that corner to the point.
        auto at = [&](int32_t b, float rx, float ry) { return rx * m_Grad2[2 * b] + ry * m_Grad2[2 * b + 1]; };
        const float a = Lerp(sx, at(b00, rx0, ry0), at(b10, rx1, ry0));
        const float b = Lerp(sx, at(b01, rx0, ry1), at(b11, rx1, ry1));
        return Lerp(sy, a, b);
    }

    float Noise3(float x, float y, float z) const
    {
        int32_t bx0, bx1, by0, by1, bz0, bz1;
        float rx0, rx1, ry0, ry1, rz0, rz1;
        Setup(x, bx0, bx1, rx0, rx1);
        Setup(y, by0, by1, ry0, ry1);
        Setup(z, bz0, bz1, rz0, rz1);
        const int32_t i = m_Perm[bx0], j = m_Perm[bx1];
        const int32_t b00 = m_Perm[i + by0], b10 = m_Perm[j + by0], b01 = m_Perm[i + by1], b11 = m_Perm[j + by1];
        const float sx = SCurve(rx0), sy = SCurve(ry0), sz = SCurve(rz0);
        auto at = [&](int32_t b, float rx, float ry, float rz) {
            return rx * m_Grad3[3 * b] + ry * m_Grad3[3 * b + 1] + rz * m_Grad3[3 * b + 2];
        };
        // Blends the four corners of one z plane. The z coordinate is added to the 2D hash and
        // used directly as the gradient index, with no third pass through m_Perm.
        auto layer = [&](int32_t bz, float rz) {
            const float a = Lerp(sx, at(b00 + bz, rx0, ry0, rz), at(b10 + bz, rx1, ry0, rz));
            const float b = Lerp(sx, at(b01 + bz, rx0, ry1, rz), at(b11 + bz, rx1, ry1, rz));
            return Lerp(sy, a, b);
        };
        return Lerp(sz, layer(bz0, rz0), layer(bz1, rz1));
    }

    float Hybrid(float x, float y) const
    {
        // About 0.40 with these constants; the same factor scales every octave.
        const float w = std::pow(kLacunarity, -kH);
        // The first octave sets both the sum and the weight, which is why the loop starts at 1 and
        // adds seven more.
        float result = (Noise2(x, y) + kOffset) * w;
        float weight = result;
        x *= kLacunarity;
        y *= kLacunarity;
        for (int i = 1; i < 8; ++i)
        {
            // Caps the weight at 1 so that strong signals cannot build up; there is no lower cap.
            // With weight 0.3 and signal 0.2, the sum gains 0.06 and the next weight is 0.06.
            weight = std::min(weight, 1.0f);
            const float signal = (Noise2(x, y) + kOffset) * w;
            result += weight * signal;
            weight *= signal;
            x *= kLacunarity;
            y *= kLacunarity;
        }
        // The eight octaves leave no fractional remainder, so this ninth sample counts for zero:
        // it adds its cost to the timing without changing the value.
        return result + 0.0f * Noise2(x, y) * w;
    }
};

PlainNoise s_Plain;

// The packaged reference: a single octave stands for one noise sample,
// eight octaves at our lacunarity for the fractal sum.
noise::module::Perlin MakePerlin(int octaves)
{
    noise::module::Perlin perlin;
    perlin.SetOctaveCount(octaves);
    perlin.SetLacunarity(kLacunarity);
    perlin.SetNoiseQuality(noise::QUALITY_STD);
    perlin.SetSeed(2024);
    return perlin;
}
// Built during static initialisation, before the runtime exists, which works because libnoise
// modules do not use it.
const noise::module::Perlin s_Perlin1 = MakePerlin(1);
const noise::module::Perlin s_Perlin8 = MakePerlin(8);

// The two functions lay the index out as rows of 1,000 points: i = 2345 is column 345 of row 2, at
// about (4.78, 0.09). The added 0.05 keeps the first point off a lattice corner, where gradient
// noise is zero.
float PointX(int i) { return static_cast<float>(i % 1000) * 0.0137f + 0.05f; }
float PointY(int i) { return static_cast<float>(i / 1000) * 0.0191f + 0.05f; }

void Prepare()
{
    if (s_Noise != nullptr)
        return;
    Game::Testing::StartGameLibraryRuntime();
    Game::FixedNoiseSeedSource seeds(2024);
    // The seed source is a local object, so the previous one is put back once both noise objects
    // exist; otherwise the global setting would point at a dead object after the return.
    Game::NoiseSeedSource* previous = Game::SetNoiseSeedSource(&seeds);
    s_Noise = Game::GradientNoise::New();
    s_Fractal = Game::MultifractalNoise::New(kH, kLacunarity, kOctaves, s_Noise);
    Game::SetNoiseSeedSource(previous);
    // Copies as many elements as the plain arrays hold, so the game's tables must be at least that
    // long.
    std::copy_n(s_Noise->perm->GetData(), s_Plain.m_Perm.size(), s_Plain.m_Perm.begin());
    std::copy_n(s_Noise->grad2->GetData(), s_Plain.m_Grad2.size(), s_Plain.m_Grad2.begin());
    std::copy_n(s_Noise->grad3->GetData(), s_Plain.m_Grad3.size(), s_Plain.m_Grad3.begin());
    // Both sides must compute the same field, or the ratio means nothing.
    for (int i = 0; i < 1000; ++i)
    {
        // Steps of 997 spread the 1,000 checks over the whole sampled grid, up to index 996,003.
        const float x = PointX(i * 997), y = PointY(i * 997);
        // Single samples must match bit for bit, so even reordering a sum in PlainNoise can fail
        // here; the fractal sum may differ by up to 1e-5.
        if (s_Noise->Noise2(x, y) != s_Plain.Noise2(x, y) || s_Noise->Noise3(x, y, 0.3f) != s_Plain.Noise3(x, y, 0.3f) ||
            std::fabs(s_Fractal->HybridMultifractal(x, y, kOffset) - s_Plain.Hybrid(x, y)) > 1e-5f)
        {
            std::fprintf(stderr, "the reference noise differs from the game's at (%g, %g)\n", x, y);
            std::abort();
        }
    }
}

// Each lambda has its own type, so the sampler can be inlined instead of being called through a
// pointer.
template <class Sample>
void Samples(benchmark::State& state, int count, Sample sample)
{
    Prepare();
    for (auto _ : state)
    {
        // Summing the samples keeps them from being optimised away, at the same small cost for
        // every contender.
        float sum = 0.0f;
        for (int i = 0; i < count; ++i)
            sum += sample(PointX(i), PointY(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void Noise2_Nuvra(benchmark::State& state)
{
    Samples(state, kSamples, [](float x, float y) { return s_Noise->Noise2(x, y); });
}
BENCHMARK(Noise2_Nuvra)->Name("Noise2Million/Nuvra")->Unit(benchmark::kMillisecond);

void Noise2_Plain(benchmark::State& state)
{
    Samples(state, kSamples, [](float x, float y) { return s_Plain.Noise2(x, y); });
}
BENCHMARK(Noise2_Plain)->Name("Noise2Million/PlainLoop")->Unit(benchmark::kMillisecond);

void Noise3_Nuvra(benchmark::State& state)
{
    // The third coordinate varies with the point and turns negative where y exceeds x, as at index
    // 1000, where it is about -0.019.
    Samples(state, kSamples, [](float x, float y) { return s_Noise->Noise3(x, y, x - y); });
}
BENCHMARK(Noise3_Nuvra)->Name("Noise3Million/Nuvra")->Unit(benchmark::kMillisecond);

void Noise3_Plain(benchmark::State& state)
{
    Samples(state, kSamples, [](float x, float y) { return s_Plain.Noise3(x, y, x - y); });
}
BENCHMARK(Noise3_Plain)->Name("Noise3Million/PlainLoop")->Unit(benchmark::kMillisecond);

void Hybrid_Nuvra(benchmark::State& state)
{
    // 125,000 points at eight octaves make one million octave samples, the same number as in the
    // Noise2 runs.
    Samples(state, kFractalPoints, [](float x, float y) { return s_Fractal->HybridMultifractal(x, y, kOffset); });
}
BENCHMARK(Hybrid_Nuvra)->Name("HybridMultifractal8/Nuvra")->Unit(benchmark::kMillisecond);

void Hybrid_Plain(benchmark::State& state)
{
    Samples(state, kFractalPoints, [](float x, float y) { return s_Plain.Hybrid(x, y); });
}
BENCHMARK(Hybrid_Plain)->Name("HybridMultifractal8/PlainLoop")->Unit(benchmark::kMillisecond);

void Noise2_Libnoise(benchmark::State& state)
{
    // The Perlin module has only a 3D form, so z is held at 0 and it still blends eight corners
    // where Noise2 blends four.
    Samples(state, kSamples, [](float x, float y) { return static_cast<float>(s_Perlin1.GetValue(x, y, 0.0)); });
}
BENCHMARK(Noise2_Libnoise)->Name("Noise2Million/LibnoisePerlin")->Unit(benchmark::kMillisecond);

void Noise3_Libnoise(benchmark::State& state)
{
    Samples(state, kSamples, [](float x, float y) { return static_cast<float>(s_Perlin1.GetValue(x, y, x - y)); });
}
BENCHMARK(Noise3_Libnoise)->Name("Noise3Million/LibnoisePerlin")->Unit(benchmark::kMillisecond);

void Hybrid_Libnoise(benchmark::State& state)
{
    // One GetValue call sums all eight octaves inside the module, with its own octave weighting
    // rather than the hybrid one.
    Samples(state, kFractalPoints, [](float x, float y) { return static_cast<float>(s_Perlin8.GetValue(x, y, 0.0)); });
}
BENCHMARK(Hybrid_Libnoise)->Name("HybridMultifractal8/LibnoisePerlin8")->Unit(benchmark::kMillisecond);
} // namespace
