#include "Runtime/Objects/Object.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/BehaviourListNode.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyMessages.h"
#include "Runtime/Objects/ObjectEventCallbacks.h"
#include "Runtime/Objects/ObjectFreeCount.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PersistentManagerInterface.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <iterator>

namespace Nuvra
{
namespace
{
// Main thread only (set and read by the dispatchers that run there).
bool s_ImmediateDestroyForbidden = false;

// Objects inside the first half of their destruction: a destroy of one of
// them from its own destroyed notice or clean-up would run the walk again
// and free the memory twice. Main thread only; the nesting is as deep
// as destroys made from destroyed notices, so a few entries.
Object* s_BeingDestroyed[64];
int s_BeingDestroyedCount = 0;

bool IsBeingDestroyed(const Object* object)
{
    return std::find(s_BeingDestroyed, s_BeingDestroyed + s_BeingDestroyedCount, object) !=
           s_BeingDestroyed + s_BeingDestroyedCount;
}

template <class Append>
void CollectObjectsOfClass(int32_t classID, Append append)
{
    const ClassRegistry& registry = GetClassRegistry();
    for (const auto& [instanceID, object] : GetObjectIDMap())
    {
        if (object != nullptr && registry.IsDerivedFrom(object->GetClassIDFromFlags(), classID))
            append(instanceID, object);
    }
}
} // namespace

Object::Object(MemLabel label, ObjectCreationMode)
{
    // Bits 12-20 (reserved, hide flags, persistent) start clear; the class
    // bits are written when the object is registered.
    m_Flags = static_cast<uint32_t>(label) & kMemLabelMask;
}

Object::~Object() = default;

void Object::SetIsPersistent(bool persistent)
{
    // A game object in a file is never active, which resolved per-frame
    // calls of its scripts must hear of.
    if (persistent && !IsPersistent() && GetClassIDFromFlags() == ClassIDs::GameObject)
        AdvanceBehaviourReadyCallEpoch();
    if (persistent)
        m_Flags |= kPersistentBit;
    else
        m_Flags &= ~kPersistentBit;
}

void Object::WriteClassIDToFlags()
{
    const uint32_t classBits = static_cast<uint32_t>(GetClassID()) & kClassIDBitsMask;
    m_Flags = (m_Flags & ~(kClassIDBitsMask << kClassIDShift)) | (classBits << kClassIDShift);
}

void Object::SetHideFlags(uint32_t value)
{
    m_Flags = (m_Flags & ~(kHideFlagsMask << kHideFlagsShift)) | ((value & kHideFlagsMask) << kHideFlagsShift);
}

void Object::SetCachedScriptingObject(ScriptingObjectPtr wrapper)
{
    ObjectScriptingBridge& bridge = GetObjectScriptingBridge();
    if (wrapper != nullptr)
    {
        // A wrapper replacing another first releases the old one's handle.
        if (m_CachedScriptingObject != nullptr && m_CachedScriptingObject != wrapper)
            SetCachedScriptingObject(nullptr);
        if (m_CachedScriptingObject == wrapper)
            return;
        m_ScriptingHandle = bridge.NewPinnedHandle(wrapper);
        m_CachedScriptingObject = wrapper;
        return;
    }
    if (m_CachedScriptingObject == nullptr)
        return;
    bridge.SetWrapperCachedPtr(m_CachedScriptingObject, nullptr);
    bridge.FreeHandle(static_cast<ScriptingGCHandle>(m_ScriptingHandle));
    m_ScriptingHandle = 0;
    m_CachedScriptingObject = nullptr;
}

void Object::TransferWrite(BinaryStreamWriter& transfer)
{
    Transfer(transfer);
}
void Object::TransferRead(BinaryStreamReader& transfer)
{
    Transfer(transfer);
}
void Object::TransferRemap(ReferenceRemapper& transfer)
{
    Transfer(transfer);
}
void Object::TransferTypeTree(TypeTreeGenerator& transfer)
{
    Transfer(transfer);
}
void Object::TransferReadSwapped(SwappedBinaryStreamReader& transfer)
{
    Transfer(transfer);
}
void Object::TransferGuidedRead(TypeTreeGuidedReader& transfer)
{
    Transfer(transfer);
}

Object* ProduceObject(int32_t classID, int32_t instanceID, MemLabel label, ObjectCreationMode mode)
{
    const ClassRegistryEntry* entry = FindClassRegistryEntry(classID);
    if (entry == nullptr || entry->m_Factory == nullptr)
        return nullptr;
    Object* object = entry->m_Factory(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID != 0)
    {
        object->SetInstanceID(instanceID);
        object->WriteClassIDToFlags();
        if (mode == kCreateObjectDefault)
            InsertIntoObjectIDMapLocked(object);
        else if (mode == kCreateObjectDefaultNoLock)
            InsertIntoObjectIDMap(object);
        // kCreateObjectFromNonMainThread: the persistent manager registers it later.
        return object;
    }

    if (mode == kCreateObjectDefaultNoLock)
    {
        object->SetInstanceID(AllocateRuntimeInstanceID());
        object->WriteClassIDToFlags();
        if (object->GetInstanceID() != 0)
            InsertIntoObjectIDMap(object);
    }
    else
    {
        RegisterRuntimeObject(object);
    }
    if (object->GetInstanceID() == 0)
    {
        // No ID could be issued: an object without identity is of no use.
        DeleteObjectMemory(object);
        return nullptr;
    }
    return object;
}

Object* ResolveInstanceId(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindInObjectIDMap(instanceID))
        return object;
    return LoadPersistentObject(instanceID);
}

Object* LoadPersistentObject(int32_t instanceID)
{
    if (instanceID <= 0)
        return nullptr;
    return GetPersistentManagerInterface().LoadObject(instanceID);
}

Object* DereferenceFromLoadingThread(int32_t instanceID, uint32_t flags)
{
    if ((flags & kDereferenceFromLoadingThread) == 0)
        return ResolveInstanceId(instanceID);
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindInObjectIDMapLocked(instanceID))
        return object;
    return GetPersistentManagerInterface().FindLoadedPendingObject(instanceID);
}

bool IsObjectLoadedOrAvailable(int32_t instanceID)
{
    if (instanceID == 0)
        return false;
    if (FindInObjectIDMap(instanceID) != nullptr)
        return true;
    return GetPersistentManagerInterface().IsObjectAvailable(instanceID);
}

void FindAllObjectsOfClass(int32_t classID, dynamic_array<Object*>& objects, bool sort)
{
    assert(IsMainThread());
    if (!sort)
    {
        // Unsorted callers get the map's bucket order, as they always have.
        CollectObjectsOfClass(classID, [&](int32_t, Object* object) { objects.push_back(object); });
        return;
    }
    // Sorted, the order no longer depends on the walk: only the class's objects are visited.
    AppendObjectsOfClassFromMap(classID, objects);
    std::sort(objects.begin(), objects.end(),
              [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

void FindAllObjectsOfClassInAnyOrder(int32_t classID, dynamic_array<Object*>& objects)
{
    assert(IsMainThread());
    AppendObjectsOfClassFromMap(classID, objects);
}

void FindAllObjectIDsOfClass(int32_t classID, dynamic_array<int32_t>& instanceIDs, bool sort)
{
    assert(IsMainThread());
    if (!sort)
    {
        CollectObjectsOfClass(classID,
                              [&](int32_t instanceID, Object*) { instanceIDs.push_back(instanceID); });
        return;
    }
    AppendObjectIDsOfClassFromMap(classID, instanceIDs);
    std::sort(instanceIDs.begin(), instanceIDs.end());
}

void DestroySingleObject(Object* object)
{
    if (object == nullptr)
        return;
    assert(IsMainThread());
    if (object->IsPersistent())
        GetPersistentManagerInterface().MakeObjectUnpersistent(object->GetInstanceID(), true);
    ObjectIDMapLock lock;
    DestroyObjectNoLock(object);
}

void DestroyObjectByInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    assert(IsMainThread());
    GetPersistentManagerInterface().MakeObjectUnpersistent(instanceID, false);
    ObjectIDMapLock lock;
    if (Object* object = GetObjectIDMap().Find(instanceID))
        DestroyObjectNoLock(object);
}

void DestroyObjectNoLock(Object* object)
{
    if (object == nullptr)
        return;
    if (IsBeingDestroyed(object))
    {
        ErrorString(kDestroyedMultipleTimes);
        return;
    }
    PrepareObjectForDestruction(object);
    DeleteObjectMemory(object);
}

void PrepareObjectForDestruction(Object* object)
{
    const bool tracked = s_BeingDestroyedCount < static_cast<int>(std::size(s_BeingDestroyed));
    if (tracked)
        s_BeingDestroyed[s_BeingDestroyedCount++] = object;
    InvokeDestroyedEventAndReleaseCallbacks(object);
    // Only this object's own entry goes: an object that was refused entry
    // (its ID was taken first) must not erase the object that holds it.
    EraseObjectFromObjectIDMap(*object);
    object->CleanupBeforeDestroy();
    object->SetInstanceID(0);
    // The wrapper keeps its instance ID: it still compares equal to itself
    // and to other wrappers of the ID, and answers GetInstanceID.
    if (object->GetCachedScriptingObject() != nullptr)
        object->SetCachedScriptingObject(nullptr);
    if (tracked)
        --s_BeingDestroyedCount;
}

std::atomic<uint64_t> g_ObjectFreeCount{0};

void DeleteObjectMemory(Object* object)
{
    if (object == nullptr)
        return;
    const MemLabel label = object->GetMemoryLabel();
    object->~Object();
    LabelledFree(object, label);
    g_ObjectFreeCount.fetch_add(1, std::memory_order_relaxed);
}

void SetImmediateDestroyForbidden(bool forbidden)
{
    s_ImmediateDestroyForbidden = forbidden;
}

bool IsImmediateDestroyForbidden()
{
    return s_ImmediateDestroyForbidden;
}
} // namespace Nuvra
