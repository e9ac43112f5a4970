/*
 * Forces full collections at a set rate of allocations and at invocations while an interval is
 * set. The setting reader and SetGCStressInterval both store the interval, and the two hooks read
 * it and do nothing while it is 0.
 */
#include "Platform/Vorpex/GCStress.h"

#include "Platform/Vorpex/GarbageCollector.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <gc/gc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace Nuvra::Vorpex
{
namespace
{
// Relaxed throughout: the interval is a test switch, and the counter only
// spaces collections out; an allocation counted twice or not at all under a
// race merely moves one collection.
std::atomic<uint32_t> s_AllocationsSinceCollection{0};
} // namespace

std::atomic<uint32_t> g_GCStressInterval{0};

void SetGCStressInterval(uint32_t allocations)
{
    g_GCStressInterval.store(allocations, std::memory_order_relaxed);
    // Counting restarts, so allocations made under the old interval do not shorten the first new
    // one.
    s_AllocationsSinceCollection.store(0, std::memory_order_relaxed);
}

uint32_t GetGCStressInterval()
{
    return g_GCStressInterval.load(std::memory_order_relaxed);
}

void ReadGCStressSetting()
{
    const char* text = std::getenv(kGCStressVariable);
    if (text == nullptr || *text == '\0')
        return;
    char* end = nullptr;
    // strtoul sets errno on overflow but never clears it, so an older error would look like a bad
    // setting.
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || text[0] == '-' || value == 0 || value > UINT32_MAX)
    {
        WarningString(FormatString("%s=\"%s\" is not a positive whole number; the GC-stress mode stays off",
                                   kGCStressVariable, text)
                          .c_str());
        return;
    }
    SetGCStressInterval(static_cast<uint32_t>(value));
}

void CollectIfStressedOnAllocation()
{
    const uint32_t interval = g_GCStressInterval.load(std::memory_order_relaxed);
    if (interval == 0)
        return;
    // fetch_add returns the old count, hence the + 1: with interval 3 two calls return here and
    // the third collects.
    if (s_AllocationsSinceCollection.fetch_add(1, std::memory_order_relaxed) + 1 < interval)
        return;
    s_AllocationsSinceCollection.store(0, std::memory_order_relaxed);
    GC_gcollect();
}

void CollectIfStressedOnInvocation()
{
    // The interval's size does not matter here: any nonzero value collects on each call from an
    // attached thread.
    if (g_GCStressInterval.load(std::memory_order_relaxed) != 0 && IsCurrentThreadAttached())
        CollectGarbage();
}
} // namespace Nuvra::Vorpex
