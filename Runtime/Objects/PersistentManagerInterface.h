#pragma once
// PersistentManagerInterface: what the object model asks of the persistent
// manager (the owner of the mapping between instance IDs and objects stored
// in files). The object model calls only this seam, so it stands alone until
// the persistent manager exists; a null implementation is installed by
// default and tests install a counting fake.
//
//   PersistentManagerInterface* previous = SetPersistentManagerInterface(&fake);
//   ResolveInstanceId(2);                        // asks fake.LoadObject(2)
//   SetPersistentManagerInterface(previous);
//
// The null implementation knows no stored object: loads give null, no file
// holds anything, conversions give (0, 0) and 0.

#include <cstdint>

namespace Nuvra
{
class Object;

class PersistentManagerInterface
{
public:
    virtual ~PersistentManagerInterface() = default;

    // Finds or reads the stored object of a positive instance ID; null when
    // it cannot be had (or while another read runs).
    virtual Object* LoadObject(int32_t instanceID) = 0;
    // For the loading thread: an object already read for the ID but not yet
    // integrated; never starts a read.
    virtual Object* FindLoadedPendingObject(int32_t instanceID) = 0;
    // Whether a file holds the object and its class is registered and concrete.
    virtual bool IsObjectAvailable(int32_t instanceID) = 0;
    // Drops the ID's file mapping and clears the object's persistent bit;
    // with recordDestroyed set the path ID also joins its file's list of
    // destroyed objects.
    virtual void MakeObjectUnpersistent(int32_t instanceID, bool recordDestroyed) = 0;
    // For the file being written: (0, 0) for an object stored in no file.
    virtual void InstanceIDToLocal(int32_t instanceID, int32_t& fileID, int64_t& pathID) = 0;
    // For the file being read: (0, 0) gives 0; an unseen pair gets a new ID.
    virtual int32_t LocalToInstanceID(int32_t fileID, int64_t pathID) = 0;
    // The object of the ID, created unread when it is not there yet.
    virtual Object* FindOrCreateObject(int32_t instanceID) = 0;
};

// The installed seam; never null (the null implementation when none is set).
PersistentManagerInterface& GetPersistentManagerInterface();
// Installs an implementation (null: the null implementation) and returns
// the one it replaces. Main thread, while no load runs.
PersistentManagerInterface* SetPersistentManagerInterface(PersistentManagerInterface* implementation);
} // namespace Nuvra
