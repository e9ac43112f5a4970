#include "Runtime/Objects/ObjectIDMap.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/Object.h"

#include <atomic>
#include <cassert>

namespace Nuvra
{
namespace
{
DeferredStatic<ObjectIDMap> s_ObjectIDMap("Objects", "ObjectIDMap", kMemBaseObject,
                                          kDeferredStaticCreateOnFirstAccess, 0);

// The map's lock lives for the whole run of the program: made on first use
// (thread-safe local static), never destroyed before the last user.
Mutex& GetObjectIDMapMutex()
{
    static Mutex* const mutex = new Mutex();
    return *mutex;
}

// The last runtime ID issued. Atomic because AllocateRuntimeInstanceID and
// the no-lock creation mode take IDs on the main thread without the map
// lock while another thread may register under it; a compare-and-swap
// hands each ID out once. Relaxed is enough: the ID is published to other
// threads only through the map, whose lock orders it.
std::atomic<int32_t> s_RuntimeInstanceIDCounter{kFirstRuntimeInstanceIDCounter};

// The open arrival logs, under the map's lock. Rarely more than one: each
// pending unused-asset collection has one.
dynamic_array<ObjectArrivalLog*>& GetOpenArrivalLogs()
{
    static dynamic_array<ObjectArrivalLog*>* const logs = new dynamic_array<ObjectArrivalLog*>(kMemDefault);
    return *logs;
}

// Sound handling of a wrapped counter: once the next ID would leave the
// 32-bit range, IDs would alias stored (positive) ones, so none is issued.
int32_t TakeNextRuntimeInstanceID()
{
    int32_t current = s_RuntimeInstanceIDCounter.load(std::memory_order_relaxed);
    for (;;)
    {
        if (current < std::numeric_limits<int32_t>::min() + kRuntimeInstanceIDStep)
        {
            ErrorString("Runtime instance IDs are exhausted; the object is not registered");
            return 0;
        }
        const int32_t next = current - kRuntimeInstanceIDStep;
        if (s_RuntimeInstanceIDCounter.compare_exchange_weak(current, next, std::memory_order_relaxed))
            return next;
    }
}
} // namespace

ObjectIDMap::ObjectIDMap(size_t expectedEntries) : m_Table(expectedEntries)
{
    m_Table.set_empty_key(kObjectIDMapEmptyKey);
    m_Table.set_deleted_key(kObjectIDMapDeletedKey);
}

ObjectIDMap& GetObjectIDMap()
{
    return *s_ObjectIDMap.Get();
}

void LockObjectIDMap()
{
    GetObjectIDMapMutex().Lock();
}

void UnlockObjectIDMap()
{
    GetObjectIDMapMutex().Unlock();
}

Object* RegisterRuntimeObject(Object* object)
{
    ObjectIDMapLock lock;
    const int32_t instanceID = TakeNextRuntimeInstanceID();
    if (instanceID == 0)
        return object;
    object->SetInstanceID(instanceID);
    object->WriteClassIDToFlags();
    InsertIntoObjectIDMap(object);
    return object;
}

int32_t AllocateRuntimeInstanceID()
{
    assert(IsMainThread());
    return TakeNextRuntimeInstanceID();
}

void LowerRuntimeInstanceIDCounter()
{
    assert(IsMainThread());
    int32_t current = s_RuntimeInstanceIDCounter.load(std::memory_order_relaxed);
    while (current >= kLowerCounterThreshold &&
           !s_RuntimeInstanceIDCounter.compare_exchange_weak(current, kLoweredCounter, std::memory_order_relaxed))
    {
    }
}

void InsertIntoObjectIDMap(Object* object)
{
    if (!GetObjectIDMap().Insert(object->GetInstanceID(), object))
    {
        ErrorString("An object with a reserved instance ID cannot enter the instance-ID map");
        return;
    }
    for (ObjectArrivalLog* log : GetOpenArrivalLogs())
        log->m_InstanceIDs.push_back(object->GetInstanceID());
}

void OpenObjectArrivalLog(ObjectArrivalLog& log)
{
    ObjectIDMapLock lock;
    if (log.m_Open)
        return;
    log.m_Open = true;
    GetOpenArrivalLogs().push_back(&log);
}

void CloseObjectArrivalLog(ObjectArrivalLog& log)
{
    ObjectIDMapLock lock;
    if (!log.m_Open)
        return;
    log.m_Open = false;
    dynamic_array<ObjectArrivalLog*>& logs = GetOpenArrivalLogs();
    for (size_t i = 0; i < logs.size(); ++i)
    {
        if (logs[i] == &log)
        {
            logs[i] = logs.back();
            logs.pop_back();
            return;
        }
    }
}

void InsertIntoObjectIDMapLocked(Object* object)
{
    ObjectIDMapLock lock;
    InsertIntoObjectIDMap(object);
}

void RegisterLoadedObject(Object* object)
{
    object->WriteClassIDToFlags();
    InsertIntoObjectIDMap(object);
}

void EraseFromObjectIDMap(int32_t instanceID)
{
    GetObjectIDMap().Erase(instanceID);
}

Object* FindInObjectIDMap(int32_t instanceID)
{
    if (IsMainThread())
        return GetObjectIDMap().Find(instanceID);
    // Other threads never read the map without its lock.
    return FindInObjectIDMapLocked(instanceID);
}

Object* FindInObjectIDMapLocked(int32_t instanceID)
{
    ObjectIDMapLock lock;
    return GetObjectIDMap().Find(instanceID);
}

void DropLoadedInstanceIDs(int32_t* instanceIDs, size_t count)
{
    const ObjectIDMap& map = GetObjectIDMap();
    for (size_t i = 0; i < count; ++i)
    {
        if (instanceIDs[i] != 0 && map.Find(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

int32_t GetRuntimeInstanceIDCounter()
{
    return s_RuntimeInstanceIDCounter.load(std::memory_order_relaxed);
}

void SetRuntimeInstanceIDCounter(int32_t counter)
{
    s_RuntimeInstanceIDCounter.store(counter, std::memory_order_relaxed);
}
} // namespace Nuvra
