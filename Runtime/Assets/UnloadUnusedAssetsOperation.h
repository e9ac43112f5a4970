#pragma once
// UnloadUnusedAssetsOperation: closes the serialized files nothing is
// loaded from (loader thread), then collects the assets nothing reaches
// any more (main thread). The loader thread performs nothing else until the
// collection has run, so no load can race it. Loads can still come between
// the request and the collection (a load on the main thread, or a scene
// queued before it); what they bring in, first or again, was not unused at
// the request, so this collection keeps it even when only native code holds
// it. A later collection takes it if it is unused by then.
//
//   AsyncOperation* collection = CreateUnloadUnusedAssetsOperation(true);
//   ...
//   AsyncOperation::Release(collection);

#include "Runtime/Assets/PreloadManagerOperation.h"
#include "Runtime/Objects/ObjectIDMap.h"

namespace Nuvra
{
class UnloadUnusedAssetsOperation final : public PreloadManagerOperation
{
public:
    explicit UnloadUnusedAssetsOperation(bool includeScriptObjects);
    ~UnloadUnusedAssetsOperation() override;

    void Perform() override;
    void IntegrateMainThread() override;
    bool MayContinueWithoutIntegration() override { return false; }

private:
    bool m_IncludeScriptObjects;
    // Open from the request until the collection runs.
    ObjectArrivalLog m_Arrivals;
};

// Makes the operation (one reference for the caller) and queues it on the
// preload manager.
UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool includeScriptObjects);
} // namespace Nuvra
