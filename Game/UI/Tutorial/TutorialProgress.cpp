// The tutorial's saved progress and the card board flow that turns it into
// unlocked and revealed cards, the numbered panel series and the hints.

#include "Game/UI/Tutorial/TutorialController.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Floor/FloorNames.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Tutorial/StageIndicator.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
// Keeps one flag per board slot and turns those flags into unlocked cards, reveal animations, a
// stage number, guide panels and hints. A dealt board either enters the card map or, when it is
// the board already attached, saves and runs BoardFlow again. BoardFlow reads the flags, queues
// and flips cards, copies the flags back onto the card records, and shows the panel series last.
// SaveProgress works the other way and rebuilds the flags from the cards, so a lasting unlock
// needs both the flag and the card. BoardFlowRunning marks the flow as busy, and the resource hint
// waits for it.
constexpr float kFlowStartWait = 0.5f;
constexpr float kHintWait = 0.1f;
constexpr float kRevealGap = 0.15f;
constexpr int32_t kMapMode = 1;

// Turns a destroyed engine object into a plain null, so callers can test the result with an
// ordinary pointer check.
template <class T>
T* Alive(T* object)
{
    return Obj<T>(object) ? object : nullptr;
}

// A missing console counts as switched off, in which case loading and saving return without
// touching anything.
bool SaveSwitchOn()
{
    DevConsole* console = Alive(DevConsole::get_Instance());
    return console != nullptr && console->SaveProgress;
}

bool MapModeShown()
{
    GameFlowController* flow = Alive(GameFlowController::get_Instance());
    GameState* state = flow != nullptr ? flow->get_CurrentState() : nullptr;
    return state != nullptr && state->locationMode == kMapMode;
}

void Log(const std::string& line) { NuvraEngine::Debug::Log(NewString(("Tutorial: " + line).c_str())); }

GameObject* OverlayObject()
{
    UiManager* ui = Alive(UiManager::get_Instance());
    Kite::ToolkitPanel* overlay = ui != nullptr ? ui->GetOrCreatePanel(NewString(Names::kAnchoredHintPanel)) : nullptr;
    return Obj<Kite::ToolkitPanel>(overlay) ? overlay->get_gameObject() : nullptr;
}

// The panel created under the overlay; null without a UI manager.
GameObject* CreateUnderOverlay(System::String* name)
{
    UiManager* ui = Alive(UiManager::get_Instance());
    if (ui == nullptr)
        return nullptr;
    Kite::ToolkitPanel* panel = ui->InstantiatePanel(name, OverlayObject());
    return Obj<Kite::ToolkitPanel>(panel) ? panel->get_gameObject() : nullptr;
}

void ActivateAllButFourth(HudElements::ObjectList* list)
{
    if (list == nullptr)
        return;
    // The whole list goes on first and the entry at index 3 is then switched off. A list of three
    // or fewer stays fully on.
    for (int32_t at = 0; at < list->GetCount(); ++at)
        if (GameObject* object = Alive((*list)[at]))
            object->SetActive(true);
    if (list->GetCount() > 3)
        if (GameObject* fourth = Alive((*list)[3]))
            fourth->SetActive(false);
}

// Analytics numbers of the stages, with the overlay flag clear; two more
// with it set. Stage 5 is only set by loading and reports nothing.
int32_t StageNumber(int32_t stage)
{
    // Stage 2 reports 6, or 8 when the overlay flag adds its two. A stage without a case gives 0.
    switch (stage)
    {
    case 1: return 5;
    case 2: return 6;
    case 3: return 7;
    case 4: return 8;
    case 6: return 10;
    default: return 0;
    }
}

// Clears the busy flag on every way out of the board flow: its end, a
// raised exception and the destruction of its frame with the host.
struct BusyGuard
{
    TutorialController* owner;
    ~BusyGuard()
    {
        // The controller may already be destroyed when the coroutine frame goes, so it is tested
        // before the write.
        if (Obj<TutorialController>(owner))
            owner->BoardFlowRunning = false;
    }
};
} // namespace

// Joins prefix and number without padding. Save keys and panel names both come from here, so
// another format would no longer find flags that are already stored.
System::String* TutorialController::NumberedName(const char* prefix, int32_t number)
{
    return NewString((std::string(prefix) + std::to_string(number)).c_str());
}

// --- Flags and slots ----------------------------------------------------------------------

bool TutorialController::Flag(int32_t index)
{
    // Raises a managed exception on a missing array or a bad index, so callers can use the result
    // without a check of their own.
    if (Progress == nullptr || index < 0 || index >= Progress->GetLength())
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(), nullptr);
    return (*Progress)[index];
}

void TutorialController::SetFlag(int32_t index, bool value)
{
    // Called for its range check alone; the result is dropped.
    Flag(index);
    (*Progress)[index] = value;
}

// Returns a live card that has a record, or raises. Callers rely on this and dereference Data
// directly.
RoomCard* TutorialController::SlotCard(int32_t slot)
{
    RoomCardMap* board = Alive(Board);
    if (board == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    auto* cards = board->get_Cards();
    if (cards == nullptr || slot < 0 || slot >= cards->GetCount())
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(), nullptr);
    RoomCard* card = (*cards)[slot];
    if (!Obj<RoomCard>(card) || card->Data == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    return card;
}

// A card's unlocked flag is its record's enabled flag; the lock marker is
// the special flag that puts the lock picture on the card.
void TutorialController::MarkSlot(int32_t slot, bool refresh)
{
    RoomCard* card = SlotCard(slot);
    card->Data->IsEnabled = true;
    card->Data->SpecialFlag = false;
    // Without the refresh the card's look waits for the RefreshState pass near the end of
    // BoardFlow.
    if (refresh)
        card->RefreshState();
}

void TutorialController::ResizeProgress(int32_t length)
{
    BoolArray* resized = Nuvra::Vorpex::NewArray<bool>(length);
    // The common part is copied: going from 5 to 8 keeps flags 0 to 4 and leaves 5 to 7 false,
    // while shrinking drops the tail.
    for (int32_t at = 0; Progress != nullptr && at < length && at < Progress->GetLength(); ++at)
        (*resized)[at] = (*Progress)[at];
    Progress = resized;
}

bool TutorialController::IsCardKindUnlocked(int32_t kind)
{
    // Folds card kinds onto flag indices. Kinds 0 to 2 map to themselves, and above 2 the index
    // drops by one, so kind 3 shares flag 2 and kind 7 uses flag 6. If the result is still above 7
    // it drops once more: kind 9 becomes 8, then 7, the same flag as kind 8. Kind 13 is sent to
    // flag 8 directly, which kind 10 also reaches.
    int32_t index = kind;
    if (kind == 13)
        index = 8;
    else
    {
        if (index > 2)
            --index;
        if (index > 7)
            --index;
    }
    return Flag(index);
}

// --- Persistence --------------------------------------------------------------------------

void TutorialController::LoadProgress()
{
    if (!SaveSwitchOn())
        return;
    if (JsonObjectNode* saved = SaveStore::GetJson(NewString(kProgressKey)))
    {
        // The attached board decides the number of flags. Without a board the present length is
        // kept, so Progress must already exist by then.
        RoomCardMap* board = Alive(Board);
        const int32_t slots = board != nullptr && board->get_Cards() != nullptr ? board->get_Cards()->GetCount()
                                                                                : Progress->GetLength();
        Progress = Nuvra::Vorpex::NewArray<bool>(std::max(slots, 0));
        // A missing key or a value that is not a bool reads as false, so a partial save loads with
        // those slots locked.
        auto read = [saved](System::String* key) {
            JsonValueNode* value = saved->ContainsKey(key) ? saved->GetValue(key) : nullptr;
            return value != nullptr && value->get_Kind() == JsonNodeKind::Bool && value->get_Flag();
        };
        for (int32_t slot = 0; slot < Progress->GetLength(); ++slot)
            (*Progress)[slot] = read(TutorialController::NumberedName(kSlotKeyPrefix, slot));
        TutorialUpgradeOwned = read(NewString(kUpgradeKey));
        ResourceHintArmed = read(NewString(kHintArmedKey));
        ResourceHintOff = read(NewString(kHintOffKey));
    }
    // The stage follows from the furthest flag. Flags 0, 1 and 3 give stage 4, and flags 0 and 1
    // give stage 2. Flag 4 gives stage 5 as long as the stage index is still 0; otherwise the
    // lower flags decide. With none of flags 0 to 3 set, that second path leaves Stage as it was.
    const bool fifth = Progress->GetLength() > 4 && (*Progress)[4];
    if (!fifth || GameFlowController::get_StageIndex() != 0)
    {
        if (Progress->GetLength() > 3 && (*Progress)[3])
            Stage = 4;
        else if (Progress->GetLength() > 2 && ((*Progress)[1] || (*Progress)[2]))
            Stage = 2;
        else if (Progress->GetLength() > 0 && (*Progress)[0])
            Stage = 1;
    }
    else
        Stage = 5;
}

void TutorialController::SaveProgress()
{
    if (!SaveSwitchOn())
        return;
    RoomCardMap* board = Alive(Board);
    if (board == nullptr || board->get_Cards() == nullptr)
        return;
    const int32_t slots = board->get_Cards()->GetCount();
    // The flags are rebuilt from the cards' enabled state, so a flag set without marking its card
    // is lost at this point.
    Progress = Nuvra::Vorpex::NewArray<bool>(slots);
    JsonObjectNode* saved = Nuvra::Vorpex::New<JsonObjectNode>();
    // Keys in slot order, then the three flags: the written text is stable.
    for (int32_t slot = 0; slot < slots; ++slot)
    {
        (*Progress)[slot] = SlotCard(slot)->Data->IsEnabled;
        saved->Set(TutorialController::NumberedName(kSlotKeyPrefix, slot), JsonValueNode::FromBool((*Progress)[slot]));
    }
    saved->Set(NewString(kUpgradeKey), JsonValueNode::FromBool(TutorialUpgradeOwned));
    saved->Set(NewString(kHintArmedKey), JsonValueNode::FromBool(ResourceHintArmed));
    saved->Set(NewString(kHintOffKey), JsonValueNode::FromBool(ResourceHintOff));
    // Written once the whole object is complete. If SlotCard raises on the way, the stored
    // progress stays as it was.
    SaveStore::SetJson(NewString(kProgressKey), saved);
    Log("progress saved");
}

void TutorialController::MarkTutorialSeen()
{
    if (SaveSwitchOn())
        SaveStore::SetIntChecked(NewString(kSeenKey), 1, false);
}

void TutorialController::MarkIntroSeen()
{
    if (TutorialController* tutorial = get_Instance())
        tutorial->MarkTutorialSeen();
}

void TutorialController::MarkTutorialCompleted()
{
    if (SaveSwitchOn())
        SaveStore::SetIntChecked(NewString(kCompletedKey), 1, false);
}

// Sets both sides of an unlock. SaveProgress reads the card and BoardFlow writes the card from the
// flag, so setting just one of them would be undone by the other.
void TutorialController::UnlockCardSlot(int32_t index)
{
    SetFlag(index, true);
    MarkSlot(index, true);
}

void TutorialController::AttachBoard(RoomCardMap* board)
{
    Board = board;
    LastEventValue = 0;
}

void TutorialController::OnBoardDealt(RoomCardMap* board)
{
    GameFlowController* flow = Alive(GameFlowController::get_Instance());
    TutorialController* tutorial = get_Instance();
    if (tutorial == nullptr || flow == nullptr || flow->get_GameMode() != kTutorialMode)
        return;
    // The attached board dealt again means a return from another screen, which saves and replays
    // the flow. A different board goes through EnterCardMap.
    if (Alive(tutorial->Board) == board)
        tutorial->StartBoardFlowAfterScreen();
    else
        tutorial->EnterCardMap(board);
}

void TutorialController::LoadAndApply()
{
    LoadProgress();
    // Flag 5 marks the resource hint as pending before the flow starts; ResourceHintRoutine clears
    // the mark when it ends without showing the hint.
    if (Progress->GetLength() > 5 && (*Progress)[5])
        ResourceHintPending = true;
    StartCoroutine(BoardFlow(false));
}

void TutorialController::StartBoardFlowAfterScreen()
{
    // Must come before the flow: with saving on, it brings the cards' new enabled states into the
    // flags that BoardFlow reads.
    SaveProgress();
    StartCoroutine(BoardFlow(true));
}

// --- The board flow -----------------------------------------------------------------------

void TutorialController::RaiseStage(int32_t stage, bool overlay)
{
    // Stage does not go down. A report goes out when this stage is now the highest and lies above
    // the one the flow began with. Starting at stage 1, raising 2 reports 6; starting at stage 2,
    // raising 1 or 2 reports nothing.
    Stage = std::max(stage, Stage);
    if (Stage != stage || Stage <= PreviousStage)
        return;
    const int32_t number = StageNumber(stage) + (overlay ? 2 : 0);
    AnalyticsReporter::ReportStepEvent(number);
    Log("stage " + std::to_string(stage) + ", report " + std::to_string(number));
}

void TutorialController::RevealKind(int32_t kind, int32_t flagIndex)
{
    // A flag index of 0 or more makes the reveal happen once per controller, and the mark is set
    // even when the board has no such card. With -1 there is no memory, and the card is queued
    // again in each flow that gets there.
    if (flagIndex >= 0)
    {
        if ((*RevealedKinds)[flagIndex])
            return;
        (*RevealedKinds)[flagIndex] = true;
    }
    RoomCardMap* board = Alive(Board);
    auto* cards = board != nullptr ? board->get_Cards() : nullptr;
    for (int32_t at = 0; cards != nullptr && at < cards->GetCount(); ++at)
        if (RoomCard* card = Alive((*cards)[at]); card != nullptr && card->Data != nullptr && card->Data->Kind == kind)
        {
            // The first card of the kind is queued and the search stops, so a second card of that
            // kind is left alone.
            board->QueueCard(card->Data->Index);
            break;
        }
    Log("reveal kind " + std::to_string(kind));
}

void TutorialController::SwitchHudLists()
{
    UiManager* ui = Alive(UiManager::get_Instance());
    HudPanel* hud = ui != nullptr ? Alive(ui->get_HudPanel()) : nullptr;
    if (hud == nullptr || hud->elements == nullptr)
        return;
    ActivateAllButFourth(hud->elements->presetObjectsB);
    ActivateAllButFourth(hud->elements->presetObjectsA);
}

// The upper end is exclusive: a call with 1 and 3 flips slots 1 and 2, with a gap of 0.15 seconds
// after each.
Nuvra::Vorpex::ManagedEnumerator TutorialController::RevealRange(int32_t from, int32_t to)
{
    Log("animate [" + std::to_string(from) + ", " + std::to_string(to) + ")");
    for (int32_t slot = from; slot < to; ++slot)
    {
        RoomCard* card = SlotCard(slot);
        card->Flip(false);
        co_yield NuvraEngine::WaitForSeconds::New(kRevealGap);
    }
}

bool TutorialController::BoardHasPendingWork()
{
    RoomCardMap* board = Alive(Board);
    // A destroyed board counts as having no work, so the wait in BoardFlow ends.
    return board != nullptr && board->get_RevealQueue() != nullptr && board->get_RevealQueue()->GetCount() > 0;
}

Nuvra::Vorpex::ManagedEnumerator TutorialController::BoardFlow(bool afterScreen)
{
    // Raised before the first yield, so a resource hint started during the flow already finds it
    // set.
    BoardFlowRunning = true;
    BusyGuard guard{this};
    // Read once, so the reports of one flow carry the same offset even if the overlay is toggled
    // meanwhile.
    const bool overlay = DebugOverlay::IsVisible();
    Log(std::string("board flow, ") + (afterScreen ? "return" : "arrival"));
    co_yield NuvraEngine::WaitForSeconds::New(kFlowStartWait);
    // Every flag the flow reads below must exist on the board.
    SlotCard(kBoardSlots - 1);
    Flag(kBoardSlots - 1);
    // The routine starts now but polls BoardFlowRunning, so the hint appears after the flow is
    // over.
    if (ResourceHintArmed && !ResourceHintOff)
        StartResourceHint();

    // Later matches overwrite earlier ones. Flag 0 clear gives panel 1, flag 0 set gives 2, and
    // flag 1 or 2 gives 3.
    int32_t panel = 0;
    RevealKind(0, 0);
    if (!Flag(0))
        panel = 1;
    // Taken before the first RaiseStage, which compares with it to tell a newly reached stage from
    // an old one.
    PreviousStage = Stage;
    if (Flag(0))
    {
        RaiseStage(1, overlay);
        RevealKind(1, 1);
        RevealKind(2, 2);
        panel = 2;
    }
    if (Flag(1) || Flag(2))
    {
        RaiseStage(2, overlay);
        panel = 3;
        BoardUnlocked = true;
        if (!afterScreen)
        {
            // This marks the card without its flag. The copy of flags to cards further down
            // rewrites IsEnabled, so the part that lasts in every case is the cleared SpecialFlag.
            MarkSlot(2, true);
            SecondCardHighlighted = true;
        }
        else if (!SecondCardHighlighted)
        {
            // Slots 1 and 2 are a pair: once one is unlocked, the return to the board opens the
            // other. Setting its flag here also lets the two reveals below both run in this same
            // pass.
            if (Flag(1))
            {
                MarkSlot(2, true);
                SetFlag(2, true);
                (*RevealedKinds)[2] = true;
            }
            else
            {
                MarkSlot(1, true);
                SetFlag(1, true);
                (*RevealedKinds)[1] = true;
            }
            // Must follow MarkSlot, because saving reads the unlock from the card.
            SaveProgress();
            SecondCardHighlighted = true;
        }
    }
    // The mark is tested before RevealKind sets it, so the HUD lists are switched just once for
    // this reveal.
    if (Flag(1) && !(*RevealedKinds)[6])
    {
        RevealKind(3, 6);
        SwitchHudLists();
    }
    if (Flag(2) && !(*RevealedKinds)[4])
    {
        RevealKind(5, 4);
        SwitchHudLists();
    }
    if (Flag(6))
    {
        // No refresh is needed here, since the pass near the end redraws the slot.
        MarkSlot(6, false);
        SlotCard(6)->Data->CardFlag = false;
        RaiseStage(3, overlay);
        RevealKind(7, -1);
    }
    if (Flag(3))
        RevealKind(11, 5);
    if (Flag(4))
    {
        MarkSlot(4, false);
        SlotCard(4)->Data->CardStateA = false;
        RaiseStage(4, overlay);
        RevealKind(9, -1);
    }

    // A return plays at most one range, the one matching the progress, and once per controller.
    // Coming back with flag 0 set and flags 1 and 2 clear flips slots 1 and 2. If that range has
    // been played, nothing is flipped.
    if (afterScreen)
    {
        bool* played = nullptr;
        int32_t from = 0;
        int32_t to = 0;
        if (!Flag(0) && !RevealAnimPlayed1)
            played = &RevealAnimPlayed1, from = 0, to = 1;
        else if (Flag(0) && !Flag(1) && !Flag(2) && !RevealAnimPlayed2)
            played = &RevealAnimPlayed2, from = 1, to = 3;
        else if ((Flag(1) || Flag(2)) && !RevealAnimPlayed3)
            played = &RevealAnimPlayed3, from = 3, to = 8;
        if (played != nullptr)
        {
            // The range is marked as played after it has finished, so a flow cut short here plays
            // it again next time.
            co_yield StartCoroutine(RevealRange(from, to));
            *played = true;
        }
    }
    else
    {
        // An arrival flips everything opened so far in one run and marks those ranges as played,
        // so a later return does not repeat them. With flag 1 set the run covers slots 0 to 7.
        int32_t to = 1;
        RevealAnimPlayed1 = true;
        if (Flag(0))
            to = 3, RevealAnimPlayed2 = true;
        if (Flag(1) || Flag(2))
            to = 8, RevealAnimPlayed3 = true;
        co_yield StartCoroutine(RevealRange(0, to));
    }

    // The flags now overwrite the enabled state of the cards. Redrawing is a second loop, so a
    // card refreshes when all the records are already up to date.
    for (int32_t slot = 0; slot < kBoardSlots; ++slot)
        SlotCard(slot)->Data->IsEnabled = Flag(slot);
    for (int32_t slot = 0; slot < kBoardSlots; ++slot)
        SlotCard(slot)->RefreshState();
    // The queued cards are revealed first, and the flow waits a frame at a time until the queue is
    // empty, which keeps the guide panel from appearing over an unfinished board.
    Board->RevealQueued(0);
    while (BoardHasPendingWork())
        co_yield nullptr;

    ShowPanelSeries(panel);
    // Raising the index from 0 to 1 makes this block run once. Stage 6 then reports 10, or 12 with
    // the overlay.
    if (Flag(7) && GameFlowController::get_StageIndex() == 0)
    {
        GameFlowController::set_StageIndex(GameFlowController::get_StageIndex() + 1);
        if (UiManager* ui = Alive(UiManager::get_Instance()))
            if (GameObject* companion = Alive(ui->FindPanelCompanion(NewString(FloorNames::kFloorState))))
                if (StageIndicator* indicator = Alive(companion->GetComponentInChildren<StageIndicator>()))
                    indicator->ShowIfDue();
        RaiseStage(6, overlay);
    }
    if (Flag(5) && LevelDatabase::GetResourceAmount(0) > 0)
        if (AnchoredHintPanel* hints = AnchoredHintPanel::Find(); Obj<AnchoredHintPanel>(hints))
            hints->PlaceHudMarker();
    BoardFlowRunning = false;
    Log("board flow done");
}

// --- Panels and hints ---------------------------------------------------------------------

void TutorialController::ShowPanelSeries(int32_t number)
{
    if (number == 0)
        return;
    // Remembered before the map mode check, so a series that cannot be shown now can be brought up
    // later by ReshowPanelSeries.
    PanelSeriesCount = number;
    if (!MapModeShown())
        return;
    UiManager* ui = Alive(UiManager::get_Instance());
    if (ui == nullptr)
        return;
    // The overlay is shown first because the series panel is created as its child.
    ui->ShowPanel(NewString(Names::kAnchoredHintPanel));
    CreateUnderOverlay(TutorialController::NumberedName(kPanelSeriesPrefix, number));
    Log("panel " + std::to_string(number));
}

void TutorialController::ReshowPanelSeries()
{
    TutorialController* tutorial = get_Instance();
    if (tutorial != nullptr && tutorial->PanelSeriesCount != 0 && MapModeShown())
        tutorial->StartCoroutine(tutorial->ReshowPanelSeriesRoutine());
}

Nuvra::Vorpex::ManagedEnumerator TutorialController::ReshowPanelSeriesRoutine()
{
    // The manager is looked up after this frame's wait, since it may have gone in the meantime.
    co_yield nullptr;
    UiManager* ui = Alive(UiManager::get_Instance());
    if (ui == nullptr)
        co_return;
    ui->ShowPanel(NewString(Names::kAnchoredHintPanel));
    System::String* name = TutorialController::NumberedName(kPanelSeriesPrefix, PanelSeriesCount);
    Kite::ToolkitPanel* panel = ui->FindAndActivatePanel(name);
    // The panel was destroyed or not yet created, so the full path builds it.
    if (!Obj<Kite::ToolkitPanel>(panel))
    {
        ShowPanelSeries(PanelSeriesCount);
        co_return;
    }
    ui->ShowPanel(name);
    if (PanelSeriesCount == 3)
        if (HudPanel* hud = Alive(ui->get_HudPanel()); hud != nullptr && hud->elements != nullptr)
            ActivateAllButFourth(hud->elements->presetObjectsA);
}

void TutorialController::DestroyPanelSeries()
{
    UiManager* ui = Alive(UiManager::get_Instance());
    // Walks from 1 up to the current series, so panels of earlier numbers go as well. The count
    // itself is kept, and ReshowPanelSeries can still rebuild the last one.
    for (int32_t number = 1; ui != nullptr && number <= PanelSeriesCount; ++number)
        ui->DestroyPanel(TutorialController::NumberedName(kPanelSeriesPrefix, number), 1);
}

void TutorialController::CountRoomEntered()
{
    if (GetUiServices().GetIsBusy())
        return;
    ++RoomsEntered;
    // With a threshold of 3, the third counted room shows the hint, and so does each later one
    // until flag 3 is set. The report goes out the first time only.
    if (RoomsEntered < RoomHintThreshold || Flag(3))
        return;
    if (!RoomHintReported)
    {
        RoomHintReported = true;
        AnalyticsReporter::ReportOnce(NewString(kRoomHintId));
        Log("room hint reported");
    }
    if (GameObject* hint = Alive(RoomHintPanel))
        hint->SetActive(true);
    else
        RoomHintPanel = CreateUnderOverlay(NewString(kRoomHintPanel));
}

void TutorialController::StartResourceHint()
{
    if (!ResourceHintOff)
        StartCoroutine(ResourceHintRoutine());
}

Nuvra::Vorpex::ManagedEnumerator TutorialController::ResourceHintRoutine()
{
    // Waits at least 0.1 seconds, then goes on in steps of that length until the board flow is
    // done.
    do
        co_yield NuvraEngine::WaitForSeconds::New(kHintWait);
    while (BoardFlowRunning);
    // The amount is read after the wait, so resources gained during the flow suppress the hint.
    if (LevelDatabase::GetResourceAmount(0) <= 0 && ResourceHintArmed)
    {
        if (!ResourceHintReported)
        {
            ResourceHintReported = true;
            AnalyticsReporter::ReportOnce(NewString(kResourceHintId));
        }
        if (GameObject* hint = Alive(ResourceHint))
            hint->SetActive(true);
        else
            ResourceHint = CreateUnderOverlay(NewString(kResourceHintPanel));
        Log("resource hint shown");
        co_return;
    }
    ResourceHintPending = false;
}

// The hints are switched off, not destroyed, so the next showing reuses the same objects.
void TutorialController::HideHints()
{
    if (GameObject* hint = Alive(ResourceHint))
        hint->SetActive(false);
    if (GameObject* hint = Alive(RoomHintPanel))
        hint->SetActive(false);
}

void TutorialController::ShowHintObject()
{
    if (HintActive || Flag(3))
        return;
    if (Alive(HintInstance) != nullptr)
    {
        NuvraEngine::Debug::LogWarning(NewString("Tutorial: the hint object is already shown"));
        return;
    }
    if (Alive(HintPrefab) == nullptr)
        return;
    // Set once the prefab is known to be there; a missing prefab leaves the method free to try
    // again.
    HintActive = true;
    NuvraEngine::Object* made = NuvraEngine::Object::Instantiate(
        HintPrefab, NuvraEngine::Vector3(0.0f, 0.0f, 0.0f), NuvraEngine::Quaternion::get_identity());
    HintInstance = dynamic_cast<GameObject*>(made);
    if (GameObject* instance = Alive(HintInstance))
        instance->get_transform()->set_parent(get_transform());
}

void TutorialController::ReplaceHintObject()
{
    if (Flag(3))
        return;
    if (HudPresenter* presenter = Alive(HudPresenter::get_Instance()))
    {
        // The static instance is cleared before the destruction, so later lookups do not get the
        // presenter that is going away.
        HudPresenter::Instance = nullptr;
        NuvraEngine::Object::Destroy(presenter->get_gameObject());
    }
    if (UiManager* ui = Alive(UiManager::get_Instance()))
        ui->DestroyPanel(NewString(kHintCleanupPanel), 1);
    // Both fields must be reset, otherwise ShowHintObject stops at its own checks.
    HintActive = false;
    HintInstance = nullptr;
    ShowHintObject();
}

void TutorialController::ShowOverlayHint()
{
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    if (!Obj<AnchoredHintPanel>(overlay))
        return;
    GameObject* object = overlay->get_gameObject();
    // The overlay's own object has to be active, or the spare object under it could be switched on
    // without being seen.
    if (!object->get_activeInHierarchy())
        object->SetActive(true);
    if (GameObject* spare = Alive(overlay->spareObject))
        spare->SetActive(true);
}

void TutorialController::ResumeGuidedHud()
{
    TutorialController* tutorial = get_Instance();
    HudPresenter* presenter = Alive(HudPresenter::get_Instance());
    // The play routine is resumed in the mode the flag stands for, and not while a challenge is
    // running.
    if (tutorial != nullptr && tutorial->ModeFlag && presenter != nullptr && !presenter->get_ChallengeRunning())
        presenter->ResumePlayRoutine();
}

void TutorialController::ShowStagePanel()
{
    if (GameFlowController::get_StageIndex() > 0)
        if (UiManager* ui = Alive(UiManager::get_Instance()))
            ui->ShowPanel(NewString(kStagePanel));
}

// A negative amount is reported as 0.
int32_t TutorialController::GetFreeResourceCapacity()
{
    // The level data keeps no reserved entries yet: the whole amount of
    // resource kind 3 is free.
    return std::max(0, LevelDatabase::GetResourceAmount(3));
}
} // namespace Game
