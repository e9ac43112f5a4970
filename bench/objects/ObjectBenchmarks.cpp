// The instance-ID map against a standard hash map with the same keys (the
// runtime IDs -12, -14, ...) at 100k live entries, and the object model's
// produce-and-destroy round trip (factory, ID, map entry under the lock,
// callbacks check, erase, free with the label) against plain new/delete of
// the same class.

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kLiveObjects = 100000;
constexpr int kChurn = 1000; // entries inserted and erased per iteration

int32_t RuntimeID(int i)
{
    return kFirstRuntimeInstanceIDCounter - kRuntimeInstanceIDStep * (i + 1);
}

// A stand-in pointer: the maps never dereference their values.
Object* FakeObject(int i)
{
    return reinterpret_cast<Object*>(static_cast<uintptr_t>(i + 1) * 16);
}

template <class Map>
void Fill(Map& map)
{
    for (int i = 0; i < kLiveObjects; ++i)
        map.insert({RuntimeID(i), FakeObject(i)});
}

ObjectIDMap& FilledObjectIDMap()
{
    static ObjectIDMap* map = [] {
        auto* made = new ObjectIDMap();
        for (int i = 0; i < kLiveObjects; ++i)
            made->Insert(RuntimeID(i), FakeObject(i));
        return made;
    }();
    return *map;
}

std::unordered_map<int, Object*>& FilledUnorderedMap()
{
    static auto* map = [] {
        auto* made = new std::unordered_map<int, Object*>();
        made->reserve(131072);
        Fill(*made);
        return made;
    }();
    return *map;
}

void Lookup_ObjectIDMap(benchmark::State& state)
{
    const ObjectIDMap& map = FilledObjectIDMap();
    for (auto _ : state)
    {
        uintptr_t sum = 0;
        for (int i = 0; i < kLiveObjects; ++i)
            sum += reinterpret_cast<uintptr_t>(map.Find(RuntimeID(i)));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLiveObjects);
}

void Lookup_UnorderedMap(benchmark::State& state)
{
    const std::unordered_map<int, Object*>& map = FilledUnorderedMap();
    for (auto _ : state)
    {
        uintptr_t sum = 0;
        for (int i = 0; i < kLiveObjects; ++i)
        {
            auto found = map.find(RuntimeID(i));
            sum += reinterpret_cast<uintptr_t>(found != map.end() ? found->second : nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLiveObjects);
}

// Insert kChurn new IDs beyond the live ones, then erase them again.
void InsertErase_ObjectIDMap(benchmark::State& state)
{
    ObjectIDMap& map = FilledObjectIDMap();
    for (auto _ : state)
    {
        for (int i = kLiveObjects; i < kLiveObjects + kChurn; ++i)
            map.Insert(RuntimeID(i), FakeObject(i));
        for (int i = kLiveObjects; i < kLiveObjects + kChurn; ++i)
            map.Erase(RuntimeID(i));
    }
    state.SetItemsProcessed(state.iterations() * kChurn * 2);
}

void InsertErase_UnorderedMap(benchmark::State& state)
{
    std::unordered_map<int, Object*>& map = FilledUnorderedMap();
    for (auto _ : state)
    {
        for (int i = kLiveObjects; i < kLiveObjects + kChurn; ++i)
            map.insert({RuntimeID(i), FakeObject(i)});
        for (int i = kLiveObjects; i < kLiveObjects + kChurn; ++i)
            map.erase(RuntimeID(i));
    }
    state.SetItemsProcessed(state.iterations() * kChurn * 2);
}

// The same record as EditorExtension, but deletable with plain delete.
class PlainEditorExtension final : public EditorExtension
{
public:
    using EditorExtension::EditorExtension;
    ~PlainEditorExtension() override = default;
};

void ProduceDestroy_ObjectModel(benchmark::State& state)
{
    for (auto _ : state)
    {
        Object* object = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
        benchmark::DoNotOptimize(object);
        DestroySingleObject(object);
    }
    // Runtime IDs are used up fast here; start again for the next run.
    SetRuntimeInstanceIDCounter(kFirstRuntimeInstanceIDCounter);
}

void ProduceDestroy_NewDelete(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto* object = new PlainEditorExtension(kMemBaseObject, kCreateObjectDefault);
        benchmark::DoNotOptimize(object);
        delete object;
    }
}

BENCHMARK(Lookup_ObjectIDMap)->Name("Lookup100k/object_id_map");
BENCHMARK(Lookup_UnorderedMap)->Name("Lookup100k/unordered_map");
BENCHMARK(InsertErase_ObjectIDMap)->Name("InsertErase1kAt100k/object_id_map");
BENCHMARK(InsertErase_UnorderedMap)->Name("InsertErase1kAt100k/unordered_map");
BENCHMARK(ProduceDestroy_ObjectModel)->Name("ProduceDestroy/object_model");
BENCHMARK(ProduceDestroy_NewDelete)->Name("ProduceDestroy/new_delete");
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    Nuvra::RegisterEngineClasses();
    Nuvra::GetClassRegistry().InitializeClasses();
    // A map of 100k live objects, as the benchmarks assume.
    for (int i = 0; i < Nuvra::kLiveObjects; ++i)
        Nuvra::GetObjectIDMap().Insert(-1000000 - 2 * i, Nuvra::FakeObject(i));
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"unordered_map", "new_delete", "virtual_call", "priority_queue", "synchronous_delete", "write_read", "memcpy", "map_walk"});
    Nuvra::RuntimeCleanup();
    return result;
}
