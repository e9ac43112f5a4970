// The per-draw packing of a pass's values: PrepareValues for a program of
// 12 values (two of them matrices) and 4 textures, read from a material
// sheet and the global sheet, against copying the same parameter-buffer
// bytes from a pre-filled array into the same reused buffer.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// The code times how a pass's values are gathered from two property sheets into one parameter
// buffer, against a memcpy of the finished bytes. A shared fixture registers the parameters,
// spreads their values over the material and global sheets and packs them once to get the
// reference bytes. Both benchmarks then refill a reserved buffer in each iteration, and the
// packing side compares its last result with the reference. The fixture looks up property ids, so
// the property registry has to exist before the first benchmark runs.
constexpr int kVectors = 8;
constexpr int kFloats = 2;
constexpr int kMatrices = 2;
constexpr int kTextures = 4;

struct Fixture
{
    ShaderPropertySheet m_Material{kMemMaterial};
    ShaderPropertySheet m_Global{kMemShader};
    GpuProgramParameters m_Parameters;
    std::vector<uint8_t> m_Prefilled;

    Fixture()
    {
        int index = 0;
        const auto name = [](const char* kind, int i)
        { return std::string("_Bench") + kind + std::to_string(i); };
        // The byte offset index carries on through the three value loops. Vectors take 0 to 112 in
        // steps of 16, floats 128 and 144, and matrices 160 and 224, so the layout ends at 288
        // bytes.
        for (int i = 0; i < kVectors; ++i, index += 16)
        {
            // Half the values are the material's, half global ones.
            const int32_t id = GetShaderPropertyId(name("Vector", i).c_str());
            (i % 2 == 0 ? m_Material : m_Global).SetVector(id, Vector4f(float(i), 1, 2, 3), 0);
            m_Parameters.AddValueParam(name("Vector", i).c_str(), index, kShaderParamFloat, 4, -1, nullptr);
        }
        // A float has one component but still advances the offset by 16, which gives it a slot of
        // its own. The first comes from the material sheet and the second from the global one.
        for (int i = 0; i < kFloats; ++i, index += 16)
        {
            const int32_t id = GetShaderPropertyId(name("Float", i).c_str());
            (i == 0 ? m_Material : m_Global).SetFloat(id, 0, 0.5f * float(i));
            m_Parameters.AddValueParam(name("Float", i).c_str(), index, kShaderParamFloat, 1, -1, nullptr);
        }
        for (int i = 0; i < kMatrices; ++i, index += 64)
        {
            const int32_t id = GetShaderPropertyId(name("Matrix", i).c_str());
            Matrix4x4f matrix;
            matrix.SetIdentity();
            (i == 0 ? m_Material : m_Global).SetMatrix(id, matrix);
            m_Parameters.AddMatrixParam(name("Matrix", i).c_str(), index, kShaderParamFloat, 4, 4, -1,
                                        nullptr);
        }
        // Textures leave index alone and are numbered by i instead. The first three are set on the
        // material sheet and the last on the global one, with ids 100 to 103. The dimension 2 is
        // given both to the sheet and to the parameter, so the two agree.
        for (int i = 0; i < kTextures; ++i)
        {
            const int32_t id = GetShaderPropertyId(name("Texture", i).c_str());
            (i < 3 ? m_Material : m_Global).SetTextureIdAndDimension(id, 100u + i, 2);
            m_Parameters.AddTextureParam(name("Texture", i).c_str(), i, i, 2, nullptr);
        }
        // MakeReady comes after the last parameter is added and before the first PrepareValues.
        m_Parameters.MakeReady();
        // This first packing, into an empty vector, produces the reference bytes that one
        // benchmark copies and the other compares with.
        m_Parameters.PrepareValues(&m_Material, &m_Global, m_Prefilled, 0, nullptr, nullptr);
    }
};

Fixture& GetFixture()
{
    static Fixture s_Fixture;
    return s_Fixture;
}

void PrepareValues(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<uint8_t> buffer;
    buffer.reserve(fixture.m_Prefilled.size());
    for (auto _ : state)
    {
        // Clearing gives PrepareValues the same empty buffer it had in the fixture, while the
        // reserved capacity stays, so the reference size fits without a new allocation.
        buffer.clear();
        fixture.m_Parameters.PrepareValues(&fixture.m_Material, &fixture.m_Global, buffer, 0, nullptr,
                                           nullptr);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    // The comparison sits after the loop, so it costs no measured time and covers the bytes of the
    // last iteration.
    if (buffer != fixture.m_Prefilled)
        state.SkipWithError("PrepareValues wrote other bytes than the reference copies");
}

void CopyPrefilled(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<uint8_t> buffer;
    buffer.reserve(fixture.m_Prefilled.size());
    for (auto _ : state)
    {
        buffer.clear();
        // After clear, resize fills the new bytes with zeros before memcpy overwrites them, so
        // this side's time includes that fill.
        buffer.resize(fixture.m_Prefilled.size());
        std::memcpy(buffer.data(), fixture.m_Prefilled.data(), fixture.m_Prefilled.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(PrepareValues)->Name("Pass12Values4Textures/PrepareValues");
BENCHMARK(CopyPrefilled)->Name("Pass12Values4Textures/memcpy_prefilled");
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    // The registry is created before the benchmarks run because the fixture, built on first use,
    // asks it for ids.
    Nuvra::CreateShaderPropertyRegistry();
    // The name "direct" matches no benchmark registered here; it is the baseline variant of the
    // AppliedPass benchmarks.
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"memcpy_prefilled", "direct"});
    Nuvra::RuntimeCleanup();
    return result;
}
