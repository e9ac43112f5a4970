#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/ObjectFreeCount.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDTable.h"
#include "Runtime/Objects/Object.h"

#include <atomic>
#include <cassert>
#include <vector>

namespace Nuvra
{

namespace
{
// The live objects of each exact class (the class bits of the flags word),
// kept beside the engine's map by the functions that insert and erase, so
// that a search for a class walks the objects of the classes deriving from
// it instead of every bucket of the map (131072 of them at start-up). The
// lists are tables without deleted markers: objects made and destroyed in
// a loop would otherwise make a list rebuild itself every few objects.
class ObjectClassLists
{
public:
    ObjectClassLists()
    {
        for (int16_t& slot : m_ListOfClass)
            slot = -1;
        m_Lists.reserve(256);
    }

    void Add(int32_t instanceID, Object& object)
    {
        const uint32_t classBits = static_cast<uint32_t>(object.GetClassIDFromFlags());
        int16_t& slot = m_ListOfClass[classBits];
        if (slot < 0)
        {
            slot = static_cast<int16_t>(m_Lists.size());
            m_Lists.push_back(ClassObjects{static_cast<int32_t>(classBits), InstanceIDTable(kMemSTL)});
        }
        m_Lists[static_cast<size_t>(slot)].m_Objects.Insert(instanceID, &object);
    }

    // The object is the one the map held under the ID.
    void Remove(int32_t instanceID, const Object& object)
    {
        const int16_t slot = m_ListOfClass[static_cast<uint32_t>(object.GetClassIDFromFlags())];
        const bool removed =
            slot >= 0 && m_Lists[static_cast<size_t>(slot)].m_Objects.Erase(instanceID, &object);
        assert(removed);
        (void)removed;
    }

    template <class Visit> void ForEachDerivedFrom(int32_t classID, Visit visit) const
    {
        const ClassRegistry& registry = GetClassRegistry();
        for (const ClassObjects& list : m_Lists)
        {
            if (list.m_Objects.GetCount() == 0 || !registry.IsDerivedFrom(list.m_ClassID, classID))
                continue;
            list.m_Objects.ForEach(visit);
        }
    }

private:
    struct ClassObjects
    {
        int32_t m_ClassID;
        InstanceIDTable m_Objects;
    };
    // Index into m_Lists by class bits; -1 until the class's first object.
    int16_t m_ListOfClass[Object::kClassIDBitsMask + 1];
    std::vector<ClassObjects, STLAllocator<ClassObjects, kMemBaseObject>> m_Lists;
};

// An object leaving the map moves the same count as an object freed: a
// pointer kept beside its ID is what a look-up would answer only while
// neither has happened since.
void CountObjectIDMapErase()
{
    g_ObjectFreeCount.fetch_add(1, std::memory_order_relaxed);
}

// The map and its class lists live and die together, so that neither can
// outlive or miss an insert or erase of the other.
struct EngineObjectIDMap
{
    // Look-ups kept across the map's end would point into objects it no longer lists.
    ~EngineObjectIDMap() { CountObjectIDMapErase(); }

    ObjectIDMap m_Map;
    ObjectClassLists m_ClassLists;
};

DeferredStatic<EngineObjectIDMap> s_ObjectIDMap("Objects", "ObjectIDMap", kMemBaseObject,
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
    return s_ObjectIDMap.Get()->m_Map;
}

void AppendObjectsOfClassFromMap(int32_t classID, dynamic_array<Object*>& objects)
{
    s_ObjectIDMap.Get()->m_ClassLists.ForEachDerivedFrom(classID, [&](int32_t, Object* object)
                                                         { objects.push_back(object); });
}

void AppendObjectIDsOfClassFromMap(int32_t classID, dynamic_array<int32_t>& instanceIDs)
{
    s_ObjectIDMap.Get()->m_ClassLists.ForEachDerivedFrom(classID, [&](int32_t instanceID, Object*)
                                                         { instanceIDs.push_back(instanceID); });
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
    EngineObjectIDMap& engine = *s_ObjectIDMap.Get();
    const int32_t instanceID = object->GetInstanceID();
    if (ObjectIDMap::IsSentinelKey(instanceID))
    {
        ErrorString("An object with a reserved instance ID cannot enter the instance-ID map");
        return;
    }
    // The first insert of an ID wins: a refused object joins no class list.
    if (engine.m_Map.InsertNew(instanceID, object))
        engine.m_ClassLists.Add(instanceID, *object);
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

void EraseObjectFromObjectIDMap(const Object& object)
{
    EngineObjectIDMap& engine = *s_ObjectIDMap.Get();
    const int32_t instanceID = object.GetInstanceID();
    if (engine.m_Map.EraseIfHolds(instanceID, &object))
    {
        engine.m_ClassLists.Remove(instanceID, object);
        CountObjectIDMapErase();
    }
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
