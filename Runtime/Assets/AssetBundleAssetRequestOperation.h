#pragma once
// AssetBundleAssetRequestOperation: the operation behind a script's request
// for assets of one type from a bundle. It holds the type, the bundle's
// matched container entries and the two instance-ID lists the bundle
// manager reports to the unused-asset collector once the request is done.
// Until it is done it answers no asset; then the first, or every, matched
// entry whose managed object is of the type, in entry order.
//
//   request->m_Entries.insert(*bundle->m_Container.find(EngineString("hero")));
//   GetPreloadManager().QueueOperation(request);
//   ...
//   ScriptingObjectPtr hero = request->GetFirstAsset();

#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Assets/PreloadManagerOperation.h"

namespace Nuvra
{
class AssetBundleAssetRequestOperation final : public PreloadManagerOperation
{
public:
    explicit AssetBundleAssetRequestOperation(ScriptingClassPtr type) : m_Type(type) {}

    // The entries are resolved when the results are read, on the main thread.
    void Perform() override {}

    // Null until done, and when no entry fits.
    ScriptingObjectPtr GetFirstAsset();
    // A new NuvraEngine.Object array of every fitting entry's managed object;
    // empty until done.
    ScriptingObjectPtr GetAllAssets();

    AssetBundle::Container m_Entries;
    dynamic_array<int32_t> m_PreloadIDs{kMemDynamicArray};
    dynamic_array<int32_t> m_AssetIDs{kMemDynamicArray};

private:
    // Appends the instance IDs of fitting entries, stopping after the first when asked.
    void CollectResults(dynamic_array<int32_t>& instanceIDs, bool firstOnly);

    ScriptingClassPtr m_Type;
};
} // namespace Nuvra
