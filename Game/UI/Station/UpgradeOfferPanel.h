#pragma once
// UpgradeOfferPanel: one of the station's three offer panels. It collects
// its offer views and binds each to the upgrade its slot index names in
// the pool's grid, or refreshes them all in reveal mode.
//
//   panel->BindViews(UpgradePool::get_Instance()->kind3Nodes);
//   panel->RefreshViews();

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
template <class K, class V>
class OrderedMap;
class UpgradeNode;
class UpgradeOfferView;

class UpgradeOfferPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeOfferPanel, NuvraEngine::ScriptBehaviour)
public:
    using NodeMap = OrderedMap<int32_t, UpgradeNode*>;

    // The views under the panel (inactive ones too), in order.
    System::ArrayOf<UpgradeOfferView*>* CollectViews();
    // Without a pool grid the views keep the ids of their data. A slot the
    // grid lacks raises the map's KeyNotFoundException.
    void BindViews(NodeMap* poolList);
    void RefreshViews();
    int32_t get_ViewCount() { return views != nullptr ? views->GetLength() : 0; }
    // The view at position i; outside the views the managed index error.
    UpgradeOfferView* GetView(int32_t i);

    System::ArrayOf<UpgradeOfferView*>* views;
};
} // namespace Game
