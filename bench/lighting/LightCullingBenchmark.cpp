// Culling 1,000 spot and point lights at random places, ranges, cones and
// orientations against one perspective view: the culling batches on the
// job system (processors - 1 workers and the waiting main thread) against
// one loop over the same spheres and lights running the same sphere test
// and screen measurement. Both measured in wall-clock time.

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kLightCount = 1000;

// The lights and view that both benchmarks cull. m_Lights, m_SpotPoint and m_Spheres run in
// parallel: index i is the same light in all three, and the single loop relies on this when it
// goes from a sphere to its light.
struct Scene
{
    LightCullingPass m_Pass;
    SceneCullingParameters m_Params;
    std::vector<SharedLightData*> m_Lights;

    Scene()
    {
        std::mt19937 random(1000);
        std::uniform_real_distribution<float> coordinate(-60.0f, 60.0f);
        // Reaches behind the camera and past the far plane at 100, so the scene holds lights that
        // fail on depth as well as on the sides.
        std::uniform_real_distribution<float> depth(-20.0f, 130.0f);
        std::uniform_real_distribution<float> range(0.5f, 15.0f);
        std::uniform_real_distribution<float> angle(5.0f, 170.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < kLightCount; ++i)
        {
            SharedLightData* light = NUVRA_NEW(SharedLightData, kMemVertexData)();
            // Types alternate by index, giving 500 lights of each.
            light->m_Type = i % 2 == 0 ? kLightSpot : kLightPoint;
            light->m_Range = range(random);
            light->m_SpotAngle = angle(random);
            const Quaternionf rotation = Normalize(Quaternionf(unit(random), unit(random), unit(random), unit(random)));
            light->m_LocalToWorld.SetTRS(Vector3f(coordinate(random), coordinate(random), depth(random)), rotation,
                                         Vector3f(1.0f, 1.0f, 1.0f));
            // Has to follow the type, range, angle and transform set above, and to precede the
            // radius below, which reads the inverse cosine.
            light->UpdateDerivedValues();
            m_Lights.push_back(light);
            const Vector3f position = light->GetWorldPosition();
            // A spot's sphere is centred on its tip and must reach the rim of the cone's base,
            // which is farther away than the range. A 120-degree cone has an inverse cosine of 2,
            // so a range of 10 gives a radius of 20.
            const float radius =
                light->m_Type == kLightSpot ? light->m_Range * light->m_InvCosHalfSpotAngle : light->m_Range;
            m_Pass.m_SpotPoint.push_back(light);
            m_Pass.m_Spheres.push_back(Vector4f(position.x, position.y, position.z, radius));
        }
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
        Matrix4x4f view;
        // The projection looks down negative z, so the flip makes the camera look along positive
        // world z, in agreement with m_ViewDirection below.
        view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        const Matrix4x4f worldToClip = projection * view;
        SetCullingPlanesFromMatrix(m_Params, worldToClip);
        m_Params.m_LightCull.m_WorldToClip = worldToClip;
        m_Params.m_LightCull.m_ViewDirection = Vector3f(0.0f, 0.0f, 1.0f);
        // The clip distances repeat those given to SetPerspective and must change with them.
        m_Params.m_LightCull.m_NearClip = 0.3f;
        m_Params.m_LightCull.m_FarClip = 100.0f;
    }
    ~Scene()
    {
        // The label matches the one the light was allocated under.
        for (SharedLightData* light : m_Lights)
            light->Release(kMemVertexData);
    }
};

// Made on first use, freed before the runtime goes (it holds engine memory).
std::unique_ptr<Scene> s_Scene;

Scene& GetScene()
{
    if (!s_Scene)
        s_Scene = std::make_unique<Scene>();
    return *s_Scene;
}

void CullOnJobs(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleLightCullingJob(fence, scene.m_Pass, scene.m_Params.m_CullingPlanes,
                                scene.m_Params.m_CullingPlaneCount, scene.m_Params.m_LightCull);
        // The jobs write into the pass, so its results may be read only after this wait.
        WaitForJobFence(fence);
        benchmark::DoNotOptimize(scene.m_Pass.m_Visible.data());
    }
    state.counters["visible"] = static_cast<double>(scene.m_Pass.m_Visible.size());
    state.counters["offscreen"] = static_cast<double>(scene.m_Pass.m_OffScreen.size());
    state.counters["workers"] = GetJobQueueThreadCount();
}

void CullSingleLoop(benchmark::State& state)
{
    Scene& scene = GetScene();
    const SceneCullingParameters& params = scene.m_Params;
    std::vector<int32_t> visible, offScreen;
    std::vector<float> fades;
    // One slot per light, addressed by light index, unlike the compact lists above. It is
    // allocated outside the timed loop.
    std::vector<LightScreenRect> rects(kLightCount);
    for (auto _ : state)
    {
        visible.clear();
        offScreen.clear();
        fades.clear();
        for (int i = 0; i < kLightCount; ++i)
        {
            const Vector4f& sphere = scene.m_Pass.m_Spheres[static_cast<size_t>(i)];
            const float d =
                DistanceOutsidePlanes(params.m_CullingPlanes, params.m_CullingPlaneCount, Vector3f(sphere.x, sphere.y, sphere.z));
            // Cleared first, so a light that fails the sphere test ends with an invalid rectangle.
            rects[static_cast<size_t>(i)].m_Valid = false;
            // With a radius of 5, a distance of 4 is visible. A distance of 8 is off screen with a
            // fade of 1 - 3/5 = 0.4, and 10 or more is dropped. The fade runs from 1 at one radius
            // outside down towards 0 at two.
            if (sphere.w > d)
            {
                visible.push_back(i);
                rects[static_cast<size_t>(i)].m_Valid =
                    ComputeLightScreenRect(params.m_LightCull, *scene.m_Lights[static_cast<size_t>(i)], rects[static_cast<size_t>(i)]);
            }
            else if (d < 2.0f * sphere.w)
            {
                offScreen.push_back(i);
                fades.push_back(1.0f - (d - sphere.w) / sphere.w);
            }
        }
        benchmark::DoNotOptimize(visible.data());
        benchmark::DoNotOptimize(rects.data());
    }
    state.counters["visible"] = static_cast<double>(visible.size());
    state.counters["offscreen"] = static_cast<double>(offScreen.size());
}

// CPU time of the main thread would leave out the work done by the workers, so real time is used
// on both sides.
BENCHMARK(CullOnJobs)->Name("CullLights1000/Jobs")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CullSingleLoop)->Name("CullLights1000/SingleLoop")->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace

void ReleaseLightCullingBenchmark()
{
    s_Scene.reset();
}
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    // Eight processors give seven workers. hardware_concurrency may return 0 when the number is
    // unknown, and that case, like a single processor, gives one worker.
    Nuvra::CreateJobQueue("Nuvra Job System", "Worker Thread", processors > 1 ? processors - 1 : 1);
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"SingleLoop"});
    // Without this call the static pointer would free the lights after main returns, when the
    // runtime has already been cleaned up.
    Nuvra::ReleaseLightCullingBenchmark();
    Nuvra::DestroyJobQueue();
    Nuvra::RuntimeCleanup();
    return result;
}
