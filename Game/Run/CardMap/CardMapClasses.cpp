// The class descriptions of the room-card map and the small neighbours it
// reaches (the extra row's panel and button, the card action base, the
// zoom's input release and the tween argument table), with the bodies of
// those neighbours' few members.

#include "Game/Run/CardMap/CardMapClasses.h"

#include "Game/Presentation/Tween.h"
#include "Game/Run/CardMap/CardAction.h"
#include "Game/Run/ActionBar/ActionSlot.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/CardMap/ScriptedCardMap.h"
#include "Game/UI/Manager/InputRelease.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// A reference can be set and still fail this test: the engine's own conversion gives the answer,
// not a comparison with nullptr.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// Gives an answer for a lost anchor too, so the caller can add positions without a test of its
// own. The substitute is the zero vector, which looks the same as an anchor that really stands at
// the origin.
NuvraEngine::Vector3 PositionOf(NuvraEngine::GameObject* anchor)
{
    return Alive(anchor) ? anchor->get_transform()->get_position() : NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
}
} // namespace

// Adds the two positions and halves the sum: anchors at (2, 4, 0) and (6, 0, 0) give (4, 2, 0).
// Both anchors have to be alive for a true midpoint, since a lost one counts as zero: with the
// second gone the result is (1, 2, 0). Positions are read anew on each call, so the result follows
// anchors that move.
NuvraEngine::Vector3 ExtraRowPanel::SlideOrigin() { return (PositionOf(AnchorB) + PositionOf(AnchorC)) * 0.5f; }

// Switches the collider component and leaves the button's object active, so the face stays up and
// Update goes on counting cards. Whoever passes false has to pass true later, since none of the
// button's other methods turns the collider on again.
void ExtraRowButton::SetColliderEnabled(bool enabled)
{
    // The collider is looked up on every call and not kept; a button without one is left as it is.
    if (NuvraEngine::Collider* collider = GetComponent<NuvraEngine::Collider>(); Alive(collider))
        collider->set_enabled(enabled);
}

// Spends one of the remaining releases per call. With HasTarget set and RemainingCount at 2, two
// calls bring it to 1 and then 0, and a third changes nothing.
void InputRelease::Release()
{
    // The test comes before the decrement, so this method never takes the count below zero.
    // Without a target a call costs nothing, and the count is kept for when HasTarget is set.
    if (RemainingCount <= 0 || !HasTarget)
        return;
    --RemainingCount;
}

// Seven calls stand for the seven class tables at the end of this file, and the scripted map then
// follows through a function of its own. A class that gets a table here needs its call in this
// list too.
void RegisterCardMapClasses()
{
    RoomCardMap::VorpexClass();
    // The panel's table marks three fields private: Colliders, IsBusy and Scroll, the very ones
    // its Start fills. The public ones are never assigned by the panel's routines, which use them
    // as they find them.
    ExtraRowPanel::VorpexClass();
    // The button's private fields are its running state. Among the public ones Map is the
    // exception that the button assigns itself, in Update, when the reference it holds is not
    // alive.
    ExtraRowButton::VorpexClass();
    ExtraRowCloser::VorpexClass();
    // The action's table names its two fields and no methods; Begin, End and the target tests are
    // C++ virtuals, so an override takes effect through the object's type.
    CardAction::VorpexClass();
    InputRelease::VorpexClass();
    TweenArgs::VorpexClass();
    RegisterScriptedCardMapClass();
}
} // namespace Game

// The tables use the members' own identifiers, so a renamed member has to be renamed here as well.
// Some names are also used as text: OnShowTweenFinished is handed to the show tween's delegate,
// OnClick is sent by the closer, and HideMessageLater stands in CardMapNames. The compiler does
// not compare such text with the methods, so method, entry and string have to change together. The
// public or private mark belongs to the description alone: the panel's IsBusy is marked private
// although its C++ member is public.
VORPEX_BEGIN_CLASS(Game::RoomCardMap, "Game", "RoomCardMap", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(CardPrefab, kFieldPublic)
    VORPEX_FIELD(BoardRoot, kFieldPublic)
    VORPEX_FIELD(ExtraRowRoot, kFieldPublic)
    VORPEX_FIELD(BonusCardRoot, kFieldPublic)
    VORPEX_FIELD(DealTarget, kFieldPublic)
    VORPEX_FIELD(ExtraRowAnchorAlt, kFieldPublic)
    VORPEX_FIELD(ExtraRowAnchor, kFieldPublic)
    VORPEX_FIELD(ExtraSlideBaseDelay, kFieldPublic)
    VORPEX_FIELD(EventBanner, kFieldPublic)
    VORPEX_FIELD(EffectAnchor, kFieldPublic)
    VORPEX_FIELD(EventFlash, kFieldPublic)
    VORPEX_FIELD(IntroAnimator, kFieldPublic)
    VORPEX_FIELD(BoardEventVisuals, kFieldPublic)
    VORPEX_FIELD(MessageLabel, kFieldPublic)
    VORPEX_FIELD(DimOverlay, kFieldPublic)
    VORPEX_FIELD(BoardRenderer, kFieldPublic)
    VORPEX_FIELD(BoardTextureAlt, kFieldPublic)
    VORPEX_FIELD(BoardTexture, kFieldPublic)
    VORPEX_FIELD(ActionSlotAnchors, kFieldPublic)
    VORPEX_FIELD(ExtraRowButton, kFieldPublic)
    VORPEX_FIELD(ExtraRowPanel, kFieldPublic)
    VORPEX_FIELD(BoardScale, kFieldPrivate)
    VORPEX_FIELD(DealStartDelay, kFieldPublic)
    VORPEX_FIELD(DealFlySpeed, kFieldPublic)
    VORPEX_FIELD(DealInterval, kFieldPublic)
    VORPEX_FIELD(RevealInterval, kFieldPublic)
    VORPEX_FIELD(InputLockAfterReveal, kFieldPublic)
    VORPEX_FIELD(InputLockTimer, kFieldPrivate)
    VORPEX_FIELD(ExtraSlideDuration, kFieldPublic)
    VORPEX_FIELD(ExtraSlideCooldown, kFieldPrivate)
    VORPEX_FIELD(ZoomInDuration, kFieldPublic)
    VORPEX_FIELD(ZoomOutDuration, kFieldPublic)
    VORPEX_FIELD(ExtraRowShown, kFieldPrivate)
    VORPEX_FIELD(DevStep, kFieldPrivate)
    VORPEX_FIELD(IsSelecting, kFieldPrivate)
    VORPEX_FIELD(ExtraRowClosePending, kFieldPrivate)
    VORPEX_FIELD(ZoomInputRelease, kFieldPublic)
    VORPEX_FIELD(DimRoutine, kFieldPrivate)
    VORPEX_FIELD(ChallengeCardsMade, kFieldPrivate)
    VORPEX_FIELD(ZoomedCard, kFieldPrivate)
    VORPEX_FIELD(Cards, kFieldPrivate)
    VORPEX_FIELD(ExtraCards, kFieldPrivate)
    VORPEX_FIELD(BonusCard, kFieldPrivate)
    VORPEX_FIELD(RevealQueue, kFieldPrivate)
    VORPEX_FIELD(ActiveAction, kFieldPrivate)
    VORPEX_FIELD(IsBusy, kFieldPrivate)
    VORPEX_FIELD(IsDealt, kFieldPrivate)
    VORPEX_FIELD(IsOpening, kFieldPrivate)
    VORPEX_FIELD(RevealCount, kFieldPrivate)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Open)
    VORPEX_METHOD(SetBoardScale)
    VORPEX_METHOD(FindCardByIndex)
    VORPEX_METHOD(FindCardByIndexEnumerated)
    VORPEX_METHOD(FindCurrentCard)
    VORPEX_METHOD(FindStateDCard)
    VORPEX_METHOD(CanInteract)
    VORPEX_METHOD(AddExtraCard)
    VORPEX_METHOD(SpawnBonusCard)
    VORPEX_METHOD(BeginSelection)
    VORPEX_METHOD(EndSelection)
    VORPEX_METHOD(CancelAction)
    VORPEX_METHOD(OnCardClicked)
    VORPEX_METHOD(ClearHighlights)
    VORPEX_METHOD(UpdatePath)
    VORPEX_METHOD(IsReachable)
    VORPEX_METHOD(IsPassable)
    VORPEX_METHOD(RevealCurrentCard)
    VORPEX_METHOD(OpenCard)
    VORPEX_METHOD(OpenAllCards)
    VORPEX_METHOD(RefreshCardByIndex)
    VORPEX_METHOD(RevealEligible)
    VORPEX_METHOD(QueueCard)
    VORPEX_METHOD(QueueFlaggedCards)
    VORPEX_METHOD(RevealQueued)
    VORPEX_METHOD(PlayLockEffects)
    VORPEX_METHOD(SaveToSnapshot)
    VORPEX_METHOD(ResumeAfterRoom)
    VORPEX_METHOD(ZoomIntoCard)
    VORPEX_METHOD(ZoomOutOfCard)
    VORPEX_METHOD(SlideExtraRowIn)
    VORPEX_METHOD(SlideExtraRowOut)
    VORPEX_METHOD(ToggleExtraRow)
    VORPEX_METHOD(ResetExtraCards)
    VORPEX_METHOD(SetDimmed)
    VORPEX_METHOD(ShowMessage)
    VORPEX_METHOD(HideMessage)
    VORPEX_METHOD(HideMessageLater)
    VORPEX_METHOD(AdvanceDevStep)
    VORPEX_METHOD(DevAddExtraCards)
    VORPEX_METHOD(DevAddExtraCard)
    VORPEX_METHOD(DevRevealRoutine)
    VORPEX_METHOD(get_RevealCount)
    VORPEX_METHOD(set_RevealCount)
    VORPEX_METHOD(get_IsBusy)
    VORPEX_METHOD(set_IsBusy)
    VORPEX_METHOD(get_IsDealt)
    VORPEX_METHOD(get_IsOpening)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ExtraRowPanel, "Game", "ExtraRowPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(PageSize, kFieldPublic)
    VORPEX_FIELD(FadeDuration, kFieldPublic)
    VORPEX_FIELD(FadeTarget, kFieldPublic)
    VORPEX_FIELD(BackArrow, kFieldPublic)
    VORPEX_FIELD(ForwardArrow, kFieldPublic)
    VORPEX_FIELD(PanelRoot, kFieldPublic)
    VORPEX_FIELD(PanelAnimator, kFieldPublic)
    VORPEX_FIELD(PanelRenderer, kFieldPublic)
    VORPEX_FIELD(Anchors, kFieldPublic)
    VORPEX_FIELD(Map, kFieldPublic)
    VORPEX_FIELD(FirstPageHint, kFieldPublic)
    VORPEX_FIELD(Colliders, kFieldPrivate)
    VORPEX_FIELD(IsBusy, kFieldPrivate)
    VORPEX_FIELD(Scroll, kFieldPrivate)
    VORPEX_FIELD(AnchorB, kFieldPublic)
    VORPEX_FIELD(AnchorC, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(get_IsBusy)
    VORPEX_METHOD(set_IsBusy)
    VORPEX_METHOD(IsOpen)
    VORPEX_METHOD(get_Scroll)
    VORPEX_METHOD(set_Scroll)
    VORPEX_METHOD(LastVisible)
    VORPEX_METHOD(Toggle)
    VORPEX_METHOD(CloseNow)
    VORPEX_METHOD(PageBackPressed)
    VORPEX_METHOD(PageForwardPressed)
    VORPEX_METHOD(SetColliders)
    VORPEX_METHOD(UpdateArrows)
    VORPEX_METHOD(FadeOut)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ExtraRowButton, "Game", "ExtraRowButton", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(ButtonSprite, kFieldPublic)
    VORPEX_FIELD(ShowTween, kFieldPublic)
    VORPEX_FIELD(CountLabel, kFieldPublic)
    VORPEX_FIELD(Map, kFieldPublic)
    VORPEX_FIELD(IsOpen, kFieldPrivate)
    VORPEX_FIELD(LastCount, kFieldPrivate)
    VORPEX_FIELD(WorthCount, kFieldPrivate)
    VORPEX_FIELD(IsAppearing, kFieldPrivate)
    VORPEX_FIELD(HintObject, kFieldPublic)
    VORPEX_FIELD(PulseObject, kFieldPublic)
    VORPEX_FIELD(PressEffect, kFieldPublic)
    VORPEX_FIELD(OpenMarker, kFieldPublic)
    VORPEX_FIELD(WasShown, kFieldPrivate)
    VORPEX_FIELD(HintPending, kFieldPrivate)
    VORPEX_FIELD(PulsePending, kFieldPrivate)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Show)
    VORPEX_METHOD(Recount)
    VORPEX_METHOD(SetHint)
    VORPEX_METHOD(Pulse)
    VORPEX_METHOD(IsShown)
    VORPEX_METHOD(get_IsOpen)
    VORPEX_METHOD(SetOpen)
    VORPEX_METHOD(ResetClosed)
    VORPEX_METHOD(OnPress)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(OnShowTweenFinished)
    VORPEX_METHOD(HidePressEffect)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ExtraRowCloser, "Game", "ExtraRowCloser", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Button, kFieldPublic)
    VORPEX_METHOD(OnPress)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CardAction, "Game", "CardAction", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Map, kFieldPublic)
    VORPEX_FIELD(Slot, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::InputRelease, "Game", "InputRelease", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(RemainingCount, kFieldPublic)
    VORPEX_FIELD(HasTarget, kFieldPublic)
    VORPEX_FIELD(Value, kFieldPublic)
    VORPEX_METHOD(Release)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TweenArgs, "Game", "TweenArgs", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(easeType, kFieldPublic)
    VORPEX_FIELD(time, kFieldPublic)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(completionTarget, kFieldPublic)
    VORPEX_FIELD(completionMessage, kFieldPublic)
VORPEX_END_CLASS()
