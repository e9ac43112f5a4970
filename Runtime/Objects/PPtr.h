#pragma once
// In-memory object references.
//
// PPtr<T> holds only the target's instance ID (0 = null) and finds the
// object when dereferenced, reading a stored one from its file on demand:
//
//   PPtr<Texture2D> texture = someTexture;        // keeps the ID
//   if (Texture2D* t = texture)                   // null once destroyed
//       ...
//
// ImmediatePtr<T> holds the target's pointer, resolved when the data is
// read (Component's game object, a transform's children). Neither has a
// field list of its own: the transfer backends recognise both and move
// them through GetInstanceID/SetInstanceID.

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>

namespace Nuvra
{
// The object as a T, or null when it is null or of another class. Uses the
// class bits, so T needs its kClassID.
template <class T>
T* dynamic_pptr_cast(Object* object)
{
    if (object == nullptr || !IsDerivedFrom(object->GetClassIDFromFlags(), T::kClassID))
        return nullptr;
    return static_cast<T*>(object);
}

template <class T>
class PPtr
{
public:
    PPtr() = default;
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}
    static PPtr FromInstanceID(int32_t instanceID)
    {
        PPtr reference;
        reference.m_InstanceID = instanceID;
        return reference;
    }

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    // The target (loaded when stored and not yet in memory), or null when it
    // is gone or is not a T.
    T* Dereference() const { return dynamic_pptr_cast<T>(ResolveInstanceId(m_InstanceID)); }
    operator T*() const { return Dereference(); }
    T* operator->() const { return Dereference(); }

    template <class U>
    operator PPtr<U>() const
    {
        return PPtr<U>::FromInstanceID(m_InstanceID);
    }
    friend bool operator==(const PPtr& a, const PPtr& b) { return a.m_InstanceID == b.m_InstanceID; }

private:
    int32_t m_InstanceID = 0;
};

template <class T>
class ImmediatePtr
{
public:
    ImmediatePtr() = default;
    ImmediatePtr(T* object) : m_Object(object) {}

    T* Get() const { return m_Object; }
    operator T*() const { return m_Object; }
    T* operator->() const { return m_Object; }
    void Set(T* object) { m_Object = object; }

    // 0 for null.
    int32_t GetInstanceID() const { return m_Object != nullptr ? m_Object->GetInstanceID() : 0; }
    // Points at the ID's object: resolved at once (through the persistent
    // manager's creation of unread targets when transferFlags asks for it).
    void SetInstanceID(int32_t instanceID, uint32_t transferFlags);

private:
    T* m_Object = nullptr;
};

// The object an immediate reference read from data points at: with transfer
// flag kTransferResolveImmediately the persistent manager creates an unread
// target; otherwise ResolveInstanceId.
Object* ResolveImmediateReference(int32_t instanceID, uint32_t transferFlags);

template <class T>
void ImmediatePtr<T>::SetInstanceID(int32_t instanceID, uint32_t transferFlags)
{
    m_Object = dynamic_pptr_cast<T>(ResolveImmediateReference(instanceID, transferFlags));
}

// Conversions between instance IDs and the (local file ID, path ID) pairs
// that serialized files store.
// For the file being written: (0, 0) for an object stored in no file; the
// target's file joins the written file's external references when needed.
void InstanceIDToLocalFileAndPathID(int32_t instanceID, int32_t& fileID, int64_t& pathID);
// For the file being read: (0, 0) gives 0; an unseen pair gets a new ID.
int32_t LocalFileAndPathIDToInstanceID(int32_t fileID, int64_t pathID);
} // namespace Nuvra
