// Sorting 100,000 render objects in the render-object order: the render
// loops' parallel sort (its jobs and the waiting main thread) against
// std::sort of the same records with the same comparator. Wall-clock time.

#include "Runtime/Camera/ParallelSort.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Core/Jobs/JobQueue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kRecordCount = 100000;

// Records spread over a few queues, lightmaps and materials, with random distances.
const std::vector<RenderObjectData>& GetRecords()
{
    static const std::vector<RenderObjectData> s_Records = [] {
        std::vector<RenderObjectData> records(kRecordCount);
        std::mt19937 random(100000);
        std::uniform_real_distribution<float> distance(-400.0f, 0.0f);
        static char s_Materials[16];
        for (RenderObjectData& record : records)
        {
            record.m_SortingKey = 0x80008000u;
            record.m_Queue = static_cast<int16_t>(2000 + 450 * (random() % 2));
            record.m_LightmapIndices = 0xFFFF0000u | (random() % 4);
            record.m_Material = reinterpret_cast<Material*>(&s_Materials[random() % 16]);
            record.m_Distance = distance(random);
        }
        return records;
    }();
    return s_Records;
}

// Pointers compare as materials here: the records carry no real objects.
struct BenchLess
{
    bool operator()(const RenderObjectData& a, const RenderObjectData& b) const
    {
        if (a.m_Queue != b.m_Queue)
            return a.m_Queue < b.m_Queue;
        if (a.m_LightmapIndices != b.m_LightmapIndices)
            return a.m_LightmapIndices < b.m_LightmapIndices;
        if (a.m_Material != b.m_Material)
            return a.m_Material < b.m_Material;
        return DistanceLess(b.m_Distance, a.m_Distance);
    }
};

void SortParallel(benchmark::State& state)
{
    std::vector<RenderObjectData> records;
    int jobs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        records = GetRecords();
        state.ResumeTiming();
        JobFence fence;
        ScheduleParallelSort(fence, records.data(), records.size(), BenchLess{}, &jobs);
        WaitForJobFence(fence);
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["jobs"] = jobs;
    state.counters["workers"] = GetJobQueueThreadCount();
}

void SortStd(benchmark::State& state)
{
    std::vector<RenderObjectData> records;
    for (auto _ : state)
    {
        state.PauseTiming();
        records = GetRecords();
        state.ResumeTiming();
        std::sort(records.begin(), records.end(), BenchLess{});
        benchmark::DoNotOptimize(records.data());
    }
}

BENCHMARK(SortParallel)->Name("RenderSort100000/ParallelSort")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SortStd)->Name("RenderSort100000/StdSort")->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Nuvra
