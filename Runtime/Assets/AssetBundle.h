#pragma once
// AssetBundle: the one engine object of a mounted bundle, holding its table
// of contents: which assets it offers under which names, the slice of the
// preload table to load with each asset, the main asset, the bundle's name,
// the bundles it depends on and whether it carries scenes. Two indexes are
// rebuilt from the container after every transfer: short names (the last
// path component without its extension) and assets by instance ID.
//
//   dynamic_array<int32_t> preload(kMemTempAlloc);
//   if (bundle->AppendPreloadRange(assetID, preload)) ...   // the asset's slice, in order
//
// The unused-asset collector keeps a bundle without following its
// references, so a bundle alone keeps none of its assets loaded.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace Nuvra
{
class ArchiveStorageReader;

struct AssetInfo
{
    static constexpr const char* kTypeName = "AssetInfo";

    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class AssetBundle : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(AssetBundle, NamedObject)
public:
    static constexpr int kVersion = 3;
    static constexpr uint32_t kHideFlags = 61;
    using Container = std::multimap<EngineString, AssetInfo>;

    AssetBundle(MemLabel label, ObjectCreationMode mode);

    // Appends the asset's slice of the preload table; false (out unchanged)
    // when the bundle does not hold the asset.
    bool AppendPreloadRange(int32_t assetInstanceID, dynamic_array<int32_t>& out) const;
    // The short names of the container's keys when the bundle carries scenes.
    void CollectLevelNames(std::vector<EngineString>& out) const;

    const Container& GetShortNameIndex() const { return m_ShortNames; }
    // The container entry of the asset (the first in container order); null when none.
    const Container::value_type* FindAsset(int32_t assetInstanceID) const;

    // Stored fields.
    dynamic_array<PPtr<Object>> m_PreloadTable{kMemDynamicArray};
    Container m_Container;
    AssetInfo m_MainAsset;
    uint32_t m_RuntimeCompatibility = 1;
    EngineString m_AssetBundleName;
    std::vector<EngineString> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle = false;

    // Run-time members: what the load operation hands over.
    ArchiveStorageReader* m_ArchiveReader = nullptr;
    EngineString m_FolderPath;
    bool m_IsCacheEntry = false;

protected:
    ~AssetBundle() override = default;

private:
    template <class TransferFunction> void TransferOldLayout(TransferFunction& transfer);
    // Empties slices that run outside the preload table (one error for the bundle).
    void CheckPreloadSlices();
    void RebuildLookups();

    Container m_ShortNames;
    std::unordered_map<int32_t, Container::const_iterator> m_AssetIndex;
};

// The last path component of the key without its last extension.
EngineString GetAssetBundleShortName(const EngineString& key);
} // namespace Nuvra
