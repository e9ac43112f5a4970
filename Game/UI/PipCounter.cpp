/*
 * Mirrors a player's charge count as a row of pip objects. Update reads the player each frame and
 * compares the result with the stored count and capacity: a new count only restyles the pips,
 * while a new capacity goes through Refresh and Rebuild, at once or in the middle of a flash. The
 * flags hidden and flashing both suspend Update, and marked is shared between the mark methods and
 * the pulse coroutine. Pips change their look through SetState, which remembers the state each one
 * shows.
 */
#include "Game/UI/PipCounter.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/ChargeUpgrades.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/HintPointer.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/PipEffects.h"

#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

constexpr float kPulseWaitFirst = 0.33f;
constexpr float kPulseWaitSecond = 0.2f;
constexpr int32_t kFlashRoomCategory = 5;

// Acts only on a real difference, since UpdateVisibility can call it frame after frame, and
// accepts a missing object.
void SetActive(GameObject* target, bool on)
{
    if (Obj<GameObject>(target) && target->get_activeSelf() != on)
        target->SetActive(on);
}

// Without a flow controller the mode reads as 0, so Update then takes its normal visibility path.
int32_t GameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) ? flow->get_GameMode() : 0;
}
} // namespace

void PipCounter::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // The loops over the row use the list without a null check, so it must exist before any of
    // them runs.
    pips = Nuvra::Vorpex::New<PipList>();
}

float PipCounter::PipX(int32_t index, float width, float gap, int32_t direction)
{
    // With width 22 and gap 4 going right, pips 0 to 3 land at 0, 25, 51 and 77. The 1 is taken
    // off once per pip after the first, not accumulated, and in both directions: going left, pip 1
    // lands at -27.
    const float base = static_cast<float>(direction) * width * static_cast<float>(index);
    return index == 0 ? base : base + static_cast<float>(index * direction) * gap - 1.0f;
}

bool PipCounter::FindPlayer()
{
    // A valid cached player is kept without asking the registry, so a change of the selected
    // character goes unnoticed until OnEnable drops the cache.
    if (Obj<PlayerCharacter>(player))
        return true;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* found = nullptr;
    if (Obj<EntityRegistry>(registry) && registry->get_Players() != nullptr)
        registry->get_Players()->TryGetValue(registry->get_SelectedCharacter(), found);
    player = Obj<PlayerCharacter>(found) ? found : nullptr;
    if (player == nullptr && !playerMissingLogged)
    {
        // Once per stretch without a player: the next frames poll again.
        playerMissingLogged = true;
        NuvraEngine::Debug::LogError(NewString("Pip counter: no player to read"), this);
    }
    if (player != nullptr)
        playerMissingLogged = false;
    return player != nullptr;
}

// Returns false without a player in every mode, even where no player value is used. Modes other
// than 0 and 1 hand back the counter's own count and capacity, so Update finds no difference to
// act on.
bool PipCounter::Read(Reading& reading)
{
    if (!FindPlayer())
        return false;
    if (mode == 0)
        reading = {player->dashCharges, player->ComputeDashCharges(), player->firstCounterChanged,
                   player->firstCounterMark};
    else if (mode == 1)
        reading = {player->abilityCharges, player->ComputeAbilityCharges(), player->secondCounterChanged,
                   player->secondCounterMark};
    else
        reading = {count, capacity, false, false};
    return true;
}

void PipCounter::Start()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (Obj<EntityRegistry>(registry))
    {
        // Only the two player-driven modes are registered; other counters aren't announced to the
        // registry.
        if (mode == 0)
            registry->set_FirstPipCounter(this);
        else if (mode == 1)
            registry->set_SecondPipCounter(this);
    }
    Refresh();
}

void PipCounter::OnEnable()
{
    // Dropping the player forces a new lookup in Refresh. The mark is cleared before Refresh,
    // whose ApplyStates would reset the flag and so make ClearMark skip its work. A flash that
    // didn't reach its end would otherwise leave flashing set and Update suspended.
    player = nullptr;
    ClearMark();
    flashing = false;
    Refresh();
    SetActive(flashObject, false);
}

void PipCounter::OnDisable()
{
    SetActive(flashObject, false);
}

void PipCounter::Refresh()
{
    Reading reading{};
    if (!Read(reading))
        return;
    // Both values are stored before Rebuild, which sizes the row from capacity. This also ends the
    // capacity difference that Update reacts to.
    capacity = reading.m_Capacity;
    count = reading.m_Count;
    // With no charge held the existing pips stay, so the list's length can differ from capacity;
    // loops that go by capacity also test the list's length.
    if (count >= 1)
        Rebuild();
    UpdateVisibility();
    ApplyStates(true);
}

void PipCounter::Rebuild()
{
    for (int32_t i = 0; i < pips->GetCount(); ++i)
        if (Obj<GameObject>((*pips)[i]->gameObject))
            NuvraEngine::Object::Destroy((*pips)[i]->gameObject);
    pips->Clear();
    // This also keeps the width division below from dividing by zero.
    if (capacity < 1)
        return;
    if (!Obj<GameObject>(pipPrefab))
    {
        NuvraEngine::Debug::LogError(NewString("Pip counter: no pip prefab"), this);
        return;
    }
    const int32_t direction = mode == 1 ? -1 : 1;
    // The gaps are taken off first and the rest is shared: a row of 100 with 4 pips and spacing 4
    // gives (100 - 12) / 4 = 22.
    const float width = (rowWidth - static_cast<float>(capacity - 1) * spacing) / static_cast<float>(capacity);
    for (int32_t i = 0; i < capacity; ++i)
    {
        GameObject* object = NuvraEngine::Object::Instantiate<GameObject>(pipPrefab);
        NuvraEngine::Transform* transform = object->get_transform();
        transform->set_parent(get_transform());
        auto* pip = Nuvra::Vorpex::New<CounterPip>();
        pip->gameObject = object;
        pip->sprite = object->GetComponentInChildren<Kite::KiteSprite>(true);
        pip->effects = object->GetComponentInChildren<PipEffects>(true);
        // The new object isn't in the list yet, so a later Rebuild wouldn't find it; it is
        // destroyed here. Pips added before it stay.
        if (!Obj<Kite::KiteSprite>(pip->sprite))
        {
            NuvraEngine::Debug::LogError(NewString("Pip counter: the pip prefab has no sprite"), this);
            NuvraEngine::Object::Destroy(object);
            return;
        }
        // In mode 1 the row runs to the left, so each pip hangs from its right edge and extends
        // away from the start.
        if (mode == 1)
            pip->sprite->set_Pivot(Kite::Pivot::Right);
        // The sprite's width is cut to a whole number while the positions keep the fraction: a
        // width of 30.67 draws 30 but still steps by 30.67 plus the gap.
        pip->sprite->set_Width(static_cast<int32_t>(width));
        // The pip must be in the list before SetState, which finds it by index and ignores an
        // index past the end.
        pips->Add(pip);
        SetState(i, kStateHeld, filledSprite);
        transform->set_localPosition(NuvraEngine::Vector3(PipX(i, width, spacing, direction), 0.0f, 0.0f));
        transform->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
        // Read back only after parenting, sizing and placing, so the references hold the pip's
        // resting values.
        pip->referencePosition = transform->get_localPosition();
        pip->referenceWidth = pip->sprite->get_Width();
        pip->referenceHeight = pip->sprite->get_Height();
        object->set_name(NewString((std::string(kPipNamePrefix) + std::to_string(i + 1)).c_str()));
    }
}

bool PipCounter::MayActNow()
{
    return PlayerCharacter::CanActInCurrentRoom() && !(Obj<PlayerCharacter>(player) && player->get_ModifierFlag());
}

void PipCounter::UpdateVisibility()
{
    // The alternative display counts as shown even at count 0, which keeps the empty object off,
    // but it hides the pips themselves. Count 2 without it shows row and pips; count 0 without it
    // shows only the empty object.
    const bool alternative = (Obj<PlayerCharacter>(player) && player->get_ModifierFlag()) || GameMode() == 1;
    const bool show = count > 0 || alternative;
    const bool rowDiffers = Obj<GameObject>(rowObject) && rowObject->get_activeSelf() != show;
    const bool altDiffers = Obj<GameObject>(altObject) && altObject->get_activeSelf() != alternative;
    // The pips and the empty object are switched only when the row or the alternative object is
    // out of step, not on every call.
    if (rowDiffers || altDiffers)
    {
        SetActive(rowObject, show);
        SetActive(emptyObject, !show);
        SetActive(altObject, alternative);
        for (int32_t i = 0; i < pips->GetCount(); ++i)
            SetActive((*pips)[i]->gameObject, show && !alternative);
    }
    if (!Obj<HintPointer>(hintPointer) || !Obj<PlayerCharacter>(player))
        return;
    Kind4UpgradeCollection* kind4 = player->get_Kind4Upgrades();
    // While this upgrade is inactive the pointer keeps its last state. When the player may act, at
    // count 0 and outside the alternative display, power 3 toggles the pointer on and power 0 uses
    // SetShown instead; with charges held both get false.
    if (kind4 != nullptr && kind4->powerStat != nullptr && kind4->powerStat->IsActive())
    {
        const int32_t power = LevelDatabase::GetResourceAmount(LevelDatabase::kPower);
        hintPointer->Toggle(!show && power > 0 && MayActNow());
        hintPointer->SetShown(power <= 0 && count == 0 && MayActNow());
    }
}

void PipCounter::SetState(int32_t index, int32_t state, System::String* sprite)
{
    if (index < 0 || index >= pips->GetCount())
        return;
    CounterPip* pip = (*pips)[index];
    // The sprite is assigned only on a change of state, so repeated calls with the same state cost
    // little.
    if (pip->state == state)
        return;
    pip->state = state;
    if (Obj<Kite::KiteSprite>(pip->sprite))
        pip->sprite->set_SpriteName(sprite);
}

void PipCounter::ApplyStates(bool pulse)
{
    // A pulsing call also drops the mark, which releases a PulseBody still waiting on it. The loop
    // below then returns a marked pip to held or free.
    if (pulse)
        marked = false;
    if (pips->GetCount() == 0)
        return;
    for (int32_t i = 0; i < capacity && i < pips->GetCount(); ++i)
        SetState(i, i < count ? kStateHeld : kStateFree, i < count ? filledSprite : emptySprite);
    // The pulse plays on the first free pip: with count 2 of 4 that is index 2. An empty or a full
    // row doesn't pulse.
    if (pulse && count > 0 && count < capacity && count < pips->GetCount())
        StartCoroutine(PulseBody());
}

Nuvra::Vorpex::ManagedEnumerator PipCounter::PulseBody()
{
    // The index is copied because count can change during the waits below.
    const int32_t n = count;
    SetState(n, kStateHeld, filledSprite);
    if (n < pips->GetCount() && Obj<PipEffects>((*pips)[n]->effects))
    {
        (*pips)[n]->effects->Idle();
        (*pips)[n]->effects->Pulse();
    }
    if (mode == 0 || mode == 1)
        co_yield NuvraEngine::WaitForSeconds::New(mode == 0 ? kPulseWaitFirst : kPulseWaitSecond);
    SetState(n, kStateFree, emptySprite);
    // Restyling now would overwrite the marked pip's look, so the coroutine waits until the mark
    // is gone.
    while (marked)
        co_yield nullptr;
    // Sets the pips from the current count, which corrects pip n if a charge arrived during the
    // wait. Passing true here could start the next pulse from this one without end.
    ApplyStates(false);
}

void PipCounter::MarkLast(bool request)
{
    // A standing mark ignores further requests, including false; ClearMark or a pulsing
    // ApplyStates lifts it.
    if (marked)
        return;
    // The flag is kept even if there is no held pip to style. With count 3 the marked pip is index
    // 2.
    marked = request;
    if (!marked || count <= 0 || count - 1 >= pips->GetCount())
        return;
    SetState(count - 1, kStateMarked, markedSprite);
    if (Obj<PipEffects>((*pips)[count - 1]->effects))
        (*pips)[count - 1]->effects->MarkLoop();
}

void PipCounter::ClearMark()
{
    if (!marked)
        return;
    for (int32_t i = 0; i < pips->GetCount(); ++i)
    {
        // Goes by each pip's state and not by count, because Update has already stored the new
        // count when it calls this.
        if ((*pips)[i]->state == kStateMarked)
            SetState(i, kStateHeld, filledSprite);
        if (Obj<PipEffects>((*pips)[i]->effects))
            (*pips)[i]->effects->Idle();
    }
    marked = false;
}

void PipCounter::HideAll()
{
    // The flag suspends Update, so its visibility pass can't switch the pips back on.
    hidden = true;
    for (int32_t i = 0; i < pips->GetCount(); ++i)
        SetActive((*pips)[i]->gameObject, false);
}

void PipCounter::ShowAll()
{
    // Update resumes on the next frame; the loop activates every pip, whatever the count.
    hidden = false;
    for (int32_t i = 0; i < pips->GetCount(); ++i)
        SetActive((*pips)[i]->gameObject, true);
}

void PipCounter::Update()
{
    // While a flash runs, capacity still holds the old value until FlashBody refreshes it; without
    // this test each frame would start another flash.
    if (hidden || flashing)
        return;
    Reading reading{};
    if (!Read(reading))
        return;
    if (reading.m_Capacity == capacity)
    {
        if (reading.m_Count != count)
        {
            count = reading.m_Count;
            // This has to come before ApplyStates(true), which resets marked and would make
            // ClearMark return before its Idle calls.
            ClearMark();
            ApplyStates(true);
        }
        if (reading.m_Changed)
            MarkLast(reading.m_MarkRequest);
        // Once the flag has been seen it stays latched, so visibility follows the count from then
        // on in every game mode.
        const bool modeFlag = !modeTwoLatched && Obj<GameUiController>(GameUiController::get_Instance()) &&
                              GameUiController::get_ModeFlag();
        if (modeFlag)
            modeTwoLatched = true;
        if (GameMode() == 0 || modeTwoLatched)
        {
            UpdateVisibility();
            // A mark is lifted as soon as the player may no longer act.
            if (marked && !MayActNow())
                ClearMark();
        }
        else
        {
            SetActive(emptyObject, false);
            SetActive(rowObject, true);
        }
        return;
    }
    UiManager* ui = UiManager::get_Instance();
    Kite::ToolkitPanel* start =
        Obj<UiManager>(ui) ? ui->FindPanel(NewString(TutorialController::kStartPanel)) : nullptr;
    // With the start panel open the new capacity is taken over at once, without sound or flash.
    if (Obj<Kite::ToolkitPanel>(start) && start->get_gameObject()->get_activeInHierarchy())
    {
        Refresh();
        return;
    }
    GameAudioManager::PlaySound(NewString(kUpgradeSound));
    flashing = true;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
    RoomData* record = Obj<Room>(room) ? room->get_Data() : nullptr;
    // In such a room the sound still plays, but the row is rebuilt at once and flashing is
    // released for the next frame.
    if (record != nullptr && record->KindFlag && record->Category == kFlashRoomCategory)
    {
        Refresh();
        flashing = false;
        return;
    }
    StartFlash();
}

void PipCounter::StartFlash()
{
    if (Obj<GameObject>(flashObject))
    {
        // Switching off first gives an object that is already active a fresh activation.
        flashObject->SetActive(false);
        flashObject->SetActive(true);
    }
    // Started even without a flash object, because the coroutine also rebuilds the row and
    // releases flashing.
    StartCoroutine(FlashBody());
}

Nuvra::Vorpex::ManagedEnumerator PipCounter::FlashBody()
{
    const float start = NuvraEngine::Time::get_time();
    // Both waits count from the same start, so flashTotal includes flashFirst: with 0.5 and 1.2
    // the row is rebuilt at 0.5 s and the flash ends at 1.2 s, not 1.7 s.
    while (NuvraEngine::Time::get_time() - start < flashFirst)
        co_yield nullptr;
    Refresh();
    while (NuvraEngine::Time::get_time() - start < flashTotal)
        co_yield nullptr;
    // Update resumes from here, so a capacity that changed after the Refresh above is noticed now
    // and handled as a new change.
    flashing = false;
    SetActive(flashObject, false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CounterPip, "Game", "CounterPip", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(gameObject, kFieldPublic)
    VORPEX_FIELD(state, kFieldPublic)
    VORPEX_FIELD(sprite, kFieldPublic)
    VORPEX_FIELD(referencePosition, kFieldPublic)
    VORPEX_FIELD(referenceWidth, kFieldPublic)
    VORPEX_FIELD(referenceHeight, kFieldPublic)
    VORPEX_FIELD(effects, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PipCounter, "Game", "PipCounter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(mode, kFieldPublic)
    VORPEX_FIELD(rowWidth, kFieldPublic)
    VORPEX_FIELD(spacing, kFieldPublic)
    VORPEX_FIELD(pipPrefab, kFieldPublic)
    VORPEX_FIELD(filledSprite, kFieldPublic)
    VORPEX_FIELD(emptySprite, kFieldPublic)
    VORPEX_FIELD(markedSprite, kFieldPublic)
    VORPEX_FIELD(rowObject, kFieldPublic)
    VORPEX_FIELD(emptyObject, kFieldPublic)
    VORPEX_FIELD(altObject, kFieldPublic)
    VORPEX_FIELD(hintPointer, kFieldPublic)
    VORPEX_FIELD(flashObject, kFieldPublic)
    VORPEX_FIELD(flashFirst, kFieldPublic)
    VORPEX_FIELD(flashTotal, kFieldPublic)
    VORPEX_FIELD(flashing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(capacity, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(count, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pips, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(modeTwoLatched, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hidden, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(marked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(ClearMark)
    VORPEX_METHOD(HideAll)
    VORPEX_METHOD(ShowAll)
VORPEX_END_CLASS()
