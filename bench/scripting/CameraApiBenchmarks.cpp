// The camera as scripts use it against the native calls it wraps:
// WorldToScreenPoint through the managed API against Camera's own
// conversion; one frame of pointer messages (DoSendMouseEvents) over four
// cameras with a ray-cast fake against the same four picks made natively
// (pixel-rectangle test, ray through the pointer, masked ray cast).

#include "Platform/Vorpex/GarbageCollector.h"
#include "Runtime/Camera/Bindings/CameraBindings.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/GUI/SendMouseEvents.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Nuvra
{
namespace
{
// Both pick benchmarks loop over or dispatch to this many cameras, so the time of one iteration
// grows with it.
constexpr int kCameraCount = 4;

// Every display index reports the same active 750 x 1334 surface, so the cameras' pixel rectangles
// need no window or graphics device.
class FixedDisplay final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t, int32_t& width, int32_t& height) override
    {
        width = 750;
        height = 1334;
        return true;
    }
    bool IsDisplayActive(int32_t) override { return true; }
};

// A cheap ray test: hits the one object when the ray points forward.
class ForwardRaycast final : public IRaycast
{
public:
    // Origin and distance are ignored and the hit record is left unwritten. For a unit direction,
    // z above 0.5 means within 60 degrees of +z; an empty layer mask misses.
    bool Raycast(const Vector3f&, const Vector3f& direction, uint32_t layerMask, int32_t, RaycastHit&,
                 float) const override
    {
        return layerMask != 0 && direction.z > 0.5f;
    }
    // Returns the target whatever the record holds, which is why Raycast can leave it unfilled.
    GameObject* GetHitGameObject(const RaycastHit&) const override { return m_Hit; }
    GameObject* m_Hit = nullptr;
};

// SetUp hands out raw pointers to this and to g_Raycast, so both have static storage and outlive
// every case.
FixedDisplay g_Display;
ForwardRaycast g_Raycast;
std::vector<Camera*> g_Cameras;

// Each case calls this first, and the library may enter a case several times while it picks an
// iteration count. The flag keeps the work to one pass; a second would append four more cameras to
// g_Cameras.
void SetUp()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    if (!IsMainThreadRecorded())
        RecordMainThread();
    NuvraEngine::RegisterScriptingApiClasses();
    RegisterEngineClasses();
    RegisterGraphicsClasses();
    RegisterScriptingClasses();
    RegisterPlayerClasses();
    // The handler has to exist before the classes initialise, since they register their messages
    // with it, and the table is built only after that.
    CreateMessageHandler();
    GetClassRegistry().InitializeClasses();
    GetClassRegistry().CallClassInitializeCallbacks();
    BuildMessageTable();
    InitializeManagerTableClassIDs();
    InstallPlayerBindings();
    InstallCameraBindings();
    StartScriptingRuntimeForDataFolder("/nonexistent/Data");
    const char* images[] = {NuvraEngine::kEngineImageName};
    OpenScriptAssemblies(images, 1);
    // Dropped and fetched again once the image is open, so that a set looked up earlier is not
    // kept.
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
    BuildScriptingClassTables();
    auto* input =
        static_cast<InputManager*>(ProduceObject(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    input->ResetToDefaults();
    // The centre of the 750 x 1334 display. PicksNative repeats these numbers, so change the two
    // together.
    input->SetMousePosition(375, 667);
    SetManagerInTable(kInputManagerIndex, input);
    SetCameraDisplaySource(&g_Display);
    g_Raycast.m_Hit = CreateGameObjectWithTransform("Target");
    SetPhysXRaycast(&g_Raycast);
    // The cameras share one position and differ only in depth, 0 to 3, so each makes the same
    // pick.
    for (int i = 0; i < kCameraCount; ++i)
    {
        GameObject* gameObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        Camera* camera = gameObject->QueryComponent<Camera>();
        camera->SetDepth(static_cast<float>(i));
        gameObject->GetTransform().SetPosition(Vector3f(0.0f, 1.0f, -10.0f));
        g_Cameras.push_back(camera);
    }
    GetCameraRenderManager().ApplyPendingChanges();
}

void WorldToScreenNative(benchmark::State& state)
{
    SetUp();
    const Camera& camera = *g_Cameras[0];
    // With the camera at (0, 1, -10), unrotated, this point lies 8 units ahead and 0.5 below.
    // WorldToScreenManaged must start from the same point for the ratio to hold.
    Vector3f point(0.0f, 0.5f, -2.0f);
    for (auto _ : state)
    {
        Vector3f screen;
        camera.WorldToScreenPoint(point, screen);
        point.x = -point.x;
        benchmark::DoNotOptimize(screen);
    }
}

void WorldToScreenManaged(benchmark::State& state)
{
    SetUp();
    // The wrapper is fetched once, before the loop, so its creation stays out of the measured
    // time.
    auto* camera = static_cast<NuvraEngine::Camera*>(GetOrCreateScriptingWrapper(g_Cameras[0]));
    NuvraEngine::Vector3 point(0.0f, 0.5f, -2.0f);
    for (auto _ : state)
    {
        NuvraEngine::Vector3 screen = camera->WorldToScreenPoint(point);
        point.x = -point.x;
        benchmark::DoNotOptimize(screen);
    }
}

// The same picks the dispatch makes, without the managed layer or messages.
void PicksNative(benchmark::State& state)
{
    SetUp();
    const Vector2f pointer(375.0f, 667.0f);
    for (auto _ : state)
    {
        GameObject* hit = nullptr;
        // g_Cameras is in ascending depth and a later hit overwrites an earlier one, so the
        // deepest-numbered camera that hits wins; a miss keeps the previous result.
        for (Camera* camera : g_Cameras)
        {
            if (!camera->GetPixelRect().Contains(pointer))
                continue;
            const Ray ray = camera->ScreenPointToRay(pointer);
            Vector3f direction;
            // Stretches the gap between the clip planes along a slanted ray: planes 100 apart and
            // a z of 0.8 give 125. World z serves as the forward axis only because the cameras are
            // unrotated.
            const float distance = (camera->GetFar() - camera->GetNear()) / ray.m_Direction.z;
            RaycastHit record;
            // The order matters: CameraPickRay fills direction, which the cast then reads, and a
            // false result skips the cast.
            if (CameraPickRay(ray.m_Origin, ray.m_Direction, distance, direction) &&
                g_Raycast.Raycast(ray.m_Origin, direction, CameraPickMask(*camera), 0, record, distance))
                hit = g_Raycast.GetHitGameObject(record);
        }
        benchmark::DoNotOptimize(hit);
    }
}

void PicksManaged(benchmark::State& state)
{
    SetUp();
    for (auto _ : state)
    {
        NuvraEngine::SendMouseEvents::DoSendMouseEvents(1);
        benchmark::DoNotOptimize(NuvraEngine::SendMouseEvents::s_FrameHits[1].target);
    }
}

// The part before the slash pairs a case with its baseline, and the "reference" suffix must match
// the string main passes.
BENCHMARK(WorldToScreenNative)->Name("CameraWorldToScreenPoint/reference");
BENCHMARK(WorldToScreenManaged)->Name("CameraWorldToScreenPoint/api");
BENCHMARK(PicksNative)->Name("MouseEventsFourCameras/reference");
BENCHMARK(PicksManaged)->Name("MouseEventsFourCameras/api");
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // The collector starts on the main thread, which runs every case.
    Nuvra::Vorpex::InitializeCollector();
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"reference"});
}
