#include "Runtime/Objects/ObjectEventCallbacks.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Memory/PoolAllocator.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"

#include <cassert>

namespace Nuvra
{
struct ObjectEventCallbackNode
{
    void* m_UserData;
    ObjectEventCallbackNode* m_Next;
    ObjectEventCallback m_Callback; // null: removed during a walk, freed after it
};

namespace
{
constexpr int kEventPoolChunkBytes = 4096;
constexpr int kEventPoolAlignment = 16;

struct EventCallbackPool
{
    PoolAllocator m_Pool{true, "EventManager", static_cast<int>(sizeof(ObjectEventCallbackNode)),
                         kEventPoolChunkBytes, kMemPoolAlloc, kEventPoolAlignment};
};
DeferredStatic<EventCallbackPool> s_EventPool("Objects", "EventManager", kMemPoolAlloc,
                                              kDeferredStaticCreateOnFirstAccess, 0);

PoolAllocator& GetEventPool()
{
    return s_EventPool.Get()->m_Pool;
}

// Objects whose lists are being walked, innermost last. A node removed from
// such a list cannot be unlinked and freed at once (the walk may hold it as
// its next node); it is marked and swept when the outermost walk of that
// object ends. Main thread only, so no lock.
constexpr int kMaxNestedInvocations = 64;
const Object* s_ObjectsBeingInvoked[kMaxNestedInvocations];
int s_InvocationDepth = 0;

bool IsBeingInvoked(const Object* object)
{
    for (int i = 0; i < s_InvocationDepth; ++i)
    {
        if (s_ObjectsBeingInvoked[i] == object)
            return true;
    }
    return false;
}
} // namespace

struct ObjectEventCallbacks
{
    static ObjectEventCallbackNode*& Head(Object* object) { return object->m_EventCallbacks; }
    static ObjectEventCallbackNode* Head(const Object* object) { return object->m_EventCallbacks; }

    // Unlinks and frees every node marked removed.
    static void SweepRemoved(Object* object)
    {
        ObjectEventCallbackNode** link = &Head(object);
        while (ObjectEventCallbackNode* node = *link)
        {
            if (node->m_Callback == nullptr)
            {
                *link = node->m_Next;
                GetEventPool().Deallocate(node);
            }
            else
            {
                link = &node->m_Next;
            }
        }
    }

    static void Walk(Object* object, ObjectEventKind kind)
    {
        if (s_InvocationDepth >= kMaxNestedInvocations)
            return; // a runaway recursion of events; deeper passes are dropped
        s_ObjectsBeingInvoked[s_InvocationDepth++] = object;
        // The next node is taken before each call; removed nodes stay linked
        // (marked) until the walk is over, so the next pointer stays valid.
        for (ObjectEventCallbackNode* node = Head(object); node != nullptr;)
        {
            ObjectEventCallbackNode* next = node->m_Next;
            if (node->m_Callback != nullptr)
                node->m_Callback(node->m_UserData, object, kind);
            node = next;
        }
        --s_InvocationDepth;
        if (!IsBeingInvoked(object))
            SweepRemoved(object);
    }

    static void ReleaseAll(Object* object)
    {
        ObjectEventCallbackNode* node = Head(object);
        Head(object) = nullptr;
        while (node != nullptr)
        {
            ObjectEventCallbackNode* next = node->m_Next;
            GetEventPool().Deallocate(node);
            node = next;
        }
    }
};

void AddObjectEventCallback(Object* object, ObjectEventCallback callback, void* userData)
{
    assert(IsMainThread());
    if (object == nullptr || callback == nullptr)
        return;
    void* memory = GetEventPool().Allocate();
    if (memory == nullptr)
        return;
    ObjectEventCallbackNode*& head = ObjectEventCallbacks::Head(object);
    head = new (memory) ObjectEventCallbackNode{userData, head, callback};
}

void RemoveObjectEventCallback(Object* object, ObjectEventCallback callback, void* userData)
{
    assert(IsMainThread());
    if (object == nullptr || callback == nullptr)
        return;
    for (ObjectEventCallbackNode** link = &ObjectEventCallbacks::Head(object); *link != nullptr;
         link = &(*link)->m_Next)
    {
        ObjectEventCallbackNode* node = *link;
        if (node->m_Callback != callback || node->m_UserData != userData)
            continue;
        if (IsBeingInvoked(object))
        {
            node->m_Callback = nullptr; // swept when the walk ends
        }
        else
        {
            *link = node->m_Next;
            GetEventPool().Deallocate(node);
        }
        return;
    }
}

bool HasObjectEventCallback(const Object* object, ObjectEventCallback callback, void* userData)
{
    assert(IsMainThread());
    if (object == nullptr || callback == nullptr)
        return false;
    for (const ObjectEventCallbackNode* node = ObjectEventCallbacks::Head(object); node != nullptr;
         node = node->m_Next)
    {
        if (node->m_Callback == callback && node->m_UserData == userData)
            return true;
    }
    return false;
}

void InvokeObjectEvent(Object* object, ObjectEventKind kind)
{
    assert(IsMainThread());
    if (object == nullptr || !object->HasEventCallbacks())
        return;
    ObjectEventCallbacks::Walk(object, kind);
}

void InvokeDestroyedEventAndReleaseCallbacks(Object* object)
{
    if (!object->HasEventCallbacks())
        return;
    ObjectEventCallbacks::Walk(object, kObjectEventDestroyed);
    ObjectEventCallbacks::ReleaseAll(object);
}
} // namespace Nuvra
