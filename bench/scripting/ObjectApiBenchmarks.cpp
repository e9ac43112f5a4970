// The object API's hot paths against the native engine calls they wrap:
// GetComponent<T>() through the result-slot fast path on a game object with
// ten components (the match last) against a direct scan of the native
// component list; Transform's position getter and setter through the
// managed API against the native Transform calls.

#include "Platform/Vorpex/ClassBuilder.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <benchmark/benchmark.h>

namespace Nuvra
{
// Defined at the end of ScriptComponentBenchmarks.cpp and declared here by hand. It has to stay
// outside the unnamed namespace below: inside it, the name would mean a separate function local to
// this file, and the program would not link.
void SetUpScriptingBenchmarks();

namespace
{
constexpr int kFillerCount = 8; // with the transform and the match: ten components

// Each expansion has its own static slot, so the first VorpexClass() call creates the class and
// later calls go through the same slot. The builder adds no methods or fields: a lookup needs only
// the class identity and its base.
#define NUVRA_BENCH_SCRIPT(Name)                                                                                \
    class Name : public NuvraEngine::ScriptBehaviour                                                           \
    {                                                                                                          \
    public:                                                                                                    \
        using VorpexBase = NuvraEngine::ScriptBehaviour;                                                       \
        static Vorpex::ScriptingClass* VorpexClass()                                                           \
        {                                                                                                      \
            static Vorpex::ClassSlot slot;                                                                     \
            return Vorpex::EnsureClass(                                                                        \
                slot, {Vorpex::ClassKind::kReference, "Bench", #Name, "Bench.dll", Vorpex::kTypeAttributePublic}, \
                [](Vorpex::ScriptingClass* klass) { Vorpex::ClassBuilder<Name> builder(klass); });              \
        }                                                                                                      \
    };
// The two are siblings under ScriptBehaviour. A filler neither equals nor derives from
// BenchTarget, so a search has to pass over all eight fillers.
NUVRA_BENCH_SCRIPT(BenchFiller)
NUVRA_BENCH_SCRIPT(BenchTarget)
#undef NUVRA_BENCH_SCRIPT

void SetUp()
{
    static bool s_Done = false;
    // The benchmark library may call a case several times while it settles on an iteration count,
    // and every case here calls SetUp, so only the first call does the work.
    if (s_Done)
        return;
    s_Done = true;
    SetUpScriptingBenchmarks();
    BuildScriptingClassTables();
}

GameObject* MakeTenComponentObject()
{
    GameObject* gameObject = CreateGameObjectWithTransform("Crowded");
    for (int i = 0; i < kFillerCount; ++i)
        gameObject->AddComponent(ClassIDs::ScriptBehaviour, BenchFiller::VorpexClass(), nullptr);
    gameObject->AddComponent(ClassIDs::ScriptBehaviour, BenchTarget::VorpexClass(), nullptr);
    return gameObject;
}

// What a native caller does: walk the list for the first script component
// whose class is the class or derives from it.
__attribute__((noinline)) ScriptBehaviour* FindNative(const GameObject& gameObject, ScriptingClassPtr klass)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The test has to come before the cast: static_cast checks nothing, and the transform in
        // the same list is not a script component.
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassIDs::ScriptBehaviour)
            continue;
        auto* script = static_cast<ScriptBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        ScriptingClassPtr scriptClass = script->GetScriptClass();
        // Equality is tried first, so the match itself skips the derivation check. Each filler
        // fails both tests, which makes eight derivation checks per search before BenchTarget is
        // found.
        if (scriptClass == klass || ScriptingClassDerivesFrom(scriptClass, klass))
            return script;
    }
    return nullptr;
}

void GetComponentNative(benchmark::State& state)
{
    SetUp();
    GameObject* gameObject = MakeTenComponentObject();
    ScriptingClassPtr klass = BenchTarget::VorpexClass();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindNative(*gameObject, klass));
    DestroyGameObjectHierarchy(*gameObject);
}

void GetComponentManaged(benchmark::State& state)
{
    SetUp();
    GameObject* gameObject = MakeTenComponentObject();
    // Fetched once before the loop, so the timing covers the lookup and not the making of the
    // wrapper.
    auto* wrapper = static_cast<NuvraEngine::GameObject*>(GetOrCreateScriptingWrapper(gameObject));
    // This lookup is outside the timing. If it fails, SkipWithError makes the loop below run zero
    // times, and control still reaches the destruction at the end.
    if (wrapper->GetComponent<BenchTarget>() == nullptr)
        state.SkipWithError("the lookup found nothing");
    for (auto _ : state)
        benchmark::DoNotOptimize(wrapper->GetComponent<BenchTarget>());
    DestroyGameObjectHierarchy(*gameObject);
}

// A child two levels down, so that the world position is a real computation.
Transform* MakeNestedTransform(GameObject*& root)
{
    // The root goes back through the reference parameter because the caller needs it to destroy
    // the whole hierarchy in one call, while the return value is the leaf's transform.
    root = CreateGameObjectWithTransform("Root");
    GameObject* middle = CreateGameObjectWithTransform("Middle");
    GameObject* leaf = CreateGameObjectWithTransform("Leaf");
    middle->QueryTransform()->SetParent(root->QueryTransform());
    leaf->QueryTransform()->SetParent(middle->QueryTransform());
    root->QueryTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    return leaf->QueryTransform();
}

void PositionNative(benchmark::State& state)
{
    SetUp();
    GameObject* root = nullptr;
    Transform* transform = MakeNestedTransform(root);
    float step = 0.0f;
    for (auto _ : state)
    {
        Vector3f position = transform->GetPosition();
        position.x += step;
        transform->SetPosition(position);
        // The steps run 0, 1, -1, 1, -1, so an x that starts at 1 goes 1, 2, 1, 2. Each write
        // after the first changes the position, yet it does not drift however long the loop runs.
        step = step == 0.0f ? 1.0f : -step;
        benchmark::DoNotOptimize(position);
    }
    DestroyGameObjectHierarchy(*root);
}

void PositionManaged(benchmark::State& state)
{
    SetUp();
    GameObject* root = nullptr;
    auto* transform = static_cast<NuvraEngine::Transform*>(GetOrCreateScriptingWrapper(MakeNestedTransform(root)));
    float step = 0.0f;
    for (auto _ : state)
    {
        NuvraEngine::Vector3 position = transform->get_position();
        position.x += step;
        transform->set_position(position);
        step = step == 0.0f ? 1.0f : -step;
        benchmark::DoNotOptimize(position);
    }
    DestroyGameObjectHierarchy(*root);
}

// The cases of a pair share the name before the slash. "reference" is also the variant name that
// main in ScriptingBenchmarks.cpp passes to RunBenchmarksWithRatios.
BENCHMARK(GetComponentNative)->Name("GetComponentTenComponents/reference");
BENCHMARK(GetComponentManaged)->Name("GetComponentTenComponents/api");
BENCHMARK(PositionNative)->Name("TransformPositionGetSet/reference");
BENCHMARK(PositionManaged)->Name("TransformPositionGetSet/api");
} // namespace
} // namespace Nuvra
