// Memory benchmarks, each against glibc malloc/free in the same run:
//   AllocFree<size>/<variant>: a batch of blocks of one size allocated and then
//     freed, single-threaded, through the labelled entry points (labels
//     String 66 and BaseObject 50 reach the default allocators, NewDelete 8
//     the system-backed one) or through glibc.
//   Trace/<variant>: a recorded random trace of allocations and frees (mostly
//     16-256 B, some 1-64 KiB) replayed on the pool allocator, the labelled
//     default path or glibc.
// The target is the labelled default path within 1.5x of glibc.

#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "bench/memory/AllocationSources.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/memory/AllocationTrace.h"
#include "bench/Support/RatioReporter.h"
#include "bench/memory/TempAllocatorBenchmarks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kBatchSize = 64;
constexpr int kAlignment = 16;
constexpr uint32_t kPoolSize = 1024 * 1024; // as the memory manager's fallback heap

struct PoolSource
{
    DynamicHeapAllocator<LowLevelAllocator>* m_Heap;
    void* Allocate(size_t size) { return m_Heap->Allocate(size, kAlignment); }
    void Free(void* pointer) { m_Heap->Deallocate(pointer); }
};

template <class Source>
void AllocFreeBatch(benchmark::State& state, Source source, size_t size)
{
    void* blocks[kBatchSize];
    for (auto _ : state)
    {
        for (void*& block : blocks)
        {
            block = source.Allocate(size);
            static_cast<char*>(block)[0] = 1; // touch it, as a caller would
        }
        benchmark::DoNotOptimize(blocks);
        for (void* block : blocks)
            source.Free(block);
    }
    state.SetItemsProcessed(state.iterations() * kBatchSize);
}

template <class Source>
void ReplayTrace(benchmark::State& state, Source source)
{
    const AllocationTrace& trace = GetAllocationTrace();
    std::vector<void*> slots(trace.m_SlotCount, nullptr);
    for (auto _ : state)
    {
        for (const AllocationTrace::Operation& operation : trace.m_Operations)
        {
            void*& slot = slots[operation.m_Slot];
            if (operation.m_Size == 0)
            {
                source.Free(slot);
                slot = nullptr;
            }
            else
            {
                slot = source.Allocate(operation.m_Size);
                static_cast<char*>(slot)[0] = 1;
            }
        }
        benchmark::DoNotOptimize(slots.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(trace.m_Operations.size()));
}

struct NamedLabel
{
    const char* m_Name;
    MemLabel m_Label;
};
constexpr NamedLabel kLabels[] = {{"String", kMemString}, {"BaseObject", kMemBaseObject}, {"NewDelete", kMemNewDelete}};

void RegisterBenchmarks(DynamicHeapAllocator<LowLevelAllocator>* heap)
{
    const size_t sizes[] = {16, 32, 64, 128, 256, 1024, 4096, 16384, 65536};
    for (size_t size : sizes)
    {
        const std::string caseName = "AllocFree" + (size < 1024 ? std::to_string(size) + "B" : std::to_string(size / 1024) + "KiB");
        benchmark::RegisterBenchmark((caseName + "/glibc").c_str(),
                                     [size](benchmark::State& state) { AllocFreeBatch(state, GlibcSource{}, size); });
        for (const NamedLabel& label : kLabels)
        {
            benchmark::RegisterBenchmark((caseName + "/" + label.m_Name).c_str(), [size, label](benchmark::State& state) {
                AllocFreeBatch(state, LabelledSource{label.m_Label}, size);
            });
        }
        benchmark::RegisterBenchmark((caseName + "/Pool").c_str(),
                                     [size, heap](benchmark::State& state) { AllocFreeBatch(state, PoolSource{heap}, size); });
    }

    benchmark::RegisterBenchmark("Trace/glibc", [](benchmark::State& state) { ReplayTrace(state, GlibcSource{}); });
    benchmark::RegisterBenchmark("Trace/Pool", [heap](benchmark::State& state) { ReplayTrace(state, PoolSource{heap}); });
    benchmark::RegisterBenchmark("Trace/String",
                                 [](benchmark::State& state) { ReplayTrace(state, LabelledSource{kMemString}); });
}
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    int result = 0;
    {
        // A private pool allocator configured like the manager's fallback heap.
        Nuvra::DynamicHeapAllocator<Nuvra::LowLevelAllocator> heap(Nuvra::kPoolSize, 0, true, "bench pool");
        Nuvra::RegisterBenchmarks(&heap);
        // A private stack allocator for the push/pop cases, sized like the main thread's.
        Nuvra::StackAllocator stack(1024 * 1024, Nuvra::kMemTempOverflow, "bench stack");
        Nuvra::RegisterTempAllocatorBenchmarks(&stack);
        result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"glibc"});
    }
    Nuvra::RuntimeCleanup();
    return result;
}
