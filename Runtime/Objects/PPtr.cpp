/*
 * Translates instance IDs into objects and to and from the ID pairs of serialized files, answering
 * null references here and leaving the rest to the persistent manager or ResolveInstanceId.
 */
#include "Runtime/Objects/PPtr.h"

#include "Runtime/Objects/PersistentManagerInterface.h"

namespace Nuvra
{
Object* ResolveImmediateReference(int32_t instanceID, uint32_t transferFlags)
{
    if (instanceID == 0)
        return nullptr;
    if ((transferFlags & kTransferResolveImmediately) != 0)
        return GetPersistentManagerInterface().FindOrCreateObject(instanceID);
    return ResolveInstanceId(instanceID);
}

void InstanceIDToLocalFileAndPathID(int32_t instanceID, int32_t& fileID, int64_t& pathID)
{
    fileID = 0;
    pathID = 0;
    if (instanceID == 0)
        return;
    GetPersistentManagerInterface().InstanceIDToLocal(instanceID, fileID, pathID);
}

int32_t LocalFileAndPathIDToInstanceID(int32_t fileID, int64_t pathID)
{
    // Both must be zero to mean null: (0, 5) still reaches the manager.
    if (fileID == 0 && pathID == 0)
        return 0;
    return GetPersistentManagerInterface().LocalToInstanceID(fileID, pathID);
}
} // namespace Nuvra
