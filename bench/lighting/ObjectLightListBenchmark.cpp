// Per-object light lists and the forward split for 10,000 visible
// renderers under 64 active lights (4 directional, 30 spot, 30 point): the
// list jobs on the job system followed by each object's split on jobs, against one
// loop that computes every object's importances, sorts them with std::sort
// and splits them. Both measured in wall-clock time in one binary.

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/ObjectLightLists.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Builds one shared scene on first use and times two ways of turning its lights and nodes into
// forward-light blocks. ListsOnJobs schedules the list stage and the split stage linked by a
// fence, while ListsSingleLoop tests, sorts and splits one node at a time on the calling thread.
// Both fetch the scene before their timed loop, so building it is not measured, and both publish a
// pair count taken from the last pass. main creates the job queue before the run and drops the
// scene while the queue and runtime still exist.
constexpr int kNodeCount = 10000;
constexpr int kDirectional = 4;
constexpr int kSpots = 30;
constexpr int kPoints = 30;

// The smallest renderer a VisibleNode can point at: it draws nothing and reports no materials, so
// no mesh or material setup is needed.
class BenchRenderer final : public BaseRenderer
{
public:
    BenchRenderer() : BaseRenderer(kRendererMesh) { m_LightProbeUsage = 0; }
    void Render(int32_t, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}
    void SetSceneHandle(int32_t) override {}
};

// Visible nodes hold raw pointers to renderers owned by m_Renderers, so both lists must live
// together. Holding each renderer through unique_ptr keeps its address fixed when the vector
// grows.
struct Scene
{
    CullResults m_Results;
    std::vector<std::unique_ptr<BenchRenderer>> m_Renderers;
    ForwardLightsSettings m_Settings;

    Scene()
    {
        // A fixed seed makes one build produce the same scene on every run. All values come from
        // this one generator, so adding or moving a draw changes everything drawn after it.
        std::mt19937 random(64);
        std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
        std::uniform_real_distribution<float> range(4.0f, 20.0f);
        ActiveLights& active = m_Results.m_ActiveLights;
        auto add = [&](int32_t type) {
            SharedLightData* data = NUVRA_NEW(SharedLightData, kMemVertexData)();
            data->ResetToDefaultValues();
            data->m_Type = type;
            data->m_Range = range(random);
            data->m_SpotAngle = 60.0f;
            const Vector3f position(coordinate(random), 5.0f, coordinate(random));
            data->m_LocalToWorld.SetTranslate(position);
            // The matrix holds only a translation, so its inverse is the negated translation.
            data->m_WorldToLocal.SetTranslate(-position);
            // Called last, once the type, range, angle and both matrices are in place.
            data->UpdateDerivedValues();
            ActiveLight& light = active.lights.emplace_back();
            light.lightData = data;
            light.lightType = type;
            light.cullingMask = ~0u;
            light.importance = 1.0f;
            light.positionRange[0] = position.x;
            light.positionRange[1] = position.y;
            light.positionRange[2] = position.z;
            light.positionRange[3] = data->m_Range;
            // The bounds hold a centre followed by a half-size: a light at x = 20 with range 10
            // stores 20 and 10, which spans 10 to 30. Spots get the box of their whole range, not
            // of their cone.
            for (int axis = 0; axis < 3; ++axis)
            {
                light.bounds[axis] = light.positionRange[axis];
                light.bounds[3 + axis] = data->m_Range;
            }
        };
        // The order of these loops fixes the light indices: 0 to 3 are directional, 4 to 33 spots
        // and 34 to 63 points. The counts set below must agree with what was added.
        for (int i = 0; i < kDirectional; ++i)
            add(kLightDirectional);
        for (int i = 0; i < kSpots; ++i)
            add(kLightSpot);
        for (int i = 0; i < kPoints; ++i)
            add(kLightPoint);
        active.hasMainLight = true;
        active.directionalCount = kDirectional;
        active.spotOnScreenCount = kSpots;
        active.pointOnScreenCount = kPoints;
        for (int i = 0; i < kNodeCount; ++i)
        {
            m_Renderers.push_back(std::make_unique<BenchRenderer>());
            VisibleNode node;
            // Height is scaled down to within 2.5 of zero while x and z spread to 50, so the
            // objects form a flat slab below the lights at height 5. A light of range 4 reaches
            // down only to height 1 and misses the lowest boxes even directly beneath it.
            const Vector3f centre(coordinate(random), coordinate(random) * 0.05f, coordinate(random));
            node.m_WorldMatrix.SetTranslate(centre);
            node.m_LocalAABB = AABB(Vector3f(), Vector3f(0.5f, 0.5f, 0.5f));
            node.m_WorldAABB = AABB(centre, Vector3f(0.5f, 0.5f, 0.5f));
            node.m_Renderer = m_Renderers.back().get();
            m_Results.m_VisibleNodes.push_back(node);
        }
        m_Settings.m_PixelLightCount = 4;
    }
};

std::unique_ptr<Scene> s_Scene;

Scene& GetScene()
{
    if (!s_Scene)
        s_Scene = std::make_unique<Scene>();
    return *s_Scene;
}

void ListsOnJobs(benchmark::State& state)
{
    Scene& scene = GetScene();
    // Both outputs are written by the jobs, so they must stay alive until the fences have been
    // waited on.
    PerObjectLightLists lists;
    ForwardLightsBlocks blocks;
    for (auto _ : state)
    {
        JobFence listed = ScheduleObjectLightLists(scene.m_Results, 1, lists);
        // Taking the first fence as a dependency lets the split follow the lists without the main
        // thread waiting in between.
        JobFence split = ScheduleForwardLightsBlocks(scene.m_Results, lists, scene.m_Settings, blocks, listed);
        WaitForJobFence(split);
        // Both fences are finished before the next pass schedules into the same lists and blocks.
        WaitForJobFence(listed);
        benchmark::DoNotOptimize(&blocks.Get(kNodeCount - 1));
    }
    state.counters["pairs"] = static_cast<double>(lists.m_Pairs.size());
    state.counters["workers"] = GetJobQueueThreadCount();
}

void ListsSingleLoop(benchmark::State& state)
{
    Scene& scene = GetScene();
    const ActiveLights& active = scene.m_Results.m_ActiveLights;
    std::vector<LightIndexImportance> pairs;
    dynamic_array<uint8_t> blocks(kMemRenderer);
    size_t total = 0;
    for (auto _ : state)
    {
        blocks.clear();
        // Reset on each pass, so the counter reports the pairs of one pass and not a sum over the
        // iterations.
        total = 0;
        for (const VisibleNode& node : scene.m_Results.m_VisibleNodes)
        {
            // Clearing keeps the vector's capacity, so later nodes reuse the storage.
            pairs.clear();
            const Vector3f centre = node.m_WorldAABB.m_Center;
            // Every node is tested against every light, 10,000 x 64 = 640,000 pairs per pass.
            for (uint32_t l = 0; l < active.lights.size(); ++l)
            {
                const ActiveLight& light = active.lights[l];
                const Sphere sphere(Vector3f(light.positionRange[0], light.positionRange[1], light.positionRange[2]),
                                    light.positionRange[3]);
                // Directional lights skip the range test, so each node gets at least 4 pairs and
                // at most 64. Spots are tested by their full sphere, with no cone test here.
                if (light.lightType == kLightDirectional || IntersectAABBSphere(node.m_WorldAABB, sphere))
                    pairs.push_back({l, LightImportance(light, centre)});
            }
            // Sorts the most important light first. std::sort is not stable, so lights of equal
            // importance may come out in either order.
            std::sort(pairs.begin(), pairs.end(), [](const LightIndexImportance& a, const LightIndexImportance& b) {
                return a.m_Importance > b.m_Importance;
            });
            total += pairs.size();
            AssignForwardLights(blocks, pairs.data(), static_cast<int32_t>(pairs.size()), active, node, false,
                                scene.m_Settings);
        }
        benchmark::DoNotOptimize(blocks.data());
    }
    state.counters["pairs"] = static_cast<double>(total);
}

// Real time is needed because the work runs on worker threads, whose CPU time the main thread's
// clock does not include.
BENCHMARK(ListsOnJobs)->Name("ObjectLights10000x64/Jobs")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ListsSingleLoop)->Name("ObjectLights10000x64/SingleLoop")->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace

void ReleaseObjectLightListBenchmark()
{
    // Does nothing if a command-line filter kept both benchmarks from building the scene.
    s_Scene.reset();
}
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    // One processor is left for the main thread and the workers stop at 8: 4 processors give 3
    // workers and 16 give 8. hardware_concurrency may return 0, which falls back to 1.
    Nuvra::CreateJobQueue("Nuvra Job System", "Worker Thread", processors > 1 ? std::min(processors - 1, 8) : 1);
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"SingleLoop"});
    Nuvra::ReleaseObjectLightListBenchmark();
    Nuvra::DestroyJobQueue();
    Nuvra::RuntimeCleanup();
    return result;
}
