#pragma once
// Registers the temporary-allocator benchmarks (stack push/pop, and 1, 2
// and 4 threads with same-thread and cross-thread frees) with the benchmark
// library. stack is a private stack allocator the push/pop cases use; it
// must outlive the run.

namespace Nuvra
{
class StackAllocator;

void RegisterTempAllocatorBenchmarks(StackAllocator* stack);
} // namespace Nuvra
