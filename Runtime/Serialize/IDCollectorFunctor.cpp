/*
 * Walks the object graph by lending itself to a ReferenceRemapper: each visited object reports its
 * references back into GenerateInstanceID, which records new ones and queues them. The outermost
 * call alone runs the loop; the calls nested inside it just add to the queue.
 */
#include "Runtime/Serialize/IDCollectorFunctor.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace Nuvra
{
IDCollectorFunctor::IDCollectorFunctor(InstanceIDSet& ids, bool everyReference)
    : m_IDs(ids), m_ToVisit(kMemSerialization), m_EveryReference(everyReference)
{
}

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, uint32_t metaFlags)
{
    if (!m_EveryReference && (metaFlags & kMetaStrongReference) == 0)
        return instanceID;
    // Resolving loads a stored object that is not in memory yet.
    Object* object = ResolveInstanceId(instanceID);
    // The insert doubles as the visited test: an ID already in the set is not queued again.
    if (object == nullptr || !m_IDs.insert(instanceID).second)
        return instanceID;
    m_ToVisit.push_back(object);
    if (m_Walking)
        return instanceID; // the walk in progress below visits it

    m_Walking = true;
    while (!m_ToVisit.empty())
    {
        Object* next = m_ToVisit.back();
        // Popped before the transfer, because the callbacks push onto this same array.
        m_ToVisit.pop_back();
        ReferenceRemapper remapper(kTransferNoFlags, false);
        remapper.SetGenerateIDFunctor(this);
        next->VirtualTransferRemap(remapper);
    }
    m_Walking = false;
    return instanceID;
}

void CollectReferencedIDs(Object& object, InstanceIDSet& ids)
{
    IDCollectorFunctor collector(ids);
    // The strong flag is passed so that the starting object gets through the filter and is
    // recorded itself.
    collector.GenerateInstanceID(object.GetInstanceID(), kMetaStrongReference);
}

void CollectAllReferencedIDs(Object& object, InstanceIDSet& ids)
{
    IDCollectorFunctor collector(ids, true);
    collector.GenerateInstanceID(object.GetInstanceID(), kMetaStrongReference);
}
} // namespace Nuvra
