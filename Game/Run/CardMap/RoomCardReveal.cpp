// The room card's state: concealment, the flip, the content icons, the
// reveal flags and hints, the visited look and the label.

#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/Rooms/RoomKindNames.h"

#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/CardMap/RoomCardFlipper.h"
#include "Game/Run/CardMap/RoomCardIcons.h"
#include "Game/Run/CardMap/RoomCardNeighbours.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/LevelDatabase/TableAccess.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// Keeps what a card shows in step with its room record. RefreshState is the hub: it clears
// leftover effects, settles overlay, concealment and icons, and turns a used card into its visited
// form, which queues the next cards on the map. A flip spans several frames: Flip changes the
// record at once, while FlipWaitBody waits for the card to face up and then calls RefreshState
// again. Reveal flags on the record decide which hints appear, and ShowContents, set by
// ApplyTextures, gates the icons.
RoomCardNeighbours s_NullNeighbours;
constinit Nuvra::ServiceSlot<RoomCardNeighbours> s_Neighbours(s_NullNeighbours);


void SetActiveIfThere(GameObject* target, bool active)
{
    if (Obj<GameObject>(target))
        target->SetActive(active);
}

void SwitchOffIfActive(GameObject* target)
{
    if (Obj<GameObject>(target) && target->get_activeSelf())
        target->SetActive(false);
}

bool RevealUpgrade()
{
    return GetRoomCardNeighbours().IsRevealUpgradeActive();
}
} // namespace

RoomCardNeighbours& GetRoomCardNeighbours()
{
    return s_Neighbours.Get();
}

RoomCardNeighbours* SetRoomCardNeighbours(RoomCardNeighbours* neighbours)
{
    return s_Neighbours.Install(neighbours);
}

// --- Engine events -------------------------------------------------------------------

void RoomCard::Start()
{
    RefreshAndBlink();
}

void RoomCard::OnEnable()
{
    // The map enables a card before it binds its record.
    if (Data != nullptr)
        StartContentBlink();
}

// The refresh goes first because it may start a flip, and the blink holds its hint back until the
// flipper stops. Both steps tolerate a card with no record.
void RoomCard::RefreshAndBlink()
{
    RefreshState();
    StartContentBlink();
}

void RoomCard::StartContentBlink()
{
    StartCoroutine(ContentHintBlink());
}

void RoomCard::RefreshVisitedMarker()
{
    if (IsUsed)
        SetActiveIfThere(VisitedMarker, Record()->IsEnabled);
}

// --- State ---------------------------------------------------------------------------------

void RoomCard::RefreshState()
{
    if (Data == nullptr)
        return;
    if (Obj<GameObject>(OpenEffect))
        NuvraEngine::Object::Destroy(OpenEffect);
    SetActiveIfThere(TrackedMarker, Record()->CardFlag && !Record()->IsCleared);
    for (GameObject* effect : {PickFlash, StateObjectA, DenyFlash, TrackedStepObject, StateObjectB, HighlightObject,
                               FlashOff, FlashOn, ChosenObject, StateObjectC, PulseObject, ModifierEffectObject,
                               StateObjectD, MarkerVariantA, MarkerVariantB})
        SwitchOffIfActive(effect);
    SetActiveIfThere(CardOverlay, IsOverlayShown());
    // This can start a flip whose coroutine calls RefreshState again. It does not loop, because
    // ApplyConcealment stores the new state first and finds no change the second time.
    ApplyConcealment();
    if (get_isActiveAndEnabled())
        RefreshContentIcons(true);
    if (IsUsed)
    {
        if (IsBonusCard)
            NuvraEngine::Object::Destroy(get_gameObject());
        else
            MarkVisited();
    }
}

// Resets the card after its record has changed. FloorLevel 0 marks a visited card, so it is
// restored before the textures are chosen: with a base of 3, a visited card goes from 0 back to 3,
// and OnClick counts its next pick as a first one.
void RoomCard::ApplyDataChange()
{
    IsUsed = false;
    if (Record()->FloorLevel == 0)
        Record()->FloorLevel = Record()->BaseFloorLevel;
    if (!IsPreviewCopy)
        ApplyRestingDepth();
    ApplyTextures();
    SetActiveIfThere(VisitedMarker, false);
    SetLabel(false);
    Record()->ClearContents();
}

// FloorLevel has to be 0 before ApplyTextures runs, since the floor picture's name is built from
// it. OnClick later reads that 0 as a revisit.
void RoomCard::MarkVisited()
{
    QueueChildren();
    Record()->FloorLevel = 0;
    ApplyRestingDepth();
    ApplyTextures();
    SetActiveIfThere(VisitedMarker, Record()->IsEnabled);
}

void RoomCard::ApplyConcealment()
{
    if (Record()->CardStateC == ConcealedShown)
        return;
    ConcealedShown = Record()->CardStateC;
    SetActiveIfThere(ContentRoot, !ConcealedShown);
    NuvraEngine::Collider* collider = GetComponent<NuvraEngine::Collider>();
    if (Obj<NuvraEngine::Collider>(collider))
        collider->set_enabled(!ConcealedShown);
    // A card flipped while concealed got no animation from Flip, but its IsHiddenCard is already
    // false, so the missed turn plays here once the concealment lifts.
    if (!ConcealedShown && !Record()->IsHiddenCard)
        StartFlipAnimation();
}

// --- Flip ------------------------------------------------------------------------------------

void RoomCard::StartFlipAnimation()
{
    Obj<CardFlipper>(Flipper)->StartFlip();
    StartCoroutine(FlipWaitBody());
}

// Holds the label and hint back until the card faces up, then refreshes from the record Flip has
// changed. RevealCount drops last, so the map counts this reveal as running until the card has its
// final look.
Nuvra::Vorpex::ManagedEnumerator RoomCard::FlipWaitBody()
{
    while (!Obj<CardFlipper>(Flipper)->get_IsFaceUp())
        co_yield nullptr;
    if (Record()->Category != 5 && Obj<UILabel>(KindLabel))
        KindLabel->get_gameObject()->SetActive(true);
    if (ContentHintShown)
        SetActiveIfThere(ContentHint, true);
    RefreshState();
    if (Record()->IsCleared)
        MarkVisited();
    --Obj<RoomCardMap>(Map)->RevealCount;
}

// Without force, a card that is already open is left alone, so its children are not opened again.
void RoomCard::Flip(bool force)
{
    if (!force && !Record()->IsHiddenCard)
        return;
    SetActiveIfThere(ContentHint, false);
    if (!ConcealedShown)
        StartFlipAnimation();
    const bool extraCard = Record()->Index >= kExtraRowStart || Record()->Index < 0;
    if (Record()->Category == 5 || (force && extraCard && Record()->CardStateB))
    {
        // These cards turn at once: their animation runs a hundred times over.
        NuvraEngine::Animator* animator =
            Obj<GameObject>(ContentRoot).operator->()->GetComponent<NuvraEngine::Animator>();
        if (Obj<NuvraEngine::Animator>(animator))
            animator->set_speed(100.0f);
    }
    // Cleared ahead of the calls below: ApplyTextures derives ShowContents from it and
    // SetRevealFlagA recomputes the overlay with it. Done later, ShowContents would stay false and
    // block the content icons.
    Record()->IsHiddenCard = false;
    ApplyRestingDepth();
    ApplyTextures();
    SetRevealFlagA(false);
    RoomCardMap* map = Obj<RoomCardMap>(Map).operator->();
    // The following cards sit at Row + Index and one past it: Row 2 with Index 4 gives 6 and 7.
    // QueueChildren uses the same sum, so change both together.
    map->OpenCard(Row + Record()->Index);
    map->OpenCard(Row + Record()->Index + 1);
    if (Record()->CardStateD && SecondHintShown && CanSeeSecond())
        QueueChildren();
    if (Record()->CardStateE)
        QueueChildren();
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kFlipSound));
}

// --- Content icons ----------------------------------------------------------------------------

void RoomCard::RefreshContentIcons(bool show)
{
    if (!Record()->IsCleared)
        return;
    IconCount = 0;
    RoomData* d = Data;
    const bool keysShort = CurrentGameMode() == 0 ? !d->CardStateD : LevelDatabase::GetResourceAmount(0) < 1;
    const bool kindIcon = show && d->KindFlag && keysShort;
    // Entries follow CardIconSet's slot order, as one loop index picks condition, instance and
    // prefab. A new icon needs its entry at its own slot number; a missing last entry would
    // silently read as false.
    const bool conditions[CardIconSet::kIconCount] = {
        kindIcon,
        kindIcon,
        kindIcon,
        false,
        show && d->ContentFlag1,
        (show && d->ContentFlag2) || (ContentHintShown && d->ExtraContent && d->ContentFlag13),
        show && d->ContentFlag3,
        show && d->ContentFlag4,
        show && d->ContentFlag5,
        show && d->ContentFlag6,
        show && d->ContentFlag13,
        show && d->IsMarked,
        show && d->ContentFlag14,
        show && d->HasKindParam,
        show && d->ContentFlag7,
        show && d->ContentFlag8,
        show && d->ContentFlag12,
        show && d->ContentFlag9,
        show && d->ContentFlag10,
        show && d->ContentFlag11,
    };
    CardIconSet* icons = Checked(Icons);
    for (int32_t icon = 0; icon < CardIconSet::kIconCount; ++icon)
    {
        GameObject*& instance = icons->InstanceSlot(icon);
        if (conditions[icon] && ShowContents)
        {
            const bool marked = icon == CardIconSet::kMarkedIcon;
            if (!Obj<GameObject>(instance))
            {
                // The scale is set only on creation, but the position on every pass, since an
                // icon's rank shifts as others come and go.
                instance = Kite::KiteTools::AddChild(icons->IconParent, icons->GetPrefab(icon));
                const float scale = marked ? icons->MarkedIconScale : icons->IconScale;
                instance->get_transform()->set_localScale(Vector3(scale, scale, scale));
            }
            // Fewer positions than shown icons is the list's index error.
            instance->get_transform()->set_localPosition(marked ? icons->MarkedIconPosition
                                                                : TableAccess::At(icons->IconPositions, IconCount));
            // The marked icon counts too, although it has a position of its own, so later icons
            // skip a place: one icon before it takes position 0, the next after it takes 2.
            ++IconCount;
        }
        else if (Obj<GameObject>(instance))
        {
            NuvraEngine::Object::Destroy(instance);
            instance = nullptr;
        }
    }
}

// --- Reveal flags and hints -------------------------------------------------------------------

bool RoomCard::IsOverlayShown()
{
    // A card still hidden needs RevealFlagB alone, unless CardStateB is set. RevealFlagA counts
    // only with the upgrade active, but then on an open card too.
    if (Record()->IsHiddenCard && !Record()->CardStateB && Record()->RevealFlagB)
        return true;
    return RevealUpgrade() && Record()->RevealFlagA;
}

bool RoomCard::CanSeeSecond()
{
    return Record()->RevealFlagB || (RevealUpgrade() && Record()->RevealFlagA) ||
           GetRoomCardNeighbours().IsSecondSightActive();
}

void RoomCard::SetRevealFlagA(bool value)
{
    Record()->RevealFlagA = value;
    SetActiveIfThere(CardOverlay, IsOverlayShown());
    if (value)
    {
        ShowSecondHint();
        ShowContentHint(false);
    }
}

// RevealFlagB goes up first so that the overlay test and CanSeeSecond, both reached through
// SetRevealFlagA, already see it. The last call shows the content hint even on a cleared card,
// which the unforced call refuses.
void RoomCard::ForceReveal()
{
    Record()->RevealFlagB = true;
    SetRevealFlagA(true);
    ShowContentHint(true);
}

// Without ExtraContent there is no hint, forced or not. An unforced hint that passes also raises
// RevealFlagB, so it stays allowed without the upgrade until the room is cleared.
void RoomCard::ShowContentHint(bool force)
{
    if (!Record()->ExtraContent)
        return;
    if (!force)
    {
        const bool allowed =
            !Record()->IsCleared && (Record()->RevealFlagB || (RevealUpgrade() && (Record()->RevealFlagA || ShowContents)));
        if (!allowed)
            return;
        Record()->RevealFlagB = true;
    }
    ContentHintShown = true;
    SetActiveIfThere(ContentHint, true);
}

void RoomCard::ShowSecondHint()
{
    if (!Record()->CardStateD || !CanSeeSecond())
        return;
    Record()->RevealFlagB = true;
    SecondHintShown = true;
    SetActiveIfThere(SecondHint, true);
    if (ShowContents)
        QueueChildren();
}

// Queues the two following cards, plus the bonus card when MarkedAtSetup is set, before the single
// RevealQueued call. Mode 2 queues nothing here.
void RoomCard::QueueChildren()
{
    if (CurrentGameMode() == 2)
        return;
    RoomCardMap* map = Obj<RoomCardMap>(Map).operator->();
    map->QueueCard(Row + Record()->Index);
    map->QueueCard(Row + Record()->Index + 1);
    if (MarkedAtSetup)
        map->QueueCard(kBonusIndex);
    map->RevealQueued(0.0f);
}

System::Collections::IEnumerator* RoomCard::ContentHintBlink()
{
    return ContentBlinkBody();
}

System::Collections::IEnumerator* RoomCard::SecondHintBlink()
{
    return SecondBlinkBody();
}

// Hides the hint for HintHideTime, or longer if the card is still turning, then shows it again.
// The checks come before the hiding, so an early exit leaves the hint as it was.
Nuvra::Vorpex::ManagedEnumerator RoomCard::ContentBlinkBody()
{
    if (!ContentHintShown || Data == nullptr || Record()->IsCleared)
        co_return;
    SetActiveIfThere(ContentHint, false);
    co_yield NuvraEngine::WaitForSeconds::New(HintHideTime);
    while (Obj<CardFlipper>(Flipper)->get_IsFlipping())
        co_yield nullptr;
    SetActiveIfThere(ContentHint, true);
}

Nuvra::Vorpex::ManagedEnumerator RoomCard::SecondBlinkBody()
{
    if (!SecondHintShown || Data == nullptr || Record()->IsCleared)
        co_return;
    SetActiveIfThere(SecondHint, false);
    // Counted on the unscaled clock, so the wait runs out even while the time scale is 0.
    const float end = NuvraEngine::Time::get_unscaledTime() + HintHideTime;
    while (NuvraEngine::Time::get_unscaledTime() < end)
        co_yield nullptr;
    while (Obj<CardFlipper>(Flipper)->get_IsFlipping())
        co_yield nullptr;
    SetActiveIfThere(SecondHint, true);
}

// --- Label and info panel ---------------------------------------------------------------------------

void RoomCard::SetLabel(bool atSetup)
{
    if (!Obj<UILabel>(KindLabel))
        return;
    if (Record()->Category == 5)
    {
        KindLabel->get_gameObject()->SetActive(false);
        return;
    }
    const std::string categoryName =
        RoomKindNames::CategoryName(Record()->Category);
    std::string key = std::string(kLabelPrefix) + categoryName;
    // Only a category 0 card at setup swaps its category text for a state. Pending is tested
    // before marked, so a room that is both reads as pending.
    if (atSetup && Record()->Category == 0)
    {
        const std::string path = Record()->PrefabPath != nullptr ? Nuvra::Vorpex::StringToUtf8(Record()->PrefabPath).c_str() : "";
        if (CurrentGameMode() == 2 && (path == kTutorialPathA || path == kTutorialPathB))
            key = kPendingLabel;
        else if (Record()->IsPending)
            key = kPendingLabel;
        else if (Record()->IsOrWasMarked())
            key = kMarkedLabel;
    }
    KindLabel->SetText(Localization::Get(Nuvra::Vorpex::NewString(key.c_str())));
}

// OpenStep invokes this by name after a delay, so a rename must change that string too. The record
// is checked on arrival because it may have changed meanwhile.
void RoomCard::ShowInfoPanel()
{
    if (Data == nullptr || Record()->IsCleared)
        return;
    // The room-reveal popup places itself over the card it is handed.
    GameObject* popup = GetUiServices().GetOrCreatePanelObject(Nuvra::Vorpex::NewString(kInfoPanelName));
    if (Obj<GameObject>(popup))
        popup->get_transform()->set_position(get_transform()->get_position());
}
} // namespace Game
