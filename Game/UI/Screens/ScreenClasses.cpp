#include "Game/UI/Screens/ScreenClasses.h"

#include "Game/UI/Screens/RatePromptPanel.h"
#include "Game/UI/Screens/World/ShopStock.h"
#include "Game/UI/Screens/World/ZoneTurret.h"

namespace Game
{
void RegisterScreenClasses()
{
    RatePromptClosed::VorpexClass();
    RatePromptPanel::VorpexClass();
    ShopStock::VorpexClass();
    ShopStockPickup::VorpexClass();
    ZoneTurret::VorpexClass();
    InstallShopStockLink();
}
} // namespace Game
