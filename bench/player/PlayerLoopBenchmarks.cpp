// One player frame over 1,000 enabled script behaviours whose Update is
// empty, against 1,000 direct virtual calls; and a frame with nothing in it
// (no behaviours, all hooks empty) as a third line of the same case.

#include "Platform/Vorpex/ClassBuilder.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Runtime/Camera/Bindings/CameraBindings.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kBehaviourCount = 1000;

int32_t g_Updates = 0;

class EmptyUpdater : public NuvraEngine::ScriptBehaviour
{
public:
    using VorpexBase = NuvraEngine::ScriptBehaviour;
    void Update() {}

    static Vorpex::ScriptingClass* VorpexClass()
    {
        static Vorpex::ClassSlot slot;
        return Vorpex::EnsureClass(slot,
                                   {Vorpex::ClassKind::kReference, "Bench", "EmptyUpdater", "Bench.dll",
                                    Vorpex::kTypeAttributePublic},
                                   [](Vorpex::ScriptingClass* klass) {
                                       Vorpex::ClassBuilder<EmptyUpdater> builder(klass);
                                       builder.AddMethod<&EmptyUpdater::Update>("Update", Vorpex::kMethodPublic);
                                   });
    }
};

class VirtualUpdater
{
public:
    virtual ~VirtualUpdater() = default;
    virtual void Update() = 0;
};

class VirtualUpdaterImpl final : public VirtualUpdater
{
public:
    __attribute__((noinline)) void Update() override { ++g_Updates; }
};

int QuietConsole(int, const char*, va_list)
{
    return 0;
}

// The player as the shell leaves it after start-up, once per process.
void StartPlayer()
{
    static bool s_Started = false;
    if (s_Started)
        return;
    s_Started = true;
    SetConsolePrintHandler(QuietConsole);
    // The camera calls the frame's own managed mouse-event pass makes: every
    // player program installs them, and without them that pass raises a
    // missing-method exception on every frame. No module is installed, so
    // the module hooks stay empty.
    InstallCameraBindings();
    const char* const argv[] = {"bench_player"};
    EngineInitRuntime(1, argv);
    NuvraEngine::RegisterScriptingApiClasses();
    EmptyUpdater::VorpexClass();
    EngineInitApplicationNoGraphics(NUVRA_PLAYER_BUNDLE);
    const char* images[] = {NuvraEngine::kEngineImageName, "Bench.dll"};
    OpenScriptAssemblies(images, 2);
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
    // The frame's own cost is measured, not a driver's: the recording device
    // stands in for the one the shell would have the engine make.
    if (!HasGfxDevice())
        SetGfxDevice(CreateRecordingGfxDevice());
    EngineInitApplicationGraphics();
    EngineLoadApplication();
}

void DirectVirtualCalls(benchmark::State& state)
{
    std::vector<std::unique_ptr<VirtualUpdater>> updaters;
    for (int i = 0; i < kBehaviourCount; ++i)
        updaters.push_back(std::make_unique<VirtualUpdaterImpl>());
    for (auto _ : state)
    {
        for (const std::unique_ptr<VirtualUpdater>& updater : updaters)
            updater->Update();
        benchmark::DoNotOptimize(g_Updates);
    }
}

void FrameWithBehaviours(benchmark::State& state)
{
    StartPlayer();
    std::vector<GameObject*> gameObjects;
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        GameObject* gameObject = CreateGameObjectWithTransform("Updater");
        gameObject->AddComponent(ClassIDs::ScriptBehaviour, EmptyUpdater::VorpexClass(), nullptr);
        gameObjects.push_back(gameObject);
    }
    PlayerLoop(); // the Starts run outside the timing
    for (auto _ : state)
        PlayerLoop();
    for (GameObject* gameObject : gameObjects)
        DestroyGameObjectHierarchy(*gameObject);
    PlayerLoop();
}

void EmptyFrame(benchmark::State& state)
{
    StartPlayer();
    for (auto _ : state)
        PlayerLoop();
}

BENCHMARK(DirectVirtualCalls)->Name("Frame1000Behaviours/reference");
BENCHMARK(FrameWithBehaviours)->Name("Frame1000Behaviours/frame");
BENCHMARK(EmptyFrame)->Name("Frame1000Behaviours/emptyFrame");
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // The collector starts on the main thread, which runs every case.
    Nuvra::Vorpex::InitializeCollector();
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"reference"});
}
