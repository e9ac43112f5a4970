// Culling and curve hot paths against their plain forms, in the same binary
// as the matrix benchmarks. Pairs: Grouped_/Scalar_PlaneCulling (10k boxes
// against a frustum's six planes, four planes per vector step against one
// at a time) and Cached_/Uncached_CurveEvaluation (a looping curve evaluated
// at increasing times through its cache against straight from the keys).
// Each pair first checks that both sides give the same answers.

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Culling.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Nuvra;

namespace
{
constexpr int kBoxCount = 10000;
constexpr int kCurveSamples = 10000;
constexpr float kCurveTimeStep = 0.0007f; // about 3,000 samples per loop of the curve

struct CullingInputs
{
    Plane planes[kFrustumPlaneCount];
    PlaneGroup groups[GetPlaneGroupCount(kFrustumPlaneCount)];
    int paddedCount = 0;
    std::vector<AABB> boxes;

    CullingInputs()
    {
        // The six inward planes of a box-shaped view volume tilted a little,
        // so every plane has three non-zero normal components.
        const Vector3f axes[3] = {Normalize(Vector3f(1, 0.2f, 0.1f)), Normalize(Vector3f(-0.2f, 1, 0.15f)),
                                  Normalize(Vector3f(-0.1f, -0.15f, 1))};
        for (int i = 0; i < 3; ++i)
        {
            planes[2 * i] = Plane(axes[i], 40.0f);
            planes[2 * i + 1] = Plane(-axes[i], 40.0f);
        }
        paddedCount = PrepareOptimizedPlanes(planes, kFrustumPlaneCount, groups);

        std::mt19937 rng(11);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (int i = 0; i < kBoxCount; ++i)
            boxes.push_back(AABB(Vector3f(value(rng), value(rng), value(rng)) * 60.0f,
                                 Vector3f(value(rng) + 1.5f, value(rng) + 1.5f, value(rng) + 1.5f)));
    }
};

const CullingInputs& GetCullingInputs()
{
    static const CullingInputs inputs;
    return inputs;
}

int CountVisibleScalar(const CullingInputs& in)
{
    int visible = 0;
    for (const AABB& box : in.boxes)
        visible += IntersectAABBPlaneBounds(box, in.planes, kFrustumPlaneCount);
    return visible;
}

int CountVisibleGrouped(const CullingInputs& in)
{
    int visible = 0;
    for (const AABB& box : in.boxes)
        visible += IntersectAABBPlaneBoundsOptimized(box, in.groups, in.paddedCount);
    return visible;
}

void Grouped_PlaneCulling(benchmark::State& state)
{
    const CullingInputs& in = GetCullingInputs();
    if (CountVisibleGrouped(in) != CountVisibleScalar(in))
    {
        state.SkipWithError("grouped and scalar plane tests disagree");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CountVisibleGrouped(in));
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

void Scalar_PlaneCulling(benchmark::State& state)
{
    const CullingInputs& in = GetCullingInputs();
    for (auto _ : state)
        benchmark::DoNotOptimize(CountVisibleScalar(in));
    state.SetItemsProcessed(state.iterations() * kBoxCount);
}

// Six keys over two seconds, looping: evaluation walks through every
// segment and wraps several times per run.
AnimationCurve MakeLoopingCurve()
{
    AnimationCurve curve;
    const float values[6] = {0.0f, 1.0f, 0.25f, -0.5f, 0.75f, 0.0f};
    for (int i = 0; i < 6; ++i)
    {
        Keyframe key(0.4f * float(i), values[i]);
        key.inSlope = key.outSlope = 0.5f - 0.2f * float(i);
        curve.AddKey(key);
    }
    curve.SetPreInfinity(2);
    curve.SetPostInfinity(2);
    return curve;
}

void Cached_CurveEvaluation(benchmark::State& state)
{
    AnimationCurve curve = MakeLoopingCurve();
    for (int i = 0; i < kCurveSamples; ++i)
    {
        const float t = float(i) * kCurveTimeStep;
        if (std::fabs(EvaluateAnimationCurve(curve, t) - curve.EvaluateWithoutCache(t)) > 1e-4f)
        {
            state.SkipWithError("cached and uncached curve evaluation disagree");
            return;
        }
    }
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kCurveSamples; ++i)
            sum += EvaluateAnimationCurve(curve, float(i) * kCurveTimeStep);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCurveSamples);
}

void Uncached_CurveEvaluation(benchmark::State& state)
{
    const AnimationCurve curve = MakeLoopingCurve();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kCurveSamples; ++i)
            sum += curve.EvaluateWithoutCache(float(i) * kCurveTimeStep);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCurveSamples);
}
} // namespace

BENCHMARK(Grouped_PlaneCulling);
BENCHMARK(Scalar_PlaneCulling);
BENCHMARK(Cached_CurveEvaluation);
BENCHMARK(Uncached_CurveEvaluation);
