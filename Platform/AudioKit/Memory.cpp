// The kit's memory: every allocation goes through the memory hooks, which
// default to the engine's labelled allocator with a label per memory type.

#include "Platform/AudioKit/KitInternal.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Memory/MemoryManager.h"

#include <atomic>

namespace Nuvra::AudioKit
{
namespace
{
constexpr int kKitAlignment = 16;

MemLabel LabelOfType(uint32_t type)
{
    switch (type & 0xFFFF)
    {
    case kMemoryTypeStreamFile:
    case kMemoryTypeStreamDecode: return kMemFMODStream;
    case kMemoryTypeSample: return kMemFMODSample;
    case kMemoryTypeDSPBuffer: return kMemFMODExtraDSP;
    default: return kMemFMOD;
    }
}

void* DefaultAlloc(unsigned int size, uint32_t type)
{
    return LabelledAlloc(size, kKitAlignment, LabelOfType(type), kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                         __LINE__);
}
void* DefaultRealloc(void* pointer, unsigned int size, uint32_t type)
{
    return LabelledRealloc(pointer, size, kKitAlignment, LabelOfType(type), kAllocateOptionReturnNullIfOutOfMemory,
                           __FILE__, __LINE__);
}
void DefaultFree(void* pointer, uint32_t type)
{
    LabelledFree(pointer, LabelOfType(type));
}

// Installed before any system exists and read afterwards; the atomics only
// keep a hook installed late from tearing.
std::atomic<MemoryAllocCallback> s_Alloc{&DefaultAlloc};
std::atomic<MemoryReallocCallback> s_Realloc{&DefaultRealloc};
std::atomic<MemoryFreeCallback> s_Free{&DefaultFree};
std::atomic<uint32_t> s_DebugLevel{0};
} // namespace

Result Memory_Initialize(MemoryAllocCallback alloc, MemoryReallocCallback realloc, MemoryFreeCallback free)
{
    // Hooks come as a set: a partial set would free with another allocator.
    if ((alloc == nullptr) != (free == nullptr) || (realloc && !alloc))
        return kResultInvalidParam;
    s_Alloc.store(alloc ? alloc : &DefaultAlloc);
    s_Realloc.store(realloc ? realloc : (alloc ? nullptr : &DefaultRealloc));
    s_Free.store(free ? free : &DefaultFree);
    return kResultOK;
}

Result Debug_SetLevel(uint32_t level)
{
    s_DebugLevel.store(level);
    return kResultOK;
}

void* KitAlloc(size_t size, uint32_t type)
{
    if (size == 0 || size > 0xFFFFFFFFu)
        return nullptr;
    return s_Alloc.load()(static_cast<unsigned int>(size), type);
}

void* KitRealloc(void* pointer, size_t size, uint32_t type)
{
    if (size > 0xFFFFFFFFu)
        return nullptr;
    if (MemoryReallocCallback realloc = s_Realloc.load())
        return realloc(pointer, static_cast<unsigned int>(size), type);
    return nullptr;
}

void KitFree(void* pointer, uint32_t type)
{
    if (pointer)
        s_Free.load()(pointer, type);
}
} // namespace Nuvra::AudioKit
