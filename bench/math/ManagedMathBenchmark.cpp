// The managed math value types against glm and against the engine: the
// rotation of a vector, the matrix product, the affine point transform and
// normalisation measured beside glm's; Quaternion::Slerp, which goes through
// its cached internal call, beside the engine's Slerp called directly.
// Cases are named "<operation>/<variant>" so the ratio reporter prints each
// against its reference ("Glm" or "Engine"). Inputs are checked to give the
// same results on both sides before anything is measured.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Math/Matrix4x4.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using namespace NuvraEngine;

// Number of rotations and matrices. It must not exceed kPointCount, because the agreement check
// pairs rotation i with point i.
constexpr int kBatch = 256;
constexpr int kPointCount = 10000;

// The same random values held in both libraries' types. Element i of a managed vector and element
// i of its glm counterpart are the same value, and the benchmarks rely on that pairing.
struct ManagedInputs
{
    std::vector<Quaternion> rotations, targets;
    std::vector<glm::quat> glmRotations;
    std::vector<Matrix4x4> a, b;
    std::vector<glm::mat4> glmA, glmB;
    std::vector<Vector3> points;
    std::vector<glm::vec3> glmPoints;

    ManagedInputs()
    {
        // A fixed seed gives the same sequence in every run, so timings of different runs are for
        // the same data.
        std::mt19937 rng(4321);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        auto rotation = [&] {
            Quaternion q(value(rng), value(rng), value(rng), value(rng));
            // Scales the four random numbers to unit length, as a rotation needs: (0.3, 0, 0, 0.4)
            // has length 0.5 and becomes (0.6, 0, 0, 0.8).
            const float length = std::sqrt(Quaternion::Dot(q, q));
            return Quaternion(q.x / length, q.y / length, q.z / length, q.w / length);
        };
        for (int i = 0; i < kBatch; ++i)
        {
            rotations.push_back(rotation());
            targets.push_back(rotation());
            const Quaternion& q = rotations.back();
            // glm's constructor takes w first, while the managed one takes it last. Passing x, y,
            // z, w here would build a different rotation.
            glmRotations.push_back(glm::quat(q.w, q.x, q.y, q.z));
            Matrix4x4 m{}, n{};
            for (int e = 0; e < 16; ++e)
            {
                m.set_Item(e, value(rng));
                n.set_Item(e, value(rng));
            }
            a.push_back(m);
            b.push_back(n);
            glm::mat4 gm, gn;
            // Copies the raw memory, so Matrix4x4 must be exactly sixteen packed floats in glm's
            // column order. Float 6, for example, is column 1, row 2, which glm reads as gm[1][2].
            std::memcpy(&gm[0][0], &m, sizeof(m));
            std::memcpy(&gn[0][0], &n, sizeof(n));
            glmA.push_back(gm);
            glmB.push_back(gn);
        }
        for (int i = 0; i < kPointCount; ++i)
        {
            points.emplace_back(value(rng) * 10.0f, value(rng) * 10.0f, value(rng) * 10.0f);
            // Copied from the stored point and not drawn again: new draws would give glm other
            // points, and the order in which constructor arguments are evaluated is up to the
            // compiler.
            glmPoints.emplace_back(points.back().x, points.back().y, points.back().z);
        }
    }
};

const ManagedInputs& Inputs()
{
    // Built once, on the first call. The agreement check makes that call before any measurement,
    // and the benchmarks fetch the reference outside their timed loops.
    static const ManagedInputs inputs;
    return inputs;
}

// The tolerance is absolute near zero and relative for large values: 0.0001 at a = 0, 0.01 at a =
// 99. A NaN on either side compares false and so counts as a disagreement.
bool Close(float a, float b) { return std::fabs(a - b) <= 1e-4f * (1.0f + std::fabs(a)); }

// Both sides compute the same values (to rounding: glm may group differently).
bool ManagedReferencesAgree()
{
    const ManagedInputs& in = Inputs();
    bool agree = true;
    // Stops at the first mismatch. Within a pass, a later step must never set agree back to true
    // after an earlier one cleared it.
    for (int i = 0; i < kBatch && agree; ++i)
    {
        const Vector3 v = in.rotations[i] * in.points[i];
        const glm::vec3 g = in.glmRotations[i] * in.glmPoints[i];
        agree = Close(v.x, g.x) && Close(v.y, g.y) && Close(v.z, g.z);
        const Matrix4x4 m = in.a[i] * in.b[i];
        const glm::mat4 gm = in.glmA[i] * in.glmB[i];
        // Tests agree before the first element, so a failed rotation skips this loop and its
        // result is kept. The index runs over glm's floats in memory order.
        for (int e = 0; e < 16 && agree; ++e)
            agree = Close(m.get_Item(e), (&gm[0][0])[e]);
        const Quaternion s = Quaternion::Slerp(in.rotations[i], in.targets[i], 0.3f);
        // Reads the managed quaternion in place as the engine's type, which works only while both
        // are four floats in the same order.
        const Nuvra::Quaternionf& ea = reinterpret_cast<const Nuvra::Quaternionf&>(in.rotations[i]);
        const Nuvra::Quaternionf& eb = reinterpret_cast<const Nuvra::Quaternionf&>(in.targets[i]);
        const Nuvra::Quaternionf e = Nuvra::Slerp(ea, eb, 0.3f);
        // Compared exactly, unlike the glm results: the managed Slerp ends in the engine's own
        // function, so even a difference in the last bit would mean the arguments or the result
        // were changed on the way.
        agree = agree && s.x == e.x && s.y == e.y && s.z == e.z && s.w == e.w;
    }
    if (!agree)
        std::fprintf(stderr, "managed math and its references disagree\n");
    return agree;
}

void QuaternionTimesVector3_Managed(benchmark::State& state)
{
    const ManagedInputs& in = Inputs();
    // Allocated before the loop so that the timing covers the arithmetic and the stores only.
    std::vector<Vector3> out(kPointCount);
    for (auto _ : state)
    {
        // One rotation is applied to all the points, so the loop measures the product and not the
        // loading of new quaternions.
        const Quaternion q = in.rotations[0];
        for (int i = 0; i < kPointCount; ++i)
            out[i] = q * in.points[i];
        // Together these two calls make the compiler treat the output as read, otherwise it could
        // drop the whole loop because nothing uses the results.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}

void QuaternionTimesVector3_Glm(benchmark::State& state)
{
    const ManagedInputs& in = Inputs();
    std::vector<glm::vec3> out(kPointCount);
    for (auto _ : state)
    {
        const glm::quat q = in.glmRotations[0];
        for (int i = 0; i < kPointCount; ++i)
            out[i] = q * in.glmPoints[i];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}

void Matrix4x4Product_Managed(benchmark::State& state)
{
    const ManagedInputs& in = Inputs();
    std::vector<Matrix4x4> out(kBatch);
    for (auto _ : state)
    {
        // Each pass multiplies 256 different pairs, and the item count below is in products, so
        // the rate is per matrix product.
        for (int i = 0; i < kBatch; ++i)
            out[i] = in.a[i] * in.b[i];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Matrix4x4Product_Glm(benchmark::State& state)
{
    const ManagedInputs& in = Inputs();
    std::vector<glm::mat4> out(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            out[i] = in.glmA[i] * in.glmB[i];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void MultiplyPoint3x4_10k_Managed(benchmark::State& state)
{
    const ManagedInputs& in = Inputs();
    std::vector<Vector3> out(kPointCount);
    for (auto _ : state)
    {
        const Matrix4x4& m = in.a[0];
        for (int i = 0; i < kPointCount; ++i)
            out[i] = m.MultiplyPoint3x4(in.points[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}

void MultiplyPoint3x4_10k_Glm(benchmark::State& state)
{
    const ManagedInputs& in = Inputs();
    std::vector<glm::vec3> out(kPointCount);
    for (auto _ : state)
    {
        const glm::mat4& m = in.glmA[0];
        for (int i = 0; i < kPointCount; ++i)
            out[i] = glm::vec3(m * glm::vec4(in.glmPoints[i], 1.0f));
        // The point gets w = 1 so that the translation column applies. Converting to vec3 drops
        // the resulting w without dividing by it, which matters because these random matrices have
        // a bottom row other than 0, 0, 0, 1.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}

void Vector3Normalized_Managed(benchmark::State& state)
{
    const ManagedInputs& in = Inputs();
    std::vector<Vector3> out(kPointCount);
    for (auto _ : state)
    {
        for (int i = 0; i < kPointCount; ++i)
            out[i] = in.points[i].get_normalized();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}

void Vector3Normalized_Glm(benchmark::State& state)
{
    const ManagedInputs& in = Inputs();
    std::vector<glm::vec3> out(kPointCount);
    for (auto _ : state)
    {
        // glm::normalize scales by the inverse square root and has no special case for a zero
        // vector, which is worth knowing when reading the ratio between the two sides.
        for (int i = 0; i < kPointCount; ++i)
            out[i] = glm::normalize(in.glmPoints[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}

void QuaternionSlerp_Managed(benchmark::State& state)
{
    const ManagedInputs& in = Inputs();
    std::vector<Quaternion> out(kBatch);
    for (auto _ : state)
    {
        // The agreement check has already called this function, so the one-time lookup of the
        // internal call is over and only the cached path is timed.
        for (int i = 0; i < kBatch; ++i)
            out[i] = Quaternion::Slerp(in.rotations[i], in.targets[i], 0.3f);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void QuaternionSlerp_Engine(benchmark::State& state)
{
    const ManagedInputs& in = Inputs();
    std::vector<Nuvra::Quaternionf> out(kBatch);
    // Indexing these pointers steps by the engine type's size, so the two quaternion types must
    // match in size as well as in layout. The inputs are used directly, without a copy.
    const auto* a = reinterpret_cast<const Nuvra::Quaternionf*>(in.rotations.data());
    const auto* b = reinterpret_cast<const Nuvra::Quaternionf*>(in.targets.data());
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            out[i] = Nuvra::Slerp(a[i], b[i], 0.3f);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
} // namespace

// The text before the slash must be identical within a pair, as it is what ties a variant to its
// reference in the ratio table.
BENCHMARK(QuaternionTimesVector3_Managed)->Name("QuaternionTimesVector3/Managed");
BENCHMARK(QuaternionTimesVector3_Glm)->Name("QuaternionTimesVector3/Glm");
BENCHMARK(Matrix4x4Product_Managed)->Name("Matrix4x4Product/Managed");
BENCHMARK(Matrix4x4Product_Glm)->Name("Matrix4x4Product/Glm");
BENCHMARK(MultiplyPoint3x4_10k_Managed)->Name("MultiplyPoint3x4_10k/Managed");
BENCHMARK(MultiplyPoint3x4_10k_Glm)->Name("MultiplyPoint3x4_10k/Glm");
BENCHMARK(Vector3Normalized_Managed)->Name("Vector3Normalized/Managed");
BENCHMARK(Vector3Normalized_Glm)->Name("Vector3Normalized/Glm");
BENCHMARK(QuaternionSlerp_Managed)->Name("QuaternionSlerp/Managed");
BENCHMARK(QuaternionSlerp_Engine)->Name("QuaternionSlerp/Engine");

// Called by the program's main before anything runs: the internal calls are
// registered (the managed Slerp resolves its slot on first use) and both
// sides are checked to agree.
bool PrepareManagedMathBenchmarks()
{
    Nuvra::RegisterAllInternalCalls();
    // Also builds the shared inputs. On false a message has already gone to stderr, and the caller
    // decides whether to go on.
    return ManagedReferencesAgree();
}
