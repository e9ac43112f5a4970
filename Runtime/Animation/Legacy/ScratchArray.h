#pragma once
// ScratchArray<T>: a short-lived array for one update of the legacy
// animation: on the stack while it needs fewer than 2000 bytes, else from
// the temporary allocator ("TempAlloc"). Only for trivial element types;
// the elements start zeroed.
//
//   ScratchArray<float> weights(stateCount);
//   weights[0] = 1.0f;

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Nuvra
{
template <class T> class ScratchArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    static constexpr size_t kStackBytes = 2000;

    explicit ScratchArray(size_t count) : m_Count(count)
    {
        const size_t bytes = count * sizeof(T);
        m_Data = bytes < kStackBytes ? reinterpret_cast<T*>(m_Stack)
                                     : static_cast<T*>(NUVRA_MALLOC(kMemTempAlloc, bytes));
        if (bytes != 0)
            std::memset(static_cast<void*>(m_Data), 0, bytes);
    }
    ~ScratchArray()
    {
        if (reinterpret_cast<unsigned char*>(m_Data) != m_Stack)
            NUVRA_FREE(kMemTempAlloc, m_Data);
    }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T* data() { return m_Data; }
    size_t size() const { return m_Count; }
    bool IsOnStack() const { return reinterpret_cast<const unsigned char*>(m_Data) == m_Stack; }

private:
    alignas(16) unsigned char m_Stack[kStackBytes];
    T* m_Data;
    size_t m_Count;
};
} // namespace Nuvra
