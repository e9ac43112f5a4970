#pragma once
// Typed helpers over the labelled entry points.
//
//   Foo* foo = NUVRA_NEW(Foo, kMemManager)(arguments);
//   NUVRA_DELETE(foo, kMemManager);
//   void* bytes = NUVRA_MALLOC(kMemDefault, 256);
//   NUVRA_FREE(kMemDefault, bytes);

#include "Runtime/Core/Memory/MemoryManager.h"

#include <new>
#include <utility>

namespace Nuvra
{
struct LabelledPlacement
{
};

template <class T>
void DeleteWithLabel(T* object, MemLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    LabelledFree(const_cast<void*>(static_cast<const void*>(object)), label);
}
} // namespace Nuvra

// A non-throwing placement form: when the memory is null the constructor is
// not run and the new-expression yields null.
inline void* operator new(size_t, void* memory, Nuvra::LabelledPlacement) noexcept { return memory; }
inline void operator delete(void*, void*, Nuvra::LabelledPlacement) noexcept {}

#define NUVRA_MALLOC(label, size) ::Nuvra::LabelledAlloc((size), 16, (label), 0, __FILE__, __LINE__)
#define NUVRA_MALLOC_ALIGNED(label, size, alignment)                                                       \
    ::Nuvra::LabelledAlloc((size), (alignment), (label), 0, __FILE__, __LINE__)
#define NUVRA_MALLOC_NULL(label, size)                                                                     \
    ::Nuvra::LabelledAlloc((size), 16, (label), ::Nuvra::kAllocateOptionReturnNullIfOutOfMemory, __FILE__, \
                           __LINE__)
#define NUVRA_REALLOC(label, pointer, size)                                                                \
    ::Nuvra::LabelledRealloc((pointer), (size), 16, (label), 0, __FILE__, __LINE__)
#define NUVRA_FREE(label, pointer) ::Nuvra::LabelledFree((pointer), (label))

// Placement-constructs T in memory of the label. The throwing entry point is
// not used: the manager reports failure and returns null, and constructing
// into null must never happen, so a failed NUVRA_NEW yields null without
// running the constructor.
#define NUVRA_NEW(T, label)                                                                                \
    new (::Nuvra::LabelledNew(sizeof(T), (label), alignof(T) > 16 ? alignof(T) : 16, __FILE__, __LINE__), \
         ::Nuvra::LabelledPlacement{}) T
#define NUVRA_DELETE(object, label) ::Nuvra::DeleteWithLabel((object), (label))
