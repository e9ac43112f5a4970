#pragma once
// Object: the base of every engine object (assets, game objects, components,
// managers). An object carries its instance ID (its name for its whole
// life), a flags word (memory label, hide flags, persistent bit, class ID),
// its event callbacks and the link to its managed wrapper.
//
// Objects are made only by their class's factory and destroyed only through
// the object model:
//
//   Object* object = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
//   const int32_t id = object->GetInstanceID();  // -12, -14, ... for runtime objects
//   ResolveInstanceId(id) == object;             // through the instance-ID map
//   DestroySingleObject(object);                 // callbacks, out of the map, freed
//   ResolveInstanceId(id) == nullptr;
//
// A class joins with NUVRA_DECLARE_OBJECT_CLASS in its declaration and
// NUVRA_IMPLEMENT_OBJECT_CLASS in its .cpp (ObjectDefines.h).
//
// Threads: the main thread owns objects. The instance-ID map and its lock
// are in ObjectIDMap.h; event callbacks, hide flags and the managed wrapper
// are main-thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Objects/ObjectDefines.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"
#include "Runtime/Serialize/TransferFunctionsFwd.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
struct ObjectEventCallbackNode;

// How the factory's caller registers the new object.
enum ObjectCreationMode : int32_t
{
    kCreateObjectDefault = 0,           // inserted into the map under its lock
    kCreateObjectFromNonMainThread = 1, // loading thread: nothing inserted; registered later
    kCreateObjectDefaultNoLock = 2,     // the caller holds the lock (or no other thread can touch the map)
};

// The mode handed to Object::AwakeAfterLoad.
enum AwakeFromLoadMode : int32_t
{
    kAwakeDefault = 0,
    kAwakeLoadedFromFile = 3,     // the loaded-object queue's bulk awake
    kAwakeInstantiated = 4,       // cloning
    kAwakeActivatedFromQueue = 8, // activation of a game object's components
};

// Object event kinds handed to event callbacks.
enum ObjectEventKind : int32_t
{
    kObjectEventBecameVisible = 0,
    kObjectEventBecameInvisible = 1,
    kObjectEventDestroyed = 2,
    kObjectEventAnimatorReleasesBindings = 3,
};

class Object
{
public:
    static constexpr int32_t kClassID = ClassIDs::Object;
    static constexpr bool kIsAbstract = true;

    // Layout of the flags word.
    static constexpr uint32_t kMemLabelMask = 0xFFF;      // bits 0-11
    static constexpr uint32_t kHideFlagsShift = 14;       // bits 14-19
    static constexpr uint32_t kHideFlagsMask = 0x3F;
    static constexpr uint32_t kPersistentBit = 1u << 20;  // bit 20
    static constexpr uint32_t kClassIDShift = 21;         // bits 21-31
    static constexpr uint32_t kClassIDBitsMask = 0x7FF;

    Object(MemLabel label, ObjectCreationMode mode);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t GetInstanceID() const { return m_InstanceID; }
    // The persistent manager and the map functions set IDs; 0 = unregistered.
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }

    MemLabel GetMemoryLabel() const { return static_cast<MemLabel>(m_Flags & kMemLabelMask); }
    uint32_t GetHideFlags() const { return (m_Flags >> kHideFlagsShift) & kHideFlagsMask; }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    // The class ID written into the flags word when the object was registered.
    int32_t GetClassIDFromFlags() const { return static_cast<int32_t>(m_Flags >> kClassIDShift); }
    // Writes GetClassID() into the class bits.
    void WriteClassIDToFlags();
    uint32_t GetFlagsWord() const { return m_Flags; }

    ScriptingObjectPtr GetCachedScriptingObject() const { return m_CachedScriptingObject; }
    ScriptingGCHandle GetScriptingHandle() const { return static_cast<ScriptingGCHandle>(m_ScriptingHandle); }
    bool HasEventCallbacks() const { return m_EventCallbacks != nullptr; }

    // Hook run during destruction before the destructor (managers leave the
    // manager table, transforms detach). May lock the map again.
    virtual void CleanupBeforeDestroy() {}
    // Makes a freshly loaded or created object ready.
    virtual void AwakeAfterLoad(AwakeFromLoadMode mode) {}
    // Runs right after the object's data was read, before AwakeAfterLoad.
    virtual void PrepareAfterLoad() {}
    // Repairs inconsistent references (the queue's optional pass).
    virtual void CheckConsistency() {}
    // Sets every field to its default (before a guided read of old data).
    virtual void ResetToDefaults() {}
    // User-level reset.
    virtual void ResetWithCallbacks() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) {}
    // Stores value AND 0x3F as the hide flags.
    virtual void SetHideFlags(uint32_t value);
    // Memory attributed to the object beyond its record.
    virtual size_t GetUsedMemoryBytes() const { return 0; }
    virtual int32_t GetClassID() const { return kClassID; }
    // With a wrapper: pins it and keeps it. With null: detaches the cached
    // wrapper (its native pointer cleared, the handle freed).
    virtual void SetCachedScriptingObject(ScriptingObjectPtr wrapper);
    virtual bool IsScriptObject() const { return false; }

    // One body per transfer backend; each runs the class's field list.
    virtual void TransferWrite(BinaryStreamWriter& transfer);
    virtual void TransferRead(BinaryStreamReader& transfer);
    virtual void TransferRemap(ReferenceRemapper& transfer);
    virtual void TransferTypeTree(TypeTreeGenerator& transfer);
    virtual void TransferReadSwapped(SwappedBinaryStreamReader& transfer);
    virtual void TransferGuidedRead(TypeTreeGuidedReader& transfer);

    // The entry points serialization calls (defined with the backends).
    void VirtualTransferWrite(BinaryStreamWriter& transfer);
    void VirtualTransferRead(BinaryStreamReader& transfer);
    void VirtualTransferRemap(ReferenceRemapper& transfer);
    void VirtualTransferTypeTree(TypeTreeGenerator& transfer);
    void VirtualTransferReadSwapped(SwappedBinaryStreamReader& transfer);
    void VirtualTransferGuidedRead(TypeTreeGuidedReader& transfer);

    // Object transfers no field; every class runs its base's list first.
    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }

protected:
    // Destruction goes through the object model (DeleteObjectMemory).
    virtual ~Object();

private:
    friend void DeleteObjectMemory(Object* object);
    friend struct ObjectEventCallbacks;

    int32_t m_InstanceID = 0;
    uint32_t m_Flags = 0;
    ObjectEventCallbackNode* m_EventCallbacks = nullptr;
    uint64_t m_ScriptingHandle = 0; // holds a 32-bit handle
    ScriptingObjectPtr m_CachedScriptingObject = nullptr;
};

// Makes an object of the class through its factory. instanceID 0 gives it
// a runtime ID; otherwise the object takes the given ID. Null for an
// unknown or abstract class. See ObjectCreationMode for registration.
Object* ProduceObject(int32_t classID, int32_t instanceID, MemLabel label, ObjectCreationMode mode);

// The object of an ID, loading a stored one when needed; null for 0, for
// destroyed runtime objects and for stored objects that cannot be read.
Object* ResolveInstanceId(int32_t instanceID);
// Null for IDs of 0 or below; otherwise the persistent manager's load.
Object* LoadPersistentObject(int32_t instanceID);
constexpr uint32_t kDereferenceFromLoadingThread = 1;
// Without kDereferenceFromLoadingThread the same as ResolveInstanceId; with
// it, a map look-up under the lock, then an already read but not yet
// integrated object; never starts a load.
Object* DereferenceFromLoadingThread(int32_t instanceID, uint32_t flags);
bool IsObjectLoadedOrAvailable(int32_t instanceID);

// Appends every live object (or ID) whose class derives from classID; with
// sort set, the whole output array is then sorted by instance ID, without it
// the objects come in the instance-ID map's bucket order. No lock: main
// thread.
void FindAllObjectsOfClass(int32_t classID, dynamic_array<Object*>& objects, bool sort);
void FindAllObjectIDsOfClass(int32_t classID, dynamic_array<int32_t>& instanceIDs, bool sort);
// The same objects in no set order, visiting only the objects of the
// classes concerned: for callers that sort or choose by instance ID
// themselves.
void FindAllObjectsOfClassInAnyOrder(int32_t classID, dynamic_array<Object*>& objects);

// Destroys one object: its file mapping is dropped (recording it as
// destroyed), then it is destroyed under the map lock. Null is ignored.
void DestroySingleObject(Object* object);
// Drops the ID's file mapping, then destroys its live object if any.
void DestroyObjectByInstanceID(int32_t instanceID);
// The destruction steps without taking the lock and without the persistent
// manager (the caller holds the lock).
void DestroyObjectNoLock(Object* object);
// First half of destruction (main thread, under the lock): kind-2 callbacks,
// out of the map, CleanupBeforeDestroy, ID 0, wrapper released.
void PrepareObjectForDestruction(Object* object);
// Second half: destructor, then the memory freed with the object's label.
void DeleteObjectMemory(Object* object);

// Set while physics contact dispatch, animation events and similar run:
// immediate destruction of components is refused then.
void SetImmediateDestroyForbidden(bool forbidden);
bool IsImmediateDestroyForbidden();
// There is no edit mode: always true.
constexpr bool IsPlayModeActive()
{
    return true;
}
} // namespace Nuvra
