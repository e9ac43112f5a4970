// 1,000,000 (time, weight) pairs, as a particle update evaluates them for
// particles of random ages: a MinMaxCurve in mode 1 (one curve) and mode 2
// (a random blend of two curves) through its two-segment forms, against
// the AnimationCurve evaluation of the same curves (mode 2 blending the two
// evaluations the same way).

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/XorshiftRandom.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using namespace Nuvra;

constexpr int kPairCount = 1000000;

struct Pair
{
    float time;
    float weight;
};

std::vector<Pair> MakePairs()
{
    // The fixed seed gives each run the same pairs, so both variants sum over identical input. A
    // pair takes two draws in a row, time first and then weight.
    XorshiftRandom random(12345);
    std::vector<Pair> pairs(kPairCount);
    for (Pair& pair : pairs)
    {
        pair.time = random.GetFloat();
        pair.weight = random.GetFloat();
    }
    return pairs;
}

const std::vector<Pair>& Pairs()
{
    // Built on the first call and shared from then on. The benchmarks call Pairs() before their
    // timed loops, so the million draws are not measured.
    static const std::vector<Pair> s_Pairs = MakePairs();
    return s_Pairs;
}

// Keys at 0, 0.4 and 1 make a curve of exactly two segments. The middle key has the same slope on
// both sides, so the curve has no kink there.
AnimationCurve MakeCurve(float a, float b, float c)
{
    AnimationCurve curve;
    AnimationCurve::Keyframe keys[3] = {AnimationCurve::Keyframe(0.0f, a), AnimationCurve::Keyframe(0.4f, b),
                                        AnimationCurve::Keyframe(1.0f, c)};
    keys[0].outSlope = 2.0f;
    keys[1].inSlope = keys[1].outSlope = -1.0f;
    keys[2].inSlope = 0.5f;
    curve.Assign(keys, keys + 3);
    return curve;
}

MinMaxCurve MakeValue(int16_t mode)
{
    MinMaxCurve value;
    value.minMaxState = mode;
    value.scalar = 2.0f;
    value.maxCurve = MakeCurve(1.0f, 3.0f, 0.5f);
    value.minCurve = MakeCurve(-1.0f, 0.0f, 1.0f);
    // Comes after both curves are assigned, because the forms are derived from them; a curve
    // changed later needs another rebuild.
    value.hasTwoSegmentForm = value.RebuildTwoSegmentForms();
    return value;
}

void TwoSegment(benchmark::State& state, int16_t mode)
{
    MinMaxCurve value = MakeValue(mode);
    // After SkipWithError the timed loop runs no iterations, so a curve without the form is
    // reported as an error and not as a time.
    if (!value.hasTwoSegmentForm)
        state.SkipWithError("no two-segment form");
    const std::vector<Pair>& pairs = Pairs();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const Pair& pair : pairs)
            sum += value.Evaluate(pair.time, pair.weight);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairCount);
}

void GeneralCurve(benchmark::State& state, int16_t mode)
{
    MinMaxCurve value = MakeValue(mode);
    AnimationCurve upper = value.maxCurve;
    AnimationCurve lower = value.minCurve;
    const float scalar = value.scalar;
    const std::vector<Pair>& pairs = Pairs();
    for (auto _ : state)
    {
        float sum = 0.0f;
        // The mode is tested once per iteration, outside the pair loops, so the branch adds
        // nothing to the cost per pair.
        if (mode == kMinMaxCurve)
        {
            for (const Pair& pair : pairs)
                sum += scalar * EvaluateAnimationCurve(upper, pair.time);
        }
        else
        {
            for (const Pair& pair : pairs)
            {
                const float high = scalar * EvaluateAnimationCurve(upper, pair.time);
                const float low = scalar * EvaluateAnimationCurve(lower, pair.time);
                // Weight 0 gives the lower curve and weight 1 the upper. At time 0 the curves are
                // -1 and 1 and the scalar is 2, so low is -2 and high is 2; a weight of 0.25 gives
                // 0.75 * -2 + 0.25 * 2 = -1.
                sum += (1.0f - pair.weight) * low + pair.weight * high;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairCount);
}

void RegisterBenchmarks()
{
    benchmark::RegisterBenchmark("Mode1Curve/AnimationCurve", GeneralCurve, kMinMaxCurve)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Mode1Curve/TwoSegment", TwoSegment, kMinMaxCurve)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Mode2TwoCurves/AnimationCurve", GeneralCurve, kMinMaxTwoCurves)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Mode2TwoCurves/TwoSegment", TwoSegment, kMinMaxTwoCurves)
        ->Unit(benchmark::kMillisecond);
}
} // namespace

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    // Has to come before the run, which can only pick up benchmarks that are already registered.
    RegisterBenchmarks();
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"AnimationCurve", "PlainLoop", "memcpy"});
}
