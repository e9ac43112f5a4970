#pragma once
// UpgradeNode: one slot of an upgrade grid. Its links name other slots:
// the first is the node's prerequisite, the last its marker value (the
// node's own slot when it has no links); a marker other than 0 puts the
// upgrade two rarity steps up. The rebuild fills the upgrade placed on it.
//
//   UpgradeNode* placed = UpgradeNode::Copy(layoutNode);   // same links, no upgrade
//   placed->set_Upgrade(upgrade);
//
// Layouts are sorted by CompareTo before a build, so that a prerequisite
// (fewer links, or as many and a lower slot) is placed before the nodes
// that hang on it.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class UpgradeEffect;

class UpgradeNode : public System::Object
{
    VORPEX_CLASS(UpgradeNode, System::Object)
public:
    using LinkList = System::Collections::Generic::List<int32_t>;

    void ManagedConstructor() override;
    // slot, the same links list and upgradeId; never the upgrade.
    static UpgradeNode* Copy(UpgradeNode* source);

    // The placed upgrade's state; a node without an upgrade raises.
    int32_t get_State();
    UpgradeEffect* get_Upgrade() { return upgrade; }
    void set_Upgrade(UpgradeEffect* value) { upgrade = value; }
    // Null or empty links.
    bool HasNoLinks() { return links == nullptr || links->GetCount() == 0; }
    // The last link, else the node's slot.
    int32_t GetMarker();
    // The first link; a node without links raises.
    int32_t GetPrerequisite() { return (*links)[0]; }
    // No link list sorts last; then fewer links first; then lower slot.
    int32_t CompareTo(UpgradeNode* other);

    // Serialized, in this order.
    int32_t slot;
    LinkList* links;
    System::String* upgradeId;
    // Run time, filled by the rebuild.
    UpgradeEffect* upgrade;
};

} // namespace Game
