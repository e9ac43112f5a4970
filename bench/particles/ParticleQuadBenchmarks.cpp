// Quad generation for 100,000 billboard particles as the renderer's job does
// it (render values, sort by distance, four vertices each) into a buffer,
// against the same vertices written by a plain loop without sorting, and
// against memcpy of the same 20.8 MB (the memory roofline).

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Particles/ParticleSharedModules.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"
#include "Runtime/Particles/XorshiftRandom.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
using namespace Nuvra;

constexpr size_t kQuadParticles = 100000;

// The particles and the vertex buffer shared by these benchmarks, filled once from a fixed seed.
// The vector positions keeps the creation order, from which the renderer's case restores
// storage.position before each pass.
struct QuadScene
{
    ParticleStorage storage;
    std::vector<Vector3f> positions;
    ParticleSharedModules* modules = nullptr;
    std::vector<ParticleVertex> output;

    QuadScene()
    {
        XorshiftRandom random(99);
        // The arrays need all their elements before the loop below writes them by index.
        storage.AddParticles(kQuadParticles, static_cast<int32_t>(kQuadParticles));
        positions.resize(kQuadParticles);
        for (size_t i = 0; i < kQuadParticles; ++i)
        {
            // Random values of 0.5 give (0, 0, -30). Depth varies from particle to particle, so
            // the sort by distance has real work to do.
            positions[i] = Vector3f(random.GetFloat() * 20.0f - 10.0f, random.GetFloat() * 20.0f - 10.0f,
                                    -5.0f - random.GetFloat() * 50.0f);
            storage.position[i] = positions[i];
            storage.velocity[i] = Vector3f();
            storage.animatedVelocity[i] = Vector3f();
            storage.rotation[i] = 0.0f;
            storage.size[i] = 0.5f + random.GetFloat();
            storage.color[i] = ColorRGBA32(255, 200, 100, 255);
            storage.randomSeed[i] = random.Get();
            // Ages run on a scale up to 100 rather than in seconds, and an inverse lifetime of 1
            // means a lifetime of one second.
            storage.age[i] = random.GetFloat() * 100.0f;
            storage.invStartLifetime[i] = 1.0f;
        }
        modules = CreateSharedModules();
        // 400,000 vertices of 52 bytes: position 12, normal 12, colour 4, uv 8 and frame 16. This
        // makes the 20.8 MB that memcpy moves.
        output.resize(kQuadParticles * 4);
    }
    ~QuadScene() { DestroySharedModules(modules); }
};

QuadScene& Scene()
{
    // Built on the first call, which each benchmark makes before its timed loop, so the setup is
    // not measured. Later calls get the same object with whatever the previous case left in it.
    static QuadScene s_Scene;
    return s_Scene;
}

void Quads100kRenderer(benchmark::State& state)
{
    QuadScene& scene = Scene();
    ParticleGeometryJob job;
    job.storage = &scene.storage;
    job.modules = scene.modules;
    job.settings.m_SortMode = kParticleSortByDistance;
    // Allocated once for all iterations and freed after the loop, which keeps allocation out of
    // the result.
    job.arrays.Allocate(kQuadParticles, false);
    for (auto _ : state)
    {
        state.PauseTiming();
        // Every iteration sorts the same unsorted particles.
        std::memcpy(scene.storage.position.data(), scene.positions.data(), kQuadParticles * sizeof(Vector3f));
        // With all three matrices identity, particle, world and camera space coincide, and the
        // positions can be read as camera-space ones.
        for (Matrix4x4f* m : {&job.constants.worldToCamera, &job.constants.particleToWorld,
                              &job.constants.emitterRotation})
            m->SetIdentity();
        job.constants.cameraVelocity = Vector3f();
        job.constants.maxConstant = 1000.0f;
        state.ResumeTiming();
        // Must run before the vertices are generated, which read the constants and arrays of this
        // job.
        PrepareParticleRenderData(job);
        GenerateBillboardVertices(job.constants, job.settings, scene.storage, job.arrays, scene.output.data());
        benchmark::DoNotOptimize(scene.output.data());
    }
    job.arrays.Free();
}

// The same corners, colours and cells written the plain way: no sort, no
// screen-size limits, no modules.
void PlainQuads(QuadScene& scene)
{
    ParticleVertex* out = scene.output.data();
    const ParticleStorage& storage = scene.storage;
    for (size_t i = 0; i < kQuadParticles; ++i, out += 4)
    {
        const Vector3f c = storage.position[i];
        const float h = storage.size[i] * 0.5f;
        // Top left, top right, bottom right, bottom left. A particle of size 1 at (0, 0, -30) has
        // h = 0.5 and its first corner at (-0.5, 0.5, -30).
        const Vector3f corners[4] = {c + Vector3f(-h, h, 0), c + Vector3f(h, h, 0), c + Vector3f(h, -h, 0),
                                     c + Vector3f(-h, -h, 0)};
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int v = 0; v < 4; ++v)
        {
            out[v].position = corners[v];
            out[v].normal = Vector3f(0, 0, 1);
            out[v].color = storage.color[i];
            out[v].uv[0] = uv[v][0];
            out[v].uv[1] = uv[v][1];
            out[v].frame[0] = uv[v][0];
            out[v].frame[1] = uv[v][1];
            out[v].frame[2] = 0.0f;
            out[v].frame[3] = 0.0f;
        }
    }
}

void Quads100kPlainLoop(benchmark::State& state)
{
    QuadScene& scene = Scene();
    for (auto _ : state)
    {
        PlainQuads(scene);
        benchmark::DoNotOptimize(scene.output.data());
    }
}

void QuadRooflineRenderer(benchmark::State& state)
{
    // The same measurement under a second name, to stand beside memcpy in its own group.
    Quads100kRenderer(state);
}

void QuadRooflineMemcpy(benchmark::State& state)
{
    QuadScene& scene = Scene();
    // A separate buffer of equal size, because memcpy needs ranges that do not overlap.
    std::vector<ParticleVertex> source(kQuadParticles * 4);
    for (auto _ : state)
    {
        std::memcpy(scene.output.data(), source.data(), source.size() * sizeof(ParticleVertex));
        benchmark::DoNotOptimize(scene.output.data());
    }
}
} // namespace

BENCHMARK(Quads100kRenderer)->Name("Quads100k/Renderer")->Unit(benchmark::kMillisecond);
BENCHMARK(Quads100kPlainLoop)->Name("Quads100k/PlainLoop")->Unit(benchmark::kMillisecond);
BENCHMARK(QuadRooflineRenderer)->Name("QuadsRoofline/Renderer")->Unit(benchmark::kMillisecond);
BENCHMARK(QuadRooflineMemcpy)->Name("QuadsRoofline/memcpy")->Unit(benchmark::kMillisecond);
