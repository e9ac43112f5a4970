#include "Platform/GIKit/KitAllocator.h"

#include <atomic>
#include <cstdlib>

namespace Nuvra::GIKit
{
namespace
{
class HeapAllocator final : public Allocator
{
public:
    void* Allocate(size_t size, size_t alignment, const char*) override
    {
        if (alignment < sizeof(void*))
            alignment = sizeof(void*);
        // aligned_alloc wants the size to be a multiple of the alignment.
        const size_t rounded = (size + alignment - 1) / alignment * alignment;
        return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
    }
    void Free(void* memory, const char*) override { std::free(memory); }
};

HeapAllocator g_HeapAllocator;
// Installed once by the host's start-up, read by the kit's worker threads:
// acquire and release order the allocator object's construction before its use.
std::atomic<Allocator*> g_Installed{nullptr};
} // namespace

Allocator* SetAllocator(Allocator* allocator)
{
    return g_Installed.exchange(allocator, std::memory_order_acq_rel);
}

Allocator& GetAllocator()
{
    Allocator* installed = g_Installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : g_HeapAllocator;
}
} // namespace Nuvra::GIKit
