#pragma once
// UpgradeSlotWidgetGroup: binds every upgrade slot widget under it (active
// children, in child order) to one upgrade-pool table at once, and
// refreshes them together. A widget without a slot definition, or whose
// pool key the table lacks, stops the assignment with an error entry; the
// widgets before it stay assigned.
//
//   group->AssignFromPool(UpgradePool::get_Instance()->kind3Nodes);
//   group->RefreshAll();

#include "Game/Core/Singletons/OrderedMap.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class UpgradeNode;
class UpgradeSlotWidget;

class UpgradeSlotWidgetGroup : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeSlotWidgetGroup, NuvraEngine::ScriptBehaviour)
public:
    using PoolTable = OrderedMap<int32_t, UpgradeNode*>;
    static constexpr const char* kMissingKeyPrefix = "UpgradeSlotWidgetGroup: no pool entry for the key ";
    static constexpr const char* kMissingSlotText = "UpgradeSlotWidgetGroup: a widget has no slot definition";

    void AssignFromPool(PoolTable* table);
    void RefreshAll();

    // Run time: the widgets found at the last call.
    System::ArrayOf<UpgradeSlotWidget*>* widgets;

private:
    void CollectWidgets();
};
} // namespace Game
