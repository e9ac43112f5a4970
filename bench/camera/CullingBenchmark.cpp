// Culling 10,000 renderers at random places, layers and sizes against one
// perspective view: the chunked cull jobs (processors - 1 workers and the
// waiting main thread) against one loop over the same nodes and bounds
// running the same three tests. Both measured in wall-clock time.

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Jobs/JobQueue.h"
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
constexpr int kRendererCount = 10000;

struct Scene
{
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    SceneCullingParameters m_Params;

    Scene()
    {
        // Culling only tests a node's renderer pointer against null.
        static char s_Renderer;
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
        SetCullingPlanesFromMatrix(m_Params, projection);
        m_Params.m_CullingMask = ~(1u << 5);
        float distances[kCullingLayerCount] = {};
        distances[3] = 60.0f;
        SetLayerCullDistances(m_Params, distances, kLayerCullSpherical, 200.0f);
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
    std::vector<int32_t> indices(kRendererCount);
    size_t count = 0;
    for (auto _ : state)
    {
        IndexList list{indices.data(), 0};
        FilterSceneNodes(scene.m_Params, scene.m_Nodes.data(), 0, kRendererCount, list);
        CullNodesAgainstPlanes(scene.m_Params, scene.m_Bounds.data(), list);
        CullNodesByLayerDistance(scene.m_Params, scene.m_Nodes.data(), scene.m_Bounds.data(), list);
        count = static_cast<size_t>(list.m_Count);
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["visible"] = static_cast<double>(count);
}

} // namespace
void ReleaseCameraFrameBenchmark();
namespace
{
BENCHMARK(CullOnJobs)->Name("Cull10000/Jobs")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CullSingleLoop)->Name("Cull10000/SingleLoop")->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    Nuvra::CreateJobQueue("Nuvra Job System", "Worker Thread", processors > 1 ? processors - 1 : 1);
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"SingleLoop", "StdSort", "PlainLoop", "PlainBlits"});
    Nuvra::ReleaseCameraFrameBenchmark();
    Nuvra::DestroyJobQueue();
    Nuvra::RuntimeCleanup();
    return result;
}
