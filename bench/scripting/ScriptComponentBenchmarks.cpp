// Script components against plain C++: Update of 10k script components
// through the update manager and the method table against 10k direct
// virtual calls; one coroutine step yielding null, run through the
// delayed-call pass and Coroutine::Run, against the bare managed enumerator
// step. The scripting side (classes, runtime, engine API image, managers) is
// set up once, on first use.

#include "Platform/Vorpex/ClassBuilder.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptAssemblyManager.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kComponentCount = 10000;

// The clock that the set-up installs. Its three time getters return the same m_Time, and only
// StepCoroutine moves it, so the update case runs with time standing still.
class BenchClock : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return m_Time; }
    double GetFrameTime() const override { return m_Time; }
    double GetActiveTime() const override { return m_Time; }
    int32_t GetFrameCount() const override { return m_Frame; }
    double m_Time = 0.0;
    int32_t m_Frame = 0;
};

// Both kinds of Update raise this one counter, so the two loops do the same work per call and
// differ in how the call is reached.
int32_t g_Updates = 0;

class BenchUpdater : public NuvraEngine::ScriptBehaviour
{
public:
    using VorpexBase = NuvraEngine::ScriptBehaviour;
    void Update() { ++g_Updates; }
    // The body never finishes, so a benchmark may step it as often as it likes; each resume goes
    // once round the loop to the next yield.
    Vorpex::ManagedEnumerator YieldForever()
    {
        for (;;)
            co_yield nullptr;
    }

    static Vorpex::ScriptingClass* VorpexClass()
    {
        static Vorpex::ClassSlot slot;
        return Vorpex::EnsureClass(slot, {Vorpex::ClassKind::kReference, "Bench", "BenchUpdater", "Bench.dll", Vorpex::kTypeAttributePublic},
                                   [](Vorpex::ScriptingClass* klass) {
                                       Vorpex::ClassBuilder<BenchUpdater> builder(klass);
                                       // Registered by name so that the update manager can reach
                                       // it through the method table. YieldForever needs no entry,
                                       // because the benchmarks call it straight from C++.
                                       builder.AddMethod<&BenchUpdater::Update>("Update", Vorpex::kMethodPublic);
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
    // noinline keeps the increment behind a real call even where the compiler can work out the
    // target type.
    __attribute__((noinline)) void Update() override { ++g_Updates; }
};

// Has static lifetime because SetUpScripting hands out its address for the rest of the run.
BenchClock g_Clock;

// The engine as the player's start-up leaves it, once.
void SetUpScripting()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    if (!IsMainThreadRecorded())
        RecordMainThread();
    NuvraEngine::RegisterScriptingApiClasses();
    // Called for its side effect: the first call creates the class, which carries the image name
    // Bench.dll that OpenScriptAssemblies is given below.
    BenchUpdater::VorpexClass();
    RegisterEngineClasses();
    RegisterScriptingClasses();
    CreateMessageHandler();
    GetClassRegistry().InitializeClasses();
    GetClassRegistry().CallClassInitializeCallbacks();
    BuildMessageTable();
    StartScriptingRuntimeForDataFolder("/nonexistent/Data");
    const char* images[] = {NuvraEngine::kEngineImageName, "Bench.dll"};
    OpenScriptAssemblies(images, 2);
    // Released before it is fetched, so that the next line gathers the common classes with the
    // images open and does not reuse an earlier set.
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
    SetManagerInTable(kScriptAssemblyManagerIndex,
                      ProduceObject(ClassIDs::ScriptAssemblyManager, 0, kMemBaseObject, kCreateObjectDefault));
    // StepCoroutine later obtains this manager through GetDelayedCallManager, so it has to be in
    // the table before that case runs.
    SetManagerInTable(kDelayedCallManagerIndex,
                      ProduceObject(ClassIDs::DelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
    SetTimeManagerInterface(&g_Clock);
    InitializeBehaviourManagers();
}

void UpdateDirectVirtual(benchmark::State& state)
{
    std::vector<std::unique_ptr<VirtualUpdater>> updaters;
    for (int i = 0; i < kComponentCount; ++i)
        updaters.push_back(std::make_unique<VirtualUpdaterImpl>());
    for (auto _ : state)
    {
        for (const std::unique_ptr<VirtualUpdater>& updater : updaters)
            updater->Update();
        benchmark::DoNotOptimize(g_Updates);
    }
}

void UpdateScriptComponents(benchmark::State& state)
{
    SetUpScripting();
    std::vector<GameObject*> gameObjects;
    for (int i = 0; i < kComponentCount; ++i)
    {
        GameObject* gameObject = CreateGameObjectWithTransform("Updater");
        gameObject->AddComponent(ClassIDs::ScriptBehaviour, BenchUpdater::VorpexClass(), nullptr);
        gameObjects.push_back(gameObject);
    }
    GetBehaviourManager().Update(); // joins the lists and runs the Starts outside the timing
    for (auto _ : state)
    {
        GetBehaviourManager().Update();
        benchmark::DoNotOptimize(g_Updates);
    }
    // Without this the components would outlive the run, and the next call of this function, which
    // the library may make while settling the iteration count, would update 20 000 of them and not
    // 10 000.
    for (GameObject* gameObject : gameObjects)
        DestroyGameObjectHierarchy(*gameObject);
}

void StepEnumeratorBare(benchmark::State& state)
{
    SetUpScripting();
    BenchUpdater* owner = Vorpex::New<BenchUpdater>();
    Vorpex::CoroutineEnumerator* enumerator = owner->YieldForever();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(enumerator->MoveNext());
        benchmark::DoNotOptimize(enumerator->get_Current());
    }
    // The enumerator's body is endless and cannot run to its end, so it is stopped by hand.
    enumerator->Stop();
}

void StepCoroutine(benchmark::State& state)
{
    SetUpScripting();
    GameObject* gameObject = CreateGameObjectWithTransform("Stepper");
    auto* component = static_cast<ScriptBehaviour*>(
        gameObject->AddComponent(ClassIDs::ScriptBehaviour, BenchUpdater::VorpexClass(), nullptr));
    auto* script = static_cast<BenchUpdater*>(component->GetInstance());
    // Starting the coroutine before the timing means that the first timed pass already finds a
    // continuation queued.
    component->StartCoroutine_Auto(script->YieldForever().Get());
    DelayedCallManager& calls = GetDelayedCallManager();
    for (auto _ : state)
    {
        // One frame: the continuation queued last frame runs and queues the next.
        ++g_Clock.m_Frame;
        // Time and frame count move together, by 0.02 and one frame per pass. The clock is shared
        // and not reset, so both keep growing when this case runs again.
        g_Clock.m_Time += 0.02;
        calls.Update(kRunDynamicFrameRate);
    }
    DestroyGameObjectHierarchy(*gameObject);
}

BENCHMARK(UpdateDirectVirtual)->Name("Update10kComponents/reference");
BENCHMARK(UpdateScriptComponents)->Name("Update10kComponents/script");
BENCHMARK(StepEnumeratorBare)->Name("CoroutineYieldNull/reference");
BENCHMARK(StepCoroutine)->Name("CoroutineYieldNull/script");
} // namespace
} // namespace Nuvra

namespace Nuvra
{
// The set-up above, for the other benchmark files of this program.
void SetUpScriptingBenchmarks()
{
    // SetUpScripting is local to this file, hence this entry point for the others. Its s_Done flag
    // turns repeat calls into no-ops, whichever file calls first.
    SetUpScripting();
}
} // namespace Nuvra
