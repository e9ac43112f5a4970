// The vegetation wind against its lower bound, side by side in one run: each
// iteration advances 1,000 winds by one 60 Hz frame with gusting on, through
// SpeedTreeWind::Advance, against the same steps (gust, eased direction and
// strength, ten oscillators, fifteen output vectors) written out over a flat
// array of plain structures here.

#include "Runtime/Meshes/SpeedTreeWind.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
// Both benchmarks give 1,000 winds the same parameter table and the same clock, and advance each
// once per iteration. AdvanceFlat works in a fixed order: gust schedule, gust level, direction and
// strength, oscillator phases, then the output vectors, with later steps reading what earlier ones
// stored. The gust schedule uses the strength left by the previous frame. All flat winds draw from
// one random state, so their gusts depend on their order in the array.
constexpr int kWinds = 1000;
constexpr double kFrame = 1.0 / 60.0;

void FillParameters(float* p)
{
    // The ramp gives the entries distinct nonzero values, such as 0.3 at index 200, so the curves
    // are not flat. The gust entries overwrite theirs and must come after it.
    for (int i = 0; i < kWindParameterCount; ++i)
        p[i] = 0.1f + 0.001f * static_cast<float>(i);
    p[kWindParamGustFrequency] = 40.0f;
    p[kWindParamGustTargetA] = 0.6f;
    p[kWindParamGustTargetB] = 0.2f;
    p[kWindParamGustHoldA] = 1.0f;
    p[kWindParamGustHoldB] = 0.5f;
    p[kWindParamGustRise] = 1.0f;
    p[kWindParamGustFall] = 1.5f;
}

// The lower bound: the wind's arithmetic on a flat record, nothing else.
struct FlatWind
{
    float p[kWindParameterCount];
    float strengthResponse = 2.0f, directionResponse = 3.0f;
    float strength = 0, gust = 0, targetStrength = 0.5f, strengthFrom = 0;
    float dir[3] = {1, 0, 0}, start[3] = {1, 0, 0}, middle[3] = {0.7071f, 0, 0.7071f}, target[3] = {0, 0, 1};
    // Direction eases from 0 to 3 seconds and strength from 0 to 1.5; past those times the clamped
    // progress holds both at their targets.
    double last = 0, dirStart = 0, dirEnd = 3, strStart = 0, strEnd = 1.5;
    double gustTarget = 0, gustRise = 0, gustFall = 0, gustStart = 0, gustStartValue = 0, gustHold = 0;
    float sway[2] = {};
    float phase[10] = {};
    float out[kWindVectorCount][4];
};

// State of a xorshift generator, which must never become all zero or it would return nothing but
// zeros.
uint32_t s_X = 0, s_Y = 1, s_Z = 0x6C078966u, s_W = 0x714ACB3Fu;
float Draw()
{
    const uint32_t t = s_X ^ (s_X << 11);
    s_X = s_Y;
    s_Y = s_Z;
    s_Z = s_W;
    s_W = s_W ^ (s_W >> 19) ^ t ^ (t >> 8);
    // The low 23 bits divided by 2^23 give a value from 0 up to but not including 1.
    return static_cast<float>(s_W & 0x7FFFFFu) * (1.0f / 8388608.0f);
}

// Reads a ten-sample curve starting at p[first], with linear steps between samples. For w = 0.5, s
// is 4.5 and the result lies halfway between samples 4 and 5; w = 1 gives sample 9 exactly.
// Callers pass w within 0 to 1, since only the index is clamped, not the fraction.
inline float Curve(const float* p, int first, float w)
{
    const float s = 9.0f * w;
    const int i = std::min(std::max(static_cast<int>(s), 0), 9);
    const int j = std::min(i + 1, 9);
    const float t = i == 9 ? 0.0f : s - static_cast<float>(i);
    return p[first + i] + (p[first + j] - p[first + i]) * t;
}

void AdvanceFlat(FlatWind& f, double time)
{
    const float dt = static_cast<float>(time - f.last);
    f.last = time;
    const float* p = f.p;
    // A new gust may start once the last one has fallen, or while it is holding, but not during
    // its rise or fall. With all times at zero, the first frame already qualifies.
    if (time > f.gustFall || (time > f.gustStart && time < f.gustHold && time > f.gustRise))
    {
        // For a positive dt the step cancels out, so a frequency of 40 means a 40 percent chance
        // per eligible frame. A dt of zero starts nothing.
        if ((1.0f - Draw()) * dt < p[kWindParamGustFrequency] * dt * 0.01f)
        {
            f.gustStart = time;
            f.gustStartValue = f.gust;
            float tg = p[kWindParamGustTargetB] + (p[kWindParamGustTargetA] - p[kWindParamGustTargetB]) * Draw();
            // Keeps gust plus strength within 1: at strength 0.5 the target is at most 0.5.
            tg = std::min(tg, 1.0f - f.strength);
            f.gustTarget = tg;
            const float diff = std::fabs(tg - f.strength);
            // Lies between half and all of the response, growing with diff: response 2 and diff
            // 0.2 give 1.2. The rise then lasts 1 to 2 times d and the fall 2 to 3 times d, each
            // scaled by its parameter.
            const float d = f.strengthResponse * diff + 0.5f * f.strengthResponse * (1.0f - diff);
            f.gustRise = time + (tg > f.gust ? p[kWindParamGustRise] : p[kWindParamGustFall]) * (2 * d - d * Draw());
            f.gustHold = f.gustRise + p[kWindParamGustHoldB] + (p[kWindParamGustHoldA] - p[kWindParamGustHoldB]) * Draw();
            f.gustFall = f.gustHold + p[kWindParamGustFall] * (3 * d - d * Draw());
        }
    }
    if (time < f.gustRise)
    {
        const double g = (time - f.gustStart) / (f.gustRise - f.gustStart);
        // A logistic curve over -6 to 6: it starts near 0.0025, passes 0.5 midway and ends near
        // 0.9975, so the gust stops just short of its target and keeps that level through the
        // hold.
        f.gust = static_cast<float>(f.gustStartValue + (f.gustTarget - f.gustStartValue) / (1.0 + std::exp(-(12 * g - 6))));
    }
    else if (time > f.gustHold && f.gustFall > f.gustHold)
    {
        const double g = (time - f.gustHold) / (f.gustFall - f.gustHold);
        f.gust = static_cast<float>(f.gustTarget * (1.0 - (0.5 * g + 0.5 / (1.0 + std::exp(-(12 * g - 6))))));
    }
    // Long after a fall the formula goes below zero, so the lower bound is what keeps a finished
    // gust at rest.
    f.gust = std::min(std::max(f.gust, 0.0f), 1.0f);

    const float g = static_cast<float>(std::min(std::max((time - f.dirStart) / (f.dirEnd - f.dirStart), 0.0), 1.0));
    // Half linear, half smoothstep. The first half of h runs from start to middle, the second from
    // middle to target.
    const float h = 0.5f * g + 0.5f * g * g * (3 - 2 * g);
    float d[3];
    for (int k = 0; k < 3; ++k)
        d[k] = h < 0.5f ? f.start[k] + (f.middle[k] - f.start[k]) * 2 * h
                        : f.middle[k] + (f.target[k] - f.middle[k]) * 2 * (h - 0.5f);
    // Blending shortens the vector, so it is scaled back to unit length; a zero vector stays zero.
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int k = 0; k < 3; ++k)
        f.dir[k] = len > 0 ? d[k] / len : 0.0f;
    const float v = static_cast<float>(std::min(std::max((time - f.strStart) / (f.strEnd - f.strStart), 0.0), 1.0));
    f.strength = f.strengthFrom + (f.targetStrength - f.strengthFrom) * v * v * (3 - 2 * v);

    const float w = std::min(std::max(f.gust + f.strength, 0.0f), 1.0f);
    f.sway[0] += dt * p[kWindParamSwayScale] * f.dir[0] * w;
    f.sway[1] += dt * p[kWindParamSwayScale] * f.dir[1] * w;
    // Phases add up speed times dt, so a change in wind alters the pace without a jump. Oscillator
    // 4 takes its speed from entries 40 to 49.
    for (int m = 0; m < 10; ++m)
        f.phase[m] += dt * Curve(p, 10 * m, w);
    const float* ph = f.phase;
    auto set = [&](int i, float x, float y, float z, float ww) {
        f.out[i][0] = x;
        f.out[i][1] = y;
        f.out[i][2] = z;
        f.out[i][3] = ww;
    };
    set(kWindVector, f.dir[0], f.dir[1], f.dir[2], w);
    set(kWindGlobal, ph[0], Curve(p, 102, w), 1.0f / p[100], p[101]);
    set(kWindBranch, ph[1], Curve(p, 122, w), ph[2], Curve(p, 155, w));
    set(kWindBranchTwitch, p[153], p[154], p[186], p[187]);
    set(kWindBranchWhip, Curve(p, 142, w), Curve(p, 175, w), 0, 0);
    const float a[3] = {p[329] + f.dir[0] * p[332], p[330] + f.dir[1] * p[332], p[331] + f.dir[2] * p[332]};
    const float al = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    set(kWindBranchAnchor, a[0] / al, a[1] / al, a[2] / al, al);
    set(kWindBranchAdherences, Curve(p, 112, w), Curve(p, 132, w), Curve(p, 165, w), 0);
    set(kWindTurbulences, p[152], p[185], 0, 0);
    for (int group = 0; group < 2; ++group)
    {
        // The groups' tables lie 56 entries apart: five curves from base, then single values at
        // base + 50 and base + 55, so 238 and 243 for the first. The rate is the speed of
        // oscillator ip + 2, and one close to zero yields 0 instead of a division.
        const int base = group == 0 ? 188 : 244;
        const int o = group == 0 ? kWindLeaf1Ripple : kWindLeaf2Ripple;
        const int ip = group == 0 ? 3 : 6;
        const float rate = Curve(p, group == 0 ? 50 : 80, w);
        set(o, ph[ip], Curve(p, base, w), p[group == 0 ? 243 : 299], 0);
        set(o + 1, ph[ip + 1], Curve(p, base + 10, w), Curve(p, base + 20, w), Curve(p, base + 30, w));
        set(o + 2, Curve(p, base + 40, w), rate < 1.0f / 8388608.0f ? 0.0f : 10.0f * p[group == 0 ? 238 : 294] / rate,
            ph[ip + 2], 0);
    }
    set(kWindFrondRipple, ph[9], Curve(p, 300, w), p[310], p[311]);
}

void WindAdvance(benchmark::State& state)
{
    std::vector<SpeedTreeWind> winds(kWinds);
    for (SpeedTreeWind& wind : winds)
    {
        // Responses, target direction and strength repeat the defaults in FlatWind; the two sets
        // must stay equal for a like comparison.
        FillParameters(wind.m_Params);
        wind.m_StrengthResponse = 2.0f;
        wind.m_DirectionResponse = 3.0f;
        wind.m_GustingEnabled = 1;
        wind.SetTime(0.0);
        wind.SetTarget(Vector3f(0.0f, 0.0f, 1.0f), 0.5f);
    }
    double time = 0.0;
    for (auto _ : state)
    {
        time += kFrame;
        for (SpeedTreeWind& wind : winds)
            wind.Advance(true, time);
        benchmark::DoNotOptimize(winds.data());
        benchmark::ClobberMemory();
    }
}

void FlatAdvance(benchmark::State& state)
{
    std::vector<FlatWind> winds(kWinds);
    // Only the parameters need filling, as the member initialisers supply the rest of the starting
    // state.
    for (FlatWind& wind : winds)
        FillParameters(wind.p);
    double time = 0.0;
    for (auto _ : state)
    {
        time += kFrame;
        for (FlatWind& wind : winds)
            AdvanceFlat(wind, time);
        benchmark::DoNotOptimize(winds.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(WindAdvance)->Name("AdvanceWinds1000/SpeedTreeWind");
BENCHMARK(FlatAdvance)->Name("AdvanceWinds1000/FlatArray");
} // namespace
} // namespace Nuvra
