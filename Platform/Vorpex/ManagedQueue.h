#pragma once
// System.Collections.Generic.Queue`1: the core library's first-in-first-out
// queue, a ring over one element array that doubles when full.
//
//   auto* free = Vorpex::New<System::Collections::Generic::Queue<GameObject*>>();
//   free->Enqueue(copy);
//   if (free->GetCount() > 0) GameObject* oldest = free->Dequeue();
//
// Dequeue and Peek of an empty queue raise System.InvalidOperationException
// rather than answering a stale slot.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ScriptingImage.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <cstdint>

namespace System::Collections::Generic
{
template <class T>
class Queue : public Object
{
    VORPEX_CLASS(Queue, Object)
    static constexpr int32_t kDefaultCapacity = 4;

    void ManagedConstructor() override
    {
        Object::ManagedConstructor();
        m_Array = Nuvra::Vorpex::NewArray<T>(0);
    }

    int32_t GetCount() const { return m_Size; }

    void Enqueue(const T& item)
    {
        if (m_Size == m_Array->GetLength())
            Grow();
        (*m_Array)[m_Tail] = item;
        m_Tail = (m_Tail + 1) % m_Array->GetLength();
        ++m_Size;
        ++m_Version;
    }

    T Dequeue()
    {
        RequireItems();
        T item = (*m_Array)[m_Head];
        // The slot is cleared so the queue keeps nothing alive it no longer holds.
        (*m_Array)[m_Head] = T{};
        m_Head = (m_Head + 1) % m_Array->GetLength();
        --m_Size;
        ++m_Version;
        return item;
    }

    T Peek()
    {
        RequireItems();
        return (*m_Array)[m_Head];
    }

    void Clear()
    {
        for (int32_t i = 0; i < m_Size; ++i)
            (*m_Array)[(m_Head + i) % m_Array->GetLength()] = T{};
        m_Head = m_Tail = m_Size = 0;
        ++m_Version;
    }

    // The element `offset` places behind the oldest (0 is the oldest).
    T& At(int32_t offset) { return (*m_Array)[(m_Head + offset) % m_Array->GetLength()]; }

    ArrayOf<T>* m_Array;
    int32_t m_Head;
    int32_t m_Tail;
    int32_t m_Size;
    int32_t m_Version;

private:
    void RequireItems() const
    {
        if (m_Size == 0)
            Nuvra::Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "Queue empty.");
    }
    void Grow()
    {
        const int32_t capacity = m_Array->GetLength();
        ArrayOf<T>* items = Nuvra::Vorpex::NewArray<T>(capacity == 0 ? kDefaultCapacity : capacity * 2);
        for (int32_t i = 0; i < m_Size; ++i)
            (*items)[i] = (*m_Array)[(m_Head + i) % capacity];
        m_Array = items;
        m_Head = 0;
        m_Tail = m_Size;
    }
};

VORPEX_BEGIN_GENERIC_CLASS(Queue, T, "System.Collections.Generic", "Queue`1", ::Nuvra::Vorpex::kCoreLibraryImageName,
                           kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(kDefaultCapacity, kFieldPrivate | kFieldLiteral)
    VORPEX_FIELD(m_Array, kFieldPrivate)
    VORPEX_FIELD(m_Head, kFieldPrivate)
    VORPEX_FIELD(m_Tail, kFieldPrivate)
    VORPEX_FIELD(m_Size, kFieldPrivate)
    VORPEX_FIELD(m_Version, kFieldPrivate)
    VORPEX_METHOD(Enqueue)
    VORPEX_METHOD(Dequeue)
    VORPEX_METHOD(Peek)
    VORPEX_METHOD(Clear)
    VORPEX_METHOD_EX("get_Count", &Self::GetCount, kMethodPublic)
VORPEX_END_CLASS()
} // namespace System::Collections::Generic
