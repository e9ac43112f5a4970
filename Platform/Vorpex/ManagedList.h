#pragma once
// System.Collections.Generic.List`1: the core library's growable list.
//
// The engine's serializers reach a list's elements through metadata: field
// number 1 (counting from 0) is the element array, then the size and the
// version. Field 0 is the constant default capacity, listed first as the
// core library has always listed it.
//
//   auto* targets = Vorpex::New<System::Collections::Generic::List<Enemy*>>();
//   targets->Add(enemy);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ScriptingImage.h"

#include <cstdint>

namespace Nuvra::Vorpex
{
// Raises System.ArgumentOutOfRangeException for a list index outside the list.
[[noreturn]] void RaiseListIndexOutOfRange();
} // namespace Nuvra::Vorpex

namespace System::Collections::Generic
{
template <class T>
class List : public Object
{
    VORPEX_CLASS(List, Object)
    static constexpr int32_t kDefaultCapacity = 4;

    // The empty list starts with an empty element array.
    void ManagedConstructor() override
    {
        Object::ManagedConstructor();
        m_Items = Nuvra::Vorpex::NewArray<T>(0);
    }

    int32_t GetCount() const { return m_Size; }
    // Checked: an index outside 0 .. Count - 1 raises
    // System.ArgumentOutOfRangeException instead of reading past the
    // elements (the array may be larger than the list, or reused).
    T& operator[](int32_t index)
    {
        CheckIndex(index);
        return (*m_Items)[index];
    }
    const T& operator[](int32_t index) const
    {
        CheckIndex(index);
        return (*m_Items)[index];
    }

    void Add(const T& item)
    {
        if (m_Items == nullptr || m_Size == m_Items->GetLength())
            Grow();
        (*m_Items)[m_Size++] = item;
        ++m_Version;
    }

    void Clear()
    {
        for (int32_t i = 0; i < m_Size; ++i)
            (*m_Items)[i] = T{};
        m_Size = 0;
        ++m_Version;
    }

    ArrayOf<T>* m_Items;
    int32_t m_Size;
    int32_t m_Version;

private:
    void CheckIndex(int32_t index) const
    {
        if (index < 0 || index >= m_Size)
            Nuvra::Vorpex::RaiseListIndexOutOfRange();
    }
    void Grow()
    {
        const int32_t capacity = m_Items == nullptr ? 0 : m_Items->GetLength();
        ArrayOf<T>* items = Nuvra::Vorpex::NewArray<T>(capacity == 0 ? kDefaultCapacity : capacity * 2);
        for (int32_t i = 0; i < m_Size; ++i)
            (*items)[i] = (*m_Items)[i];
        m_Items = items;
    }
};

VORPEX_BEGIN_GENERIC_CLASS(List, T, "System.Collections.Generic", "List`1", ::Nuvra::Vorpex::kCoreLibraryImageName,
                           kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(kDefaultCapacity, kFieldPrivate | kFieldLiteral)
    VORPEX_FIELD(m_Items, kFieldPrivate)
    VORPEX_FIELD(m_Size, kFieldPrivate)
    VORPEX_FIELD(m_Version, kFieldPrivate)
    VORPEX_METHOD(Add)
    VORPEX_METHOD(Clear)
    VORPEX_METHOD_EX("get_Count", &Self::GetCount, kMethodPublic)
VORPEX_END_CLASS()
} // namespace System::Collections::Generic
