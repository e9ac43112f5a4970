#pragma once
// UnloadUnusedAssetsOperation: closes the serialized files nothing is
// loaded from (loader thread), then collects the assets nothing reaches
// any more (main thread). The loader thread performs nothing else until the
// collection has run, so no load can race it.
//
//   AsyncOperation* collection = CreateUnloadUnusedAssetsOperation(true);
//   ...
//   AsyncOperation::Release(collection);

#include "Runtime/Assets/PreloadManagerOperation.h"

namespace Nuvra
{
class UnloadUnusedAssetsOperation final : public PreloadManagerOperation
{
public:
    explicit UnloadUnusedAssetsOperation(bool includeScriptObjects) : m_IncludeScriptObjects(includeScriptObjects) {}

    void Perform() override;
    void IntegrateMainThread() override;
    bool MayContinueWithoutIntegration() override { return false; }

private:
    bool m_IncludeScriptObjects;
};

// Makes the operation (one reference for the caller) and queues it on the
// preload manager.
UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool includeScriptObjects);
} // namespace Nuvra
