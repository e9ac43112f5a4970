/*
 * Registers the world's utility, item and screen record classes by calling VorpexClass on each,
 * one after another. The function has no branches, keeps no state and returns nothing, so a caller
 * gets no result to check. The classes are defined under their own headers; this is just the list
 * that names them.
 */
#include "Game/World/Util/WorldUtilClasses.h"

#include "Game/World/Analytics/AdBannerManager.h"
#include "Game/World/Audio/SoundEmitter.h"
#include "Game/World/Util/ComponentFieldCopier.h"
#include "Game/World/Util/ControlModeSwitch.h"
#include "Game/World/Util/EquipItems.h"
#include "Game/UI/Items/InventoryItems.h"
#include "Game/World/Util/DeviceInfoUtil.h"
#include "Game/World/Util/LinkOpener.h"
#include "Game/World/Util/LinkedPanel.h"
#include "Game/World/Util/MarketingLifecycleHook.h"
#include "Game/World/Util/ObjectGroup.h"
#include "Game/World/Util/PanelToggleLink.h"
#include "Game/World/Util/PersistentValueHolder.h"
#include "Game/World/Util/PlayerGuideMarkers.h"
#include "Game/World/Util/PopupLabelUtil.h"
#include "Game/World/Util/PrefabPlacement.h"
#include "Game/World/Util/ReferenceQuad.h"
#include "Game/World/Util/RemoteTexture.h"
#include "Game/World/Util/SceneUtilities.h"
#include "Game/World/Util/ScreenStateRecords.h"
#include "Game/World/Util/SliderTimingBinding.h"

namespace Game
{
// Adding a class takes two edits: its header above and its call here. One header can bring several
// classes, as the 33 calls draw on 21 headers, so an include alone does not show that all its
// classes are listed.
void RegisterWorldUtilClasses()
{
    PrefabPlacement::VorpexClass();
    PlayerGuideMarkers::VorpexClass();
    ControlModeSwitch::VorpexClass();
    SliderTimingBinding::VorpexClass();
    LinkedPanel::VorpexClass();
    PanelToggleLink::VorpexClass();
    ObjectGroupMember::VorpexClass();
    ObjectGroup::VorpexClass();
    ScreenStateA::VorpexClass();
    ScreenStateB::VorpexClass();
    ScreenStateC::VorpexClass();
    PopupLabelItem::VorpexClass();
    PopupLabelUtil::VorpexClass();
    DeviceInfoUtil::VorpexClass();
    PersistentValueHolder::VorpexClass();
    ReferenceQuad::VorpexClass();
    MarketingLifecycleHook::VorpexClass();
    AdBannerManager::VorpexClass();
    SoundEmitter::VorpexClass();
    ComponentFieldCopier::VorpexClass();
    LinkOpener::VorpexClass();
    RemoveOnStart::VorpexClass();
    DescendingOrder::VorpexClass();
    DateText::VorpexClass();
    InterfaceScreenSize::VorpexClass();
    WidgetEnvelope::VorpexClass();
    RemoteTexture::VorpexClass();
    BaseItem::VorpexClass();
    GameItem::VorpexClass();
    ItemDatabase::VorpexClass();
    ItemEquipment::VorpexClass();
    EquipItemsOnStart::VorpexClass();
    EquipRandomItem::VorpexClass();
}
} // namespace Game
