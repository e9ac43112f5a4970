#pragma once
// BlobArray: a run of records inside a blob, stored in its owner as a 32-bit
// count followed by an OffsetPtr to the first of count contiguous elements.
// An empty array has count 0 and a null link.
//
//   struct Joints { BlobArray<int32_t> m_Parents; ... };
//   int32_t* parents = joints.m_Parents.data();        // joints.m_Parents.size() of them
//
// Two arrays of one record may share one count; BlobArrayRef views such a
// (count, link) pair as an array for one field of a field list:
//
//   BlobArrayRef<Node> nodes(m_NodeCount, m_Node);
//   transfer.Transfer(nodes, "m_Node");
//
// Through the transfer backends a blob array is a "vector" like any other
// array. A read takes the count from the stream, checks it against the bytes
// left (count times the element's stored size), allocates the elements from
// the transfer's blob allocator, default-constructs them and reads them; a
// count of 0, or one the data cannot hold, leaves count 0 and a null link and
// allocates nothing. The storage the array had before is not released: it
// belongs to the blob's allocator. OffsetBlobWriter lays the count and the
// linked elements out as they lie in memory.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Serialize/BlobAllocator.h"
#include "Runtime/Serialize/OffsetPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace Nuvra
{
// Whether TransferFunction lays blobs out as they lie in memory
// (OffsetBlobSizer, OffsetBlobWriter) rather than as a stream.
template <class TransferFunction>
constexpr bool kIsBlobLayoutTransfer = requires { TransferFunction::kIsBlobLayout; };

// New storage for count default elements from allocator, linked into
// (count, data); answers the number of elements the array now holds.
template <class T>
size_t AllocateBlobArray(uint32_t& count, OffsetPtr<T>& data, size_t newCount, BlobAllocator* allocator)
{
    count = 0;
    data.Set(nullptr);
    if (newCount == 0)
        return 0;
    if (allocator == nullptr)
    {
        ErrorString("A blob array was read without a blob allocator; it stays empty");
        return 0;
    }
    void* memory = allocator->Allocate(static_cast<uint64_t>(newCount) * sizeof(T), alignof(T));
    if (memory == nullptr)
        return 0;
    T* elements = static_cast<T*>(memory);
    for (size_t i = 0; i < newCount; ++i)
        new (elements + i) T();
    data.Set(elements);
    count = static_cast<uint32_t>(newCount);
    return newCount;
}

template <class T> struct BlobArray
{
    uint32_t m_Count = 0;
    OffsetPtr<T> m_Data;

    T* data() const { return m_Data.Get(); }
    size_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    T* begin() const { return data(); }
    T* end() const { return data() + m_Count; }
    T& operator[](size_t index) const { return data()[index]; }

    template <class TransferFunction> void TransferBlobLayout(TransferFunction& transfer)
    {
        transfer.Transfer(m_Count, "size");
        transfer.TransferLinkedArray(m_Data, m_Count);
    }
};

// A (count, link) pair of a record seen as one array; the count may be
// shared with other links of the record.
template <class T> struct BlobArrayRef
{
    BlobArrayRef(uint32_t& count, OffsetPtr<T>& link) : m_Count(count), m_Data(link) {}

    uint32_t& m_Count;
    OffsetPtr<T>& m_Data;

    T* data() const { return m_Data.Get(); }
    size_t size() const { return m_Count; }
    T* begin() const { return data(); }
    T* end() const { return data() + m_Count; }
};

template <class Array> struct BlobArraySerializeTraits : ArraySerializeTraits<Array>
{
    static size_t ResizeForBlobRead(Array& array, size_t count, BlobAllocator* allocator)
    {
        return AllocateBlobArray(array.m_Count, array.m_Data, count, allocator);
    }
};

template <class T> struct SerializeTraits<BlobArray<T>> : BlobArraySerializeTraits<BlobArray<T>>
{
    using Element = T;
};

template <class T> struct SerializeTraits<BlobArrayRef<T>> : BlobArraySerializeTraits<BlobArrayRef<T>>
{
    using Element = T;
};
} // namespace Nuvra
