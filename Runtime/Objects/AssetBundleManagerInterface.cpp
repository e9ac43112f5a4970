#include "Runtime/Objects/AssetBundleManagerInterface.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
// No bundle is loaded, so none keeps an object or holds a scene.
class NullAssetBundleManager final : public AssetBundleManagerInterface
{
public:
    void CollectKeptObjectIDs(dynamic_array<int32_t>&) override {}
    EngineString GetSceneStreamPath(const char*) override { return EngineString(); }
};

NullAssetBundleManager s_NullManager;
constinit ServiceSlot<AssetBundleManagerInterface> s_Slot(s_NullManager);
} // namespace

AssetBundleManagerInterface& GetAssetBundleManagerInterface()
{
    return s_Slot.Get();
}

AssetBundleManagerInterface* SetAssetBundleManagerInterface(AssetBundleManagerInterface* implementation)
{
    return s_Slot.Install(implementation);
}
} // namespace Nuvra
