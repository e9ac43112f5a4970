#include "Runtime/Lighting/GI/GIKitAllocator.h"

#include "Platform/GIKit/KitAllocator.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

namespace Nuvra
{
namespace
{
class EngineGIKitAllocator final : public GIKit::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment, const char*) override
    {
        // The kit answers a refusal with a neutral result, so ask for null
        // instead of the out-of-memory report.
        return LabelledAlloc(size, static_cast<int>(alignment), kMemGI, kAllocateOptionReturnNullIfOutOfMemory,
                             __FILE__, __LINE__);
    }
    void Free(void* memory, const char*) override { NUVRA_FREE(kMemGI, memory); }
};

EngineGIKitAllocator g_EngineAllocator;
} // namespace

void InstallGIKitAllocator()
{
    GIKit::SetAllocator(&g_EngineAllocator);
}

void RemoveGIKitAllocator()
{
    GIKit::SetAllocator(nullptr);
}
} // namespace Nuvra
