#pragma once
// Where the kit's memory comes from. The host installs its own allocator
// before creating anything (the engine's carries its "GI" label); until
// then the kit falls back to the C heap. Every allocation names a tag so
// that a host can tell the kit's blocks apart.
//
//   GIKit::SetAllocator(&engineAllocator);
//   auto* system = GIKit::New<MySystem>("MySystem", args...);
//   GIKit::Delete(system, "MySystem this");

#include <cstddef>
#include <new>
#include <utility>

namespace Nuvra::GIKit
{
class Allocator
{
public:
    virtual ~Allocator() = default;
    // Null when the memory cannot be had; alignment is a power of two.
    virtual void* Allocate(size_t size, size_t alignment, const char* tag) = 0;
    virtual void Free(void* memory, const char* tag) = 0;
};

// Null puts the C-heap fallback back; answers the allocator it replaces
// (null for the fallback).
Allocator* SetAllocator(Allocator* allocator);
Allocator& GetAllocator();

inline void* Allocate(size_t size, size_t alignment, const char* tag)
{
    return GetAllocator().Allocate(size, alignment, tag);
}
inline void Free(void* memory, const char* tag)
{
    if (memory != nullptr)
        GetAllocator().Free(memory, tag);
}

template <class T, class... Arguments> T* New(const char* tag, Arguments&&... arguments)
{
    void* memory = Allocate(sizeof(T), alignof(T) < 8 ? 8 : alignof(T), tag);
    return memory != nullptr ? new (memory) T(std::forward<Arguments>(arguments)...) : nullptr;
}

template <class T> void Delete(T* object, const char* tag)
{
    if (object == nullptr)
        return;
    object->~T();
    Free(object, tag);
}
} // namespace Nuvra::GIKit
