// The map's wake-up, its opening and the deal: one card per room record of
// the current floor, at a pace set by the floor's size; the card queries
// the rest of the game asks, and the cards and rooms it makes.

#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/UI/Tutorial/TutorialController.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/LaunchConfig.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Run/ActionBar/ActionBar.h"
#include "Game/Run/CardMap/BoardGeometry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Run/CardMap/CardSelectionSteps.h"
#include "Game/Run/CardMap/CardMapNames.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/Generation/GeneratorNeighbours.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelBuilder.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/PauseController.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>
#include <iterator>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Folds an object that fails the engine's Obj test into a plain nullptr, so callers need a single
// null comparison.
template <class T> T* Live(T* object) { return Obj<T>(object) ? object : nullptr; }

// Board scales of the common floor sizes, from three rows up; other row
// counts share 18 / rows.
// The developer keys of the map (cheats on): Y fills the action bar's
// limited charges, R starts a board event, U takes the developer step,
// G silences analytics, L adds developer extra cards.
constexpr int32_t kDevFillKey = 121;
constexpr int32_t kDevBoardEventKey = 114;
constexpr int32_t kDevStepKey = 117;
constexpr int32_t kDevQuietKey = 103;
constexpr int32_t kDevExtraCardsKey = 108;
// Slot 0 stands for three rows, so the last entry, 2.25, belongs to eight.
constexpr float kScaleByRows[] = {4.5f, 3.9f, 3.3f, 2.925f, 2.55f, 2.25f};
constexpr int32_t kFirstTableRows = 3;
// The configured launch's flip of the current card, after the deal.
constexpr int32_t kConfiguredLaunch = 2;
constexpr float kCurrentFlipDelay = 0.5f;
constexpr float kCurrentIconsDelay = 0.05f;
constexpr float kScaleNumerator = 18.0f;

// The deal's pace: quick on big floors, quicker on the biggest, and a
// token wait when the console skips the show.
constexpr int32_t kSmallFloorRooms = 34;
// Exclusive bound: 100 rooms still get the medium wait, 101 the quick one.
constexpr int32_t kLargeFloorRooms = 101;
constexpr float kMediumFloorWait = 0.03f;
constexpr float kQuickWait = 0.001f;
constexpr int32_t kChallengeCardsDealt = 3;
constexpr int32_t kFlaggedChallengeGroup = 4;
constexpr int32_t kHardDifficulty = 2;
constexpr int32_t kScriptedMode = 2;
constexpr int32_t kModifierLevel = 3;

// Without a live console the answer is false, so the full show plays.
bool ConsoleSkipsShow()
{
    DevConsole* console = Live(DevConsole::get_Instance());
    return console != nullptr && console->AnyHideFlagSet();
}

RunGenerator* CurrentFloor()
{
    LevelDatabase* data = Checked(LevelDatabase::get_Instance());
    // Gives null when the current floor is not a RunGenerator; DealRoutine passes the result
    // through Checked before using it.
    return dynamic_cast<RunGenerator*>(data->get_CurrentFloor());
}

// Main records by ascending index, then extra records by descending index.
bool DealsBefore(RoomData* a, RoomData* b)
{
    // One main index is enough for the ascending rule, which puts main records ahead of the higher
    // extra ones. With E as the first extra index, 0, 1, 2, E, E+1 sorts to 0, 1, 2, E+1, E.
    // DealRoutine walks that from the end, so it deals E, E+1, 2, 1, 0.
    if (a->Index < BoardGeometry::kFirstExtraIndex || b->Index < BoardGeometry::kFirstExtraIndex)
        return a->Index < b->Index;
    return b->Index < a->Index;
}

// In place and stable; the lists are a floor's rooms, a few dozen.
void SortForDeal(RoomCardMap::List<RoomData*>* rooms)
{
    // Insertion sort on the list it is given, so DealRoutine's call reorders the floor's own
    // Rooms.
    for (int32_t i = 1; i < rooms->GetCount(); ++i)
    {
        RoomData* moving = (*rooms)[i];
        int32_t at = i;
        // DealsBefore is strict, so records with equal indices never pass one another; that keeps
        // the sort stable.
        while (at > 0 && DealsBefore(moving, (*rooms)[at - 1]))
        {
            (*rooms)[at] = (*rooms)[at - 1];
            --at;
        }
        (*rooms)[at] = moving;
    }
}

bool ExtraCardUpgradeActive()
{
    // A missing manager or an unknown upgrade counts as inactive rather than as an error.
    UpgradeManager* manager = Live(UpgradeManager::get_Instance());
    UpgradeEffect* upgrade = manager != nullptr ? manager->FindUpgrade(NewString(CardMapNames::kExtraCardUpgrade)) : nullptr;
    return upgrade != nullptr && upgrade->IsActive();
}
} // namespace

void RoomCardMap::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    ExtraSlideBaseDelay = 0.2f;
    DealStartDelay = 2.4f;
    DealFlySpeed = 8.0f;
    // DealWait uses this for small floors alone; larger ones take fixed, shorter waits.
    DealInterval = 0.15f;
    RevealInterval = 0.2f;
    InputLockAfterReveal = 1.0f;
    ExtraSlideDuration = 1.0f;
    ZoomInDuration = 1.25f;
    ZoomOutDuration = 0.625f;
}

void RoomCardMap::Awake()
{
    // DealRoutine replaces this queue and creates Cards, but it adds to the ExtraCards list made
    // here. Cards is therefore still unset before the first deal, which is why the queries test it
    // for null.
    RevealQueue = Nuvra::Vorpex::New<List<RoomCard*>>();
    ExtraCards = Nuvra::Vorpex::New<List<RoomCard*>>();
    NuvraEngine::Texture* texture = GameFlowController::get_SceneVariant() == 1 ? BoardTextureAlt : BoardTexture;
    Checked(Checked(BoardRenderer)->get_material())->set_mainTexture(texture);
    // Holds back the developer keys in Update until DealRoutine clears it at its very end.
    IsOpening = true;
}

void RoomCardMap::Update()
{
    const float step = NuvraEngine::Time::get_deltaTime();
    // The timers are not clamped and run on below zero; CanInteract asks just whether the lock is
    // above zero. While DealRoutine's infinite lock is set, subtracting the step leaves it
    // infinite.
    InputLockTimer -= step;
    ExtraSlideCooldown -= step;
    DevConsole* console = DevConsole::get_Instance();
    // The timers above must run in normal play too, so this return comes after them.
    if (!Obj<DevConsole>(console) || !console->CheatsEnabled || IsOpening)
        return;
    // Fill and board event exclude each other within a frame, fill winning; the keys below are
    // tested independently.
    if (NuvraEngine::Input::GetKeyDownInt(kDevFillKey))
        Checked(ActionBar::get_Instance())->DevFill();
    else if (NuvraEngine::Input::GetKeyDownInt(kDevBoardEventKey))
        Checked(ActionBar::get_Instance())->DevBoardEvent();
    if (NuvraEngine::Input::GetKeyDownInt(kDevStepKey))
        AdvanceDevStep();
    if (NuvraEngine::Input::GetKeyDownInt(kDevQuietKey))
        AnalyticsReporter::SuppressReporting();
    if (NuvraEngine::Input::GetKeyDownInt(kDevExtraCardsKey))
        DevAddExtraCards();
}

// --- Opening and dealing ----------------------------------------------------------------

void RoomCardMap::Open(int32_t rowCount)
{
    // When the show is skipped the intro object is switched off instead of being sent its message;
    // OpeningRoutine drops its start delay on the same test.
    if (ConsoleSkipsShow())
        Checked(IntroAnimator)->SetActive(false);
    else
        Checked(IntroAnimator)->BroadcastMessage(NewString(CardMapNames::kIntroMessage));
    // The scale is set before the routine starts, so BoardRoot already has its final size when
    // cards are attached to it.
    SetBoardScale(rowCount);
    // Pausing stays off through the deal; DealRoutine allows it again once the cards are down.
    PauseController::set_AllowPause(false);
    GetUiServices().SendHudMessage(NewString(CardMapNames::kHudDrawerOpeningMessage), true);
    StartCoroutine(OpeningRoutine());
}

void RoomCardMap::SetBoardScale(int32_t rowCount)
{
    // Seven rows give slot 4 and scale 2.55. Nine rows give slot 6, past the table, so 18 / 9 =
    // 2.0; two rows give slot -1 and 9.0. The fallback divides by rowCount, so it must be above
    // zero.
    const int32_t slot = rowCount - kFirstTableRows;
    BoardScale = slot >= 0 && slot < int32_t(std::size(kScaleByRows)) ? kScaleByRows[slot]
                                                                       : kScaleNumerator / float(rowCount);
    // Only x and y are scaled; depth stays at 1.
    Checked(BoardRoot)->get_transform()->set_localScale(Vector3(BoardScale, BoardScale, 1.0f));
}

float RoomCardMap::DealWait(int32_t roomCount)
{
    if (ConsoleSkipsShow())
        return kQuickWait;
    // Up to 34 rooms wait DealInterval, 0.15 s by default; 35 to 100 wait 0.03 s and larger floors
    // 0.001 s. A skipped show has already returned the quick wait, whatever the size.
    if (roomCount <= kSmallFloorRooms)
        return DealInterval;
    return roomCount < kLargeFloorRooms ? kMediumFloorWait : kQuickWait;
}

Nuvra::Vorpex::ManagedEnumerator RoomCardMap::OpeningRoutine()
{
    if (!ConsoleSkipsShow())
        co_yield NuvraEngine::WaitForSeconds::New(DealStartDelay);
    // The deal runs as its own coroutine and is not awaited, so the extra cards below are
    // requested while board cards are still being dealt.
    StartCoroutine(DealRoutine());
    GameFlowController* flow = Checked(GameFlowController::get_Instance());
    if (flow->get_Difficulty() != 0 && flow->get_GameMode() != kScriptedMode && SaveStore::get_RunSnapshot() == nullptr)
    {
        // -1 matches no card number, so outside the flagged group none of the three gets the flag.
        // A draw of 1 flags the second card.
        const int32_t flagged =
            CurrentFloor()->get_MarkedGroup() == kFlaggedChallengeGroup ? NuvraEngine::Random::Range(0, 3) : -1;
        for (int32_t card = 0; card < kChallengeCardsDealt; ++card)
            AddExtraCard(kChallengeCard, flagged == card, false, false, 0.0f);
        // Sits inside the fresh-run test, so a resumed run is not given this card again.
        if (ExtraCardUpgradeActive())
            AddExtraCard(kParameterCard, false, true, false, 0.0f);
    }
    // A resumed run's charges come back with its board; then the
    // suspended run goes, once it is dealt from.
    if (RunSnapshot* snapshot = SaveStore::get_RunSnapshot())
    {
        if (ActionBar* bar = ActionBar::get_Instance())
            bar->LoadCounts(snapshot);
        // This must follow both the fresh-run test and LoadCounts, which read the snapshot. It
        // also runs when there is no action bar, so the next opening does not take itself for a
        // resumed run.
        SaveStore::set_RunSnapshot(nullptr);
    }
}

Nuvra::Vorpex::ManagedEnumerator RoomCardMap::DealRoutine()
{
    Cards = Nuvra::Vorpex::New<List<RoomCard*>>();
    RevealQueue = Nuvra::Vorpex::New<List<RoomCard*>>();
    // Update cannot count infinity down, so CanInteract stays false until some other step writes a
    // finite time. The wait near the end of this routine relies on that.
    InputLockTimer = std::numeric_limits<float>::infinity();
    List<RoomData*>* rooms = Checked(CurrentFloor())->Rooms;
    SortForDeal(rooms);
    // Worked out once from the whole list, so extra records and records without a board slot count
    // towards the pace as well.
    const float wait = DealWait(rooms->GetCount());
    bool dealtExtra = false;
    for (int32_t at = rooms->GetCount() - 1; at >= 0; --at)
    {
        // Walking from the end deals the extra records first, then the main ones from the highest
        // index down to 0.
        RoomData* record = (*rooms)[at];
        const BoardSlot slot = BoardGeometry::SlotOf(record->Index);
        if (slot == BoardSlot::Extra)
        {
            // Remembered because a floor with extra records ends its deal with the queued reveal
            // instead of the first card's.
            dealtExtra = true;
            RoomCard* card = Instantiate(record, ExtraRowRoot);
            Checked(ExtraCards)->Add(card);
            // Instantiate places the card at ExtraRowRoot, so it is moved to the anchor
            // afterwards. Extra cards neither fly in nor wait, so they take no time from the deal.
            card->get_transform()->set_position(Checked(ExtraRowAnchor)->get_transform()->get_position());
            continue;
        }
        if (slot != BoardSlot::Main)
        {
            // A bonus or foreign index has no board slot; its record stays
            // with the floor but no card is dealt for it.
            char line[120];
            // snprintf cuts an overlong line to fit the buffer and still terminates it.
            std::snprintf(line, sizeof line, "%s%d%s", CardMapNames::kNoCardBefore, record->Index,
                          CardMapNames::kNoCardDealt);
            NuvraEngine::Debug::LogError(NewString(line));
            continue;
        }
        RoomCard* card = Instantiate(record, BoardRoot);
        Cards->Add(card);
        // Card 0 joins the list but does not fly yet; its flight comes after the loop, where the
        // routine can wait for it to land.
        if (record->Index == 0)
            continue;
        // Started on the card and not on the map, so ReleaseCards can stop it through the card.
        // The loop waits just the deal interval, so flights may overlap.
        card->StartCoroutine(card->FlyIn(card, Checked(DealTarget)->get_transform()->get_position(), DealFlySpeed));
        co_yield NuvraEngine::WaitForSeconds::New(wait);
    }
    SaveStore::ScheduleWrite();
    if (Cards->GetCount() > 0)
    {
        // Cards were added in descending index order, so the last entry has the lowest index,
        // which is card 0 when the floor has one.
        RoomCard* first = (*Cards)[Cards->GetCount() - 1];
        // Yielding the flight's coroutine holds the routine until the card has landed; the reveals
        // below must not start before that.
        co_yield first->StartCoroutine(
            first->FlyIn(first, Checked(DealTarget)->get_transform()->get_position(), DealFlySpeed));
        if (dealtExtra)
        {
            QueueFlaggedCards();
            RevealQueued(1);
        }
        else if (DevConsole* console = DevConsole::get_Instance(); Live(console) != nullptr && console->TestFloorReveal)
        {
            StartCoroutine(DevRevealRoutine());
        }
        else
        {
            StartCoroutine(RevealRoutine(first, 1, 0.0f));
        }
    }
    PauseController::set_AllowPause(true);
    UiServices& ui = GetUiServices();
    ui.SendHudMessage(NewString(CardMapNames::kHudDealtMessage), false);
    ui.SetCameraSequenceFlag(false);
    // Set before the tutorial controller is handed the map, so it sees a board already marked as
    // dealt.
    IsDealt = true;
    // The tutorial controller turns its saved progress into the board's cards.
    TutorialController::OnBoardDealt(this);
    ui.SetDrawerShown(true);
    GameFlowController* flow = Checked(GameFlowController::get_Instance());
    if (flow->get_Difficulty() == kHardDifficulty)
        ui.SetBadgeDrawerShown(true);
    // A configured launch that asks for it shows the current card's room
    // at once, unless the card is still locked.
    RoomCard* current = Live(FindCurrentCard());
    // The launch config is tested for null before its flag is read, and the current card before
    // its record; the order of these conditions matters.
    if (flow->launchMode == kConfiguredLaunch && flow->launchConfig != nullptr && flow->launchConfig->firstRunGate &&
        current != nullptr && current->Data->IsHiddenCard && !current->Data->SpecialFlag)
    {
        co_yield NuvraEngine::WaitForSeconds::New(kCurrentFlipDelay);
        // Contents are enabled before the flip, and the icons are refreshed 0.05 s after it
        // begins.
        current->EnableContents();
        current->Flip(true);
        co_yield NuvraEngine::WaitForSeconds::New(kCurrentIconsDelay);
        current->RefreshContentIcons(true);
    }
    // Needs level 3, hard difficulty and a player at full health together. The loop covers Cards,
    // so extra cards, which the deal keeps in their own list, are left out.
    if (GameFlowController::get_CurrentLevel() == kModifierLevel && flow->difficulty == kHardDifficulty &&
        GeneratorNeighbours::PlayerAtFullHealth())
        for (int32_t at = 0; at < Cards->GetCount(); ++at)
            (*Cards)[at]->PlayModifierReveal();
    char dealt[96];
    std::snprintf(dealt, sizeof dealt, "%s%d cards dealt, %d in the extra row", CardMapNames::kDealtLogPrefix,
                  Cards->GetCount(), Checked(ExtraCards)->GetCount());
    NuvraEngine::Debug::Log(NewString(dealt));
    // Checks once per frame until the input lock has run out and neither the map, a selection nor
    // the extra row panel is busy.
    while (!CanInteract())
        co_yield nullptr;
    IsOpening = false;
    // Comes last, so the action bar is initialised with a board that is dealt and open to input.
    if (ActionBar* bar = ActionBar::get_Instance())
        bar->Init(this);
}

// --- Queries ------------------------------------------------------------------------------

RoomCard* RoomCardMap::FindCardByIndex(int32_t index)
{
    // An extra or bonus index gives null even if such a card exists, because this search covers
    // the main board alone.
    if (Cards == nullptr || BoardGeometry::SlotOf(index) != BoardSlot::Main)
        return nullptr;
    // An index is not a position in the list: with main records 0 to 9, card 9 is at position 0
    // and card 0 at position 9. Hence the scan instead of direct access.
    for (int32_t at = 0; at < Cards->GetCount(); ++at)
        if (RoomCard* card = Live((*Cards)[at]); card != nullptr && card->Data->Index == index)
            return card;
    return nullptr;
}

RoomCard* RoomCardMap::FindCardByIndexEnumerated(int32_t index) { return FindCardByIndex(index); }

// RoomPredicate is a plain function pointer, so a lambda passed here cannot capture anything. If
// several records match, the card dealt earliest wins, which is the one with the highest index.
RoomCard* RoomCardMap::FindCard(RoomPredicate predicate)
{
    if (Cards == nullptr)
        return nullptr;
    for (int32_t at = 0; at < Cards->GetCount(); ++at)
        if (RoomCard* card = Live((*Cards)[at]); card != nullptr && predicate(card->Data))
            return card;
    return nullptr;
}

RoomCard* RoomCardMap::FindCurrentCard()
{
    // Null before the first deal or when no main card's record is marked, so callers must test the
    // result, as DealRoutine does.
    return FindCard([](RoomData* record) { return record->IsMarked; });
}

RoomCard* RoomCardMap::FindStateDCard()
{
    return FindCard([](RoomData* record) { return record->CardStateD; });
}

bool RoomCardMap::CanInteract()
{
    // A timer at exactly zero already counts as unlocked.
    if (InputLockTimer > 0.0f || IsBusy || IsSelecting)
        return false;
    return !Checked(ExtraRowPanel)->IsBusy;
}

// The null test comes first because Cards does not exist before the first deal.
bool RoomCardMap::HasCards() { return Cards != nullptr && Cards->GetCount() > 0; }

void RoomCardMap::ReleaseCards()
{
    // Cards must exist by now; HasCards answers that. Destroyed cards are skipped, and the map's
    // own coroutines and the extra cards are not touched.
    for (int32_t at = 0; at < Cards->GetCount(); ++at)
        if (RoomCard* card = Live((*Cards)[at]))
            card->StopAllCoroutines();
}

// --- Cards and rooms ----------------------------------------------------------------------

RoomCard* RoomCardMap::Instantiate(RoomData* record, NuvraEngine::GameObject* root)
{
    // The card starts at its parent's position without rotation. Setup runs last, once the card is
    // attached and its RoomCard component has been found.
    NuvraEngine::Transform* parent = Checked(root)->get_transform();
    auto* object = static_cast<GameObject*>(
        Object::Instantiate(Checked(CardPrefab), parent->get_position(),
                            NuvraEngine::Quaternion::get_identity()));
    object->get_transform()->set_parent(parent);
    RoomCard* card = Checked(object->GetComponent<RoomCard>());
    card->Setup(record);
    return card;
}

RoomCard* RoomCardMap::SpawnCard(RoomData* record, NuvraEngine::Transform* parent)
{
    // The start position is ExtraRowRoot's, whatever parent is given. The card is not added to a
    // list here; the caller does that and moves it, as DevAddExtraCard shows.
    NuvraEngine::Transform* origin = Checked(ExtraRowRoot)->get_transform();
    auto* object = static_cast<GameObject*>(Object::Instantiate(
        Checked(CardPrefab), origin->get_position(), NuvraEngine::Quaternion::get_identity()));
    object->get_transform()->set_parent(Checked(parent));
    RoomCard* card = Checked(object->GetComponent<RoomCard>());
    card->Setup(record);
    return card;
}

void RoomCardMap::PlaceRoom(RoomData* record, NuvraEngine::Vector3 position)
{
    // Uses no map state, so it can be static; a new builder is made for each room.
    Nuvra::Vorpex::New<LevelBuilder>()->BuildRoom(record, true, position.x, position.y, position.z);
}

void RoomCardMap::RebuildRoom(RoomData* record)
{
    EntityRegistry* registry = Checked(EntityRegistry::get_Instance());
    GameObject* room = Checked(registry->FindRoomObject(record->Index));
    // The position must be read before the old room is destroyed, because the new one is built in
    // the same place.
    const Vector3 position = room->get_transform()->get_position();
    // The old entry is removed by index before the replacement is built, since both rooms share
    // the same record and index.
    registry->RemoveRoomByIndex(record->Index);
    Object::Destroy(room);
    PlaceRoom(record, position);
}

RoomCard* RoomCardMap::SpawnCardAt(RoomData* record, NuvraEngine::Transform* parent, float x, float y, float z)
{
    // x, y and z place the room, not the card, which starts at the extra row like any other from
    // SpawnCard.
    PlaceRoom(record, Vector3(x, y, z));
    return SpawnCard(record, parent);
}
} // namespace Game
