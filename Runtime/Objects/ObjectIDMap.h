#pragma once
// The instance-ID map: every live registered object by its instance ID,
// with its one lock, and the counter that hands out runtime instance IDs.
//
//   Object* object = FindInObjectIDMap(id);       // main thread: no lock
//   {
//       ObjectIDMapLock lock;                     // any other access
//       InsertIntoObjectIDMap(object);
//   }
//
// Instance IDs: runtime objects get -12, -14, ... (the counter starts at -10
// and steps by -2); after LowerRuntimeInstanceIDCounter they continue at
// -10002, -10004, ... Stored objects get positive even IDs from the
// persistent manager. -1 and -2 are never IDs (the map's empty and deleted
// keys); 0 means no object.
//
// Lock order: the persistent manager's locks (load, then integration or
// path set) come before this one; this lock is always taken innermost.
// It is recursive: destruction holds it across callbacks and clean-up hooks
// that may lock again. Every insert and erase holds it (or runs under a
// caller that does); other threads read under it; only the main thread
// reads without it.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/STLAllocator.h"

#include <sparsehash/dense_hash_map>

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Object;

constexpr int32_t kObjectIDMapEmptyKey = -1;
constexpr int32_t kObjectIDMapDeletedKey = -2;
constexpr int32_t kFirstRuntimeInstanceIDCounter = -10;
constexpr int32_t kRuntimeInstanceIDStep = 2;
// LowerRuntimeInstanceIDCounter moves a counter at or above kLowerCounterThreshold to kLoweredCounter.
constexpr int32_t kLowerCounterThreshold = -9999;
constexpr int32_t kLoweredCounter = -10000;

// Robert Jenkins' 32-bit integer hash.
struct InstanceIDHasher
{
    size_t operator()(int32_t instanceID) const
    {
        uint32_t a = static_cast<uint32_t>(instanceID);
        a = (a + 0x7ed55d16u) + (a << 12);
        a = (a ^ 0xc761c23cu) ^ (a >> 19);
        a = (a + 0x165667b1u) + (a << 5);
        a = (a + 0xd3a2646cu) ^ (a << 9);
        a = (a + 0xfd7046c5u) + (a << 3);
        a = (a ^ 0xb55a4f09u) ^ (a >> 16);
        return a;
    }
};

// One map of instance IDs to objects (the engine has one; the benchmark
// makes its own). No lock of its own: see the free functions below.
class ObjectIDMap
{
public:
    using Table = google::dense_hash_map<int32_t, Object*, InstanceIDHasher, std::equal_to<int32_t>,
                                         STLAllocator<std::pair<const int32_t, Object*>, kMemSTL>>;
    // 65535 expected entries give 131072 buckets: 65536 entries before the
    // first rebuild.
    static constexpr size_t kExpectedEntries = 65535;

    explicit ObjectIDMap(size_t expectedEntries = kExpectedEntries);

    // Keeps the entry already there for the ID (the first insert wins).
    // False for the two sentinel keys, which no object may carry.
    bool Insert(int32_t instanceID, Object* object)
    {
        if (IsSentinelKey(instanceID))
            return false;
        m_Table.insert(Table::value_type(instanceID, object));
        return true;
    }
    // True only when the ID had no entry and now holds the object.
    bool InsertNew(int32_t instanceID, Object* object)
    {
        return !IsSentinelKey(instanceID) && m_Table.insert(Table::value_type(instanceID, object)).second;
    }
    void Erase(int32_t instanceID)
    {
        if (!IsSentinelKey(instanceID))
            m_Table.erase(instanceID);
    }
    // Erases the ID's entry only when it holds the object, with one probe;
    // true when it did.
    bool EraseIfHolds(int32_t instanceID, const Object* object)
    {
        if (IsSentinelKey(instanceID))
            return false;
        Table::iterator found = m_Table.find(instanceID);
        if (found == m_Table.end() || found->second != object)
            return false;
        m_Table.erase(found);
        return true;
    }
    Object* Find(int32_t instanceID) const
    {
        if (IsSentinelKey(instanceID))
            return nullptr;
        Table::const_iterator found = m_Table.find(instanceID);
        return found != m_Table.end() ? found->second : nullptr;
    }
    size_t GetCount() const { return m_Table.size(); }
    size_t GetBucketCount() const { return m_Table.bucket_count(); }

    // Bucket order; empty and deleted buckets skipped.
    Table::const_iterator begin() const { return m_Table.begin(); }
    Table::const_iterator end() const { return m_Table.end(); }

    static bool IsSentinelKey(int32_t instanceID)
    {
        return instanceID == kObjectIDMapEmptyKey || instanceID == kObjectIDMapDeletedKey;
    }

private:
    Table m_Table;
};

// The engine's map: made at runtime start-up, freed at clean-up.
ObjectIDMap& GetObjectIDMap();

void LockObjectIDMap();
void UnlockObjectIDMap();
class ObjectIDMapLock
{
public:
    ObjectIDMapLock() { LockObjectIDMap(); }
    ~ObjectIDMapLock() { UnlockObjectIDMap(); }
    ObjectIDMapLock(const ObjectIDMapLock&) = delete;
    ObjectIDMapLock& operator=(const ObjectIDMapLock&) = delete;
};

// Under the lock: the next runtime ID, the class bits, the map entry.
// Returns the object (unregistered, ID 0, when the IDs are exhausted).
Object* RegisterRuntimeObject(Object* object);
// The next runtime ID without locking (main thread); 0 when exhausted.
int32_t AllocateRuntimeInstanceID();
// Main thread; once the global managers' assets are loaded.
void LowerRuntimeInstanceIDCounter();

// Inserts (ID, object) without locking; the caller holds the lock.
void InsertIntoObjectIDMap(Object* object);
void InsertIntoObjectIDMapLocked(Object* object);
// Writes the class bits, then inserts without locking (the caller holds the lock).
void RegisterLoadedObject(Object* object);
// Erases the object's entry without locking (the caller holds the lock);
// nothing when its ID's entry holds another object (one refused the ID).
void EraseObjectFromObjectIDMap(const Object& object);

// Arrival logs: while a log is open, the instance ID of every object that
// enters the map is appended to it, so that whoever opened it can tell the
// objects present at the opening from those that came (or came back) after.
// Opening and closing take the lock; the log is read only once closed.
struct ObjectArrivalLog
{
    dynamic_array<int32_t> m_InstanceIDs{kMemDefault};
    bool m_Open = false;
};
void OpenObjectArrivalLog(ObjectArrivalLog& log);
// Closing a log that is not open does nothing.
void CloseObjectArrivalLog(ObjectArrivalLog& log);

// Main thread, no lock: appends every object (or ID) in the map whose class
// bits derive from classID, in no set order; only the objects of those
// classes are visited.
void AppendObjectsOfClassFromMap(int32_t classID, dynamic_array<Object*>& objects);
void AppendObjectIDsOfClassFromMap(int32_t classID, dynamic_array<int32_t>& instanceIDs);

// Main thread: a look-up without the lock.
Object* FindInObjectIDMap(int32_t instanceID);
// Any thread: a look-up under the lock.
Object* FindInObjectIDMapLocked(int32_t instanceID);
// Sets to 0 every ID of the array that the map holds (no lock; the caller holds it).
void DropLoadedInstanceIDs(int32_t* instanceIDs, size_t count);

// For tests and start-up checks: the counter's current value (the last ID
// issued, or -10 before the first) and a way to set it.
int32_t GetRuntimeInstanceIDCounter();
void SetRuntimeInstanceIDCounter(int32_t counter);
} // namespace Nuvra
