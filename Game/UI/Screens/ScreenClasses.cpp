#include "Game/UI/Screens/ScreenClasses.h"

#include "Game/UI/Screens/World/ShopStock.h"
#include "Game/UI/Screens/World/ZoneTurret.h"

namespace Game
{
void RegisterScreenClasses()
{
    ShopStock::VorpexClass();
    ShopStockPickup::VorpexClass();
    ZoneTurret::VorpexClass();
    InstallShopStockLink();
}
} // namespace Game
