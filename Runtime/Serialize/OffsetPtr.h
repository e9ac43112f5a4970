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

private:
    int64_t m_Offset = 0;
};

template <class T> constexpr bool kIsOffsetPtr = false;
template <class T> constexpr bool kIsOffsetPtr<OffsetPtr<T>> = true;
} // namespace Nuvra
