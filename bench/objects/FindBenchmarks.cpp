// A sorted search for one class among many live objects (1k transforms
// among 100k objects): through the per-class lists against the walk over
// every bucket of the instance-ID map followed by the same sort.

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kOtherObjects = 99000;
constexpr int kSearchedObjects = 1000;

// The binary's stand-in entries (not real objects) leave the map while the
// search's own objects are live, and come back afterwards.
class SearchScope
{
public:
    SearchScope()
    {
        for (const auto& entry : GetObjectIDMap())
            m_SetAside.emplace_back(entry.first, entry.second);
        for (const auto& entry : m_SetAside)
            GetObjectIDMap().Erase(entry.first);
        // Interleaved, as a scene's objects are.
        for (int i = 0; i < kOtherObjects + kSearchedObjects; ++i)
        {
            const bool searched = i % ((kOtherObjects + kSearchedObjects) / kSearchedObjects) == 0;
            m_Made.push_back(ProduceObject(searched ? ClassIDs::Transform : ClassIDs::EditorExtension, 0,
                                           kMemBaseObject, kCreateObjectDefault));
        }
    }
    ~SearchScope()
    {
        for (Object* object : m_Made)
            DestroySingleObject(object);
        for (const auto& entry : m_SetAside)
            GetObjectIDMap().Insert(entry.first, entry.second);
        SetRuntimeInstanceIDCounter(kFirstRuntimeInstanceIDCounter);
    }

private:
    std::vector<std::pair<int32_t, Object*>> m_SetAside;
    std::vector<Object*> m_Made;
};

void FindSorted_ClassLists(benchmark::State& state)
{
    SearchScope scope;
    dynamic_array<Object*> found(kMemTempAlloc);
    for (auto _ : state)
    {
        found.clear();
        FindAllObjectsOfClass(ClassIDs::Transform, found, true);
        benchmark::DoNotOptimize(found.data());
    }
    if (found.size() != static_cast<size_t>(kSearchedObjects))
        state.SkipWithError("the search did not find every transform");
}

void FindSorted_MapWalk(benchmark::State& state)
{
    SearchScope scope;
    dynamic_array<Object*> found(kMemTempAlloc);
    for (auto _ : state)
    {
        found.clear();
        FindAllObjectsOfClass(ClassIDs::Transform, found, false); // every bucket of the map
        std::sort(found.begin(), found.end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        benchmark::DoNotOptimize(found.data());
    }
    if (found.size() != static_cast<size_t>(kSearchedObjects))
        state.SkipWithError("the walk did not find every transform");
}

BENCHMARK(FindSorted_ClassLists)->Name("FindSorted1kOf100k/class_lists")->Unit(benchmark::kMicrosecond);
BENCHMARK(FindSorted_MapWalk)->Name("FindSorted1kOf100k/map_walk")->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Nuvra
