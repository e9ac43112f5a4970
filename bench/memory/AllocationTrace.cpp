#include "bench/memory/AllocationTrace.h"

#include <random>

namespace Nuvra
{
namespace
{
constexpr uint32_t kSeed = 20240601;
constexpr uint32_t kSlotCount = 2048;       // at most this many blocks live at once
constexpr size_t kOperationCount = 100000;  // allocations and frees before the final clean-up
constexpr uint32_t kSmallMinimum = 16;
constexpr uint32_t kSmallMaximum = 256;
constexpr uint32_t kLargeMinimum = 1024;
constexpr uint32_t kLargeMaximum = 64 * 1024;
constexpr int kLargeOneIn = 16;             // one request in 16 is 1-64 KiB, the rest 16-256 B

AllocationTrace MakeTrace()
{
    AllocationTrace trace;
    trace.m_SlotCount = kSlotCount;
    std::mt19937 random(kSeed);
    std::vector<uint32_t> liveSlots;
    std::vector<uint32_t> freeSlots;
    for (uint32_t slot = kSlotCount; slot > 0; --slot)
        freeSlots.push_back(slot - 1);

    for (size_t step = 0; step < kOperationCount; ++step)
    {
        // Allocate a little more often than free while the live set is small,
        // so the trace keeps a working set of about half the slots.
        const bool allocate = !freeSlots.empty() && (liveSlots.empty() || random() % 100 < (liveSlots.size() < kSlotCount / 2 ? 60u : 40u));
        if (allocate)
        {
            const uint32_t slot = freeSlots.back();
            freeSlots.pop_back();
            const bool large = random() % kLargeOneIn == 0;
            const uint32_t size = large ? kLargeMinimum + random() % (kLargeMaximum - kLargeMinimum + 1)
                                        : kSmallMinimum + random() % (kSmallMaximum - kSmallMinimum + 1);
            trace.m_Operations.push_back({slot, size});
            liveSlots.push_back(slot);
        }
        else
        {
            const size_t index = random() % liveSlots.size();
            const uint32_t slot = liveSlots[index];
            liveSlots[index] = liveSlots.back();
            liveSlots.pop_back();
            freeSlots.push_back(slot);
            trace.m_Operations.push_back({slot, 0});
        }
    }
    for (uint32_t slot : liveSlots)
        trace.m_Operations.push_back({slot, 0});
    return trace;
}
} // namespace

const AllocationTrace& GetAllocationTrace()
{
    static const AllocationTrace trace = MakeTrace();
    return trace;
}
} // namespace Nuvra
