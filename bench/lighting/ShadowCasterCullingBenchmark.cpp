// Shadow-caster culling of 10,000 renderers at random places, layers and
// sizes for one directional light of four cascades (the light's culling
// planes, the block jobs with the caster filter, then each caster's
// cascade mask) against the camera cull of the same nodes and bounds, both
// on the job system (processors - 1 workers and the waiting main thread)
// in wall-clock time.

#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Lighting/Shadows/DirectionalShadowCascades.h"
#include "Runtime/Lighting/Shadows/ShadowCascadeMasks.h"
#include "Runtime/Lighting/Shadows/ShadowCasterCulling.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tools/RenderDemo/FirstFrameScene.h"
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
// Runs two culls over one shared scene, built on first use and before any timed loop. CameraCull
// hands the scene's culling parameters straight to the renderer cull. CasterCull hands over the
// camera's shadow parameters, which point back at those same culling parameters, then gathers the
// boxes of the surviving casters and computes a cascade mask for each. Nodes, boxes and renderers
// sit in parallel arrays, so the indices a cull returns are enough to find an object's box. main
// must release the scene before it shuts down the job queue and the runtime.
constexpr int kRendererCount = 10000;

// The scene points into itself: m_Params refers to the node and box arrays, and m_Camera refers to
// m_Params. It must therefore stay where it was built, since a copy would still point into the
// original.
struct Scene
{
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    std::vector<MeshRenderer*> m_Renderers;
    SceneCullingParameters m_Params;
    CameraShadowCullParams m_Camera;
    SharedLightData* m_Light = nullptr;
    ShadowCascade m_Cascades[kMaxShadowCascades];
    ShadowCascadeSplits m_Splits;

    Scene()
    {
        PrepareRenderDemoClasses();
        std::mt19937 random(10000);
        std::uniform_real_distribution<float> coordinate(-150.0f, 150.0f);
        std::uniform_real_distribution<float> size(0.2f, 3.0f);
        // Both ends are included, giving layers 0 to 7. Layer 5 is masked out below and layer 3
        // gets its own cull distance.
        std::uniform_int_distribution<int> layer(0, 7);
        for (int i = 0; i < kRendererCount; ++i)
        {
            auto* renderer = static_cast<MeshRenderer*>(
                ProduceObject(ClassIDs::MeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
            // One in eight casts nothing.
            renderer->SetCastShadows(i % 8 == 0 ? 0 : 1);
            // Kept for the destructor, which destroys them. Shadow casting is off for i = 0, 8, up
            // to 9,992, so 1,250 renderers are rejected as casters and 8,750 remain candidates.
            m_Renderers.push_back(renderer);
            SceneNode node;
            node.m_Renderer = renderer;
            node.m_Layer = static_cast<uint32_t>(layer(random));
            m_Nodes.push_back(node);
            // Drawn once and used on all three axes, so each box is a cube with sides from 0.4 to
            // 6.
            const float s = size(random);
            m_Bounds.push_back(AABB(Vector3f(coordinate(random), coordinate(random), coordinate(random)),
                                    Vector3f(s, s, s)));
        }
        // The camera at the origin looking down +Z, as a view matrix of -Z.
        Matrix4x4f projection;
        projection.SetPerspective(75.0f, 16.0f / 9.0f, 0.3f, 200.0f);
        Matrix4x4f view;
        view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        const Matrix4x4f worldToClip = projection * view;
        SetCullingPlanesFromMatrix(m_Params, worldToClip);
        // Clears only bit 5, which drops about one node in eight.
        m_Params.m_CullingMask = ~(1u << 5);
        float distances[kCullingLayerCount] = {};
        distances[3] = 60.0f;
        SetLayerCullDistances(m_Params, distances, kLayerCullSpherical, 200.0f);
        // Stores raw pointers into both vectors, so this has to follow the loop that fills them.
        // Adding an element later could move the storage and leave the pointers dangling.
        m_Params.m_Lists[kCullSceneRenderers] = {m_Bounds.data(), m_Nodes.data(), kRendererCount};

        // The camera's shadow parameters with a shadow distance of 150.
        CameraShadowCullParams& c = m_Camera;
        c.m_WorldToClip = c.m_ShadowViewProjection = worldToClip;
        InvertMatrix4x4Full(worldToClip, c.m_ClipToWorld);
        // Flipping z is its own inverse, so the view matrix also serves as camera-to-world, here
        // and in the cascade input.
        c.m_CameraToWorld = view;
        c.m_EyePosition = Vector3f(0.0f, 0.0f, 0.0f);
        c.m_ViewDirection = Vector3f(0.0f, 0.0f, 1.0f);
        c.m_FieldOfView = 75.0f;
        c.m_Aspect = 16.0f / 9.0f;
        c.m_NearPlane = 0.3f;
        c.m_FarPlane = 200.0f;
        c.m_ShadowDistance = 150.0f;
        c.m_DistanceRatio = 0.75f;
        c.m_StableFit = true;
        // Both culls get the same layer mask, so they start from the same set of layers.
        c.m_CullingMask = m_Params.m_CullingMask;
        c.m_Scene = &m_Params;
        ExtractFrustumPlanes(worldToClip, c.m_Frustum);
        // Planes 4 and 5 replace the ones just extracted, so this must come after
        // ExtractFrustumPlanes. The first lies at z = 0.3 facing forward. The second lies at z =
        // 150 facing back, which ends the volume at the shadow distance and not at the
        // projection's far plane of 200.
        c.m_Frustum[4] = Plane(c.m_ViewDirection, -0.3f);
        c.m_Frustum[5] = Plane(-c.m_ViewDirection, 150.0f);

        m_Light = NUVRA_NEW(SharedLightData, kMemVertexData)();
        m_Light->m_Type = kLightDirectional;
        // Unit scale keeps the right and up axes read from this matrix at length one. The matrix
        // must be set before the derived values are updated and the forward direction is read.
        m_Light->m_LocalToWorld.SetTRS(Vector3f(0.0f, 0.0f, 0.0f),
                                       EulerToQuaternion(Vector3f(0.9f, 0.5f, 0.0f), kRotationOrderZXY),
                                       Vector3f(1.0f, 1.0f, 1.0f));
        m_Light->UpdateDerivedValues();

        // Four stable-fit cascades over the casters' box.
        QualitySetting quality;
        // Must match the cascade count of 4 that CasterCull passes to ComputeCasterCascadeMasks.
        quality.shadowCascades = 4;
        DirectionalCascadeInput in;
        in.cameraToWorld = view;
        in.fieldOfView = 75.0f;
        in.aspect = 16.0f / 9.0f;
        in.nearPlane = 0.3f;
        in.farPlane = 200.0f;
        in.shadowDistance = 150.0f;
        in.stableFitOffset = StableFitOffset(false, 75.0f);
        // Two opposite corners are enough to enclose an axis-aligned box: centre 10 with extent 2
        // adds 8 and 12. Every box counts, including those of renderers that cast nothing.
        for (const AABB& box : m_Bounds)
        {
            in.casterBounds.Encapsulate(box.m_Center - box.m_Extent);
            in.casterBounds.Encapsulate(box.m_Center + box.m_Extent);
        }
        in.lightRight = m_Light->m_LocalToWorld.GetAxisX();
        in.lightUp = m_Light->m_LocalToWorld.GetAxisY();
        in.lightForward = m_Light->GetForward();
        // The splits are written into the input, so they must be computed before the cascades that
        // read them. They are copied out at the end because the input is local, and the mask step
        // needs them later.
        ComputeShadowCascadeSplits(quality, true, false, 0.3f, 150.0f, in.splits);
        in.tileWidth = in.tileHeight = 1024;
        ComputeDirectionalCascades(in, m_Cascades);
        m_Splits = in.splits;
    }
    ~Scene()
    {
        // Released with the same memory label it was allocated with.
        m_Light->Release(kMemVertexData);
        for (MeshRenderer* renderer : m_Renderers)
            DestroySingleObject(renderer);
    }
};

std::unique_ptr<Scene> s_Scene;

Scene& GetScene()
{
    if (!s_Scene)
        s_Scene = std::make_unique<Scene>();
    return *s_Scene;
}

void CameraCull(benchmark::State& state)
{
    Scene& scene = GetScene();
    dynamic_array<int32_t> visible[kCullListCount];
    for (auto _ : state)
    {
        CullRendererLists(scene.m_Params, visible);
        benchmark::DoNotOptimize(visible[kCullSceneRenderers].data());
    }
    // Read after the loop, so it is the visible count of the last pass.
    state.counters["visible"] = static_cast<double>(visible[kCullSceneRenderers].size());
    state.counters["workers"] = GetJobQueueThreadCount();
}

void CasterCull(benchmark::State& state)
{
    Scene& scene = GetScene();
    // One record serves all passes: each cull leaves its results in it, and the counters below
    // read those of the last pass.
    ShadowLightRecord record;
    record.m_Light = scene.m_Light;
    std::vector<AABB> bounds;
    std::vector<uint32_t> masks;
    for (auto _ : state)
    {
        CullLightShadowCasters(&record, 1, scene.m_Camera);
        const ShadowCasterList& casters = record.m_Casters[kCullSceneRenderers];
        // Resized to this pass's caster count. The vectors keep their capacity, so a repeated
        // count needs no new allocation.
        bounds.resize(size_t(casters.m_Count));
        masks.resize(bounds.size());
        // Gathers the boxes into caster order, as part of the timed work. If m_Indices[2] is 57,
        // bounds[2] becomes the box of node 57 and masks[2] will be its cascade mask.
        for (int32_t i = 0; i < casters.m_Count; ++i)
            bounds[size_t(i)] = scene.m_Bounds[size_t(casters.m_Indices[size_t(i)])];
        ComputeCasterCascadeMasks(scene.m_Cascades, 4, scene.m_Light->m_LocalToWorld.GetAxisX(),
                                  scene.m_Light->m_LocalToWorld.GetAxisY(), scene.m_Light->GetForward(),
                                  scene.m_Splits, scene.m_Camera, bounds.data(), bounds.size(), masks.data());
        benchmark::DoNotOptimize(masks.data());
    }
    state.counters["casters"] = static_cast<double>(record.m_Casters[kCullSceneRenderers].m_Count);
    state.counters["planes"] = record.m_Cull.m_CullingPlaneCount;
    state.counters["workers"] = GetJobQueueThreadCount();
}

// Wall-clock time is used because the main thread's CPU time would leave out the work done by the
// workers.
BENCHMARK(CameraCull)->Name("Cull10000/Camera")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CasterCull)->Name("Cull10000/ShadowCasters4Cascades")->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when it cannot tell, and the fallback then still creates
    // one worker.
    Nuvra::CreateJobQueue("Nuvra Job System", "Worker Thread", processors > 1 ? processors - 1 : 1);
    // Both culls wait on woken workers, so one run of each is at the mercy
    // of whatever else the machine does at that moment: by default each is
    // repeated and the repetitions of the two are shuffled together, so the
    // ratio of their means compares the same stretch of machine time. Flags
    // given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    // Writable arrays, because the argument list holds char pointers that are not const. They live
    // until main returns, so the pointers stay valid for the whole run.
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    // Inserted just after the program name, so "bench --x" becomes "bench", the two defaults, then
    // "--x".
    args.insert(args.begin() + 1, {repetitions, interleaving});
    // Counted before the closing null is added, since argc does not include it.
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    const int result = Nuvra::RunBenchmarksWithRatios(count, args.data(), {"Camera"});
    // The scene's destructor releases the light and destroys the renderers, so it has to run while
    // the runtime is still up.
    Nuvra::s_Scene.reset();
    Nuvra::DestroyJobQueue();
    Nuvra::RuntimeCleanup();
    return result;
}
