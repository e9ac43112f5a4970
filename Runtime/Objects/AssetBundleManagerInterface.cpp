#include "Runtime/Objects/AssetBundleManagerInterface.h"

namespace Nuvra
{
namespace
{
// No bundle is loaded, so none keeps an object.
class NullAssetBundleManager final : public AssetBundleManagerInterface
{
public:
    void CollectKeptObjectIDs(dynamic_array<int32_t>&) override {}
};

// Constant-initialised and trivially destructible: safe from any static initialiser.
NullAssetBundleManager s_NullManager;
AssetBundleManagerInterface* s_Installed = nullptr;
} // namespace

AssetBundleManagerInterface& GetAssetBundleManagerInterface()
{
    return s_Installed != nullptr ? *s_Installed : s_NullManager;
}

AssetBundleManagerInterface* SetAssetBundleManagerInterface(AssetBundleManagerInterface* implementation)
{
    AssetBundleManagerInterface* previous = s_Installed;
    s_Installed = implementation;
    return previous;
}
} // namespace Nuvra
