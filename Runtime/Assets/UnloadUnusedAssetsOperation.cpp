/*
 * Runs an unused-asset collection as a preload operation. The arrival log opens when the operation
 * is made, so it covers the wait in the queue, and its instance IDs go to the collector on the
 * main thread.
 */
#include "Runtime/Assets/UnloadUnusedAssetsOperation.h"

#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/UnusedAssetCollection.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace Nuvra
{
UnloadUnusedAssetsOperation::UnloadUnusedAssetsOperation(bool includeScriptObjects)
    : m_IncludeScriptObjects(includeScriptObjects)
{
    OpenObjectArrivalLog(m_Arrivals);
}

UnloadUnusedAssetsOperation::~UnloadUnusedAssetsOperation()
{
    // An operation dropped before it was integrated.
    CloseObjectArrivalLog(m_Arrivals);
}

void UnloadUnusedAssetsOperation::Perform()
{
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->UnloadUnusedStreams();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    // Closed before the collector is given the IDs. The destructor closes the log again, so
    // closing has to accept a log that is already closed.
    CloseObjectArrivalLog(m_Arrivals);
    GenericSlowGarbageCollector::CollectUnusedAssets(m_IncludeScriptObjects, &m_Arrivals.m_InstanceIDs);
    m_Progress.store(1.0f, std::memory_order_relaxed);
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool includeScriptObjects)
{
    UnloadUnusedAssetsOperation* operation =
        NUVRA_NEW(UnloadUnusedAssetsOperation, kMemNewDelete)(includeScriptObjects);
    // If the allocation fails, nothing is queued and the caller gets null.
    if (operation != nullptr)
        GetPreloadManager().QueueOperation(operation);
    return operation;
}
} // namespace Nuvra
