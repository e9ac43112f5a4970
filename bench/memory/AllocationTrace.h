#pragma once
// A recorded random sequence of allocations and frees, replayed identically
// against every allocator under measurement. Generated from a fixed seed, so
// every run and every machine replays the same trace.
//
//   const AllocationTrace& trace = GetAllocationTrace();
//   for (const AllocationTrace::Operation& operation : trace.m_Operations) ...

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nuvra
{
struct AllocationTrace
{
    struct Operation
    {
        uint32_t m_Slot;  // which live block the operation works on
        uint32_t m_Size;  // bytes to allocate; 0 frees the slot
    };
    std::vector<Operation> m_Operations; // ends with every slot freed
    uint32_t m_SlotCount = 0;
};

const AllocationTrace& GetAllocationTrace();
} // namespace Nuvra
