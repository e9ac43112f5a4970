// The engine replaces every form of the global operator new and delete, so
// that all memory of plain C++ objects and standard containers is labelled
// "NewDelete" and served by the memory manager, from the very first
// allocation of the process (static initialisers included) to the last.
//
// The throwing forms never return null: the manager has already printed and
// logged the out-of-memory report, and a null result would have a
// constructor run on address 0. They throw std::bad_alloc instead; the
// non-throwing forms return null.

#include "Runtime/Core/Memory/MemoryManager.h"

#include <new>

namespace
{
void* AllocateOrThrow(void* memory)
{
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void* AllocateAligned(size_t size, std::align_val_t alignment, const char* file)
{
    return Nuvra::LabelledAlloc(size == 0 ? 4 : size, static_cast<int>(alignment), Nuvra::kMemNewDelete, 0, file, 0);
}
} // namespace

void* operator new(size_t size)
{
    return AllocateOrThrow(Nuvra::GlobalOperatorNew(size));
}

void* operator new[](size_t size)
{
    return AllocateOrThrow(Nuvra::GlobalOperatorNewArray(size));
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Nuvra::GlobalOperatorNewNoThrow(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Nuvra::GlobalOperatorNewNoThrow(size);
}

void* operator new(size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(AllocateAligned(size, alignment, "Overloaded New"));
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(AllocateAligned(size, alignment, "Overloaded New[]"));
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, alignment, "Overloaded New");
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, alignment, "Overloaded New[]");
}

void operator delete(void* pointer) noexcept
{
    Nuvra::GlobalOperatorDelete(pointer);
}

void operator delete[](void* pointer) noexcept
{
    Nuvra::GlobalOperatorDeleteArray(pointer);
}

void operator delete(void* pointer, size_t) noexcept
{
    Nuvra::GlobalOperatorDelete(pointer);
}

void operator delete[](void* pointer, size_t) noexcept
{
    Nuvra::GlobalOperatorDeleteArray(pointer);
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    Nuvra::GlobalOperatorDelete(pointer);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    Nuvra::GlobalOperatorDeleteArray(pointer);
}

void operator delete(void* pointer, std::align_val_t) noexcept
{
    Nuvra::GlobalOperatorDelete(pointer);
}

void operator delete[](void* pointer, std::align_val_t) noexcept
{
    Nuvra::GlobalOperatorDeleteArray(pointer);
}

void operator delete(void* pointer, size_t, std::align_val_t) noexcept
{
    Nuvra::GlobalOperatorDelete(pointer);
}

void operator delete[](void* pointer, size_t, std::align_val_t) noexcept
{
    Nuvra::GlobalOperatorDeleteArray(pointer);
}

void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    Nuvra::GlobalOperatorDelete(pointer);
}

void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    Nuvra::GlobalOperatorDeleteArray(pointer);
}
