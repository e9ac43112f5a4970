#pragma once
// A standard-library allocator that draws from one memory label, so standard
// containers and strings report their memory where it belongs. It also
// carries the older allocator member types, which the dense hash tables ask
// for.
//
//   std::vector<int, STLAllocator<int, kMemUtility>> values;

#include "Runtime/Core/Memory/MemoryManager.h"

#include <cstddef>
#include <limits>
#include <new>

namespace Nuvra
{
template <class T, MemLabel Label, int Alignment = 16>
class STLAllocator
{
public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;

    template <class U>
    struct rebind
    {
        using other = STLAllocator<U, Label, Alignment>;
    };

    STLAllocator() noexcept = default;
    template <class U>
    STLAllocator(const STLAllocator<U, Label, Alignment>&) noexcept
    {
    }

    // The manager reports a failed allocation and returns null; a standard
    // container cannot continue without its memory, so that becomes bad_alloc.
    T* allocate(size_t count)
    {
        if (count > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        void* memory = LabelledAlloc(count * sizeof(T), Alignment > static_cast<int>(alignof(T)) ? Alignment : static_cast<int>(alignof(T)), Label, 0, "", 0);
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) noexcept { LabelledFreeNoThrow(pointer, Label); }
    size_type max_size() const noexcept { return std::numeric_limits<size_type>::max() / sizeof(T); }

    template <class U>
    bool operator==(const STLAllocator<U, Label, Alignment>&) const noexcept
    {
        return true;
    }
};
} // namespace Nuvra
