/*
 * Keeps an ordered run of object references in a managed array that may be longer than the list.
 * Slots below m_Size are the elements; the rest are spare room. Add and Insert call EnsureRoom
 * before writing, and Remove finds its element and leaves the shifting to RemoveAt. Each change to
 * the contents also advances m_Version.
 */
#include "Platform/Vorpex/ManagedArrayList.h"

#include "Platform/Vorpex/ManagedHashtable.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingImage.h"

namespace System::Collections
{
void ArrayList::ManagedConstructor()
{
    // Starts with an empty array rather than null, since EnsureRoom reads the length through
    // m_Items without a null check.
    Object::ManagedConstructor();
    m_Items = Nuvra::Vorpex::NewArray<Object*>(0);
}

Object* ArrayList::get_Item(int32_t index) const
{
    // Tested against m_Size, not the array length: with 2 elements in 4 slots, index 3 raises
    // although the slot exists.
    if (index < 0 || index >= m_Size)
        Nuvra::Vorpex::RaiseListIndexOutOfRange();
    return (*m_Items)[index];
}

void ArrayList::set_Item(int32_t index, Object* value)
{
    if (index < 0 || index >= m_Size)
        Nuvra::Vorpex::RaiseListIndexOutOfRange();
    (*m_Items)[index] = value;
    ++m_Version;
}

int32_t ArrayList::Add(Object* value)
{
    // Must come first, as it may swap m_Items for a larger array.
    EnsureRoom();
    (*m_Items)[m_Size] = value;
    ++m_Version;
    return m_Size++;
}

void ArrayList::Insert(int32_t index, Object* value)
{
    // An index equal to m_Size is allowed here and appends.
    if (index < 0 || index > m_Size)
        Nuvra::Vorpex::RaiseListIndexOutOfRange();
    EnsureRoom();
    // Runs from the end downwards so that each element is copied before its slot is overwritten.
    for (int32_t i = m_Size; i > index; --i)
        (*m_Items)[i] = (*m_Items)[i - 1];
    (*m_Items)[index] = value;
    ++m_Size;
    ++m_Version;
}

void ArrayList::RemoveAt(int32_t index)
{
    if (index < 0 || index >= m_Size)
        Nuvra::Vorpex::RaiseListIndexOutOfRange();
    for (int32_t i = index; i + 1 < m_Size; ++i)
        (*m_Items)[i] = (*m_Items)[i + 1];
    --m_Size;
    // Cleared so the list keeps nothing alive it no longer holds.
    (*m_Items)[m_Size] = nullptr;
    ++m_Version;
}

void ArrayList::Remove(Object* value)
{
    for (int32_t i = 0; i < m_Size; ++i)
    {
        if (Nuvra::Vorpex::ValueEquals((*m_Items)[i], value))
        {
            RemoveAt(i);
            // Stops at the first match, because RemoveAt has just moved the later elements and
            // reduced m_Size.
            return;
        }
    }
}

void ArrayList::Clear()
{
    // Drops the references but keeps the array, so its capacity is reused.
    for (int32_t i = 0; i < m_Size; ++i)
        (*m_Items)[i] = nullptr;
    m_Size = 0;
    ++m_Version;
}

void ArrayList::EnsureRoom()
{
    const int32_t capacity = m_Items->GetLength();
    if (m_Size < capacity)
        return;
    // Capacity grows 0, 4, 8, 16, so repeated appends seldom copy.
    ArrayOf<Object*>* items = Nuvra::Vorpex::NewArray<Object*>(capacity == 0 ? kDefaultCapacity : capacity * 2);
    for (int32_t i = 0; i < m_Size; ++i)
        (*items)[i] = (*m_Items)[i];
    m_Items = items;
}

VORPEX_BEGIN_CLASS(ArrayList, "System.Collections", "ArrayList", ::Nuvra::Vorpex::kCoreLibraryImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(kDefaultCapacity, kFieldPrivate | kFieldLiteral)
    VORPEX_FIELD(m_Items, kFieldPrivate)
    VORPEX_FIELD(m_Size, kFieldPrivate)
    VORPEX_FIELD(m_Version, kFieldPrivate)
    VORPEX_METHOD(get_Item)
    VORPEX_METHOD(set_Item)
    VORPEX_METHOD(Add)
    VORPEX_METHOD(Insert)
    VORPEX_METHOD(RemoveAt)
    VORPEX_METHOD(Remove)
    VORPEX_METHOD(Clear)
    VORPEX_METHOD(get_Count)
VORPEX_END_CLASS()
} // namespace System::Collections
