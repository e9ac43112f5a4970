// Culling 10,000 renderers at random places, layers and sizes against one
// perspective view: the chunked cull jobs (processors - 1 workers and the
// waiting main thread) against one loop over the same nodes and bounds
// running the same three tests. Both measured in wall-clock time.
// Then the same renderers in 1,000 level-of-detail groups of three levels:
// the manager's evaluation for the camera and the cull with the level masks,
// against the cull of the same nodes outside any group, both on the jobs.

#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Culls one fixed random scene on the job system, in a single loop, and with its renderers put
// into level-of-detail groups. The scenes are function statics built on first use; the grouped one
// copies the nodes but shares the bounds, so index i means the same renderer in both. Each
// benchmark reports how many renderers stayed visible, which shows whether two routes did the same
// work. main creates the job queue before the benchmarks run and takes everything down in reverse.
constexpr int kRendererCount = 10000;

// m_Params keeps raw pointers into the two vectors, so neither may grow after the constructor, and
// a copied Scene would still point at the original's data.
struct Scene
{
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    SceneCullingParameters m_Params;

    Scene()
    {
        // Culling only tests a node's renderer pointer against null.
        static char s_Renderer;
        // The fixed seed gives every run of one build the same scene, so timings and visible
        // counts can be compared.
        std::mt19937 random(10000);
        std::uniform_real_distribution<float> coordinate(-150.0f, 150.0f);
        std::uniform_real_distribution<float> size(0.2f, 3.0f);
        std::uniform_int_distribution<int> layer(0, 7);
        for (int i = 0; i < kRendererCount; ++i)
        {
            SceneNode node;
            node.m_Renderer = reinterpret_cast<BaseRenderer*>(&s_Renderer);
            node.m_Layer = static_cast<uint32_t>(layer(random));
            m_Nodes.push_back(node);
            const float s = size(random);
            m_Bounds.push_back(AABB(Vector3f(coordinate(random), coordinate(random), coordinate(random)),
                                    Vector3f(s, s, s)));
        }
        Matrix4x4f projection;
        projection.SetPerspective(75.0f, 16.0f / 9.0f, 0.3f, 200.0f);
        // Only the projection goes in, with no view matrix, so the viewer stands at the origin, in
        // the middle of the 300-unit cube of renderers.
        SetCullingPlanesFromMatrix(m_Params, projection);
        // Hides layer 5, one of the eight in use, so the mask test rejects about 1,250 of the
        // 10,000.
        m_Params.m_CullingMask = ~(1u << 5);
        float distances[kCullingLayerCount] = {};
        // Layer 3 alone gets a distance of its own, so the layer distance test has renderers to
        // reject that the 200-unit far plane would keep.
        distances[3] = 60.0f;
        SetLayerCullDistances(m_Params, distances, kLayerCullSpherical, 200.0f);
        // Taken after the loop, because push_back may move the vectors' storage.
        m_Params.m_Lists[kCullSceneRenderers] = {m_Bounds.data(), m_Nodes.data(), kRendererCount};
    }
};

Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

void CullOnJobs(benchmark::State& state)
{
    Scene& scene = GetScene();
    dynamic_array<int32_t> visible[kCullListCount];
    for (auto _ : state)
    {
        CullRendererLists(scene.m_Params, visible);
        benchmark::DoNotOptimize(visible[kCullSceneRenderers].data());
    }
    state.counters["visible"] = static_cast<double>(visible[kCullSceneRenderers].size());
    state.counters["workers"] = GetJobQueueThreadCount();
}

void CullSingleLoop(benchmark::State& state)
{
    Scene& scene = GetScene();
    // Sized for the worst case, in which every renderer passes.
    std::vector<int32_t> indices(kRendererCount);
    size_t count = 0;
    for (auto _ : state)
    {
        IndexList list{indices.data(), 0};
        // Fills the list with the nodes that pass, and the next two calls narrow that list in
        // place, so this one has to come first.
        FilterSceneNodes(scene.m_Params, scene.m_Nodes.data(), 0, kRendererCount, list);
        CullNodesAgainstPlanes(scene.m_Params, scene.m_Bounds.data(), list);
        CullNodesByLayerDistance(scene.m_Params, scene.m_Nodes.data(), scene.m_Bounds.data(), list);
        count = static_cast<size_t>(list.m_Count);
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["visible"] = static_cast<double>(count);
}

constexpr int kLODGroupCount = 1000;
constexpr int kLODLevelCount = 3;

// The scene above with every renderer in group (i % 1000) + 1 at level
// i % 3; each group's reference point is its first renderer's centre.
struct LODScene
{
    std::vector<SceneNode> m_GroupedNodes;
    LODManager m_Manager;
    LODCameraParameters m_Camera;
    ManualPlayerClock m_Clock;

    LODScene()
    {
        Scene& scene = GetScene();
        // A copy, so that the nodes the other benchmarks use stay outside any group.
        m_GroupedNodes = scene.m_Nodes;
        for (int g = 0; g < kLODGroupCount; ++g)
        {
            LODGroupRecord record;
            record.m_ReferencePoint = scene.m_Bounds[static_cast<size_t>(g)].m_Center;
            record.m_LevelCount = kLODLevelCount;
            record.m_UpperBounds[0] = 50.0f;
            record.m_UpperBounds[1] = 150.0f;
            record.m_UpperBounds[2] = 300.0f;
            record.m_CullingBound = 400.0f;
            record.m_FadeWords[1] = MakeLODFadeWidth(10.0f);
            m_Manager.AddGroup(record);
        }
        for (int i = 0; i < kRendererCount; ++i)
        {
            SceneNode& node = m_GroupedNodes[static_cast<size_t>(i)];
            node.m_DetailLevelManagerIndex = static_cast<uint16_t>(m_Manager.GetPoolIndex());
            // Group numbers start at 1. Renderer 2345 goes to group 346 at level 2, so its mask is
            // 4. As 1000 % 3 is 1, the ten renderers of a group step through the levels: group 1
            // holds renderers 0, 1000, 2000 and 3000 at levels 0, 1, 2 and 0, and so on.
            node.m_DetailLevelGroupIndex = static_cast<uint16_t>(i % kLODGroupCount + 1);
            node.m_DetailLevelMask = 1u << (i % kLODLevelCount);
        }
        m_Camera.m_FieldOfView = 75.0f;
    }
};

LODScene& GetLODScene()
{
    static LODScene s_Scene;
    return s_Scene;
}

void CullWithLODGroups(benchmark::State& state)
{
    Scene& scene = GetScene();
    LODScene& lod = GetLODScene();
    SceneCullingParameters params = scene.m_Params;
    // Only the node pointer of this local copy changes; bounds, count and planes stay those of the
    // ungrouped cull.
    params.m_Lists[kCullSceneRenderers].m_Nodes = lod.m_GroupedNodes.data();
    // The player clock is global, so the previous one is put back after the loop.
    PlayerClock* previous = SetPlayerClock(&lod.m_Clock);
    dynamic_array<int32_t> visible[kCullListCount];
    for (auto _ : state)
    {
        // Past the one-millisecond reuse: every cull evaluates the groups.
        lod.m_Clock.Advance(0.002);
        // The result goes into the slot of the manager's pool index, the same index the nodes
        // carry, and has to be there before the cull reads the level masks.
        params.m_LODData[lod.m_Manager.GetPoolIndex()] = lod.m_Manager.EvaluateForCamera(lod.m_Camera, 1, 0.016f);
        CullRendererLists(params, visible);
        benchmark::DoNotOptimize(visible[kCullSceneRenderers].data());
    }
    SetPlayerClock(previous);
    state.counters["visible"] = static_cast<double>(visible[kCullSceneRenderers].size());
    state.counters["workers"] = GetJobQueueThreadCount();
}

// Does the same work as CullOnJobs, under a second name, so that the grouped cull has its baseline
// measured right beside it.
void CullWithoutLODGroups(benchmark::State& state)
{
    Scene& scene = GetScene();
    dynamic_array<int32_t> visible[kCullListCount];
    for (auto _ : state)
    {
        CullRendererLists(scene.m_Params, visible);
        benchmark::DoNotOptimize(visible[kCullSceneRenderers].data());
    }
    state.counters["visible"] = static_cast<double>(visible[kCullSceneRenderers].size());
    state.counters["workers"] = GetJobQueueThreadCount();
}

} // namespace
// Declared outside the unnamed namespace, which is closed above and reopened below for this;
// inside it, the name would mean a separate function local to this file and would not link.
void ReleaseCameraFrameBenchmark();
namespace
{
// Wall-clock time, because the main thread's CPU time would leave out the work done on the
// workers.
BENCHMARK(CullOnJobs)->Name("Cull10000/Jobs")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CullSingleLoop)->Name("Cull10000/SingleLoop")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CullWithLODGroups)->Name("Cull10000InLODGroups/Groups")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CullWithoutLODGroups)->Name("Cull10000InLODGroups/NoGroups")->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    // One processor is left for the main thread, so 8 give 7 workers. hardware_concurrency may
    // return 0 when the count is unknown, and then, as with 1, there is still one worker.
    Nuvra::CreateJobQueue("Nuvra Job System", "Worker Thread", processors > 1 ? processors - 1 : 1);
    // The listed names are the parts after the slash in the registered benchmark names, so
    // renaming a benchmark means changing it here too.
    const int result =
        Nuvra::RunBenchmarksWithRatios(argc, argv, {"SingleLoop", "StdSort", "PlainLoop", "NoGroups", "PlainBlits", "NoLists", "DrawMeshNow"});
    // The device and scene go before the job queue and the runtime they were built on.
    Nuvra::ReleaseCameraFrameBenchmark();
    Nuvra::DestroyJobQueue();
    Nuvra::RuntimeCleanup();
    return result;
}
