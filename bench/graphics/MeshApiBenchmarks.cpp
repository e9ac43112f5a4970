// Scripts' mesh channel copies against the copy they come down to, side by
// side in one run: Mesh.set_vertices and Mesh.get_vertices of 10,000
// vertices through the managed API against a loop that walks the position
// channel of the same interleaved vertex buffer (positions, normals and
// texture coordinates) with its stream's stride. The API side also checks
// the readable flag, allocates the managed array (reads) and marks the
// channel dirty (writes).

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "bench/graphics/GraphicsApiBenchSetUp.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int32_t kVertexCount = 10000;

// A readable mesh of kVertexCount vertices with three interleaved channels.
Mesh* MakeMesh()
{
    Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<Vector3f> positions(kVertexCount), normals(kVertexCount, Vector3f(0, 0, 1));
    std::vector<float> uv(size_t(kVertexCount) * 2, 0.5f);
    for (int32_t i = 0; i < kVertexCount; ++i)
        positions[size_t(i)] = Vector3f(float(i), float(i % 7), float(i % 13));
    mesh->SetVertices(positions.data(), kVertexCount);
    mesh->SetNormals(normals.data(), kVertexCount);
    mesh->SetUV(0, uv.data(), 2, kVertexCount);
    return mesh;
}

StrideIterator<Vector3f> Positions(const Mesh& mesh)
{
    return mesh.GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat32, 3);
}

void SetVerticesStrided(benchmark::State& state)
{
    SetUpGraphicsApiBench();
    Mesh* mesh = MakeMesh();
    std::vector<Vector3f> source(kVertexCount, Vector3f(1, 2, 3));
    for (auto _ : state)
    {
        StrideIterator<Vector3f> destination = Positions(*mesh);
        for (int32_t i = 0; i < kVertexCount; ++i, ++destination)
            std::memcpy(static_cast<void*>(&*destination), &source[size_t(i)], sizeof(Vector3f));
        benchmark::ClobberMemory();
    }
    DestroySingleObject(mesh);
}

void SetVerticesApi(benchmark::State& state)
{
    SetUpGraphicsApiBench();
    Mesh* mesh = MakeMesh();
    auto* managed = static_cast<NuvraEngine::Mesh*>(GetOrCreateScriptingWrapper(mesh));
    System::ArrayOf<NuvraEngine::Vector3>* source = Vorpex::NewArray<NuvraEngine::Vector3>(kVertexCount);
    for (int32_t i = 0; i < kVertexCount; ++i)
        (*source)[i] = NuvraEngine::Vector3(1, 2, 3);
    for (auto _ : state)
    {
        managed->set_vertices(source);
        benchmark::ClobberMemory();
    }
    DestroySingleObject(mesh);
}

void GetVerticesStrided(benchmark::State& state)
{
    SetUpGraphicsApiBench();
    Mesh* mesh = MakeMesh();
    std::vector<Vector3f> out(kVertexCount);
    for (auto _ : state)
    {
        StrideIterator<Vector3f> source = Positions(*mesh);
        for (int32_t i = 0; i < kVertexCount; ++i, ++source)
            std::memcpy(static_cast<void*>(&out[size_t(i)]), &*source, sizeof(Vector3f));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(out.data());
    DestroySingleObject(mesh);
}

void GetVerticesApi(benchmark::State& state)
{
    SetUpGraphicsApiBench();
    Mesh* mesh = MakeMesh();
    auto* managed = static_cast<NuvraEngine::Mesh*>(GetOrCreateScriptingWrapper(mesh));
    for (auto _ : state)
    {
        System::ArrayOf<NuvraEngine::Vector3>* copy = managed->get_vertices();
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
    DestroySingleObject(mesh);
}

BENCHMARK(SetVerticesStrided)->Name("MeshSetVertices_10000/strided");
BENCHMARK(SetVerticesApi)->Name("MeshSetVertices_10000/api");
BENCHMARK(GetVerticesStrided)->Name("MeshGetVertices_10000/strided");
BENCHMARK(GetVerticesApi)->Name("MeshGetVertices_10000/api");
} // namespace
} // namespace Nuvra
