/*
 * Calls VorpexClass for the pool, shop offer and owned slot classes, records ahead of their
 * holders: ItemSource and ItemDefinition before ItemPool, UpgradeNode before UpgradeLayout before
 * UpgradePool.
 */
#include "Game/World/Pools/PoolClasses.h"

#include "Game/World/Hud/OwnedUpgradeSlot.h"
#include "Game/World/Pools/ItemDefinition.h"
#include "Game/World/Pools/ItemPool.h"
#include "Game/World/Pools/ItemSource.h"
#include "Game/World/Pools/UpgradeLayout.h"
#include "Game/World/Pools/UpgradeNode.h"
#include "Game/World/Pools/UpgradePool.h"
#include "Game/World/Shop/ShopOffer.h"

namespace Game
{
void RegisterPoolClasses()
{
    ItemSource::VorpexClass();
    ItemDefinition::VorpexClass();
    ItemPool::VorpexClass();
    UpgradeNode::VorpexClass();
    UpgradeLayout::VorpexClass();
    UpgradePool::VorpexClass();
    ShopOffer::VorpexClass();
    OwnedUpgradeSlot::VorpexClass();
}
} // namespace Game
