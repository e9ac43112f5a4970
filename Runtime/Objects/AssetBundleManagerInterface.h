#pragma once
// AssetBundleManagerInterface: what the object model asks of the asset
// bundle manager: the instance IDs of objects that loaded bundles keep
// alive, which unused-asset collection treats as roots, and the stream of a
// loaded bundle that holds a scene, for scene loads by name. The asset
// bundle module installs the real one; until then the null implementation
// keeps nothing and holds no scene, and tests install a fake.
//
//   AssetBundleManagerInterface* previous = SetAssetBundleManagerInterface(&fake);
//   GetAssetBundleManagerInterface().CollectKeptObjectIDs(ids);
//   SetAssetBundleManagerInterface(previous);
//
// Main thread only, except CollectPreloadData.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
class AssetBundleManagerInterface
{
public:
    virtual ~AssetBundleManagerInterface() = default;

    // Appends the instance IDs of the objects the loaded bundles keep.
    virtual void CollectKeptObjectIDs(dynamic_array<int32_t>& instanceIDs) = 0;
    // The path of the loaded bundle's stream that holds the scene; empty
    // when no loaded bundle holds it.
    virtual EngineString GetSceneStreamPath(const char* sceneName) = 0;
    // Completes a scene's preload list from the bundles its dependencies
    // name and puts it into loading order. Called on the loader thread.
    // Without a bundle manager the list stays as it is.
    virtual void CollectPreloadData(dynamic_array<int32_t>& preloadIDs, const std::vector<EngineString>& dependencies)
    {
        (void)preloadIDs;
        (void)dependencies;
    }
};

// The installed implementation; never null.
AssetBundleManagerInterface& GetAssetBundleManagerInterface();
// Installs an implementation (null: the null implementation); returns the one it replaces.
AssetBundleManagerInterface* SetAssetBundleManagerInterface(AssetBundleManagerInterface* implementation);
} // namespace Nuvra
