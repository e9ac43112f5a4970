// How the map turns cards face up (the eligible sweep, the queued reveals
// and the current card), marks the path from the current card upwards,
// highlights a card action's targets, writes the board into the run
// snapshot and resumes after a room.

#include "Game/Run/CardMap/RoomCardMap.h"

#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Run/ActionBar/ActionBar.h"
#include "Game/Run/CardMap/BoardGeometry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Run/CardMap/CardAction.h"
#include "Game/Run/CardMap/CardMapNames.h"
#include "Game/Run/CardMap/CardSelectionSteps.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiManager.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <cstdio>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

constexpr float kLockEffectGap = 0.25f;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// A missing UI manager counts as not busy, so the routines that wait on this do not hang without
// one.
bool UiBusy()
{
    UiManager* ui = UiManager::get_Instance();
    return Alive(ui) && ui->get_IsBusy();
}

// Whether the eligible sweep turns the card: face-down cards that can be
// entered, second-planner cards not yet showing it, and cards with extra
// content that were not opened.
bool IsEligible(RoomCard* card)
{
    RoomData* record = card->Data;
    // A hidden card that is locked is not ruled out here; it can still qualify through one of the
    // two tests below.
    if (record->IsHiddenCard && !CardSelectionSteps::IsLocked(card))
        return true;
    if (record->CardStateD && !CardSelectionSteps::ShowsSecondPlanner(card))
        return true;
    if (!record->ExtraContent)
        return false;
    return !CardSelectionSteps::IsOpened(card);
}
} // namespace

// --- Path ---------------------------------------------------------------------------------

bool RoomCardMap::IsPassable(RoomCard* card)
{
    // Callers may pass the null that FindCardByIndex gives for an absent card; it simply counts as
    // impassable.
    if (!Alive(card))
        return false;
    return !card->Data->SpecialFlag && !card->Data->CardStateC;
}

// Old marks are cleared first because IsReachable only ever sets them. Without a current card the
// board is left with no path.
void RoomCardMap::UpdatePath()
{
    if (Cards == nullptr)
        return;
    for (int32_t at = 0; at < Cards->GetCount(); ++at)
        if (RoomCard* card = (*Cards)[at]; Alive(card))
            card->set_IsOnPath(false);
    if (RoomCard* current = FindCurrentCard())
        IsReachable(current);
}

// Depth-first search towards lower rows. A card is marked only after the search beyond it has
// succeeded, so dead ends stay unmarked and one single route is shown. Each step lowers the row by
// one, which bounds the recursion.
bool RoomCardMap::IsReachable(RoomCard* card)
{
    if (!IsPassable(card))
        return false;
    RoomData* record = card->Data;
    // The search ends at index 0 or at the first card that is not hidden. If the starting card is
    // itself not hidden, it is the only one marked.
    if (!record->IsHiddenCard || record->Index == 0)
    {
        card->set_IsOnPath(true);
        return true;
    }
    // An index from a saved run may fit no row: such a card leads nowhere.
    const int32_t row = BoardGeometry::RowOf(record->Index);
    if (row == 0)
        return false;
    // The upper neighbours are index - row and index - row + 1: for index 4 in row 3 they are 1
    // and 2. The random order varies the route when both lead on.
    const int32_t index = record->Index;
    // The two cards above, in random order.
    int32_t candidates[2] = {index - row, index - row};
    if (NuvraEngine::Random::get_value() > 0.5f)
        candidates[1] = index - row + 1;
    else
        candidates[0] = index - row + 1;
    for (const int32_t candidate : candidates)
    {
        // At the edge of the board one of the two numbers falls outside the row above; for index 3
        // in row 3, candidate 0 is not in row 2 and is skipped.
        if (!BoardGeometry::IsInRow(candidate, row - 1))
            continue;
        if (IsReachable(FindCardByIndex(candidate)))
        {
            card->set_IsOnPath(true);
            return true;
        }
    }
    return false;
}

// --- Reveals --------------------------------------------------------------------------------

void RoomCardMap::RevealCurrentCard()
{
    RoomCard* current = Checked(FindCurrentCard());
    current->ShowContents = true;
    current->RefreshState();
    current->Flip(true);
}

// An index without a card is ignored silently, whereas RefreshCardByIndex logs an error for it.
void RoomCardMap::OpenCard(int32_t index)
{
    if (RoomCard* card = FindCardByIndex(index))
        CardSelectionSteps::SetOpen(card);
}

void RoomCardMap::OpenAllCards()
{
    if (Cards == nullptr)
        return;
    for (int32_t at = 0; at < Cards->GetCount(); ++at)
        CardSelectionSteps::OpenAllStep((*Cards)[at]);
}

void RoomCardMap::RefreshCardByIndex(int32_t index)
{
    RoomCard* card = FindCardByIndex(index);
    // The extra cards are searched only when the first lookup fails and the index belongs to an
    // extra slot. The loop stops at the first match.
    if (card == nullptr && ExtraCards != nullptr && BoardGeometry::SlotOf(index) == BoardSlot::Extra)
        for (int32_t at = 0; at < Checked(ExtraCards)->GetCount() && card == nullptr; ++at)
            if (RoomCard* extra = (*ExtraCards)[at]; Alive(extra) && extra->Data->Index == index)
                card = extra;
    if (card == nullptr)
    {
        char line[120];
        std::snprintf(line, sizeof line, "%s%d%s", CardMapNames::kNoCardBefore, index, CardMapNames::kNoCardRefreshed);
        NuvraEngine::Debug::LogError(NewString(line));
        return;
    }
    card->RefreshState();
}

void RoomCardMap::RevealEligible(float step)
{
    if (Cards == nullptr)
        return;
    int32_t chosen = 0;
    for (int32_t at = 0; at < Cards->GetCount(); ++at)
    {
        RoomCard* card = (*Cards)[at];
        // The counter moves only for eligible cards, so skipped ones leave no gap: with a step of
        // 0.2 the reveals start at 0, 0.2 and 0.4 seconds.
        if (Alive(card) && IsEligible(card))
            StartCoroutine(EligibleRevealRoutine(card, float(chosen++) * step));
    }
}

Nuvra::Vorpex::ManagedEnumerator RoomCardMap::EligibleRevealRoutine(RoomCard* card, float delay)
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    GameAudioManager::PlaySound(NewString(CardMapNames::kRevealSound));
    CardSelectionSteps::PlayOpeningEffect(card);
    card->RefreshState();
    card->Flip(true);
    CardSelectionSteps::OpenAllStep(card);
}

// Only queues the card; nothing turns until RevealQueued runs. A board card must be hidden to be
// queued, while the bonus card is taken on its index alone.
void RoomCardMap::QueueCard(int32_t index)
{
    for (int32_t at = 0; Cards != nullptr && at < Cards->GetCount(); ++at)
    {
        RoomCard* card = (*Cards)[at];
        if (!Alive(card) || card->Data->Index != index)
            continue;
        if (card->Data->IsHiddenCard)
            Checked(RevealQueue)->Add(card);
        break;
    }
    if (Alive(BonusCard) && BonusCard->Data->Index == index)
        RevealQueue->Add(BonusCard);
}

void RoomCardMap::QueueFlaggedCards()
{
    if (Cards == nullptr)
        return;
    // Walking backwards puts the last board entries at the front of the queue, and RevealQueued
    // turns the front first.
    for (int32_t at = Cards->GetCount() - 1; at >= 0; --at)
        if (RoomCard* card = (*Cards)[at]; Alive(card) && card->Data->CardStateB)
            RevealQueue->Add(card);
}

void RoomCardMap::RevealQueued(int32_t value)
{
    for (int32_t k = 0; k < Checked(RevealQueue)->GetCount(); ++k)
        StartCoroutine(RevealRoutine((*RevealQueue)[k], value, float(k) * RevealInterval));
    // Each started routine holds its own card pointer, so the queue can be emptied at once, and a
    // second call does not reveal the same cards again.
    RevealQueue->Clear();
}

// The delay starts only after the UI is free, so cards queued behind a busy screen still turn one
// after another instead of all together.
Nuvra::Vorpex::ManagedEnumerator RoomCardMap::RevealRoutine(RoomCard* card, int32_t value, float delay)
{
    co_yield nullptr;
    while (UiBusy())
        co_yield nullptr;
    ++RevealCount;
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    // Each reveal restarts the lock, so in a staggered series it is counted from the latest card.
    // This happens even if the card has been destroyed meanwhile.
    InputLockTimer = InputLockAfterReveal;
    if (Alive(card))
        card->Flip(value != 0);
}

// Hands the routine to the caller instead of starting it, so the caller can wait for the effects
// to finish.
System::Collections::IEnumerator* RoomCardMap::PlayLockEffects(List<RoomCard*>* cards)
{
    return LockEffectsRoutine(cards);
}

Nuvra::Vorpex::ManagedEnumerator RoomCardMap::LockEffectsRoutine(List<RoomCard*>* cards)
{
    for (int32_t at = 0; at < cards->GetCount(); ++at)
    {
        RoomCard* card = (*cards)[at];
        // Cards without the flag cost no time. Two flagged cards among five take half a second,
        // including the gap after the last.
        if (!card->Data->SpecialFlag)
            continue;
        CardSelectionSteps::PlayLockEffect(card);
        co_yield NuvraEngine::WaitForSeconds::New(kLockEffectGap);
    }
}

// --- Targeting ------------------------------------------------------------------------------

bool RoomCardMap::BeginSelection()
{
    if (ActiveAction == nullptr)
        return false;
    IsSelecting = true;
    bool any = false;
    for (int32_t at = 0; Cards != nullptr && at < Cards->GetCount(); ++at)
    {
        RoomCard* card = (*Cards)[at];
        if (Alive(card) && ActiveAction->CanTarget(card))
        {
            card->SetHighlighted(true);
            any = true;
        }
    }
    if (!any)
        return false;
    SetDimmed(true);
    // The extra row's button stays unclickable during targeting until EndSelection enables its
    // collider again.
    Checked(ExtraRowButton)->SetColliderEnabled(false);
    return true;
}

void RoomCardMap::EndSelection()
{
    // The action is dropped here, so ActiveAction must be set again before the next
    // BeginSelection.
    ActiveAction = nullptr;
    IsSelecting = false;
    HideMessage();
    ClearHighlights();
    SetDimmed(false);
    Checked(ExtraRowButton)->SetColliderEnabled(true);
}

void RoomCardMap::CancelAction()
{
    Checked(ActiveAction)->End();
    SetDimmed(false);
}

// The result tells whether the click was used up. During a selection that is true even for a card
// that is not highlighted, so such a click does nothing else.
bool RoomCardMap::OnCardClicked(RoomCard* card)
{
    if (!IsSelecting)
        return false;
    if (!Checked(card)->IsHighlighted)
        return true;
    Checked(ActiveAction)->OnCardChosen(card);
    return true;
}

void RoomCardMap::ClearHighlights()
{
    if (Cards == nullptr)
        return;
    for (int32_t at = 0; at < Cards->GetCount(); ++at)
        if (RoomCard* card = (*Cards)[at]; Alive(card))
            card->SetHighlighted(false);
}

// --- Snapshot and resume ----------------------------------------------------------------------

void RoomCardMap::SaveToSnapshot(RunSnapshot* snapshot)
{
    auto* records = Nuvra::Vorpex::New<List<RoomData*>>();
    // Board records go in from last to first, followed by the extra cards in row order. A null
    // board starts at -1 and adds nothing. The bonus card is not written.
    for (int32_t at = Cards != nullptr ? Cards->GetCount() - 1 : -1; at >= 0; --at)
    {
        RoomData* record = (*Cards)[at]->Data;
        // This changes the live record and not a copy, so the start card also counts as not hidden
        // on the map from now on.
        if (record->Index == 0)
            record->IsHiddenCard = false;
        records->Add(record);
    }
    for (int32_t at = 0; at < Checked(ExtraCards)->GetCount(); ++at)
        records->Add((*ExtraCards)[at]->Data);
    Checked(snapshot)->SetRooms(records);
}

void RoomCardMap::ResumeAfterRoom() { StartCoroutine(ResumeRoutine()); }

Nuvra::Vorpex::ManagedEnumerator RoomCardMap::ResumeRoutine()
{
    co_yield nullptr;
    while (UiBusy())
        co_yield nullptr;
    IsBusy = false;
    // The word class is needed because the member of the same name hides the type inside this
    // class.
    class ExtraRowPanel* panel = Checked(ExtraRowPanel);
    // A pending close shuts the panel with CloseNow; otherwise an open panel goes through its
    // normal toggle. Both reset the button so that it agrees with the closed row.
    if (ExtraRowClosePending)
    {
        panel->CloseNow();
        Checked(ExtraRowButton)->ResetClosed();
        ExtraRowClosePending = false;
    }
    else if (panel->IsOpen())
    {
        panel->Toggle(false);
        Checked(ExtraRowButton)->ResetClosed();
    }
    if (ActionBar* bar = ActionBar::get_Instance())
        bar->Refresh();
}
} // namespace Game
