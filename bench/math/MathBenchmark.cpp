// Math hot paths against glm. Each pair runs the same operation over the same
// inputs: Nuvra/<operation> and Glm/<operation>; compare their times per item.
// Before measuring, the program checks that both sides compute the same
// results, so a ratio never compares different work.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/RotationConversions.h"

#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

using namespace Nuvra;

namespace
{
// Both sides of a pair loop over this many items and report it through SetItemsProcessed, so the
// two must change together. Inputs draws its batch before its points from one generator, so a new
// value here also changes every vertex position.
constexpr int kBatch = 256;        // matrices or quaternions per iteration
constexpr int kPointCount = 10000; // points per strided transform

// An interleaved vertex: the transforms read the position at a 32-byte stride.
struct Vertex
{
    // The only member that Inputs fills and the transforms read. The rest of the vertex is there
    // to set the distance between positions, which is passed on as sizeof(Vertex).
    Vector3f position;
    Vector3f normal;
    float uv[2];
};

// One set of operands held twice, once in each library's types. The constructor draws each value
// once on the Nuvra side and copies the finished result to glm, so index i means the same operand
// in both.
struct Inputs
{
    std::vector<Matrix4x4f> a, b;
    std::vector<glm::mat4> glmA, glmB;
    std::vector<Quaternionf> qa, qb;
    std::vector<glm::quat> glmQa, glmQb;
    std::vector<Matrix4x4f> rotations;
    std::vector<glm::mat4> glmRotations;
    std::vector<Vertex> vertices;

    Inputs()
    {
        // The fixed seed gives each run of the same build the same operands, so timings from
        // separate runs can be compared.
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        auto randomRotation = [&]()
        { return Normalize(Quaternionf(value(rng), value(rng), value(rng), value(rng))); };
        // Copies the floats in storage order without transposing, so element k lands in g[k / 4][k
        // % 4]. This holds only while m_Data has the same column-by-column layout as glm::mat4;
        // the flat comparisons in ReferencesAgree depend on that too.
        auto toGlm = [](const Matrix4x4f& m)
        {
            glm::mat4 g;
            std::memcpy(&g[0][0], m.m_Data, sizeof(m.m_Data));
            return g;
        };
        for (int i = 0; i < kBatch; ++i)
        {
            // Well-conditioned transforms: rotation, translation, non-zero scale.
            Matrix4x4f m, n;
            // The scale factors lie between 0.5 and 2.5 (a draw of -1 gives 0.5), so no axis
            // collapses and every matrix in a has an inverse. Only a is inverted; b serves as the
            // right-hand factor of the product.
            m.SetTRS(Vector3f(value(rng), value(rng), value(rng)) * 10.0f, randomRotation(),
                     Vector3f(1.5f + value(rng), 1.5f + value(rng), 1.5f + value(rng)));
            n.SetTRS(Vector3f(value(rng), value(rng), value(rng)), randomRotation(),
                     Vector3f(2.0f, 0.5f, 1.0f));
            a.push_back(m);
            b.push_back(n);
            glmA.push_back(toGlm(m));
            glmB.push_back(toGlm(n));

            const Quaternionf p = randomRotation(), q = randomRotation();
            qa.push_back(p);
            qb.push_back(q);
            // glm::quat's constructor takes w first, so the components are passed by name and not
            // in x, y, z, w order.
            glmQa.push_back(glm::quat(p.w, p.x, p.y, p.z));
            glmQb.push_back(glm::quat(q.w, q.x, q.y, q.z));

            // Built from p and not taken from m, because m also carries scale and translation,
            // while a matrix-to-quaternion conversion expects a pure rotation.
            Matrix4x4f r;
            QuaternionToMatrix4x4(p, r);
            rotations.push_back(r);
            glmRotations.push_back(toGlm(r));
        }
        vertices.resize(kPointCount);
        for (Vertex& v : vertices)
            v.position = Vector3f(value(rng), value(rng), value(rng)) * 100.0f;
    }
};

const Inputs& GetInputs()
{
    // Built on the first call, which main makes through ReferencesAgree, so the set-up cost falls
    // outside every timed loop. All later callers share this one read-only object.
    static const Inputs inputs;
    return inputs;
}

// Compares element by element, with b as the reference. The allowance is absolute near zero and
// relative for large values: with eps 1e-5, a reference of 0 allows 1e-5, while a reference of 100
// allows about 1e-3.
bool Near(const float* a, const float* b, int count, float eps)
{
    for (int i = 0; i < count; ++i)
        if (std::fabs(a[i] - b[i]) > eps * (1.0f + std::fabs(b[i])))
            return false;
    return true;
}

bool SameRotation(const Quaternionf& q, const glm::quat& g, float eps)
{
    // q and -q describe the same rotation, and the two libraries may return opposite signs. A
    // negative dot product flips ours first: (0, 0, 0, -1) against (0, 0, 0, 1) gives -1, so ours
    // becomes w = 1 and matches.
    const float sign = q.x * g.x + q.y * g.y + q.z * g.z + q.w * g.w < 0.0f ? -1.0f : 1.0f;
    const float ours[4] = {q.x * sign, q.y * sign, q.z * sign, q.w * sign};
    const float theirs[4] = {g.x, g.y, g.z, g.w};
    return Near(ours, theirs, 4, eps);
}

// Both sides must agree on every input before anything is timed.
bool ReferencesAgree()
{
    const Inputs& in = GetInputs();
    for (int i = 0; i < kBatch; ++i)
    {
        Matrix4x4f m;
        MultiplyMatrices4x4(in.a[i], in.b[i], m);
        glm::mat4 g = in.glmA[i] * in.glmB[i];
        // The comma expression prints the message and then yields false, so the first mismatch
        // ends the whole check and names its index.
        if (!Near(m.m_Data, &g[0][0], 16, 1e-5f))
            return std::fprintf(stderr, "multiply differs at %d\n", i), false;

        // The inverses are allowed ten times the error of the product, since inversion magnifies
        // rounding.
        InvertMatrix4x4Full(in.a[i], m);
        g = glm::inverse(in.glmA[i]);
        if (!Near(m.m_Data, &g[0][0], 16, 1e-4f))
            return std::fprintf(stderr, "full inverse differs at %d\n", i), false;

        // The affine inverse relies on a last row of 0, 0, 0, 1. The matrices in a meet this
        // because SetTRS builds them from translation, rotation and scale alone.
        InvertMatrix4x4General3D(in.a[i], m);
        g = glm::affineInverse(in.glmA[i]);
        if (!Near(m.m_Data, &g[0][0], 16, 1e-4f))
            return std::fprintf(stderr, "affine inverse differs at %d\n", i), false;

        QuaternionToMatrix4x4(in.qa[i], m);
        g = glm::mat4_cast(in.glmQa[i]);
        if (!Near(m.m_Data, &g[0][0], 16, 1e-5f))
            return std::fprintf(stderr, "quaternion to matrix differs at %d\n", i), false;

        Quaternionf q;
        // Reads the pure rotations and not a, and compares through SameRotation because the sign
        // of the result is free.
        MatrixToQuaternion(in.rotations[i], q);
        if (!SameRotation(q, glm::quat_cast(in.glmRotations[i]), 1e-5f))
            return std::fprintf(stderr, "matrix to quaternion differs at %d\n", i), false;

        // Inputs closer than cos θ = 0.95 take the normalised linear blend,
        // which departs from the true arc by up to about 1e-3.
        const float slerpTolerance = std::fabs(Dot(in.qa[i], in.qb[i])) < 0.95f ? 1e-5f : 2e-3f;
        if (!SameRotation(Slerp(in.qa[i], in.qb[i], 0.3f), glm::slerp(in.glmQa[i], in.glmQb[i], 0.3f),
                          slerpTolerance))
            return std::fprintf(stderr, "slerp differs at %d\n", i), false;
    }
    std::vector<Vector3f> ours(kPointCount);
    // One matrix moves all points. The source advances by a whole Vertex and the output by one
    // Vector3f, so the results are tightly packed and ours[i] belongs to vertices[i].
    TransformPoints3x4Strided(in.a[0], in.vertices.data(), sizeof(Vertex), ours.data(), sizeof(Vector3f),
                              kPointCount);
    for (int i = 0; i < kPointCount; ++i)
    {
        const Vector3f& p = in.vertices[i].position;
        // Setting w to 1 makes the translation apply. The resulting w is dropped without a divide,
        // which is right for an affine matrix.
        const glm::vec3 g = glm::vec3(in.glmA[0] * glm::vec4(p.x, p.y, p.z, 1.0f));
        const float theirs[3] = {g.x, g.y, g.z};
        if (!Near(&ours[i].x, theirs, 3, 1e-5f))
            return std::fprintf(stderr, "point transform differs at %d\n", i), false;
    }
    return true;
}

// ---- 4x4 multiply ----------------------------------------------------------

void Nuvra_Multiply4x4(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    // Allocated before the timed loop, so the cost of the vector stays out of the measurement.
    std::vector<Matrix4x4f> out(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            MultiplyMatrices4x4(in.a[i], in.b[i], out[i]);
        // Nothing reads the results, so the compiler could otherwise drop the work. Exposing the
        // buffer and then clobbering memory forces the writes to happen in each iteration.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Glm_Multiply4x4(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    std::vector<glm::mat4> out(kBatch);
    for (auto _ : state)
    {
        // Has the same loop, output buffer and barriers as the Nuvra side, so the operation is
        // what differs. Keep the two bodies in step when changing either.
        for (int i = 0; i < kBatch; ++i)
            out[i] = in.glmA[i] * in.glmB[i];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// ---- inverses --------------------------------------------------------------

void Nuvra_InverseFull(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    std::vector<Matrix4x4f> out(kBatch);
    for (auto _ : state)
    {
        // Uses the general inverse on matrices that happen to be affine, so its time can be set
        // beside Nuvra_InverseAffine, which reads the same inputs.
        for (int i = 0; i < kBatch; ++i)
            InvertMatrix4x4Full(in.a[i], out[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Glm_InverseFull(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    std::vector<glm::mat4> out(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            out[i] = glm::inverse(in.glmA[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Nuvra_InverseAffine(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    std::vector<Matrix4x4f> out(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            InvertMatrix4x4General3D(in.a[i], out[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Glm_InverseAffine(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    std::vector<glm::mat4> out(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            out[i] = glm::affineInverse(in.glmA[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// ---- strided point transform -----------------------------------------------

void Nuvra_TransformPoints3x4Strided(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    std::vector<Vector3f> out(kPointCount);
    for (auto _ : state)
    {
        // A single call handles the whole array, so call overhead is spread over all the points.
        TransformPoints3x4Strided(in.a[0], in.vertices.data(), sizeof(Vertex), out.data(), sizeof(Vector3f),
                                  kPointCount);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Items here are points, not matrices, so the time per item is the cost of one transformed
    // position.
    state.SetItemsProcessed(state.iterations() * kPointCount);
}

void Glm_TransformPoints3x4Strided(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    std::vector<glm::vec3> out(kPointCount);
    // A local copy lets the compiler keep the matrix in registers, as writes to out cannot change
    // it.
    const glm::mat4 m = in.glmA[0];
    for (auto _ : state)
    {
        for (int i = 0; i < kPointCount; ++i)
        {
            const Vector3f& p = in.vertices[i].position;
            out[i] = glm::vec3(m * glm::vec4(p.x, p.y, p.z, 1.0f));
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}

// ---- quaternion and matrix conversions ---------------------------------------

void Nuvra_QuaternionToMatrix(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    std::vector<Matrix4x4f> out(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            QuaternionToMatrix4x4(in.qa[i], out[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Glm_QuaternionToMatrix(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    std::vector<glm::mat4> out(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            out[i] = glm::mat4_cast(in.glmQa[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Nuvra_MatrixToQuaternion(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    std::vector<Quaternionf> out(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            MatrixToQuaternion(in.rotations[i], out[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Glm_MatrixToQuaternion(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    std::vector<glm::quat> out(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            out[i] = glm::quat_cast(in.glmRotations[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// ---- slerp -----------------------------------------------------------------

void Nuvra_Slerp(benchmark::State& state)
{
    // The random pairs may fall on either side of the 0.95 threshold described in ReferencesAgree,
    // so the time per item is an average over whichever paths they take.
    const Inputs& in = GetInputs();
    std::vector<Quaternionf> out(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            out[i] = Slerp(in.qa[i], in.qb[i], 0.3f);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Glm_Slerp(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    std::vector<glm::quat> out(kBatch);
    for (auto _ : state)
    {
        // The factor 0.3 matches both Nuvra_Slerp and the check in ReferencesAgree; change it in
        // all three places.
        for (int i = 0; i < kBatch; ++i)
            out[i] = glm::slerp(in.glmQa[i], in.glmQb[i], 0.3f);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
} // namespace

// These macros only register the functions during static initialisation. Nothing runs until main
// has passed its checks.
BENCHMARK(Nuvra_Multiply4x4);
BENCHMARK(Glm_Multiply4x4);
BENCHMARK(Nuvra_InverseFull);
BENCHMARK(Glm_InverseFull);
BENCHMARK(Nuvra_InverseAffine);
BENCHMARK(Glm_InverseAffine);
BENCHMARK(Nuvra_TransformPoints3x4Strided);
BENCHMARK(Glm_TransformPoints3x4Strided);
BENCHMARK(Nuvra_QuaternionToMatrix);
BENCHMARK(Glm_QuaternionToMatrix);
BENCHMARK(Nuvra_MatrixToQuaternion);
BENCHMARK(Glm_MatrixToQuaternion);
BENCHMARK(Nuvra_Slerp);
BENCHMARK(Glm_Slerp);

bool PrepareManagedMathBenchmarks(); // ManagedMathBenchmark.cpp

int main(int argc, char** argv)
{
    // The checks run in this order and stop at the first failure, so the managed preparation is
    // skipped when the references disagree. Either failure exits with status 1 before any timing
    // is printed.
    if (!ReferencesAgree() || !PrepareManagedMathBenchmarks())
        return 1;
    // Cases named "<operation>/<variant>" get their ratio to the reference variant.
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"Glm", "Engine"});
}
