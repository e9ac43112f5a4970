#pragma once
// The GC-stress mode: collect far more often than the heap needs, so that a
// managed reference kept where the collector does not look (see Vorpex.h)
// dangles at once instead of weeks later.
//
// With an interval of N (0: off) a full collection runs before every N-th
// managed allocation of an attached thread and before every managed
// invocation (method invocation, an enumerator's MoveNext). The interval
// comes from the environment variable NUVRA_GC_STRESS when the collector
// starts (a positive whole number; anything else leaves the mode off, with a
// warning), or from SetGCStressInterval. A collector started in the mode
// marks on the collecting thread alone (its collections find little live).
//
//   NUVRA_GC_STRESS=1 ./nuvra_vorpex_tests     // collect before every allocation

#include <atomic>
#include <cstdint>

namespace Nuvra::Vorpex
{
inline constexpr const char* kGCStressVariable = "NUVRA_GC_STRESS";

void SetGCStressInterval(uint32_t allocations);
uint32_t GetGCStressInterval();

// Reads kGCStressVariable; called once when the collector starts.
void ReadGCStressSetting();
// Hooks of the allocation and invocation entry points.
void CollectIfStressedOnAllocation();
void CollectIfStressedOnInvocation();
// The invocation hook with its off test inline, for the call paths that run
// on every managed call.
extern std::atomic<uint32_t> g_GCStressInterval;
inline void CollectIfStressedOnInvocationInline()
{
    if (g_GCStressInterval.load(std::memory_order_relaxed) != 0)
        CollectIfStressedOnInvocation();
}
} // namespace Nuvra::Vorpex
