#include "Runtime/Assets/AssetBundle.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

namespace Nuvra
{
namespace
{
constexpr int kOldLayoutVersion = 1;
constexpr int kVersionWithoutCompatibility = 2;

bool SliceFits(const AssetInfo& info, size_t tableSize)
{
    // In 64 bits: index + size of two stored ints cannot wrap.
    const int64_t end = int64_t(info.preloadIndex) + int64_t(info.preloadSize);
    return info.preloadIndex >= 0 && info.preloadSize >= 0 && end <= int64_t(tableSize);
}
} // namespace

template <class TransferFunction> void AssetInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(preloadIndex, "preloadIndex");
    transfer.Transfer(preloadSize, "preloadSize");
    transfer.Transfer(asset, "asset");
}
NUVRA_INSTANTIATE_STRUCT_TRANSFER(AssetInfo)

AssetBundle::AssetBundle(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    SetHideFlags(kHideFlags);
}

template <class TransferFunction> void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kVersion);
    // A bundle counts as built for an incompatible runtime unless its data says otherwise.
    if constexpr (TransferFunction::kIsReading)
        m_RuntimeCompatibility = 0;
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        if (transfer.IsStoredVersionAtMost(kOldLayoutVersion))
        {
            TransferOldLayout(transfer);
            RebuildLookups();
            return;
        }
    }
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    bool readCompatibility = true;
    if constexpr (TransferFunction::kIsGuidedReader)
        readCompatibility = !transfer.IsVersion(kVersionWithoutCompatibility);
    if (readCompatibility)
        transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
    transfer.Transfer(m_AssetBundleName, "m_AssetBundleName");
    transfer.Align();
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        CheckPreloadSlices();
    RebuildLookups();
}

template <class TransferFunction> void AssetBundle::TransferOldLayout(TransferFunction& transfer)
{
    // The first layout: assets by name and the main asset, without slices.
    std::multimap<EngineString, PPtr<Object>> assets;
    PPtr<Object> mainAsset;
    transfer.Transfer(assets, "m_Container");
    transfer.Transfer(mainAsset, "m_MainAsset");
    m_Container.clear();
    for (const auto& [key, reference] : assets)
        m_Container.emplace(key, AssetInfo{0, 0, reference});
    m_MainAsset = AssetInfo{0, 0, mainAsset};
}

void AssetBundle::CheckPreloadSlices()
{
    bool cut = false;
    auto check = [this, &cut](AssetInfo& info) {
        if (SliceFits(info, m_PreloadTable.size()))
            return;
        info.preloadIndex = 0;
        info.preloadSize = 0;
        cut = true;
    };
    for (auto& [key, info] : m_Container)
        check(info);
    check(m_MainAsset);
    if (cut)
    {
        const EngineString message = EngineString("The asset bundle '") + GetName() +
                                     "' lists preload slices outside its preload table; those assets preload nothing.";
        ErrorStringObject(message.c_str(), GetInstanceID());
    }
}

void AssetBundle::RebuildLookups()
{
    m_ShortNames.clear();
    m_AssetIndex = {};
    for (auto entry = m_Container.cbegin(); entry != m_Container.cend(); ++entry)
    {
        m_ShortNames.emplace(GetAssetBundleShortName(entry->first), entry->second);
        // The first key in container order wins for an asset listed twice.
        m_AssetIndex.emplace(entry->second.asset.GetInstanceID(), entry);
    }
}

const AssetBundle::Container::value_type* AssetBundle::FindAsset(int32_t assetInstanceID) const
{
    const auto found = m_AssetIndex.find(assetInstanceID);
    return found != m_AssetIndex.end() ? &*found->second : nullptr;
}

bool AssetBundle::AppendPreloadRange(int32_t assetInstanceID, dynamic_array<int32_t>& out) const
{
    const Container::value_type* entry = FindAsset(assetInstanceID);
    if (entry == nullptr)
        return false;
    const AssetInfo& info = entry->second;
    // Reads already cut bad slices; this guards bundles filled in memory.
    if (!SliceFits(info, m_PreloadTable.size()))
        return true;
    for (int32_t i = 0; i < info.preloadSize; ++i)
        out.push_back(m_PreloadTable[size_t(info.preloadIndex + i)].GetInstanceID());
    return true;
}

void AssetBundle::CollectLevelNames(std::vector<EngineString>& out) const
{
    if (!m_IsStreamedSceneAssetBundle)
        return;
    for (const auto& [key, info] : m_Container)
        out.push_back(GetAssetBundleShortName(key));
}

EngineString GetAssetBundleShortName(const EngineString& key)
{
    const size_t slash = key.rfind('/');
    EngineString component = slash == EngineString::npos ? key : key.substr(slash + 1);
    const size_t dot = component.rfind('.');
    if (dot != EngineString::npos)
        component.erase(dot);
    return component;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(AssetBundle)
} // namespace Nuvra
