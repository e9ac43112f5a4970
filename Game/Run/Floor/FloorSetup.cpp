// The floor's set-up behind the loading panel, the map's opening, the
// restore of a suspended floor and the way out of the run. Every routine
// runs on the flow controller, so it outlives the state's own changes.

#include "Game/Run/Generation/RunGenerator.h"

#include "Game/Run/ActionBar/ActionBar.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Floor/FloorMapLog.h"
#include "Game/Run/Floor/FloorNames.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/Run/Floor/FloorServices.h"
#include "Game/Run/LevelBuilder.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/CardMap/ScriptedCardMap.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"

#include <cstdio>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

constexpr int32_t kLocationMap = 1;
constexpr int kCursorHidden = 4;
constexpr int kCursorRestore = 5;
constexpr float kHiddenPanelAlpha = 0.01f;
constexpr int32_t kFirstExtraIndex = 1000;
constexpr int32_t kBonusCardIndex = -1;
// The first level of the second act, and that act's scene variant.
constexpr int32_t kFirstSecondActLevel = 4;
constexpr int32_t kSecondAct = 2;
// Generation attempts before the set-up gives up on the level's tables:
// an attempt fails only on an unlucky draw, so many failures in a row mean
// tables that can never give a floor.
constexpr int32_t kMaxGenerateAttempts = 200;

template <class T> T* Live(T* object) { return NuvraEngine::Obj<T>(object) ? object : nullptr; }

// The map panel's companion holds the plain map and the scripted one: the
// scripted floor plays on the scripted map, every other floor on the plain
// one. The one in use is switched on and the other off, and the extra
// row's panel and toggle follow the one in use.
RoomCardMap* PickCardMap(NuvraEngine::GameObject* companion, bool scripted)
{
    auto* maps = companion->GetComponents<RoomCardMap>();
    RoomCardMap* plain = nullptr;
    RoomCardMap* scriptedMap = nullptr;
    for (int32_t at = 0; maps != nullptr && at < maps->GetLength(); ++at)
    {
        RoomCardMap* map = Live((*maps)[at]);
        if (map == nullptr)
            continue;
        if (dynamic_cast<ScriptedCardMap*>(map) != nullptr)
            scriptedMap = scriptedMap != nullptr ? scriptedMap : map;
        else
            plain = plain != nullptr ? plain : map;
    }
    if (scripted && scriptedMap == nullptr && plain != nullptr)
        NuvraEngine::Debug::LogWarning(
            NewString("Floor state: the map panel holds no scripted card map; the scripted floor deals as any other"));
    RoomCardMap* chosen = scripted && scriptedMap != nullptr ? scriptedMap : plain != nullptr ? plain : scriptedMap;
    for (int32_t at = 0; maps != nullptr && at < maps->GetLength(); ++at)
        if (RoomCardMap* map = Live((*maps)[at]))
            map->set_enabled(map == chosen);
    if (chosen != nullptr && Live(chosen->ExtraRowPanel) != nullptr)
        chosen->ExtraRowPanel->Map = chosen;
    if (chosen != nullptr && Live(chosen->ExtraRowButton) != nullptr)
        chosen->ExtraRowButton->Map = chosen;
    return chosen;
}

void HideCursor() { GetUiServices().SetCursorMode(kCursorHidden); }

// A record index the board can hold: a position (0 and up, the extra row's
// from 1000) or the bonus card.
bool IsCardIndex(int32_t index) { return index >= 0 || index == kBonusCardIndex; }
} // namespace

bool RunGenerator::ContinueAsked()
{
    DevConsole* console = Live(DevConsole::get_Instance());
    return NuvraEngine::Input::GetMouseButtonDown(0) || NuvraEngine::Input::get_touchCount() > 0 ||
           GetFloorServices().IsContinuePressed() || (console != nullptr && console->AnyHideFlagSet());
}

void RunGenerator::BeginFloorView(RunGenerator* floor)
{
    floor->AttachCardMap();
    GetUiServices().StartDelayedHudHide();
    AchievementManager::ApplyPlayerState(false);
}

void RunGenerator::AttachCardMap()
{
    UiServices& ui = GetUiServices();
    ui.DestroySpecialCompanion();
    NuvraEngine::GameObject* companion = ui.FindPanelCompanion(NewString(FloorNames::kFloorState));
    CardMap = Live(companion) != nullptr ? PickCardMap(companion, ScriptedFloor) : nullptr;
    if (CardMap == nullptr)
        NuvraEngine::Debug::LogWarning(NewString("Floor state: the map panel holds no room-card map; the floor shows no cards"));
    FloorServices& services = GetFloorServices();
    services.ShowMapBackdrop();
    services.NoteMapShown();
    services.PlayLevelMusic(GameFlowController::get_CurrentLevel());
}

void RunGenerator::ShowMapRows()
{
    if (CardMap != nullptr)
        CardMap->Open(RowCount);
}

System::Object* RunGenerator::ShowMap()
{
    UiManager* ui = Live(UiManager::get_Instance());
    if (ui != nullptr)
        ui->ShowModeOverlay();
    if (GameFlowController* flow = Live(GameFlowController::get_Instance()))
        if (GameState* state = flow->get_CurrentState())
            state->locationMode = kLocationMap;
    FloorServices& services = GetFloorServices();
    services.CameraMapView();
    services.SlidePanelIn();
    // Without a UI manager there is no fade to wait for: one frame.
    return ui != nullptr ? ui->FadeScreen(false, false) : nullptr;
}

bool RunGenerator::RestoreFromSnapshot()
{
    RunSnapshot* snapshot = SaveStore::get_RunSnapshot();
    Rooms = snapshot != nullptr ? snapshot->rooms : nullptr;
    if (Rooms == nullptr)
        return false;
    // The records come from a stored file: one whose index no card can
    // hold would stand nowhere on the board and skew its row count.
    for (int32_t at = Rooms->GetCount() - 1; at >= 0; --at)
    {
        RoomData* record = (*Rooms)[at];
        if (record != nullptr && IsCardIndex(record->Index))
            continue;
        char line[160];
        std::snprintf(line, sizeof line, "Run snapshot: a room record with index %d is no board position; dropped",
                      record != nullptr ? record->Index : kBonusCardIndex - 1);
        NuvraEngine::Debug::LogWarning(NewString(line));
        ListRemoveAt(Rooms, at);
    }
    if (Rooms->GetCount() == 0)
        return false;
    int32_t highest = kBonusCardIndex;
    for (int32_t at = 0; at < Rooms->GetCount(); ++at)
    {
        RoomData* record = (*Rooms)[at];
        if (record->Index < kFirstExtraIndex && record->Index > highest)
            highest = record->Index;
        if (record->IsCleared && ((record->DropRecords != nullptr && record->DropRecords->GetCount() > 0) ||
                                  (record->ItemRecords != nullptr && record->ItemRecords->GetCount() > 0)))
            record->HasStash = true;
        if (!record->IsHiddenCard)
        {
            record->IsHiddenCard = true;
            record->CardStateB = true;
        }
    }
    // A snapshot of extra cards alone still opens a board of one row.
    RowCount = highest >= 0 ? RowOfPosition(highest) : 1;
    return true;
}

void RunGenerator::WriteFloorToSnapshot(RunSnapshot* snapshot)
{
    GameFlowController* flow = Live(GameFlowController::get_Instance());
    GameState* state = flow != nullptr ? flow->get_CurrentState() : nullptr;
    if (snapshot == nullptr || state == nullptr || !state->GetScriptingClass()->IsSubclassOf(RunGenerator::VorpexClass()))
        return;
    auto* floor = static_cast<RunGenerator*>(state);
    RoomCardMap* map = Live(floor->CardMap);
    if (map != nullptr && map->HasCards() && map->get_ExtraCards() != nullptr)
        map->SaveToSnapshot(snapshot);
    else
        snapshot->SetRooms(floor->Rooms);
    if (ActionBar* bar = ActionBar::Existing())
        bar->SaveCounts(snapshot);
}

void RunGenerator::GenerateFloor()
{
    ApplyRunSeedToFirstFloor();
    for (int32_t attempt = 0; attempt < kMaxGenerateAttempts; ++attempt)
        if (Generate())
            return;
    GameFlowController* flow = Live(GameFlowController::get_Instance());
    char line[200];
    std::snprintf(line, sizeof line, "No floor could be generated for level %d on difficulty %d after %d attempts", Level,
                  flow != nullptr ? flow->difficulty : 0, kMaxGenerateAttempts);
    Nuvra::Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), line);
}

void RunGenerator::PrepareRooms()
{
    RunSnapshot* snapshot = SaveStore::get_RunSnapshot();
    if (snapshot != nullptr && snapshot->discard)
    {
        SaveStore::DeleteRunSnapshot();
        snapshot = nullptr;
    }
    if (snapshot != nullptr && !RestoreFromSnapshot())
    {
        SaveStore::DeleteRunSnapshot();
        snapshot = nullptr;
    }
    if (snapshot == nullptr)
        GenerateFloor();
    LogFloorMap(this);
}

Nuvra::Vorpex::ManagedEnumerator RunGenerator::SetupRoutine()
{
    UiServices& ui = GetUiServices();
    FloorServices& services = GetFloorServices();
    System::String* mapPanel = NewString(FloorNames::kFloorState);
    System::String* loadingPanel = NewString(FloorNames::kLoadingPanel);

    HideCursor();
    // The map panel opens before the view attaches to its card map: the UI
    // manager makes the panel's companion, which holds the map, only with
    // the panel, so the first floor of a run would find no map otherwise.
    ui.GetOrCreatePanel(mapPanel);
    BeginFloorView(this);
    services.SetPanelAlpha(mapPanel, kHiddenPanelAlpha);
    co_yield nullptr;

    HideCursor();
    ui.GetOrCreatePanel(loadingPanel);
    co_yield nullptr;
    co_yield nullptr;

    HideCursor();
    co_yield ShowMap();

    HideCursor();
    if (LevelDatabase* data = Live(LevelDatabase::get_Instance()))
        data->PreloadLevelPrefabs(Level);
    co_yield nullptr;

    services.DestroyLeftoverFloorObject();
    co_yield nullptr;

    NuvraEngine::Resources::UnloadUnusedAssets();
    PrepareRooms();
    Nuvra::Vorpex::New<LevelBuilder>()->BuildFloor(Rooms);
    for (int frame = 0; frame < 5; ++frame)
        co_yield nullptr;

    ui.SetCursorMode(kCursorRestore);
    services.ShowContinuePrompt();
    while (!ContinueAsked())
        co_yield nullptr;
    GameAudioManager::PlaySound(NewString(FloorNames::kContinueSound));
    services.CloseLoadingScreen();
    co_yield nullptr;

    if (NuvraEngine::GameObject* panel = Live(ui.GetOrCreatePanelObject(mapPanel)))
        panel->SetActive(true);
    services.SetPanelAlpha(mapPanel, 1.0f);
    services.RefreshPanel(mapPanel);
    ui.DestroyPanel(loadingPanel, 0);
    co_yield nullptr;

    StartFloorPlay();
    for (int frame = 0; frame < 5; ++frame)
        co_yield nullptr;

    TargetIndicatorManager::RefreshAll();

    // The console's skip-floors switch: the floor ends as soon as it is
    // dealt, as its exit would end it. The last level has no floor after
    // it, so it is left to be played.
    if (DevConsole* console = Live(DevConsole::get_Instance());
        console != nullptr && console->SkipFloors && GameFlowController::get_CurrentLevel() < LevelBuilder::kLastLevel)
    {
        if (GameFlowController::get_StageIndex() < GameFlowController::get_CurrentLevel())
            GameFlowController::set_StageIndex(GameFlowController::get_StageIndex() + 1);
        // A skipped floor never reaches the first act's end, where the act
        // moves on: leaving the act's last level moves it on here, as a run
        // resumed in the second act has it. The second act's levels then
        // stand in their own scene, whose stage path, unlike the first
        // act's, does not end with the player's controls locked.
        if (Level + 1 >= kFirstSecondActLevel)
            GameFlowController::set_SceneVariant(kSecondAct);
        GetRunServices().StartFloorLoadingScreen(1);
    }
}

void RunGenerator::StartFloorPlay()
{
    // A floor left by its level exit keeps the UI busy from its exit room's
    // pick (the map never zooms back out of that room), and the exit's
    // sequence left the player's controls off: the player drops onto the
    // new floor, which gives both back, or the board would wait for the
    // busy flag forever and the player could not move.
    UiServices& ui = GetUiServices();
    if (ui.GetIsBusy())
    {
        EntityRegistry* registry = Live(EntityRegistry::get_Instance());
        PlayerCharacter* player = registry != nullptr ? Live(registry->GetPlayer()) : nullptr;
        if (player != nullptr)
            player->StartCoroutine(player->FloorArrival());
        else
            ui.SetIsBusy(false);
    }
    ShowMapRows();
    UpgradeManager::RecordOwnedCount();
    FloorServices& services = GetFloorServices();
    services.RefreshPlayerHud();
    LevelDatabase::RecordResourceTotals();
    services.StartClearedRoomsRefresh();
}

Nuvra::Vorpex::ManagedEnumerator RunGenerator::LeaveRunRoutine()
{
    IsLeaving = true;
    if (CardMap != nullptr && CardMap->HasCards())
        CardMap->ReleaseCards();
    HideCursor();
    co_yield nullptr;

    FloorServices& services = GetFloorServices();
    services.PlayLevelMusic(0);
    GetUiServices().SetAllowPause(true);
    services.NotifyHudLeaving();
    services.StartLeaveRun();
}
} // namespace Game
