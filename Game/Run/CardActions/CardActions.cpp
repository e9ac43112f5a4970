/*
 * Carries out the action bar's card actions on the room card map. The three changing actions show
 * a message in Begin, judge a card in CanTarget and do their work in OnCardChosen; the two reveals
 * pick their own cards and do everything from Begin. A change to a card's record is followed by
 * ApplyDataChange on the card and RebuildRoom for the room, and then the selection ends. The
 * charge is spent only on a path that has acted, so an early return leaves the slot as it was. The
 * variant choice may take two steps, with previews standing between the chosen card and
 * ApplyChoice.
 */
#include "Game/Run/CardActions/CardActions.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/Tween.h"
#include "Game/Run/ActionBar/ActionBarNames.h"
#include "Game/Run/ActionBar/ActionBarUpgrades.h"
#include "Game/Run/ActionBar/ActionSlot.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
void Play(const char* sound) { GameAudioManager::PlaySound(NewString(sound)); }
void Message(RoomCardMap* map, const char* key) { Checked(map)->ShowMessage(Localization::Get(NewString(key)), 0.0f); }

// What every changing action asks of its card: a revealed, live card the
// player has not cleared and is not standing in.
bool OpenTarget(RoomData* data)
{
    return !data->CardStateC && !data->IsHiddenCard && !data->IsCleared && data->IsEnabled && !data->IsMarked;
}

// Without a live slot the action still completes; there is just no charge to take.
void Consume(ActionSlot* slot)
{
    if (Alive(slot))
        slot->ConsumeCharge();
}

// The card's pulse for a second, the forced reveal and the flash.
void RevealWith(RoomCard* card, NuvraEngine::GameObject* effect)
{
    card->StartCoroutine(card->ShowEffectFor(effect, 1.0f));
    card->ForceReveal();
    card->StartCoroutine(card->FlashFor(true, 1.0f));
}

// Category 0 needs one of the flags to count, while any other category counts by itself. This only
// decides whether the action may start; RevealRoutine applies its own test to each card.
bool Worthwhile(RoomData* data)
{
    return data->Category != 0 || data->IsMarked || data->IsPending || data->ExtraContent;
}
} // namespace

// --- Transmute ------------------------------------------------------------------------------

void TransmuteCardAction::Begin()
{
    CardAction::Begin();
    Message(Map, ActionBarNames::kTransmuteMessage);
}

bool TransmuteCardAction::CanTarget(RoomCard* card)
{
    RoomData* data = Checked(Checked(card)->Data);
    return OpenTarget(data) && data->Category == 0;
}

void TransmuteCardAction::OnCardChosen(RoomCard* card)
{
    RoomData* data = Checked(Checked(card)->Data);
    // The record is brought to its final state first, because ApplyDataChange and RebuildRoom
    // below work from it.
    data->SetupSpecial(false, -1);
    data->SetPending(false);
    data->HasModifier = false;
    card->ApplyDataChange();
    card->Flip(true);
    // Any value other than 0 gives exactly one bonus card; the size of the value plays no part.
    if (GetActionBarUpgrades().TransmuteValue() != 0)
        Checked(Map)->SpawnBonusCard();
    RoomCardMap::RebuildRoom(data);
    Map->EndSelection();
    Consume(Slot);
    Play(ActionBarNames::kTransmuteSound);
}

// --- Variant choice ---------------------------------------------------------------------------

void VariantChoiceAction::Begin()
{
    CardAction::Begin();
    Message(Map, ActionBarNames::kVariantMessage);
}

bool VariantChoiceAction::CanTarget(RoomCard* card)
{
    RoomData* data = Checked(Checked(card)->Data);
    if (!OpenTarget(data) || data->IsPending || data->Category != 0)
        return false;
    // Such a card already has both values the choice can offer, so OnCardChosen would have no
    // record to build.
    if (data->Tier == 0 && data->Variant == 3)
        return false;
    return data->Variant != 5;
}

// Builds up to two altered copies of the record and leaves the card's own record alone until
// ApplyChoice. For Tier 2, Variant 1 the copies are Tier 0, Variant 1 and Tier 2, Variant 3. For
// Tier 0, Variant 1 only the second kind exists.
void VariantChoiceAction::OnCardChosen(RoomCard* card)
{
    RoomData* data = Checked(Checked(card)->Data);
    const bool option = GetActionBarUpgrades().VariantChoiceOption();
    // Set before either way on, because ApplyChoice takes its card from here.
    ChosenCard = card;
    RoomData* easier = nullptr;
    RoomData* plainer = nullptr;
    if (data->Tier != 0)
    {
        easier = RoomData::New(0);
        // The copy comes before the changed field, which CopyFrom could otherwise overwrite.
        easier->CopyFrom(data);
        easier->Tier = 0;
    }
    if (data->Variant != 3)
    {
        plainer = RoomData::New(0);
        plainer->CopyFrom(data);
        plainer->Variant = 3;
    }
    if (easier == nullptr && plainer == nullptr)
        return;
    // With a single possible record there is nothing to pick, so it is applied at once. When the
    // upgrade option is on, previews are shown even then, and both carry that same record.
    if (!option && (easier == nullptr) != (plainer == nullptr))
    {
        ApplyChoice(easier != nullptr ? easier : plainer);
        return;
    }
    Map->ClearHighlights();
    // Done before the previews are made, since they are made from this card's object.
    card->HideContentHint();
    LeftCopy = MakePreview(card, easier != nullptr ? easier : plainer, true);
    RightCopy = MakePreview(card, plainer != nullptr ? plainer : easier, false);
    for (NuvraEngine::GameObject* copy : {LeftCopy, RightCopy})
    {
        // Both copies start at the same x and part from there: from 100 the left one glides to 40
        // and the right one to 160.
        const float shift = copy == LeftCopy ? -kGlideDistance : kGlideDistance;
        const Vector3 from = copy->get_transform()->get_position();
        Tween::MoveTo(copy, TweenArgs::Move(kEase, kGlideTime, Vector3(from.x + shift, from.y, from.z), nullptr, nullptr));
    }
    Map->HideMessage();
    Play(ActionBarNames::kCardSwapSound);
}

NuvraEngine::GameObject* VariantChoiceAction::MakePreview(RoomCard* card, RoomData* record, bool left)
{
    NuvraEngine::Transform* source = card->get_transform();
    NuvraEngine::GameObject* parent = source->get_parent() != nullptr ? source->get_parent()->get_gameObject() : nullptr;
    NuvraEngine::GameObject* copy = Kite::KiteTools::AddChild(parent, card->get_gameObject());
    NuvraEngine::Transform* placed = copy->get_transform();
    placed->set_localScale(Vector3(80.0f, 80.0f, 80.0f));
    placed->set_localPosition(source->get_localPosition());
    const Vector3 angles = source->get_localEulerAngles();
    // Half a turn about x, with the tilt about z negated: angles of 0, 0, 5 become 180, 0, -5.
    placed->set_localEulerAngles(Vector3(angles.x + 180.0f, angles.y, angles.z - 2.0f * angles.z));
    RoomCard* preview = copy->GetComponent<RoomCard>();
    preview->IsPreviewCopy = true;
    // The preview holds the record itself, not a copy of it. It must be in place before
    // ApplyDataChange, which brings the preview up to date with it.
    preview->Data = record;
    preview->ApplyDataChange();
    Vector3 at = placed->get_localPosition();
    // The depths differ by 1 so that the two copies don't lie in the same plane while they still
    // overlap.
    at.z -= left ? 17.0f : 18.0f;
    placed->set_localPosition(at);
    return copy;
}

// Clears both pointers, so a further call finds nothing to destroy. That matters because both
// ApplyChoice and End call it.
void VariantChoiceAction::DestroyPreviews()
{
    for (NuvraEngine::GameObject* copy : {LeftCopy, RightCopy})
        if (copy != nullptr && Alive(copy))
            NuvraEngine::Object::Destroy(copy);
    LeftCopy = RightCopy = nullptr;
}

// Finishes the choice, either straight from OnCardChosen or for a picked preview. ChosenCard must
// already be set.
void VariantChoiceAction::ApplyChoice(RoomData* record)
{
    DestroyPreviews();
    RoomCard* card = Checked(ChosenCard);
    // Copies into the card's existing record instead of swapping the pointer, so whoever else
    // holds that record sees the new values.
    Checked(card->Data)->CopyFrom(record);
    card->ApplyDataChange();
    card->StartCoroutine(card->FlashFor(true, 0.0f));
    card->StartCoroutine(card->ContentHintBlink());
    RoomCardMap::RebuildRoom(card->Data);
    Checked(Map)->EndSelection();
    Consume(Slot);
    Play(ActionBarNames::kCardSwapSound);
    Play(ActionBarNames::kBoostSound);
}

// Ending with the previews still up discards them; the card's record stays unchanged and no charge
// is spent here.
void VariantChoiceAction::End()
{
    CardAction::End();
    DestroyPreviews();
}

// --- Disable ----------------------------------------------------------------------------------

void DisableCardAction::Begin()
{
    CardAction::Begin();
    Message(Map, ActionBarNames::kDisableMessage);
}

bool DisableCardAction::CanTarget(RoomCard* card) { return OpenTarget(Checked(Checked(card)->Data)); }

void DisableCardAction::OnCardChosen(RoomCard* card)
{
    Play(ActionBarNames::kCardDisableSound);
    // DisableCard is the whole change here; no ApplyDataChange or RebuildRoom call follows.
    Checked(card)->DisableCard();
    Checked(Map)->EndSelection();
    Consume(Slot);
}

// --- Reveal current ---------------------------------------------------------------------------

bool RevealCurrentAction::HasTargets(CardList*)
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Alive(flow) || flow->get_Difficulty() == 0)
        return false;
    // The tracked card that Begin also turns over isn't asked about, so it can't make the action
    // available by itself.
    RoomCard* current = Alive(Map) ? Map->FindCurrentCard() : nullptr;
    return Alive(current) && current->Data->IsHiddenCard && !current->IsOverlayShown();
}

void RevealCurrentAction::Begin()
{
    if (!HasTargets(Checked(Map)->get_Cards()))
        return;
    RoomCard* current = Map->FindCurrentCard();
    if (Alive(current) && current->Data->IsHiddenCard && !current->IsOverlayShown())
        RevealWith(current, current->PulseObject);
    RoomCard* tracked = Map->FindStateDCard();
    // Unlike the current card, this one isn't tested for being hidden; only a shown overlay rules
    // it out.
    if (Alive(tracked) && !tracked->IsOverlayShown())
        RevealWith(tracked, tracked->PulseObject);
    Consume(Slot);
    Play(ActionBarNames::kRevealSound);
}

// --- Reveal all -------------------------------------------------------------------------------

bool RevealAllAction::HasTargets(CardList* cards)
{
    // A missing list gives false, and the walk stops at the first card that qualifies.
    for (int32_t at = 0; cards != nullptr && at < cards->GetCount(); ++at)
    {
        RoomCard* card = (*cards)[at];
        if (Alive(card) && card->Data->IsHiddenCard && !card->IsOverlayShown() && Worthwhile(card->Data))
            return true;
    }
    return false;
}

void RevealAllAction::Begin()
{
    RoomCardMap* map = Checked(Map);
    if (!HasTargets(map->get_Cards()))
        return;
    // The walk runs on over time, while the charge and the sound below come at once and don't wait
    // for it.
    map->StartCoroutine(RevealRoutine(map->get_Cards()));
    Consume(Slot);
    Play(ActionBarNames::kRevealSound);
}

Nuvra::Vorpex::ManagedEnumerator RevealAllAction::RevealRoutine(CardList* cards)
{
    // The count is read again on each pass and each card is tested for being alive, because the
    // list and its cards may change during the waits.
    for (int32_t at = 0; cards != nullptr && at < cards->GetCount(); ++at)
    {
        RoomCard* card = (*cards)[at];
        if (!Alive(card))
            continue;
        RoomData* data = card->Data;
        const bool marked = data->HasContentMark();
        // A card that is already face up still takes part if it has a content mark whose hint
        // isn't showing yet.
        const bool considered = data->IsHiddenCard || (marked && !card->ContentHintShown);
        if (!considered || card->IsOverlayShown())
            continue;
        if (data->Category == 0 && !data->IsMarked && !data->IsPending && !marked)
            continue;
        card->StartCoroutine(card->ShowEffectFor(card->ChosenObject, 1.0f));
        // A marked card gets its hint in place of the forced reveal, which is why RevealWith isn't
        // used here.
        if (marked)
            card->ShowContentHint(true);
        else
            card->ForceReveal();
        card->StartCoroutine(card->FlashFor(true, 1.0f));
        // Reached only for a card that was acted on: ten cards with four chosen take 4 * 0.25 = 1
        // second, counting the wait after the last one.
        co_yield NuvraEngine::WaitForSeconds::New(kStep);
    }
}
} // namespace Game
