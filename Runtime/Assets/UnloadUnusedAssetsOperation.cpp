#include "Runtime/Assets/UnloadUnusedAssetsOperation.h"

#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/UnusedAssetCollection.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace Nuvra
{
void UnloadUnusedAssetsOperation::Perform()
{
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->UnloadUnusedStreams();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    GenericSlowGarbageCollector::CollectUnusedAssets(m_IncludeScriptObjects);
    m_Progress.store(1.0f, std::memory_order_relaxed);
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool includeScriptObjects)
{
    UnloadUnusedAssetsOperation* operation =
        NUVRA_NEW(UnloadUnusedAssetsOperation, kMemNewDelete)(includeScriptObjects);
    if (operation != nullptr)
        GetPreloadManager().QueueOperation(operation);
    return operation;
}
} // namespace Nuvra
