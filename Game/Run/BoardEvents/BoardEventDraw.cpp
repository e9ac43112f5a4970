/*
 * Draws one random event for the card map by weight, announces it with a banner and flash, then
 * applies it to the cards, the extra row or the action bar. Start launches DrawRoutine, which
 * calls Draw, waits for the visuals and then calls Apply. Draw and ChangeCards share Candidates,
 * so an event is judged possible by the same test that later picks its cards. Card data changes at
 * once in Apply, while the card visuals follow one by one. Both random steps run inside a
 * RunSideStream so that seeded runs stay repeatable.
 */
#include "Game/Run/BoardEvents/BoardEventDraw.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/ActionBar/ActionBar.h"
#include "Game/Run/CardMap/CardSelectionSteps.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"

#include <algorithm>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

bool Alive(NuvraEngine::Object* object) { return object != nullptr && NuvraEngine::Object::op_Implicit(object); }

// Without a flow controller the difficulty counts as 0, which rules out the kind-3 charge event.
int32_t Difficulty()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Alive(flow) ? flow->get_Difficulty() : 0;
}

// A main card's combat room that an event may make harder or easier.
bool CombatCandidate(RoomData* data)
{
    return !data->IsCleared && data->IsEnabled && data->Category == 0 && !data->IsPending && !data->HasModifier;
}

// The count row of a multi-card event.
int32_t CountRow(int32_t code) { return code == BoardEventDraw::kLockCards ? 4 : code; }

// Whether the card passes the event's condition; the current card is asked
// for once per test.
bool Passes(int32_t code, RoomCard* card, RoomCard* current)
{
    RoomData* data = card->Data;
    switch (code)
    {
    case BoardEventDraw::kRaiseVariant:
        // ChangeCards adds 1 without a check of its own, so the limit is kept here: variants 3 and
        // 5 are not raised.
        return CombatCandidate(data) && data->Variant != 3 && data->Variant != 5;
    case BoardEventDraw::kLowerVariant:
        // Variant 0 is excluded so the value cannot go below zero. The current card is also spared
        // at variant 1, so an event does not bring it down to 0.
        return CombatCandidate(data) && data->Variant != 0 && !(card == current && data->Variant == 1);
    case BoardEventDraw::kRaiseTier:
        // Tiers move between 0 and 2. The current card is left out of both tier events, whose
        // rooms ChangeCards rebuilds.
        return CombatCandidate(data) && data->Tier != 2 && card != current;
    case BoardEventDraw::kLowerTier:
        return CombatCandidate(data) && data->Tier != 0 && card != current;
    case BoardEventDraw::kRevealCards:
        // Used only to decide whether the event is possible; the reveal itself is left to the
        // map's RevealEligible.
        return data->IsHiddenCard && !CardSelectionSteps::IsLocked(card);
    case BoardEventDraw::kLockCards:
        // IsOnPath is only as fresh as the last UpdatePath, so callers update the path before
        // asking for lock candidates. Cards already flagged are left out, so none is locked twice.
        return !data->IsCleared && data->IsEnabled && !data->SpecialFlag && !card->IsOnPath;
    default:
        return false;
    }
}

// The card's flip value and effect object per multi-card code.
int32_t FlipValue(int32_t code) { return code == BoardEventDraw::kRaiseVariant || code == BoardEventDraw::kLowerTier ? 1 : 0; }

GameObject* EffectObject(RoomCard* card, int32_t code)
{
    switch (code)
    {
    case BoardEventDraw::kRaiseVariant:
        return card->StateObjectA;
    case BoardEventDraw::kLowerVariant:
        return card->StateObjectB;
    case BoardEventDraw::kRaiseTier:
        return card->StateObjectC;
    case BoardEventDraw::kLowerTier:
        return card->StateObjectD;
    // Locking has no state object; CardEffectRoutine plays the lock effect instead.
    default:
        return nullptr;
    }
}

void Log(const std::string& text) { NuvraEngine::Debug::Log(NewString(text.c_str())); }

// A seeded run's board events draw from their own stream: the kind drawn
// and the cards changed then follow the seed and the events before them,
// not how often the frames since the run started drew.
constexpr int32_t kBoardEventStream = 0x426F6172;
} // namespace

void BoardEventDraw::Start(RoomCardMap* map)
{
    // Counts every call, including those skipped below.
    ++StartCount;
    ActionBar* bar = ActionBar::get_Instance();
    if (!Alive(bar) || !Alive(map))
    {
        NuvraEngine::Debug::LogWarning(NewString("Board event: no map to draw on; the event is skipped"));
        return;
    }
    // The coroutine belongs to the bar, not to the map it draws on.
    bar->StartCoroutine(DrawRoutine(map));
}

// Returns the drawn code, or -1 when no event with a chance is possible.
int32_t BoardEventDraw::Draw(RoomCardMap* map)
{
    LevelDatabase::IntArray* weights = Checked(Checked(LevelDatabase::get_Instance())->GetCardObject());
    const int32_t count = weights->GetLength();
    int32_t sum = 0;
    // The index in the weights is the event code, and a negative weight counts as 0.
    for (int32_t code = 0; code < count; ++code)
        sum += std::max((*weights)[code], 0);
    // The walk lands only on codes with a positive weight (code 0 when they
    // sum to nothing): when none of those is possible the draw would never
    // end, so it is not begun.
    bool reachable = false;
    for (int32_t code = 0; code < count && !reachable; ++code)
        reachable = ((*weights)[code] > 0 || (sum == 0 && code == 0)) && IsPossible(map, code);
    // An empty table has no entry to test above, yet the draw below would still give code 0, so
    // that code is tested here.
    if (count == 0 && sum == 0)
        reachable = IsPossible(map, 0);
    if (!reachable)
        return -1;
    int32_t drawn = 0;
    // Draws again until the result is possible, which keeps the weights' proportions among the
    // possible events. The reachable test above is what lets this loop end.
    do
    {
        // The upper bound is exclusive. With weights 2, 0, 3 the sum is 5: a roll of 1 drops to -1
        // at code 0, while a roll of 3 goes to 1, stays 1 and ends at -2 on code 2.
        int32_t roll = NuvraEngine::Random::Range(0, sum);
        for (int32_t code = 0; code < count; ++code)
        {
            roll -= std::max((*weights)[code], 0);
            if (roll < 0)
            {
                drawn = code;
                break;
            }
        }
    } while (!IsPossible(map, drawn));
    return drawn;
}

Nuvra::Vorpex::ManagedEnumerator BoardEventDraw::DrawRoutine(RoomCardMap* map)
{
    int32_t code = -1;
    {
        // The braces end the stream before the first yield, so whatever other code draws during
        // the waits stays outside it.
        const RunSideStream stream(kBoardEventStream);
        code = Draw(map);
    }
    if (code < 0)
    {
        NuvraEngine::Debug::LogWarning(
            NewString("Board event: no event the weights can draw is possible on this board; the event is skipped"));
        co_return;
    }
    Log("Board event: drew code " + std::to_string(code));
    SpawnVisual(map, code);
    if (Alive(map->EventBanner))
    {
        map->EventBanner->SetActive(true);
        if (NuvraEngine::Animator* animator = map->EventBanner->GetComponent<NuvraEngine::Animator>(); Alive(animator))
            animator->PlayByName(NewString(kBannerState));
    }
    GameAudioManager::PlaySound(NewString(kBannerSound));
    co_yield NuvraEngine::WaitForSeconds::New(kBannerTime);
    if (Alive(map->EventFlash))
        map->EventFlash->SetActive(true);
    co_yield NuvraEngine::WaitForSeconds::New(kFlashTime);
    // The objects are tested again after each wait, since the map's visuals may be gone by then.
    if (Alive(map->EventFlash))
        map->EventFlash->SetActive(false);
    if (Alive(map->EventBanner))
        map->EventBanner->SetActive(false);
    PlaySound(code);
    {
        // A second stream for the choice of cards, opened after the waits and again closed by its
        // braces.
        const RunSideStream stream(kBoardEventStream);
        Apply(map, code);
    }
    // Reached only once the event has been applied, so skipped draws are not counted.
    ProgressTracker::AddToStat(NewString(kStatistic), 1);
    Log("Board event: code " + std::to_string(code) + " applied");
}

BoardEventDraw::CardList* BoardEventDraw::Candidates(RoomCardMap* map, int32_t code)
{
    // A new list for each call, so ChangeCards can remove picked cards without touching the map's
    // own list.
    CardList* candidates = Nuvra::Vorpex::New<CardList>();
    CardList* cards = Checked(map)->get_Cards();
    // Looked up once for the whole pass, as the tier and lower-variant tests compare each card
    // with it.
    RoomCard* current = map->FindCurrentCard();
    for (int32_t at = 0; cards != nullptr && at < cards->GetCount(); ++at)
        if (RoomCard* card = (*cards)[at]; Alive(card) && Passes(code, card, current))
            candidates->Add(card);
    return candidates;
}

bool BoardEventDraw::IsPossible(RoomCardMap* map, int32_t code)
{
    switch (code)
    {
    case kParamCard:
    case kKindSixCard:
    case kSpecialCard:
    case kChargeActionTwo:
        // Extra cards and the kind-2 charge need nothing from the board, so they are possible at
        // any time.
        return true;
    case kChargeActionThree:
        return Difficulty() != 0;
    case kLockCards:
        // The path marks are those of the board as it stands now.
        Checked(map)->UpdatePath();
        return Candidates(map, code)->GetCount() > 0;
    default:
        // The range test refuses codes beyond the known ones, such as those of a weights table
        // that is longer than the list of events.
        return code >= 0 && code < kCodeCount && Candidates(map, code)->GetCount() > 0;
    }
}

void BoardEventDraw::ChangeCards(RoomCardMap* map, int32_t code)
{
    LevelDatabase::IntArray* row = Checked(LevelDatabase::get_Instance())->GetCardRow(CountRow(code));
    // The row needs two numbers: a minimum count and a percentage of the candidates.
    if (Checked(row)->GetLength() < 2)
        Nuvra::Vorpex::RaiseListIndexOutOfRange();
    if (code == kLockCards)
        map->UpdatePath();
    // Collected afresh, because the board may have changed during the banner's waits. An event
    // that has lost its last candidate changes nothing.
    CardList* candidates = Candidates(map, code);
    if (candidates->GetCount() == 0)
        return;
    // With a row of 2 and 30, ten candidates give max(2, 3) = 3 cards, and five give max(2, 1) =
    // 2, as the division rounds down. The loop also stops when the candidates run out.
    const int32_t n = std::max((*row)[0], (*row)[1] * candidates->GetCount() / 100);
    for (int32_t j = 0; j < n && candidates->GetCount() > 0; ++j)
    {
        const int32_t b = NuvraEngine::Random::Range(0, candidates->GetCount());
        RoomCard* card = (*candidates)[b];
        RoomData* data = card->Data;
        switch (code)
        {
        case kRaiseVariant:
            ++data->Variant;
            break;
        case kLowerVariant:
            --data->Variant;
            break;
        case kRaiseTier:
            ++data->Tier;
            break;
        case kLowerTier:
            --data->Tier;
            break;
        // Of the codes Apply sends here, only kLockCards is left for this case.
        default:
            data->SpecialFlag = true;
            break;
        }
        // A new tier needs the room rebuilt; a variant or lock change does not do so here.
        if (code == kRaiseTier || code == kLowerTier)
            RoomCardMap::RebuildRoom(data);
        Log("Board event: code " + std::to_string(code) + " changes card " + std::to_string(data->Index) +
            " to tier " + std::to_string(data->Tier) + " variant " + std::to_string(data->Variant) + " locked " +
            std::to_string(data->SpecialFlag ? 1 : 0));
        // The data is already final at this point; only the visuals wait. Card j starts j times
        // kCardGap later, so the effects run one after another.
        CardEffect(FlipValue(code), card, EffectObject(card, code), code, float(j) * kCardGap);
        // Removing the pick keeps a card from being changed twice by one event.
        ListRemoveAt(candidates, b);
    }
}

void BoardEventDraw::Apply(RoomCardMap* map, int32_t code)
{
    switch (code)
    {
    case kRaiseVariant:
    case kLowerVariant:
    case kRaiseTier:
    case kLowerTier:
    case kLockCards:
        ChangeCards(Checked(map), code);
        break;
    case kRevealCards:
        RevealQuick(map);
        break;
    case kParamCard:
    case kKindSixCard:
    case kSpecialCard:
    {
        const int32_t kind = code == kParamCard   ? RoomCardMap::kParameterCard
                             : code == kKindSixCard ? RoomCardMap::kKindSixCard
                                                    : RoomCardMap::kSpecialCard;
        Checked(map)->AddExtraCard(kind, false, true, false, 0.0f);
        // Shows the button of the extra row, where the new card was added.
        Checked(map->ExtraRowButton)->Show();
        break;
    }
    case kChargeActionTwo:
    case kChargeActionThree:
    {
        // Checked again because the difficulty is read anew after the waits.
        if (code == kChargeActionThree && Difficulty() == 0)
            break;
        const int32_t kind = code == kChargeActionTwo ? 2 : 3;
        ActionBar* bar = ActionBar::get_Instance();
        bar->AddCharge(kind);
        bar->PulseSlot(kind);
        break;
    }
    default:
        break;
    }
}

void BoardEventDraw::SpawnVisual(RoomCardMap* map, int32_t code)
{
    RoomCardMap::List<GameObject*>* visuals = Checked(map)->BoardEventVisuals;
    // A missing prefab or anchor skips the visual alone; the event still goes on.
    if (visuals == nullptr || code < 0 || code >= visuals->GetCount() || !Alive((*visuals)[code]) ||
        !Alive(map->EffectAnchor))
        return;
    NuvraEngine::Transform* anchor = map->EffectAnchor->get_transform();
    auto* visual = static_cast<GameObject*>(
        NuvraEngine::Object::Instantiate((*visuals)[code], anchor->get_position(), anchor->get_rotation()));
    visual->get_transform()->set_parent(anchor);
    // Set after parenting, because taking a parent adjusts the local scale to keep the world size.
    visual->get_transform()->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    NuvraEngine::Object::Destroy(visual, kVisualLife);
}

void BoardEventDraw::PlaySound(int32_t code)
{
    // Extra-card and charge events stay silent here. The others sound once for the whole event and
    // again for each card in CardEffectRoutine.
    const char* sound = nullptr;
    if (code == kRaiseVariant || code == kRaiseTier)
        sound = "BoostSound";
    else if (code == kLowerVariant || code == kLowerTier || code == kLockCards)
        sound = "WeakenSound";
    else if (code == kRevealCards)
        sound = "RevealSound";
    if (sound != nullptr)
        GameAudioManager::PlaySound(NewString(sound));
}

void BoardEventDraw::CardEffect(int32_t flipValue, RoomCard* card, GameObject* effect, int32_t code, float delay)
{
    RoomCardMap* map = Checked(card)->Map;
    // The map is preferred as runner, so the delay does not hang on the card's own object; the
    // card stands in when its map is gone.
    NuvraEngine::ScriptBehaviour* runner = Alive(map) ? static_cast<NuvraEngine::ScriptBehaviour*>(map) : card;
    runner->StartCoroutine(CardEffectRoutine(flipValue, card, effect, code, delay));
}

Nuvra::Vorpex::ManagedEnumerator BoardEventDraw::CardEffectRoutine(int32_t flipValue, RoomCard* card,
                                                                   GameObject* effect, int32_t code, float delay)
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    // The card may have been destroyed during the delay.
    if (!Alive(card))
        co_return;
    if (code == kLockCards)
        CardSelectionSteps::PlayLockEffect(card);
    else if (Alive(effect))
        card->StartCoroutine(card->ShowEffectFor(effect, 1.0f));
    // Brings the card's view in line with the data that ChangeCards altered before the delay.
    card->ApplyDataChange();
    card->StartCoroutine(card->FlashFor(flipValue != 0, 1.0f));
    PlaySound(code);
}

// Passes the same gap that staggers the effects in ChangeCards, so both kinds of event keep one
// pace.
void BoardEventDraw::RevealQuick(RoomCardMap* map) { Checked(map)->RevealEligible(kCardGap); }
} // namespace Game
