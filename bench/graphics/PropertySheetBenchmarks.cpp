// The per-draw path of parameter preparation: 16 property lookups in a
// 64-entry ShaderPropertySheet (8 floats, 52 vectors, 4 matrices) against a
// std::unordered_map<int, Vector4f> holding the same values.

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace Nuvra
{
namespace
{
// Both benchmarks walk the same sixteen vector ids in one shared fixture and add up x and w of
// what they find, so the loops differ only in the container they ask. The fixture is built on
// first use, after main has created the property registry, because its constructor asks for
// property ids.
constexpr int kFloats = 8;
constexpr int kVectors = 52;
constexpr int kMatrices = 4;
constexpr int kLookups = 16;

struct Fixture
{
    ShaderPropertySheet m_Sheet{kMemMaterial};
    std::unordered_map<int, Vector4f> m_Map;
    std::vector<int32_t> m_Lookups; // vector ids spread over the range

    Fixture()
    {
        std::vector<int32_t> vectorIDs;
        for (int i = 0; i < kFloats + kVectors + kMatrices; ++i)
        {
            const int32_t id = GetShaderPropertyId(("_BenchProperty" + std::to_string(i)).c_str());
            const float value = static_cast<float>(i);
            if (i < kFloats)
            {
                m_Sheet.SetFloat(id, 0, value);
                m_Map[id] = Vector4f(value, 0, 0, 0);
            }
            else if (i < kFloats + kVectors)
            {
                m_Sheet.SetVector(id, Vector4f(value, value, value, 1), 0);
                m_Map[id] = Vector4f(value, value, value, 1);
                vectorIDs.push_back(id);
            }
            else
            {
                Matrix4x4f matrix;
                matrix.SetIdentity();
                m_Sheet.SetMatrix(id, matrix);
                // The map keeps just a vector under a matrix's id. Nothing looks it up; it holds
                // the entry count at 64.
                m_Map[id] = Vector4f(1, 0, 0, 0);
            }
        }
        for (int i = 0; i < kLookups; ++i)
            m_Lookups.push_back(vectorIDs[static_cast<size_t>(i * kVectors / kLookups + 1)]);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void SheetLookups(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        Vector4f sum;
        for (int32_t id : fixture.m_Lookups)
        {
            // The offset is used without a test for a missing property, which holds because every
            // id in m_Lookups was set with SetVector.
            const Vector4f value = fixture.m_Sheet.GetVectorAtOffset(fixture.m_Sheet.FindVector(id));
            sum.x += value.x;
            sum.w += value.w;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void MapLookups(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        Vector4f sum;
        for (int32_t id : fixture.m_Lookups)
        {
            const auto found = fixture.m_Map.find(id);
            // Every id is present, so the fallback is not reached, but the test remains part of
            // the timed cost.
            const Vector4f value = found != fixture.m_Map.end() ? found->second : Vector4f(1, 1, 0, 0);
            sum.x += value.x;
            sum.w += value.w;
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(SheetLookups)->Name("Lookup16In64/ShaderPropertySheet");
BENCHMARK(MapLookups)->Name("Lookup16In64/std_unordered_map");
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    Nuvra::CreateShaderPropertyRegistry();
    // UnconditionalGL and FlatArray are name endings used by the state cache and wind benchmarks,
    // which define no main of their own.
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"std_unordered_map", "UnconditionalGL", "FlatArray", "RecordingDeviceDirect", "Memcpy"});
    Nuvra::RuntimeCleanup();
    return result;
}
