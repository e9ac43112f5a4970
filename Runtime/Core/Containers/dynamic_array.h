#pragma once
// dynamic_array: the engine's growable array. It carries a memory label, so
// its memory is reported where it belongs, and it can wrap storage it does
// not own (a range inside a file buffer, a stack array) until it first has
// to grow, when it copies the elements into storage of its own.
//
//   dynamic_array<int> values(kMemGeometry);
//   values.push_back(3);
//
//   int fixed[4] = {1, 2, 3, 4};
//   dynamic_array<int> view(kMemGeometry);
//   view.assign_external(fixed, fixed + 4); // borrowed: never freed, never reallocated
//   view.push_back(5);                      // copies into its own storage first
//
// The top bit of the capacity word marks borrowed storage. Growth doubles
// the capacity (0 becomes 1). Memory is drawn with the element's alignment;
// an allocation the memory manager cannot serve ends in std::bad_alloc, as
// for the standard containers, since the array cannot go on without it.

#include "Runtime/Core/Memory/MemoryManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

namespace Nuvra
{
template <class T> class dynamic_array
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    explicit dynamic_array(MemLabel label = kMemDefault) : m_Label(label) {}
    // The label is required here: with a default, dynamic_array<int16_t> a{kMemGeometry}
    // would make a one-element array instead of an empty one with that label.
    dynamic_array(std::initializer_list<T> values, MemLabel label) : m_Label(label)
    {
        assign(values.begin(), values.end());
    }
    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }
    ~dynamic_array() { Deallocate(); }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            Deallocate();
            m_Data = other.m_Data;
            m_Label = other.m_Label;
            m_Size = other.m_Size;
            m_Capacity = other.m_Capacity;
            other.m_Data = nullptr;
            other.m_Size = 0;
            other.m_Capacity = 0;
        }
        return *this;
    }

    size_t size() const { return m_Size; }
    // The number of elements the storage holds, owned or not.
    size_t capacity() const { return m_Capacity & ~kBorrowedBit; }
    bool empty() const { return m_Size == 0; }
    bool owns_data() const { return (m_Capacity & kBorrowedBit) == 0; }
    MemLabel get_label() const { return m_Label; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }

    // Makes room for n elements; storage that already holds n (owned or
    // borrowed) is kept.
    void reserve(size_t n)
    {
        if (capacity() >= n)
            return;
        Reallocate(n);
    }

    // Appends one element and returns it.
    T& push_back(const T& value) { return emplace_back(value); }
    T& push_back(T&& value) { return emplace_back(std::move(value)); }
    template <class... Arguments> T& emplace_back(Arguments&&... arguments)
    {
        if (m_Size == capacity())
        {
            // Made before the storage moves: the arguments may refer to an
            // element of this array.
            T value(std::forward<Arguments>(arguments)...);
            Grow(m_Size + 1);
            return *new (m_Data + m_Size++) T(std::move(value));
        }
        return *new (m_Data + m_Size++) T(std::forward<Arguments>(arguments)...);
    }

    void pop_back()
    {
        --m_Size;
        m_Data[m_Size].~T();
    }

    // Replaces the contents with copies of [begin, end).
    template <class Iterator> void assign(Iterator first, Iterator last)
    {
        const size_t count = static_cast<size_t>(last - first);
        clear();
        reserve(count);
        for (; first != last; ++first)
            new (m_Data + m_Size++) T(*first);
    }

    // Wraps storage the array does not own: it is read and written in place,
    // never freed and never reallocated. The array's own storage is released
    // first. Only plain data can be borrowed, since the array neither
    // constructs nor destroys the owner's elements.
    void assign_external(T* first, T* last)
    {
        static_assert(std::is_trivially_copyable_v<T>, "only plain data can be borrowed");
        Deallocate();
        m_Data = first;
        m_Size = static_cast<size_t>(last - first);
        m_Capacity = m_Size | kBorrowedBit;
    }

    // Grows or shrinks to count elements; new elements are value-initialised.
    void resize(size_t count)
    {
        if (count > m_Size)
        {
            if (count > capacity())
                Grow(count);
            if constexpr (std::is_trivial_v<T> && !std::is_member_pointer_v<T>)
            {
                // Value-initialising plain data is zeroing it: one pass, not
                // one store per element.
                std::memset(static_cast<void*>(m_Data + m_Size), 0, (count - m_Size) * sizeof(T));
                m_Size = count;
            }
            else
            {
                for (; m_Size < count; ++m_Size)
                    new (m_Data + m_Size) T();
            }
        }
        else
        {
            while (m_Size > count)
                pop_back();
        }
    }

    // Grows or shrinks to count elements, leaving new plain-data elements
    // as they are: for a caller that overwrites every one of them at once.
    void resize_uninitialized(size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                      "only plain data can stay uninitialised");
        if (count > capacity())
            Grow(count);
        m_Size = count;
    }

    // Destroys the elements; the storage is kept.
    void clear()
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
        {
            for (size_t i = 0; i < m_Size; ++i)
                m_Data[i].~T();
        }
        m_Size = 0;
    }

private:
    static constexpr size_t kBorrowedBit = size_t(1) << (sizeof(size_t) * 8 - 1);
    static constexpr int kAlignment = static_cast<int>(alignof(T));

    // Room for at least required elements, doubling the capacity. The
    // doubling starts from the capacity without its ownership bit: borrowed
    // storage of capacity 0 must still grow.
    void Grow(size_t required)
    {
        const size_t current = capacity();
        size_t grown = current == 0 ? 1 : current * 2;
        if (grown < required)
            grown = required;
        Reallocate(grown);
    }

    // Moves the elements into owned storage of newCapacity elements
    // (newCapacity >= size).
    void Reallocate(size_t newCapacity)
    {
        if (newCapacity > kBorrowedBit / sizeof(T) - 1)
            throw std::bad_alloc();
        const size_t bytes = newCapacity * sizeof(T);

        T* newData;
        if (owns_data() && m_Data != nullptr && std::is_trivially_copyable_v<T>)
        {
            newData =
                static_cast<T*>(LabelledRealloc(m_Data, bytes, kAlignment, m_Label, 0, __FILE__, __LINE__));
            if (newData == nullptr)
                throw std::bad_alloc();
        }
        else
        {
            newData = static_cast<T*>(LabelledAlloc(bytes, kAlignment, m_Label, 0, __FILE__, __LINE__));
            if (newData == nullptr)
                throw std::bad_alloc();
            if constexpr (std::is_trivially_copyable_v<T>)
            {
                if (m_Size != 0)
                    std::memcpy(static_cast<void*>(newData), m_Data, m_Size * sizeof(T));
            }
            else
            {
                // Storage of other types is always owned (assign_external takes plain data only).
                for (size_t i = 0; i < m_Size; ++i)
                {
                    new (newData + i) T(std::move_if_noexcept(m_Data[i]));
                    m_Data[i].~T();
                }
            }
            if (owns_data() && m_Data != nullptr)
                LabelledFree(m_Data, m_Label);
        }
        m_Data = newData;
        m_Capacity = newCapacity;
    }

    void Deallocate()
    {
        if (owns_data())
        {
            clear();
            if (m_Data != nullptr)
                LabelledFree(m_Data, m_Label);
        }
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    T* m_Data = nullptr;
    MemLabel m_Label;
    size_t m_Size = 0;
    size_t m_Capacity = 0; // top bit set: the storage is borrowed
};
} // namespace Nuvra
