#pragma once
// OffsetPtr: a link inside a blob, stored as the signed distance in bytes
// from the link itself to its target (0: no target). A blob of records
// joined by such links stays valid wherever its bytes are copied.
//
//   struct Node { int32_t m_Value; OffsetPtr<Node> m_Next; };
//   node.m_Next.Set(&other);        // stores &other − &node.m_Next
//   Node* next = node.m_Next.Get();
//
// Copying a link keeps its target, not its distance.
//
// Through the transfer backends a link is a node "OffsetPtr" holding its
// target as "data". Reads and the stream write never meet a missing target:
// a null link first gets a default record from the transfer's blob
// allocator (so a stored blob never holds a null link, and a written one
// keeps the record it wrote). The type tree describes a default target; the
// reference remapper visits nothing, as blobs hold no object references.
// OffsetBlobWriter lays links out itself.

#include "Runtime/Serialize/BlobAllocator.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Nuvra
{
template <class T> class OffsetPtr
{
public:
    using element_type = T;

    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr& other) { Set(other.Get()); }
    OffsetPtr& operator=(const OffsetPtr& other)
    {
        Set(other.Get());
        return *this;
    }

    void Set(T* target)
    {
        m_Offset = target != nullptr ? reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this) : 0;
    }
    T* Get() const
    {
        return m_Offset != 0 ? reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + m_Offset) : nullptr;
    }
    bool IsNull() const { return m_Offset == 0; }
    int64_t GetOffset() const { return m_Offset; }
    T& operator*() const { return *Get(); }
    T* operator->() const { return Get(); }
    // Element index of the run that starts at the target (blob arrays).
    T& operator[](size_t index) const { return Get()[index]; }

    static constexpr const char* kTypeName = "OffsetPtr";
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsRemapper)
        {
            return;
        }
        else if constexpr (TransferFunction::kIsTypeTreeGenerator)
        {
            T record{};
            transfer.Transfer(record, "data");
        }
        else
        {
            if (IsNull() && transfer.GetBlobAllocator() != nullptr)
                Set(NewBlobRecord<T>(*transfer.GetBlobAllocator()));
            if (T* target = Get())
            {
                transfer.Transfer(*target, "data");
            }
            else
            {
                // No allocator: the stream still moves one default record,
                // so it stays in step; nothing is kept.
                T record{};
                transfer.Transfer(record, "data");
            }
        }
    }

private:
    int64_t m_Offset = 0;
};

template <class T> constexpr bool kIsOffsetPtr = false;
template <class T> constexpr bool kIsOffsetPtr<OffsetPtr<T>> = true;
} // namespace Nuvra
