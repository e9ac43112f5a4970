// Mixing two inputs of 100 positions, 100 rotations, 100 scales and 50
// floats (weighted accumulation, then the completion that normalises the
// rotations) through the value array kernels, against a hand-written scalar
// loop doing the same weighted sums, hemisphere checks and normalisation on
// plain float arrays.

#include "Runtime/Animation/Motivo/ValueArrayBlend.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Core/Memory/MemLabel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
using namespace Motivo;

// Each fixture holds 3 * 100 + 50 = 350 values, and both benchmarks take their sizes from these
// two constants.
constexpr uint32_t kVectors = 100;
constexpr uint32_t kFloats = 50;
// The weights sum to 1, so once both inputs are added the position, scale and float sums are
// already weighted averages. Only the summed rotations still need rescaling.
constexpr float kWeights[2] = {0.3f, 0.7f};

// Builds the inputs both benchmarks mix, so kernels and scalar loop work on identical values. It
// owns everything behind its raw pointers and frees it in the destructor, so keep it as a local
// and do not copy it.
struct BlendFixture
{
    BlendFixture() : m_Allocator(kMemAnimation)
    {
        m_Constant = CreateValueArrayConstant(0, 3 * kVectors + kFloats, m_Allocator);
        uint32_t entry = 0;
        // Entries are grouped by type: positions take 0 to 99, rotations 100 to 199, scales 200 to
        // 299 and the floats after them 300 to 349. The last field restarts at 0 for each type
        // while entry keeps running.
        for (uint32_t type : {kPositionValueType, kQuaternionValueType, kScaleValueType})
        {
            // Since C++17 the right side of an assignment is evaluated first, so entry inside the
            // braces is the index of the slot being filled, not the next one.
            for (uint32_t i = 0; i < kVectors; ++i)
                m_Constant->m_ValueArray[entry++] = ValueConstant{entry, 0, type, i};
        }
        for (uint32_t i = 0; i < kFloats; ++i)
            m_Constant->m_ValueArray[entry++] = ValueConstant{entry, 0, kFloatValueType, i};
        for (int input = 0; input < 2; ++input)
        {
            m_Inputs[input] = CreateValueArray(*m_Constant, m_Allocator);
            m_InputMask[input] = CreateValueArrayMask(*m_Constant, m_Allocator);
            SetValueArrayMask(*m_InputMask[input], true);
            for (uint32_t i = 0; i < kVectors; ++i)
            {
                // For i = 50, a is 0.5 in input 0 and 1.5 in input 1, which gives positions (0.5,
                // 1, 1.5) and (1.5, 3, 4.5).
                const float a = 0.01f * float(i) + float(input);
                m_Inputs[input]->m_PositionValues[i] = float4(a, 2 * a, 3 * a, 0);
                // Squared sine plus squared cosine is 1, so each rotation starts at unit length.
                // The inputs differ by 1 in a, so their dot product is cos(1), about 0.54, at
                // every index.
                m_Inputs[input]->m_QuaternionValues[i] = float4(std::sin(a), 0, 0, std::cos(a));
                m_Inputs[input]->m_ScaleValues[i] = float4(1 + a, 1, 1 - a, 1);
            }
            for (uint32_t i = 0; i < kFloats; ++i)
                m_Inputs[input]->m_FloatValues[i] = float(i) * 0.5f + float(input);
        }
        m_Output = CreateValueArray(*m_Constant, m_Allocator);
        m_OutputMask = CreateValueArrayMask(*m_Constant, m_Allocator);
        m_Weights = CreateValueArrayWeight(*m_Constant, m_Allocator);
    }
    // Releases in reverse order of creation. The constant goes last because every other array was
    // created from it.
    ~BlendFixture()
    {
        DestroyValueArrayWeight(m_Weights, m_Allocator);
        DestroyValueArrayMask(m_OutputMask, m_Allocator);
        DestroyValueArray(m_Output, m_Allocator);
        for (int input = 0; input < 2; ++input)
        {
            DestroyValueArrayMask(m_InputMask[input], m_Allocator);
            DestroyValueArray(m_Inputs[input], m_Allocator);
        }
        DestroyValueArrayConstant(m_Constant, m_Allocator);
    }

    memory::MotivoAllocator m_Allocator;
    ValueArrayConstant* m_Constant = nullptr;
    ValueArray* m_Inputs[2] = {};
    ValueArrayMask* m_InputMask[2] = {};
    ValueArray* m_Output = nullptr;
    ValueArrayMask* m_OutputMask = nullptr;
    ValueArrayWeight* m_Weights = nullptr;
};

void ValueArrayBlend_Kernels(benchmark::State& state)
{
    BlendFixture fixture;
    for (auto _ : state)
    {
        // The output mask is the only thing reset between iterations; the output and weight arrays
        // keep their contents from the pass before.
        ClearValueArrayMask(*fixture.m_OutputMask);
        for (int input = 0; input < 2; ++input)
            ValueArrayBlendAccumulate(*fixture.m_Output, *fixture.m_Weights, *fixture.m_OutputMask,
                                      *fixture.m_Inputs[input], *fixture.m_InputMask[input], kWeights[input]);
        // Completion has to follow both accumulations, since it works on their finished sums.
        ValueArrayBlendComplete(*fixture.m_Output, *fixture.m_OutputMask, *fixture.m_Weights, nullptr);
        // Handing out the pointer and then clobbering memory makes the compiler treat the results
        // as read, so it cannot drop the work.
        benchmark::DoNotOptimize(fixture.m_Output->m_QuaternionValues.Get());
        benchmark::ClobberMemory();
    }
}

// The same mix on plain arrays of floats, four per vector.
void ValueArrayBlend_ScalarLoop(benchmark::State& state)
{
    BlendFixture fixture;
    std::vector<float> inputs[2];
    for (int input = 0; input < 2; ++input)
    {
        const ValueArray& values = *fixture.m_Inputs[input];
        // Flattens the three kinds in the fixture's order: floats 0 to 399 are positions, 400 to
        // 799 rotations, 800 to 1199 scales. The plain floats follow from 1200, which is
        // vectorFloats below.
        for (const float4* kind : {values.m_PositionValues.Get(), values.m_QuaternionValues.Get(),
                                   values.m_ScaleValues.Get()})
        {
            for (uint32_t i = 0; i < kVectors; ++i)
                inputs[input].insert(inputs[input].end(), {kind[i].x, kind[i].y, kind[i].z, kind[i].w});
        }
        inputs[input].insert(inputs[input].end(), values.m_FloatValues.Get(), values.m_FloatValues.Get() + kFloats);
    }
    const uint32_t vectorFloats = 3 * kVectors * 4;
    std::vector<float> output(vectorFloats + kFloats);
    std::vector<float> weights(3 * kVectors + kFloats);
    for (auto _ : state)
    {
        // The loops below only add, so totals left from the previous iteration would leak into
        // this one without the reset.
        std::fill(output.begin(), output.end(), 0.0f);
        std::fill(weights.begin(), weights.end(), 0.0f);
        for (int input = 0; input < 2; ++input)
        {
            const float w = kWeights[input];
            const float* in = inputs[input].data();
            for (uint32_t v = 0; v < 3 * kVectors; ++v)
            {
                float* out = &output[v * 4];
                float sign = 1.0f;
                // Vectors 100 to 199 are the rotations; positions and scales never need a sign
                // change.
                if (v >= kVectors && v < 2 * kVectors)
                {
                    const float* q = &in[v * 4];
                    // q and -q are the same rotation, so an input pointing away from the running
                    // sum is negated to keep the two from cancelling. For the first input the sum
                    // is zero, the dot product is 0 and the sign stays 1.
                    if (out[0] * q[0] + out[1] * q[1] + out[2] * q[2] + out[3] * q[3] < 0.0f)
                        sign = -1.0f;
                }
                // Position 50 in x ends as 0.3 * 0.5 + 0.7 * 1.5 = 1.2.
                for (int lane = 0; lane < 4; ++lane)
                    out[lane] += w * sign * in[v * 4 + lane];
                weights[v] += w;
            }
            for (uint32_t i = 0; i < kFloats; ++i)
            {
                output[vectorFloats + i] += w * in[vectorFloats + i];
                weights[3 * kVectors + i] += w;
            }
        }
        for (uint32_t v = kVectors; v < 2 * kVectors; ++v)
        {
            float* q = &output[v * 4];
            // A weighted sum of unit quaternions is shorter than 1. Here its squared length is
            // 0.09 + 0.49 + 2 * 0.21 * 0.54, about 0.81, so inverse comes to about 1.11.
            const float inverse = 1.0f / std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
            for (int lane = 0; lane < 4; ++lane)
                q[lane] *= inverse;
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(ValueArrayBlend_Kernels)->Name("ValueArrayBlendTwoInputs/motivo");
BENCHMARK(ValueArrayBlend_ScalarLoop)->Name("ValueArrayBlendTwoInputs/scalar_loop");
} // namespace
} // namespace Nuvra
