/*
 * Holds the data of one grid slot and the ordering that placement relies on. A layout's node is
 * the template: Copy makes a separate node from it, and the upgrade is then set on that copy, so
 * the template never carries one.
 */
#include "Game/World/Pools/UpgradeNode.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
void UpgradeNode::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    links = Nuvra::Vorpex::New<LinkList>();
    upgradeId = Nuvra::Vorpex::NewString("");
}

UpgradeNode* UpgradeNode::Copy(UpgradeNode* source)
{
    UpgradeNode* node = Nuvra::Vorpex::New<UpgradeNode>();
    Checked(source);
    node->slot = source->slot;
    // The list is shared, not cloned: editing a copy's links would change the layout's node too.
    node->links = source->links;
    node->upgradeId = source->upgradeId;
    return node;
}

int32_t UpgradeNode::get_State()
{
    return Checked(upgrade)->get_State();
}

int32_t UpgradeNode::GetMarker()
{
    // At slot 7, links 2 and 5 give 5, and no links give 7.
    return HasNoLinks() ? slot : (*links)[links->GetCount() - 1];
}

int32_t UpgradeNode::CompareTo(UpgradeNode* other)
{
    if (links == nullptr)
        return 1;
    if (Checked(other)->links == nullptr)
        return -1;
    // Count outranks slot: slot 9 with one link sorts ahead of slot 2 with two.
    if (links->GetCount() != other->links->GetCount())
        return links->GetCount() < other->links->GetCount() ? -1 : 1;
    if (slot != other->slot)
        return slot < other->slot ? -1 : 1;
    return 0;
}

} // namespace Game

VORPEX_BEGIN_CLASS(Game::UpgradeNode, "Game", "UpgradeNode", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(slot, kFieldPublic)
    VORPEX_FIELD(links, kFieldPublic)
    VORPEX_FIELD(upgradeId, kFieldPublic)
    VORPEX_FIELD(upgrade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_State)
    VORPEX_METHOD(get_Upgrade)
    VORPEX_METHOD(set_Upgrade)
    VORPEX_METHOD(CompareTo)
VORPEX_END_CLASS()

