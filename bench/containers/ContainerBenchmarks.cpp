// dynamic_array push_back against std::vector, and the pool allocator
// against std::pmr::unsynchronized_pool_resource.
//
// The std::vector reference draws from the same label through STLAllocator,
// so the pair compares the containers, not their allocators; a second
// std::vector on the global operator new (label "NewDelete" in this process)
// shows what the label's allocator costs. The pmr pool's upstream is the
// global operator new.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/PoolAllocator.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <memory_resource>
#include <vector>

namespace Nuvra
{
namespace
{
// The array is made and destroyed inside the timed loop, so growth from empty and the final free
// count along with the pushes.
template <size_t Count> void PushBackDynamicArray(benchmark::State& state)
{
    for (auto _ : state)
    {
        dynamic_array<int> values(kMemDefault);
        for (size_t i = 0; i < Count; ++i)
            values.push_back(static_cast<int>(i));
        // Handing the data pointer to the library keeps the compiler from dropping pushes whose
        // values are not read.
        benchmark::DoNotOptimize(values.data());
    }
    // An item is one push_back: 10 iterations at Count 1000 report 10,000 items, so the sizes can
    // be compared per element.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Count));
}

// Vector is default-constructed, so its allocator comes from the type alone, and both std::vector
// references run through this one body.
template <size_t Count, class Vector> void PushBackStdVector(benchmark::State& state)
{
    for (auto _ : state)
    {
        Vector values;
        for (size_t i = 0; i < Count; ++i)
            values.push_back(static_cast<int>(i));
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Count));
}

// Both pools get the same request size. In the burst cases 1000 blocks of 48 bytes put 48,000
// bytes in use at once.
constexpr size_t kBlockSize = 48;
constexpr size_t kBurst = 1000;

// One block goes out and comes back per iteration, so the pool has at most one block in use and
// the time is that of a single pair.
void AllocFreePool(benchmark::State& state)
{
    PoolAllocator pool(true, "bench", kBlockSize, kTypePoolChunkBytes, kMemPoolAlloc, kTypePoolAlignment);
    pool.Deallocate(pool.Allocate()); // the first chunk is not part of the measurement
    for (auto _ : state)
    {
        void* block = pool.Allocate();
        benchmark::DoNotOptimize(block);
        pool.Deallocate(block);
    }
}

void AllocFreePmr(benchmark::State& state)
{
    std::pmr::unsynchronized_pool_resource pool;
    // This pair makes the resource fetch memory from its upstream before timing starts, and it
    // keeps that memory after the deallocate. The size and alignment passed to deallocate must
    // match the allocate call, here 48 and 16.
    pool.deallocate(pool.allocate(kBlockSize, 16), kBlockSize, 16);
    for (auto _ : state)
    {
        void* block = pool.allocate(kBlockSize, 16);
        benchmark::DoNotOptimize(block);
        pool.deallocate(block, kBlockSize, 16);
    }
}

// A thousand blocks taken, then all given back, in a pool that is already warm.
void BurstPool(benchmark::State& state)
{
    PoolAllocator pool(true, "bench", kBlockSize, kTypePoolChunkBytes, kMemPoolAlloc, kTypePoolAlignment);
    std::vector<void*> blocks(kBurst);
    // The warm-up has to reach the loop's own peak of 1000 blocks. With fewer, the first timed
    // burst could still have to grow the pool.
    for (void*& block : blocks)
        block = pool.Allocate();
    for (void* block : blocks)
        pool.Deallocate(block);
    for (auto _ : state)
    {
        for (void*& block : blocks)
            block = pool.Allocate();
        benchmark::DoNotOptimize(blocks.data());
        // Every block must be back before the next pass overwrites the pointers in the vector.
        for (void* block : blocks)
            pool.Deallocate(block);
    }
    // An item is one allocate and deallocate pair, not a single call.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBurst));
}

void BurstPmr(benchmark::State& state)
{
    std::pmr::unsynchronized_pool_resource pool;
    std::vector<void*> blocks(kBurst);
    for (void*& block : blocks)
        block = pool.allocate(kBlockSize, 16);
    for (void* block : blocks)
        pool.deallocate(block, kBlockSize, 16);
    for (auto _ : state)
    {
        for (void*& block : blocks)
            block = pool.allocate(kBlockSize, 16);
        benchmark::DoNotOptimize(blocks.data());
        for (void* block : blocks)
            pool.deallocate(block, kBlockSize, 16);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBurst));
}

using LabelledVector = std::vector<int, STLAllocator<int, kMemDefault>>;
using GlobalNewVector = std::vector<int>;

// The name must be a string literal, because it is joined with its neighbours: "16" gives
// "PushBack_16/dynamic_array". The count is a template argument and so must be a constant. The
// last line ends in a semicolon, so uses need none.
#define NUVRA_PUSH_BACK_SET(name, count)                                                                     \
    BENCHMARK(PushBackDynamicArray<count>)->Name("PushBack_" name "/dynamic_array");                         \
    BENCHMARK(PushBackStdVector<count, LabelledVector>)->Name("PushBack_" name "/std_vector");               \
    BENCHMARK(PushBackStdVector<count, GlobalNewVector>)->Name("PushBack_" name "/std_vector_global_new");

NUVRA_PUSH_BACK_SET("16", 16)
NUVRA_PUSH_BACK_SET("1000", 1000)
NUVRA_PUSH_BACK_SET("1M", 1000000)
BENCHMARK(AllocFreePool)->Name("PoolAllocFree/PoolAllocator");
BENCHMARK(AllocFreePmr)->Name("PoolAllocFree/pmr_pool");
BENCHMARK(BurstPool)->Name("PoolBurst1000/PoolAllocator");
BENCHMARK(BurstPmr)->Name("PoolBurst1000/pmr_pool");
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    // The listed names are the parts after the slash in the registered names. "absl_flat_hash_map"
    // belongs to the collision cache benchmarks, not to a case registered here.
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"std_vector", "pmr_pool", "absl_flat_hash_map"});
    Nuvra::RuntimeCleanup();
    return result;
}
