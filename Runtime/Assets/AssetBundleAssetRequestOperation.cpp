#include "Runtime/Assets/AssetBundleAssetRequestOperation.h"

#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Object.h"

namespace Nuvra
{
void AssetBundleAssetRequestOperation::CollectResults(dynamic_array<int32_t>& instanceIDs, bool firstOnly)
{
    if (!IsDone())
        return;
    for (const auto& [name, info] : m_Entries)
    {
        // Dereferencing loads an asset that is not in memory.
        Object* asset = info.asset.Dereference();
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(asset);
        if (wrapper == nullptr || !ScriptingClassIsSubclassOf(ScriptingObjectClass(wrapper), m_Type))
            continue;
        instanceIDs.push_back(asset->GetInstanceID());
        if (firstOnly)
            return;
    }
}

ScriptingObjectPtr AssetBundleAssetRequestOperation::GetFirstAsset()
{
    dynamic_array<int32_t> found(kMemTempAlloc);
    CollectResults(found, true);
    return found.empty() ? nullptr : InstanceIDToScriptingObject(found[0]);
}

ScriptingObjectPtr AssetBundleAssetRequestOperation::GetAllAssets()
{
    dynamic_array<int32_t> found(kMemTempAlloc);
    CollectResults(found, false);
    ScriptingObjectPtr array = ScriptingArrayNew(NuvraEngine::Object::VorpexClass(), sizeof(ScriptingObjectPtr),
                                                 static_cast<int32_t>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        ScriptingArraySetReference(array, static_cast<int>(i), InstanceIDToScriptingObject(found[i]));
    return array;
}
} // namespace Nuvra
