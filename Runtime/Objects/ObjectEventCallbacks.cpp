#include "Runtime/Objects/ObjectEventCallbacks.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Logging/LogAssert.h"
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

// One running walk over an object's list. Walks nest (a callback may
// invoke events of any object, its own included); each lives on the stack of
// the call that runs it and links to the walk it runs inside. A node removed
// from a list that a walk is on cannot be unlinked and freed at once (the
// walk may hold it as its next node); it is marked and swept when the
// outermost walk of that object ends. Main thread only, so no lock.
struct EventWalk
{
    const Object* m_Object; // null once the object was destroyed under this walk
    EventWalk* m_Outer;
};
EventWalk* s_InnermostWalk = nullptr;
int s_WalkDepth = 0;

// Events that set off events of the same kind without end would overflow the
// stack; walks deeper than this are dropped, the destroyed notice excepted
// (each object gets it once, so its nesting is bounded by the objects).
constexpr int kMaxNestedInvocations = 64;
bool s_RunawayReported = false; // one error per runaway, reset when the walks unwind

bool IsBeingInvoked(const Object* object)
{
    for (const EventWalk* walk = s_InnermostWalk; walk != nullptr; walk = walk->m_Outer)
    {
        if (walk->m_Object == object)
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
        if (kind != kObjectEventDestroyed && s_WalkDepth >= kMaxNestedInvocations)
        {
            if (!s_RunawayReported)
            {
                s_RunawayReported = true;
                ErrorString("Object event callbacks nested too deeply; the deeper events were dropped");
            }
            return;
        }
        EventWalk walk{object, s_InnermostWalk};
        s_InnermostWalk = &walk;
        ++s_WalkDepth;
        // The next node is taken before each call; removed nodes stay linked
        // (marked) until the walk is over, so the next pointer stays valid.
        // A callback that destroyed the object released every node and the
        // object itself: the walk ends without touching either again.
        for (ObjectEventCallbackNode* node = Head(object); node != nullptr;)
        {
            ObjectEventCallbackNode* next = node->m_Next;
            if (node->m_Callback != nullptr)
                node->m_Callback(node->m_UserData, object, kind);
            if (walk.m_Object == nullptr)
                break;
            node = next;
        }
        s_InnermostWalk = walk.m_Outer;
        if (--s_WalkDepth == 0)
            s_RunawayReported = false;
        if (walk.m_Object != nullptr && !IsBeingInvoked(object))
            SweepRemoved(object);
    }

    static void ReleaseAll(Object* object)
    {
        // Walks still running on the object stop after their current call.
        for (EventWalk* walk = s_InnermostWalk; walk != nullptr; walk = walk->m_Outer)
        {
            if (walk->m_Object == object)
                walk->m_Object = nullptr;
        }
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
    if (object->HasEventCallbacks())
        ObjectEventCallbacks::Walk(object, kObjectEventDestroyed);
    ObjectEventCallbacks::ReleaseAll(object);
}
} // namespace Nuvra
