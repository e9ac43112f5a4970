// The job system against oneTBB, measured side by side; the program prints
// each case's ratio to its reference after the table:
//   ForEach1MFloats/Nuvra        vs ForEach1MFloats/TBB_parallel_for  (and a serial loop)
//   EmptyJobs10k/Nuvra_*         vs EmptyJobs10k/TBB_task_group
//   FrameBursts/Nuvra            vs FrameBursts/TBB_parallel_for
// The job system runs processors - 1 workers plus the waiting main thread;
// oneTBB uses its default arena (one thread per processor); both count the
// processors the process may run on.

#include "Runtime/Core/Jobs/BlockRange.h"
#include "Runtime/Core/Jobs/JobBatchDispatcher.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include <chrono>
#include <thread>
#include <vector>

namespace
{
using namespace Nuvra;

constexpr int kFloatCount = 1 << 20;
constexpr int kEmptyJobCount = 10000;
// Below this many floats per job the scheduling costs more than the loop.
constexpr int kMinimumFloatsPerJob = 4096;

inline void Step(float& value)
{
    value = value * 1.0001f + 0.5f;
}

struct ForEachData
{
    float* m_Values;
    BlockRange m_Ranges[kMaxBlockRangeJobCount];
};

void StepRange(void* userData, unsigned index)
{
    ForEachData* const data = static_cast<ForEachData*>(userData);
    const BlockRange& range = data->m_Ranges[index];
    float* const values = data->m_Values + range.m_StartIndex;
    for (int item = 0; item < range.m_RangeSize; ++item)
        Step(values[item]);
}

void ForEach1MFloats_Serial(benchmark::State& state)
{
    std::vector<float> values(kFloatCount, 1.0f);
    for (auto _ : state)
    {
        for (float& value : values)
            Step(value);
        benchmark::DoNotOptimize(values.data());
    }
}

void ForEach1MFloats_Nuvra(benchmark::State& state)
{
    std::vector<float> values(kFloatCount, 1.0f);
    ForEachData data{values.data(), {}};
    for (auto _ : state)
    {
        const int ranges =
            ConfigureBlockRangesWithMinIndices(data.m_Ranges, kFloatCount, kMinimumFloatsPerJob);
        JobFence fence;
        ScheduleJobForEach(fence, StepRange, &data, static_cast<unsigned>(ranges), nullptr,
                           kJobScheduleReleaseImmediately);
        WaitForJobFence(fence);
        benchmark::DoNotOptimize(values.data());
    }
}

void ForEach1MFloats_TBB_parallel_for(benchmark::State& state)
{
    std::vector<float> values(kFloatCount, 1.0f);
    float* const data = values.data();
    for (auto _ : state)
    {
        tbb::parallel_for(tbb::blocked_range<int>(0, kFloatCount),
                          [data](const tbb::blocked_range<int>& range)
                          {
                              for (int item = range.begin(); item != range.end(); ++item)
                                  Step(data[item]);
                          });
        benchmark::DoNotOptimize(values.data());
    }
}

void EmptyJob(void*) {}

void EmptyIndexedJob(void*, unsigned) {}

// One group of 10k jobs, one fence.
void EmptyJobs10k_Nuvra_OneGroup(benchmark::State& state)
{
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJobForEach(fence, EmptyIndexedJob, nullptr, kEmptyJobCount, nullptr,
                           kJobScheduleReleaseImmediately);
        WaitForJobFence(fence);
    }
}

// 10k one-job groups, each with its own fence, handed over in batches of 64.
void EmptyJobs10k_Nuvra_Batched(benchmark::State& state)
{
    std::vector<JobFence> fences(kEmptyJobCount);
    for (auto _ : state)
    {
        {
            JobBatchDispatcher batch(kJobScheduleDefault, 64);
            for (JobFence& fence : fences)
                batch.ScheduleJob(fence, EmptyJob, nullptr);
        }
        for (JobFence& fence : fences)
            WaitForJobFence(fence);
    }
}

// 10k separately scheduled one-job groups.
void EmptyJobs10k_Nuvra_ScheduleJob(benchmark::State& state)
{
    std::vector<JobFence> fences(kEmptyJobCount);
    for (auto _ : state)
    {
        for (JobFence& fence : fences)
            ScheduleJob(fence, EmptyJob, nullptr, kJobScheduleReleaseImmediately);
        for (JobFence& fence : fences)
            WaitForJobFence(fence);
    }
}

void EmptyJobs10k_TBB_task_group(benchmark::State& state)
{
    for (auto _ : state)
    {
        tbb::task_group group;
        for (int job = 0; job < kEmptyJobCount; ++job)
            group.run([] {});
        group.wait();
    }
}

// A game frame's pattern: a few short for-each groups a little serial work
// apart, each waited for, then the main thread blocks (as it does on the
// rasteriser or the frame's pacing) while the workers have nothing to do.
// The wall time shows what waking the workers for each burst costs; the
// processor time (the whole process's) shows what they burn while idle.
constexpr int kFrameGroups = 6;
constexpr int kFrameGroupFloats = 8 * kMinimumFloatsPerJob;
constexpr int kFrameSerialFloats = 16384;
constexpr auto kFrameIdleGap = std::chrono::microseconds(500);

void FrameBursts_Nuvra(benchmark::State& state)
{
    std::vector<float> values(kFrameGroups * kFrameGroupFloats + kFrameSerialFloats, 1.0f);
    std::vector<ForEachData> groups(kFrameGroups);
    for (int group = 0; group < kFrameGroups; ++group)
        groups[group].m_Values = values.data() + group * kFrameGroupFloats;
    float* const serial = values.data() + kFrameGroups * kFrameGroupFloats;
    for (auto _ : state)
    {
        for (ForEachData& data : groups)
        {
            const int ranges =
                ConfigureBlockRangesWithMinIndices(data.m_Ranges, kFrameGroupFloats, kMinimumFloatsPerJob);
            JobFence fence;
            ScheduleJobForEach(fence, StepRange, &data, static_cast<unsigned>(ranges), nullptr);
            WaitForJobFence(fence);
            for (int item = 0; item < kFrameSerialFloats; ++item)
                Step(serial[item]);
        }
        std::this_thread::sleep_for(kFrameIdleGap);
        benchmark::DoNotOptimize(values.data());
    }
}

void FrameBursts_TBB_parallel_for(benchmark::State& state)
{
    std::vector<float> values(kFrameGroups * kFrameGroupFloats + kFrameSerialFloats, 1.0f);
    float* const serial = values.data() + kFrameGroups * kFrameGroupFloats;
    for (auto _ : state)
    {
        for (int group = 0; group < kFrameGroups; ++group)
        {
            float* const data = values.data() + group * kFrameGroupFloats;
            tbb::parallel_for(tbb::blocked_range<int>(0, kFrameGroupFloats, kMinimumFloatsPerJob),
                              [data](const tbb::blocked_range<int>& range)
                              {
                                  for (int item = range.begin(); item != range.end(); ++item)
                                      Step(data[item]);
                              });
            for (int item = 0; item < kFrameSerialFloats; ++item)
                Step(serial[item]);
        }
        std::this_thread::sleep_for(kFrameIdleGap);
        benchmark::DoNotOptimize(values.data());
    }
}

void RegisterBenchmarks()
{
    struct Case
    {
        const char* m_Name;
        void (*m_Function)(benchmark::State&);
    };
    const Case cases[] = {
        {"ForEach1MFloats/Serial", ForEach1MFloats_Serial},
        {"ForEach1MFloats/Nuvra", ForEach1MFloats_Nuvra},
        {"ForEach1MFloats/TBB_parallel_for", ForEach1MFloats_TBB_parallel_for},
        {"EmptyJobs10k/Nuvra_OneGroup", EmptyJobs10k_Nuvra_OneGroup},
        {"EmptyJobs10k/Nuvra_Batched", EmptyJobs10k_Nuvra_Batched},
        {"EmptyJobs10k/Nuvra_ScheduleJob", EmptyJobs10k_Nuvra_ScheduleJob},
        {"EmptyJobs10k/TBB_task_group", EmptyJobs10k_TBB_task_group},
    };
    // Wall-clock time: the work happens on other threads.
    for (const Case& benchmarkCase : cases)
        benchmark::RegisterBenchmark(benchmarkCase.m_Name, benchmarkCase.m_Function)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    // The frame cases count every thread's processor time, not the main one's.
    const Case frameCases[] = {
        {"FrameBursts/Nuvra", FrameBursts_Nuvra},
        {"FrameBursts/TBB_parallel_for", FrameBursts_TBB_parallel_for},
    };
    for (const Case& benchmarkCase : frameCases)
        benchmark::RegisterBenchmark(benchmarkCase.m_Name, benchmarkCase.m_Function)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
}
} // namespace

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    // Like oneTBB, the pool is sized by the processors this process may run
    // on, so a run under taskset compares like with like.
    Nuvra::CreateJobQueue("Nuvra Job System", "Worker Thread",
                          Nuvra::CalculateJobQueueWorkerCount(-1, Nuvra::GetProcessorCount()));
    RegisterBenchmarks();
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"TBB_parallel_for", "TBB_task_group"});
    Nuvra::DestroyJobQueue();
    Nuvra::RuntimeCleanup();
    return result;
}
