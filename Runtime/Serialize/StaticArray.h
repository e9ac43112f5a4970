#pragma once
// StaticArray: a fixed number of elements stored inline in a blob record
// (bone tables with one entry per bone, say), transferred as a node
// "staticvector" whose "Array" holds "size" and "data" like any array.
//
//   struct Hand { StaticArray<int32_t, 15> m_HandBoneIndex; };
//
// The writers write all N elements. A read takes at most N of the stored
// elements; elements beyond the stored count keep their values, and stored
// elements beyond N are passed over (the stream readers skip them by their
// stored size, the guided read by the stored tree). The elements are
// therefore numbers or records of one fixed stored size (kStoredSize).

#include "Runtime/Serialize/BlobAllocator.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
template <class T, size_t N> struct StaticArray
{
    static_assert(SerializeTraits<T>::kKind == TransferKind::kPrimitive || requires { T::kStoredSize; },
                  "static array elements have one fixed stored size");
    static constexpr size_t kCapacity = N;

    T m_Data[N];

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    static constexpr size_t size() { return N; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + N; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + N; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }

    template <class TransferFunction> void TransferBlobLayout(TransferFunction& transfer)
    {
        for (T& element : m_Data)
            transfer.Transfer(element, "data");
    }
};

template <class T, size_t N> struct SerializeTraits<StaticArray<T, N>> : ArraySerializeTraits<StaticArray<T, N>>
{
    using Element = T;
    static const char* GetTypeString() { return "staticvector"; }
    // Nothing is allocated: the read fills at most the capacity.
    static size_t ResizeForBlobRead(StaticArray<T, N>&, size_t count, BlobAllocator*) { return count < N ? count : N; }
};
} // namespace Nuvra
