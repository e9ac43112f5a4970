/*
 * Calls VorpexClass once for each of the health shop's six script classes, from the stock records
 * to the station and its stands.
 */
#include "Game/Run/Shop/ShopClasses.h"

#include "Game/Run/Shop/HealthShop.h"
#include "Game/Run/Shop/HealthShopStand.h"
#include "Game/Run/Shop/ShopStockEntry.h"
#include "Game/Run/Shop/UpgradeModelDisplay.h"

namespace Game
{
void RegisterShopClasses()
{
    ShopStockEntry::VorpexClass();
    ShopStockDefinition::VorpexClass();
    ShopRarityRow::VorpexClass();
    UpgradeModelDisplay::VorpexClass();
    HealthShop::VorpexClass();
    HealthShopStand::VorpexClass();
}
} // namespace Game
