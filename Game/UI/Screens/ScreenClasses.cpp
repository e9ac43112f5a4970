#include "Game/UI/Screens/ScreenClasses.h"

#include "Game/UI/Screens/RatePromptPanel.h"
#include "Game/UI/Screens/CardShowcase.h"
#include "Game/UI/Screens/ScrollArrowButton.h"
#include "Game/UI/Screens/SmallScreenParts.h"
#include "Game/UI/Screens/StateVisuals.h"
#include "Game/UI/Screens/World/LookAtNamedObject.h"
#include "Game/UI/Screens/World/MaterialCurveAnimator.h"
#include "Game/UI/Screens/World/ShopStock.h"
#include "Game/UI/Screens/World/TagTriggerMessenger.h"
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
    StateVisuals::VorpexClass();
    CardShowcaseView::VorpexClass();
    CardShowcase::VorpexClass();
    ScrollArrowButton::VorpexClass();
    SharedSwitch::VorpexClass();
    WidgetStateKeeper::VorpexClass();
    TwoStateSwitch::VorpexClass();
    EndOfFrameWaiter::VorpexClass();
    TagTriggerMessenger::VorpexClass();
    MaterialCurveAnimator::VorpexClass();
    LookAtNamedObject::VorpexClass();
    InstallShopStockLink();
}
} // namespace Game
