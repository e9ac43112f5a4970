// Unused-asset collection over 100,000 live objects: 12,500 scene game
// objects, each with a transform and a renderer using its own material with
// a texture (62,500 objects in use), and 18,750 unreferenced material and
// texture pairs (37,500 objects) made again before every run, outside the
// timing. The reference destroys exactly those unreferenced objects one by
// one, as if the garbage were known without marking. A second case collects
// over 100,000 objects that are all in use (nothing to delete). The time the
// collection reports for itself is shown as "reported_ms"; "per_object" is
// the time per live object.

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Objects/BatchDeleteObjects.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/UnusedAssetCollection.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace Nuvra
{
// An asset with one reference (row Material: walked field by field).
class BenchMaterial : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(BenchMaterial, ClassIDs::Material, EditorExtension)
public:
    BenchMaterial(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    PPtr<Object> m_MainTexture;
};

// A texture (row Texture2D: its references are never followed).
class BenchTexture : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(BenchTexture, ClassIDs::Texture2D, EditorExtension)
public:
    BenchTexture(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
};

// A renderer with its materials (row MeshRenderer).
class BenchRenderer : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(BenchRenderer, ClassIDs::MeshRenderer, Component)
public:
    BenchRenderer(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    dynamic_array<PPtr<Object>> m_Materials{kMemSerialization};
};

template <class TransferFunction> void BenchMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MainTexture, "m_MainTexture");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(BenchMaterial)

template <class TransferFunction> void BenchTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(BenchTexture)

template <class TransferFunction> void BenchRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Materials, "m_Materials");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(BenchRenderer)

namespace
{
constexpr int kLiveObjects = 100000;
constexpr int kSceneObjectsWithGarbage = 12500;                                  // 5 objects each
constexpr int kGarbagePairs = (kLiveObjects - 5 * kSceneObjectsWithGarbage) / 2; // 18,750
constexpr int kSceneObjectsAllUsed = kLiveObjects / 5;                           // 20,000

template <class T> T* Make()
{
    Object* object = T::Produce(kMemBaseObject, kCreateObjectDefault);
    RegisterRuntimeObject(object);
    return static_cast<T*>(object);
}

BenchMaterial* MakeMaterialWithTexture()
{
    BenchMaterial* material = Make<BenchMaterial>();
    material->m_MainTexture = PPtr<Object>(Make<BenchTexture>());
    return material;
}

// Game object, transform, renderer, material, texture.
void BuildScene(int gameObjectCount, std::vector<int32_t>& made)
{
    for (int i = 0; i < gameObjectCount; ++i)
    {
        GameObject* gameObject = Make<GameObject>();
        Transform* transform = Make<Transform>();
        BenchRenderer* renderer = Make<BenchRenderer>();
        BenchMaterial* material = MakeMaterialWithTexture();
        renderer->m_Materials.push_back(PPtr<Object>(material));
        gameObject->AppendComponentEntry(transform);
        gameObject->AppendComponentEntry(renderer);
        for (Object* object : {static_cast<Object*>(gameObject), static_cast<Object*>(transform),
                               static_cast<Object*>(renderer), static_cast<Object*>(material),
                               material->m_MainTexture.Dereference()})
            made.push_back(object->GetInstanceID());
    }
}

void MakeGarbage(std::vector<Object*>& garbage)
{
    garbage.clear();
    for (int i = 0; i < kGarbagePairs; ++i)
    {
        BenchMaterial* material = MakeMaterialWithTexture();
        garbage.push_back(material);
        garbage.push_back(material->m_MainTexture.Dereference());
    }
}

// The collection's timing line, read as it is printed; the texts stay off
// the output.
double s_ReportedMilliseconds = 0;
int SwallowReport(int, const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, arguments);
    float total = 0;
    if (std::sscanf(text, "Total: %f ms", &total) == 1)
        s_ReportedMilliseconds += total;
    return 0;
}

// The benchmark binary keeps other entries in the instance-ID map (some
// are not real objects); they are set aside while the collection's own
// objects are the only ones loaded, and put back afterwards.
class CollectionScope
{
public:
    explicit CollectionScope(int sceneGameObjects)
    {
        for (const auto& entry : GetObjectIDMap())
            m_SetAside.emplace_back(entry.first, entry.second);
        for (const auto& entry : m_SetAside)
            GetObjectIDMap().Erase(entry.first);
        GameObject::InitializeClass();
        StartBatchDeleteThread();
        m_PreviousHandler = GetConsolePrintHandler();
        SetConsolePrintHandler(&SwallowReport);
        s_ReportedMilliseconds = 0;
        BuildScene(sceneGameObjects, m_Made);
    }
    ~CollectionScope()
    {
        DestroyObjectsByInstanceIDs(m_Made.data(), m_Made.size());
        StopBatchDeleteThread();
        SetConsolePrintHandler(m_PreviousHandler);
        for (const auto& entry : m_SetAside)
            GetObjectIDMap().Insert(entry.first, entry.second);
    }

private:
    std::vector<std::pair<int32_t, Object*>> m_SetAside;
    std::vector<int32_t> m_Made;
    ConsolePrintHandler m_PreviousHandler = nullptr;
};

void ReportCounters(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kLiveObjects);
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kLiveObjects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["reported_ms"] =
        state.iterations() > 0 ? s_ReportedMilliseconds / static_cast<double>(state.iterations()) : 0.0;
}

void Collect100k_Collect(benchmark::State& state)
{
    CollectionScope scope(kSceneObjectsWithGarbage);
    std::vector<Object*> garbage;
    for (auto _ : state)
    {
        state.PauseTiming();
        MakeGarbage(garbage);
        state.ResumeTiming();
        GenericSlowGarbageCollector::CollectUnusedAssets(false);
    }
    ReportCounters(state);
}

void Collect100k_SynchronousDelete(benchmark::State& state)
{
    CollectionScope scope(kSceneObjectsWithGarbage);
    std::vector<Object*> garbage;
    for (auto _ : state)
    {
        state.PauseTiming();
        MakeGarbage(garbage);
        state.ResumeTiming();
        for (Object* object : garbage)
            DestroySingleObject(object);
    }
    state.SetItemsProcessed(state.iterations() * kLiveObjects);
}

void CollectNothing100k_Collect(benchmark::State& state)
{
    CollectionScope scope(kSceneObjectsAllUsed);
    for (auto _ : state)
        GenericSlowGarbageCollector::CollectUnusedAssets(false);
    ReportCounters(state);
}

BENCHMARK(Collect100k_Collect)->Name("Collect100k/collect")->Unit(benchmark::kMillisecond);
BENCHMARK(Collect100k_SynchronousDelete)
    ->Name("Collect100k/synchronous_delete")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CollectNothing100k_Collect)->Name("CollectNothing100k/collect")->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Nuvra
