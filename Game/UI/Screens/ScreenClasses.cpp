/*
 * Calls the static VorpexClass() of the screen, caption and world-object types in one fixed pass,
 * then installs the shop stock link. The returned values are dropped, so the calls matter only for
 * their side effects.
 */
#include "Game/UI/Screens/ScreenClasses.h"

#include "Game/UI/Screens/RatePromptPanel.h"
#include "Game/UI/Screens/CardShowcase.h"
#include "Game/UI/Screens/ScrollArrowButton.h"
#include "Game/UI/Screens/SmallScreenParts.h"
#include "Game/UI/Screens/StateVisuals.h"
#include "Game/UI/Screens/CardModelPreview.h"
#include "Game/UI/Screens/RoomCardPanel.h"
#include "Game/UI/Screens/UpgradeNoticeEntry.h"
#include "Game/UI/Screens/UpgradeNoticeFeed.h"
#include "Game/UI/Screens/CaptionPlayer.h"
#include "Game/World/Rewards/RewardTable.h"
#include "Game/UI/HintPointer.h"
#include "Game/UI/PipCounter.h"
#include "Game/UI/PipEffects.h"
#include "Game/UI/Screens/World/LookAtNamedObject.h"
#include "Game/UI/Screens/World/MaterialCurveAnimator.h"
#include "Game/UI/Screens/World/MoverRelay.h"
#include "Game/UI/Screens/World/ShopStock.h"
#include "Game/UI/Screens/World/TagTriggerMessenger.h"
#include "Game/UI/Screens/World/ZoneTurret.h"
#include "Game/UI/Screens/TimerDisplay.h"

namespace Game
{
// Runs straight through with no condition or guard of its own, so a repeated call goes through
// every step again, the link included. A type joins the pass by having its header included above
// and its own line here.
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
    FlagPickerItem::VorpexClass();
    MoverRelay::VorpexClass();
    TagTriggerMessenger::VorpexClass();
    MaterialCurveAnimator::VorpexClass();
    LookAtNamedObject::VorpexClass();
    // RoomCardPanel.h only forward-declares RewardRecord, CardModelPreview and TimerDisplay; a
    // static call needs the complete type, hence their own headers above.
    RewardRecord::VorpexClass();
    CardModelPreview::VorpexClass();
    RoomCardPanel::VorpexClass();
    UpgradeNoticeEntry::VorpexClass();
    UpgradeNoticeFeed::VorpexClass();
    CaptionLine::VorpexClass();
    CaptionTrack::VorpexClass();
    CaptionPlayer::VorpexClass();
    HintPointer::VorpexClass();
    PipEffects::VorpexClass();
    CounterPip::VorpexClass();
    PipCounter::VorpexClass();
    TimerDisplay::VorpexClass();
    // Comes last, once the calls for ShopStock and ShopStockPickup have returned.
    InstallShopStockLink();
}
} // namespace Game
