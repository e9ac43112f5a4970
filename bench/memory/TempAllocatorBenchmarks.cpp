// Temporary-memory benchmarks, each against glibc malloc/free in the same run:
//   StackPushPop<size>/<variant>: 64 blocks pushed and then popped in
//     reverse order through a private StackAllocator ("Stack"), through label
//     TempAlloc on the main thread ("TempAlloc"), through a
//     std::pmr::monotonic_buffer_resource that is released after each batch
//     ("Monotonic"), or through glibc.
//   Threads<n>SameThread/<variant>: n threads each allocating batches of
//     64-byte to 1 KiB blocks and freeing them on the same thread, through
//     labels TempAlloc, TempJobAlloc and String, or glibc.
//   Threads<n>CrossThread/<variant>: the same, but each batch is handed to
//     the next thread, which frees it (TempAlloc is thread-owned and so
//     absent here).

#include "bench/memory/TempAllocatorBenchmarks.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "bench/memory/AllocationSources.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <memory_resource>
#include <mutex>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kBatchSize = 64;
constexpr int kAlignment = 16;
constexpr size_t kStackCapacity = 1024 * 1024;
constexpr int kMaxThreads = 4;

using Batch = std::array<void*, kBatchSize>;

struct StackSource
{
    StackAllocator* m_Stack;
    void* Allocate(size_t size) { return m_Stack->Allocate(size, kAlignment); }
    void Free(void* pointer) { m_Stack->Deallocate(pointer); }
};

template <class Source> void PushPop(benchmark::State& state, Source source, size_t size)
{
    Batch blocks;
    for (auto _ : state)
    {
        for (void*& block : blocks)
        {
            block = source.Allocate(size);
            static_cast<char*>(block)[0] = 1; // touch it, as a caller would
        }
        benchmark::DoNotOptimize(blocks);
        for (int index = kBatchSize - 1; index >= 0; --index)
            source.Free(blocks[index]);
    }
    state.SetItemsProcessed(state.iterations() * kBatchSize);
}

void PushReleaseMonotonic(benchmark::State& state, size_t size)
{
    std::vector<unsigned char> buffer(kStackCapacity);
    std::pmr::monotonic_buffer_resource resource(buffer.data(), buffer.size(),
                                                 std::pmr::null_memory_resource());
    Batch blocks;
    for (auto _ : state)
    {
        for (void*& block : blocks)
        {
            block = resource.allocate(size, kAlignment);
            static_cast<char*>(block)[0] = 1;
        }
        benchmark::DoNotOptimize(blocks);
        resource.release(); // a monotonic resource frees only all at once
    }
    state.SetItemsProcessed(state.iterations() * kBatchSize);
}

// Engine threads get a stack allocator of their own; the benchmark's main
// thread already has one (and its clean-up would tear the manager down).
struct ThreadScope
{
    ThreadScope()
    {
        if (!IsMainThread())
            GetMemoryManager().ThreadInitialize(0);
    }
    ~ThreadScope()
    {
        if (!IsMainThread())
            GetMemoryManager().ThreadCleanup();
    }
};

size_t BlockSize(int index)
{
    // 64 B to 1 KiB, varied so that no size class is hit alone.
    return size_t{64} << (index % 5);
}

template <class Source> void SameThread(benchmark::State& state, Source source)
{
    ThreadScope scope;
    Batch blocks;
    for (auto _ : state)
    {
        for (int index = 0; index < kBatchSize; ++index)
        {
            blocks[index] = source.Allocate(BlockSize(index));
            static_cast<char*>(blocks[index])[0] = 1;
        }
        benchmark::DoNotOptimize(blocks);
        for (int index = kBatchSize - 1; index >= 0; --index)
            source.Free(blocks[index]);
    }
    state.SetItemsProcessed(state.iterations() * kBatchSize);
}

// Thread t posts its batches to mailbox t + 1 and frees what arrives in
// mailbox t. Every variant pays the same hand-over cost.
struct Mailbox
{
    std::mutex m_Mutex;
    std::deque<Batch> m_Batches;
};
Mailbox s_Mailboxes[kMaxThreads];

template <class Source> void CrossThread(benchmark::State& state, Source source)
{
    ThreadScope scope;
    const int threadCount = state.threads();
    Mailbox& outbox = s_Mailboxes[(state.thread_index() + 1) % threadCount];
    Mailbox& inbox = s_Mailboxes[state.thread_index()];
    Batch blocks;
    Batch received;
    for (auto _ : state)
    {
        for (int index = 0; index < kBatchSize; ++index)
        {
            blocks[index] = source.Allocate(BlockSize(index));
            static_cast<char*>(blocks[index])[0] = 1;
        }
        {
            std::lock_guard<std::mutex> lock(outbox.m_Mutex);
            outbox.m_Batches.push_back(blocks);
        }
        bool hasBatch = false;
        {
            std::lock_guard<std::mutex> lock(inbox.m_Mutex);
            if (!inbox.m_Batches.empty())
            {
                received = inbox.m_Batches.front();
                inbox.m_Batches.pop_front();
                hasBatch = true;
            }
        }
        if (hasBatch)
            for (void* block : received)
                source.Free(block);
    }
    // Every thread has left the timed loop (the benchmark library waits for
    // all of them), so nothing more arrives: free what is left.
    std::lock_guard<std::mutex> lock(inbox.m_Mutex);
    for (const Batch& batch : inbox.m_Batches)
        for (void* block : batch)
            source.Free(block);
    inbox.m_Batches.clear();
    state.SetItemsProcessed(state.iterations() * kBatchSize);
}

struct NamedLabel
{
    const char* m_Name;
    MemLabel m_Label;
};
} // namespace

void RegisterTempAllocatorBenchmarks(StackAllocator* stack)
{
    for (size_t size : {size_t{16}, size_t{256}, size_t{4096}})
    {
        const std::string caseName = "StackPushPop" + std::to_string(size) + "B";
        benchmark::RegisterBenchmark((caseName + "/glibc").c_str(), [size](benchmark::State& state)
                                     { PushPop(state, GlibcSource{}, size); });
        benchmark::RegisterBenchmark((caseName + "/Stack").c_str(), [size, stack](benchmark::State& state)
                                     { PushPop(state, StackSource{stack}, size); });
        benchmark::RegisterBenchmark((caseName + "/TempAlloc").c_str(), [size](benchmark::State& state)
                                     { PushPop(state, LabelledSource{kMemTempAlloc}, size); });
        benchmark::RegisterBenchmark((caseName + "/Monotonic").c_str(),
                                     [size](benchmark::State& state) { PushReleaseMonotonic(state, size); });
    }

    constexpr NamedLabel kSameThreadLabels[] = {
        {"TempAlloc", kMemTempAlloc}, {"TempJobAlloc", kMemTempJobAlloc}, {"String", kMemString}};
    constexpr NamedLabel kCrossThreadLabels[] = {{"TempJobAlloc", kMemTempJobAlloc}, {"String", kMemString}};
    for (int threads : {1, 2, 4})
    {
        const std::string sameName = "Threads" + std::to_string(threads) + "SameThread";
        benchmark::RegisterBenchmark((sameName + "/glibc").c_str(),
                                     [](benchmark::State& state) { SameThread(state, GlibcSource{}); })
            ->Threads(threads);
        for (const NamedLabel& label : kSameThreadLabels)
            benchmark::RegisterBenchmark((sameName + "/" + label.m_Name).c_str(),
                                         [label](benchmark::State& state)
                                         { SameThread(state, LabelledSource{label.m_Label}); })
                ->Threads(threads);

        const std::string crossName = "Threads" + std::to_string(threads) + "CrossThread";
        benchmark::RegisterBenchmark((crossName + "/glibc").c_str(),
                                     [](benchmark::State& state) { CrossThread(state, GlibcSource{}); })
            ->Threads(threads);
        for (const NamedLabel& label : kCrossThreadLabels)
            benchmark::RegisterBenchmark((crossName + "/" + label.m_Name).c_str(),
                                         [label](benchmark::State& state)
                                         { CrossThread(state, LabelledSource{label.m_Label}); })
                ->Threads(threads);
    }
}
} // namespace Nuvra
