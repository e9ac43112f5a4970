/*
 * Makes the action bar and its related types known to the scripting runtime. One function asks
 * each class for its VorpexClass, and the blocks below it describe the same classes: name,
 * namespace, script image, attributes, and the fields and methods that are visible by name. A
 * class therefore needs both its call in the function and its block. The tables have to stay in
 * step with the C++ declarations, since a field or method renamed in a class must be renamed here
 * too.
 */
#include "Game/Run/ActionBar/ActionBarClasses.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Upgrades/Kinds/CardActionUpgrade.h"
#include "Game/Run/ActionBar/ActionBar.h"
#include "Game/Run/ActionBar/ActionSlot.h"
#include "Game/Run/BoardEvents/BoardEventDraw.h"
#include "Game/Run/CardActions/CardActions.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// Nine calls stand against nine blocks below. A new action kind needs a line in each, besides its
// case in ActionSlot::SetKind.
void RegisterActionBarClasses()
{
    ActionBar::VorpexClass();
    ActionSlot::VorpexClass();
    // These five are the actions that ActionSlot::SetKind makes, for kinds 1, 0, 2, 3 and 5 in
    // this order. There is no kind 4.
    TransmuteCardAction::VorpexClass();
    VariantChoiceAction::VorpexClass();
    DisableCardAction::VorpexClass();
    RevealCurrentAction::VorpexClass();
    RevealAllAction::VorpexClass();
    BoardEventDraw::VorpexClass();
    // The one class here marked serializable. Its single public field, value, is the number that
    // ActionBarUpgrades hands out as charges or as the transmute value.
    CardActionUpgrade::VorpexClass();
}
} // namespace Game

// The flags in these tables are separate from C++ access: ActionSlot's AppliedKind is a public
// member in its header, yet private here. References found at run time, such as a slot's Map and
// Action, are marked not serialized because Start and SetKind fill them. Method names matter as
// text: ActionSlot wires its panel buttons with the strings "ConfirmFirst", "CancelFirst",
// "ConfirmSecond" and "CancelSecond", so renaming one of those means changing the string, the
// table entry and the method together.
VORPEX_BEGIN_CLASS(Game::ActionBar, "Game", "ActionBar", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Slots, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Map, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(CountKind2, kFieldPublic)
    VORPEX_FIELD(CountKind3, kFieldPublic)
    VORPEX_FIELD(CountKind0, kFieldPublic)
    VORPEX_FIELD(CountKind1, kFieldPublic)
    VORPEX_FIELD(CountKind5, kFieldPublic)
    VORPEX_FIELD(BoardEventPending, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnApplicationQuit)
    VORPEX_METHOD(Reset)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(DevFill)
    VORPEX_METHOD(DevBoardEvent)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ActionSlot, "Game", "ActionSlot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Map, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Action, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SlotKind, kFieldPublic)
    VORPEX_FIELD(AppliedKind, kFieldPrivate)
    VORPEX_FIELD(IsActive, kFieldPrivate)
    VORPEX_FIELD(Count, kFieldPublic)
    VORPEX_FIELD(UsesSecondFormat, kFieldPrivate)
    VORPEX_FIELD(Title, kFieldPrivate)
    VORPEX_FIELD(TitleLabel, kFieldPublic)
    VORPEX_FIELD(CountLabel, kFieldPublic)
    VORPEX_FIELD(UnlockEffect, kFieldPublic)
    VORPEX_FIELD(FlashEffect, kFieldPublic)
    VORPEX_FIELD(ActiveMarker, kFieldPublic)
    VORPEX_FIELD(Icon, kFieldPrivate)
    VORPEX_FIELD(IconKind0, kFieldPublic)
    VORPEX_FIELD(IconKind2, kFieldPublic)
    VORPEX_FIELD(IconKind5, kFieldPublic)
    VORPEX_FIELD(IconKind1, kFieldPublic)
    VORPEX_FIELD(IconKind3, kFieldPublic)
    VORPEX_FIELD(PopGrowTime, kFieldPublic)
    VORPEX_FIELD(PopHoldTime, kFieldPublic)
    VORPEX_FIELD(NormalFontSize, kFieldPublic)
    VORPEX_FIELD(PopFontSize, kFieldPublic)
    VORPEX_FIELD(ShownCount, kFieldPrivate)
    VORPEX_FIELD(IsConfirming, kFieldPrivate)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnPressed)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(OnEnableRefresh)
    VORPEX_METHOD(ConfirmFirst)
    VORPEX_METHOD(CancelFirst)
    VORPEX_METHOD(ConfirmSecond)
    VORPEX_METHOD(CancelSecond)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TransmuteCardAction, "Game", "TransmuteCardAction", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::VariantChoiceAction, "Game", "VariantChoiceAction", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(ChosenCard, kFieldPublic)
    VORPEX_FIELD(LeftCopy, kFieldPublic)
    VORPEX_FIELD(RightCopy, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DisableCardAction, "Game", "DisableCardAction", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RevealCurrentAction, "Game", "RevealCurrentAction", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RevealAllAction, "Game", "RevealAllAction", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BoardEventDraw, "Game", "BoardEventDraw", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CardActionUpgrade, "Game", "CardActionUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(value, kFieldPublic)
VORPEX_END_CLASS()
