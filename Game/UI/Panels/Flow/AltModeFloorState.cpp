// The alternative-mode floor state: made on level 1 from the level
// database's fixed definition, its rooms built from the definition, and its
// loading behind the floor intro panel up to the player's tap.

#include "Game/UI/Panels/Flow/AltModeFloorState.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Definitions/AltModeFloorDefinition.h"
#include "Game/Run/Floor/FloorNames.h"
#include "Game/Run/Floor/FloorServices.h"
#include "Game/Run/LevelBuilder.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/FloorIntroPanel.h"
#include "Game/UI/Panels/Flow/InRunState.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// Goes into the state's Level, the flow's current and display level and each room's floor level,
// so that they all agree.
constexpr int32_t kAltLevel = 1;
constexpr int32_t kAltRunTag = 1;
constexpr int32_t kAltKind = 1;
constexpr int32_t kCursorHidden = 4;
constexpr int32_t kCursorRestore = 5;
// The map panel is kept at this alpha while the floor loads and is set to 1 after the tap.
constexpr float kHiddenPanelAlpha = 0.01f;
// Frames between the floor's build and the tap prompt.
constexpr int32_t kSettleFrames = 5;
// A definition kind within these bounds doubles as the tier of the whole floor; outside them the
// rooms keep their own values.
constexpr int32_t kLowestTier = 1;
constexpr int32_t kHighestTier = 5;

// Gives null for an object that fails the Obj check, so callers can go on with a plain null test.
template <class T> T* Live(T* object) { return Obj<T>(object) ? object : nullptr; }

// Being noreturn, it lets the code after a null check rely on the definition being there.
[[noreturn]] void RaiseMissingDefinition()
{
    Nuvra::Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), AltModeFloorState::kMissingDefinition);
}

// Null both without a database and with a database that holds no definition; New treats the two
// alike.
AltModeFloorDefinition* DatabaseDefinition()
{
    LevelDatabase* data = Live(LevelDatabase::get_Instance());
    return data != nullptr ? data->get_AltModeDefinition() : nullptr;
}

// The script may sit below the panel object, so children are searched too. Null is a normal
// answer, and the loading then runs without the intro.
FloorIntroPanel* FindIntro()
{
    NuvraEngine::GameObject* panel = Live(GetUiServices().GetOrCreatePanelObject(NewString(AltModeFloorState::kIntroPanel)));
    return panel != nullptr ? Live(panel->GetComponentInChildren<FloorIntroPanel>()) : nullptr;
}

// The room of one definition entry at its board position.
RoomData* MakeRoom(AltModeRoomEntry* entry, int32_t position)
{
    RoomData* room = RoomData::New(position);
    room->Seed = entry->seed;
    // Kept for the two side rooms and the special room; the default case replaces it.
    room->Category = entry->roomKind;
    // These three kinds name their prefab by number: a value of 12 gives the prefab name "12".
    const std::string valueText = std::to_string(entry->value);
    switch (entry->roomKind)
    {
    case AltModeRoomEntry::kSideRoomA:
        room->PrefabName = NewString(valueText.c_str());
        room->Kind = entry->value;
        room->KindParam = entry->value2;
        room->HasKindParam = true;
        break;
    case AltModeRoomEntry::kSideRoomB:
        room->PrefabName = NewString(valueText.c_str());
        room->Kind = entry->value;
        room->KindFlag = true;
        break;
    case AltModeRoomEntry::kSpecialRoom:
        room->Kind = entry->value;
        room->SpecialFlag = true;
        room->PrefabName = NewString(valueText.c_str());
        break;
    default:
    {
        // A named combat layout with its own waves.
        const std::string name = entry->roomName != nullptr ? Nuvra::Vorpex::StringToUtf8(entry->roomName).c_str() : "";
        // Every roomKind without a case of its own lands here and is stored as a named room.
        room->Category = AltModeRoomEntry::kNamedRoom;
        room->PrefabName = NewString(name.c_str());
        // A room named "Cave" gets the path "WaveCave_1"; a null name counts as empty and gives
        // "Wave_1".
        room->PrefabPath = NewString((std::string(AltModeFloorState::kNamedPathPrefix) + name +
                                      AltModeFloorState::kNamedPathSuffix)
                                         .c_str());
        // BuildRooms overwrites Tier and Variant afterwards when the definition's kind is itself a
        // tier.
        room->Tier = entry->tier;
        room->Variant = entry->variant;
        break;
    }
    }
    room->SetFloorLevel(kAltLevel);
    if (entry->marked)
        room->SetMarked(true);
    return room;
}
} // namespace

AltModeFloorState* AltModeFloorState::New(int32_t stageIndex)
{
    // Asked before anything of the run changes: without a definition the
    // flow stays where it was.
    AltModeFloorDefinition* fixedFloor = DatabaseDefinition();
    if (fixedFloor == nullptr)
        RaiseMissingDefinition();
    AltModeFloorState* state = Nuvra::Vorpex::New<AltModeFloorState>();
    state->InitFloor(stageIndex);
    state->SetDefinition(fixedFloor);
    state->Describe(kStateName, kIntroPanel, kAltRunTag, kAltKind);
    state->Level = kAltLevel;
    // FloorIntroPanel builds its text keys from this value, so it must be set before the panel
    // fills its labels.
    GameFlowController::set_CurrentLevel(kAltLevel);
    GameFlowController::set_DisplayLevel(kAltLevel);
    return state;
}

void AltModeFloorState::SetDefinition(AltModeFloorDefinition* value)
{
    if (value == nullptr)
        RaiseMissingDefinition();
    // Only the pointer is kept; the rooms are read from it later, when BuildRooms runs.
    definition = value;
}

bool AltModeFloorState::BuildRooms()
{
    // Covers a state that never went through SetDefinition.
    if (definition == nullptr)
        RaiseMissingDefinition();
    definitionKind = definition->kind;
    // New lists on each call, so building again replaces the rooms instead of adding to them.
    roomList = Nuvra::Vorpex::New<List<RoomData*>>();
    UnassignedPositions = Nuvra::Vorpex::New<List<int32_t>>();
    List<AltModeRoomEntry*>* entries = definition->rooms;
    // A definition without a room list gives an empty floor, not an error.
    for (int32_t i = 0; entries != nullptr && i < entries->GetCount(); ++i)
    {
        AltModeRoomEntry* entry = (*entries)[i];
        if (entry == nullptr)
            continue;
        roomList->Add(MakeRoom(entry, i));
    }
    // Runs after the rooms are made so that it wins over their entries: a kind of 3 sets Tier and
    // Variant to 3 on every room, side rooms included.
    if (definitionKind >= kLowestTier && definitionKind <= kHighestTier)
        for (int32_t i = 0; i < roomList->GetCount(); ++i)
        {
            (*roomList)[i]->Tier = definitionKind;
            (*roomList)[i]->Variant = definitionKind;
        }
    // Both names now point to the same list, so a change through one shows in the other.
    Rooms = roomList;
    // Positions count from 0, so with seven rooms this is the row of position 6. An empty floor
    // counts as one row and never asks for position -1.
    RowCount = roomList->GetCount() > 0 ? RowOfPosition(roomList->GetCount() - 1) : 1;
    return true;
}

void AltModeFloorState::PrepareUi()
{
    UiServices& ui = GetUiServices();
    ui.DestroySpecialCompanion();
    NuvraEngine::GameObject* overlay = nullptr;
    if (UiManager* manager = Live(UiManager::get_Instance()))
        overlay = Live(manager->ShowModeCompanion(true));
    // The rooms are dealt on the map panel's card map, as a generated floor's.
    NuvraEngine::GameObject* companion = Live(ui.FindPanelCompanion(NewString(FloorNames::kFloorState)));
    // Assigned in both cases, so without a companion the field becomes null instead of keeping an
    // older card map.
    CardMap = companion != nullptr ? companion->GetComponent<RoomCardMap>() : nullptr;
    if (overlay != nullptr)
        overlay->SetActive(true);
}

void AltModeFloorState::NotifyUiFloorReady()
{
    if (TutorialController* tutorial = Live(TutorialController::get_Instance()))
        tutorial->RaiseCloseEvent();
}

// A coroutine in which each co_yield nullptr hands a frame back. The map panel is opened nearly
// invisible, the rooms are built while the intro panel is up, and the panels are swapped only
// after the tap.
Nuvra::Vorpex::ManagedEnumerator AltModeFloorState::CreateLoadRoutine()
{
    UiServices& ui = GetUiServices();
    FloorServices& services = GetFloorServices();
    System::String* mapPanel = NewString(FloorNames::kFloorState);
    System::String* introPanel = NewString(kIntroPanel);

    ui.SetCursorMode(kCursorHidden);
    ui.GetOrCreatePanel(mapPanel);
    BeginFloorView(this);
    services.SetPanelAlpha(mapPanel, kHiddenPanelAlpha);
    co_yield nullptr;

    ui.GetOrCreatePanel(introPanel);
    // Held over many frames, during which the panel may go away, so it passes through Live again
    // before each later use.
    FloorIntroPanel* intro = FindIntro();
    co_yield nullptr;
    co_yield nullptr;

    co_yield ShowMap();

    if (LevelDatabase* data = Live(LevelDatabase::get_Instance()))
        data->PreloadLevelPrefabs(Level);
    co_yield nullptr;

    // The previous scene's stage path.
    InRunState::DestroyRunScratch();
    co_yield nullptr;

    // Comes a frame after the scratch object was destroyed, so that assets used only by it can be
    // released as well.
    NuvraEngine::Resources::UnloadUnusedAssets();
    // Runs once, because BuildRooms returns true or raises. The body does not yield, so a false
    // answer would be retried within the same frame.
    while (!BuildRooms())
    {
    }
    // Needs the Rooms list that BuildRooms has just assigned.
    Nuvra::Vorpex::New<LevelBuilder>()->BuildFloor(Rooms);
    // With kSettleFrames at 5, frame runs from 0 to 3 and yields four times; the build's own frame
    // is the fifth.
    for (int32_t frame = 0; frame + 1 < kSettleFrames; ++frame)
        co_yield nullptr;

    // Set before the prompt appears, so the cursor mode is already restored while the player is
    // asked to tap.
    ui.SetCursorMode(kCursorRestore);
    intro = Live(intro);
    if (intro != nullptr)
        intro->ShowTapPrompt();
    // Nothing moves on until the player taps (or the console hides the prompt).
    while (!ContinueAsked())
        co_yield nullptr;
    GameAudioManager::PlaySound(NewString(FloorNames::kContinueSound));
    intro = Live(intro);
    if (intro != nullptr)
    {
        // The intro panel outlives the tap by at least a frame, so its texts are emptied here,
        // ahead of its destruction.
        intro->ClearTexts();
        if (UILabel* subtitle = Live(intro->levelSubtitleLabel))
            subtitle->get_gameObject()->SetActive(false);
    }
    co_yield nullptr;

    // From here to DestroyPanel nothing yields, so the map is brought up and the intro dismissed
    // in one step.
    if (NuvraEngine::GameObject* panel = Live(ui.GetOrCreatePanelObject(mapPanel)))
        panel->SetActive(true);
    services.SetPanelAlpha(mapPanel, 1.0f);
    services.RefreshPanel(mapPanel);
    ui.DestroyPanel(introPanel, 0);
    co_yield nullptr;

    // Play starts a frame after the panels were swapped, and the tutorial is applied only once it
    // has started.
    StartFloorPlay();
    if (TutorialController* tutorial = Live(TutorialController::get_Instance()))
    {
        tutorial->LoadAndApply();
        tutorial->RaiseValueEvent(0);
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AltModeFloorState, "Game", "AltModeFloorState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(definition, kFieldPublic)
    VORPEX_FIELD(definitionKind, kFieldPublic)
    VORPEX_FIELD(roomList, kFieldPublic)
VORPEX_END_CLASS()
