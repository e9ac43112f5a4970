// The floor state's room routines: entering a built room (or a room played
// in a panel), returning to the card map, the statistics of a room's first
// entry, and the floor's completion with the best run time on the last
// level. Every routine runs on the flow controller; a missing neighbour
// (registry, current room, player, card map) raises the managed
// null-reference error, and the map is left usable rather than busy.

#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Analytics/AnalyticsReporter.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Floor/FloorServices.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Screens/RoomCardPanel.h"
#include "Game/World/Util/UiPlacement.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"

#include <cmath>
#include <string>
#include <type_traits>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

constexpr int32_t kMapLocation = 1;
// How far the room card panel comes forward of its plane, towards the UI camera.
constexpr float kPanelLift = -500.0f;
constexpr int32_t kRoomLocation = 2;
constexpr int32_t kCombatCategory = 0;
constexpr int32_t kRoomProgressCategory = 2;
constexpr int32_t kFloorProgressCategory = 3;
constexpr int32_t kLastLevel = 6;
constexpr int32_t kHardDifficulty = 2;
// Indexes from 1000 up belong to the extra row, which CheckFloorCleared leaves out of a full
// clear.
constexpr int32_t kRegularIndexLimit = 1000;
constexpr float kPlayerLift = 0.3f;
constexpr float kHudHideWait = 1.4f;

// Statistic ids.
constexpr const char* kCombatTierEntered = "combatTierEntered";
constexpr const char* kRoomsEntered = "roomsEntered";
constexpr const char* kCombatRoomsEntered = "combatRoomsEntered";
constexpr const char* kFloorsFullyCleared = "floorsFullyCleared";
constexpr const char* kFloorsCompletedPrefix = "floorsCompleted";
constexpr const char* kHardFloorsCompletedPrefix = "hardFloorsCompleted";
constexpr const char* kBestRunTime = "bestRunTimeMs";
constexpr const char* kBestRunTimeHard = "bestRunTimeHardMs";
constexpr const char* kNewBestRunTime = "newBestRunTime";

// Passes the pointer through, so a call can be chained on it, or raises the managed null-reference
// error. Engine objects are tested through Obj instead of by the bare pointer, and the if
// constexpr keeps that test away from plain types such as RoomData.
template <class T>
T* Required(T* object)
{
    bool alive = object != nullptr;
    if constexpr (std::is_base_of_v<NuvraEngine::Object, T>)
        alive = static_cast<bool>(Obj<T>(object));
    if (!alive)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "Object reference not set to an instance of an object");
    return object;
}

void Log(const std::string& line) { NuvraEngine::Debug::Log(NewString(line.c_str())); }

// The map answers picks again: a routine that raised must not leave it busy.
void ReleaseMap(RoomCardMap* map)
{
    // A null map is accepted, so the catch blocks can call this whatever it was that turned out to
    // be missing.
    if (Obj<RoomCardMap>(map))
        map->set_IsBusy(false);
}
} // namespace

// Looks in two places and answers null when neither holds a floor, so callers either wrap the
// result in Required or test it themselves.
RunGenerator* RunGenerator::CurrentFloor()
{
    // The level database holds the floor being played; the flow's current
    // state is the floor while no other state sits over it.
    if (LevelDatabase* data = LevelDatabase::get_Instance(); Obj<LevelDatabase>(data))
        if (auto* floor = dynamic_cast<RunGenerator*>(data->get_CurrentFloor()))
            return floor;
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<GameFlowController>(flow))
        return nullptr;
    GameState* state = flow->get_CurrentState();
    // The runtime class is checked before the static_cast, so a state of another class gives null
    // and not a wrongly typed floor.
    return state != nullptr && state->GetScriptingClass()->IsSubclassOf(RunGenerator::VorpexClass())
               ? static_cast<RunGenerator*>(state)
               : nullptr;
}

// --- Entering ----------------------------------------------------------------------------------

void RunGenerator::EnterRoom(int32_t index)
{
    // Both are fetched outside the try, and the floor is checked only inside it, so the handler
    // can still reach the floor's map to release it.
    RunGenerator* floor = CurrentFloor();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    try
    {
        Required(floor);
        Required(registry)->ShowOnlyRoom(index);
        Room* room = Required(registry->FindRoom(index));
        Required(GameFlowController::get_Instance())->StartCoroutine(floor->EnterRoomRoutine(room));
    }
    catch (const Nuvra::Vorpex::ManagedException&)
    {
        ReleaseMap(floor != nullptr ? floor->CardMap : nullptr);
        // The error goes on to the caller; only the map's busy flag is dealt with here.
        throw;
    }
}

// Unlike EnterRoom, a missing registry, flow or room makes this return quietly. The routine runs
// on this floor, not on the one CurrentFloor would find.
void RunGenerator::RestartRoomOfKind(int32_t kind)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<EntityRegistry>(registry) || !Obj<GameFlowController>(flow))
        return;
    registry->ActivateOnlyRoomOfKind(kind);
    if (Room* room = registry->FindRoomOfKind(kind))
        flow->StartCoroutine(EnterRoomRoutine(room));
}

// Runs in three stages: the bookkeeping in the first step, the player, camera and room after one
// frame, and the HUD and totals once the room has had time to start. The waits between them are
// part of the order.
Nuvra::Vorpex::ManagedEnumerator RunGenerator::EnterRoomRoutine(Room* room)
{
    EntityRegistry* registry = Required(EntityRegistry::get_Instance());
    RoomData* record = Required(room)->get_Data();
    locationMode = kRoomLocation;
    // ReturnToMapRoutine and CompleteFloor take the room they work on from here, so it must be set
    // before either of them runs.
    registry->set_CurrentRoom(room);
    // The block is keyed on IsCleared, not IsEntered. A room of another category passes through it
    // once, while a combat room entered again before it is cleared passes through it again and
    // adds to RoomsVisited once more.
    if (!record->IsCleared)
    {
        if (AnalyticsReporter* reporter = AnalyticsReporter::get_Instance())
            reporter->ReportRoomEntered();
        if (ScoreKeeper* keeper = ScoreKeeper::get_Instance(); Obj<ScoreKeeper>(keeper))
            keeper->OnRoomEntered(record);
        // Rooms outside combat count as cleared on entry. A combat room stays uncleared here and
        // has its progress category reset and its tier noted instead.
        if (record->Category != kCombatCategory)
            record->IsCleared = true;
        else
        {
            if (ProgressTracker* tracker = ProgressTracker::get_Instance(); Obj<ProgressTracker>(tracker))
                tracker->ResetCategory(kRoomProgressCategory);
            // The stored value is one above the record's tier: tier 0 is written as 1, tier 2 as
            // 3.
            ProgressTracker::SetStat(NewString(kCombatTierEntered), record->Tier + 1, 0);
        }
        ++RoomsVisited;
    }
    Log("Floor: entered room " + std::to_string(record->Index) + " (category " + std::to_string(record->Category) +
        ", " + Nuvra::Vorpex::StringToUtf8(record->PrefabName).c_str() + "), rooms visited " +
        std::to_string(RoomsVisited));
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();

    // A room without an entry anchor leaves the player where it stands.
    if (NuvraEngine::Transform* entry = room->FindEntryAnchor())
    {
        const NuvraEngine::Vector3 at = entry->get_position();
        PlacePlayerAt(at.x, at.y, at.z);
    }
    // Comes after the player is moved, so the camera resets to the new position and not to the one
    // the player had before.
    if (GameCamera* camera = registry->get_GameCamera(); Obj<GameCamera>(camera))
        camera->ResetToPlayer();
    // The room begins only now, with the player and the camera already in place.
    room->BeginRoom();
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();

    GetUiServices().StartDelayedHudHide();
    co_yield NuvraEngine::WaitForSeconds::New(kHudHideWait);
    // True on entering a room; ReturnToMapRoutine passes false on the way back, so the two calls
    // must stay paired.
    AchievementManager::ApplyPlayerState(true);
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();

    UpgradeManager::RecordOwnedCount();
    GetFloorServices().RefreshPlayerHud();
    LevelDatabase::RecordResourceTotals();
}

// Only hands back the routine; the caller has to run it.
System::Collections::IEnumerator* RunGenerator::OpenRoomPanelRoutine(RunGenerator* floor, RoomData* record)
{
    return Required(floor)->PanelRoomRoutine(record);
}

// Plays a room from its record alone: no Room is looked up, the registry's current room stays as
// it was, and the player is not moved. After Show the map is not released here; ClosePanelRoom
// does that.
Nuvra::Vorpex::ManagedEnumerator RunGenerator::PanelRoomRoutine(RoomData* record)
{
    UiServices& ui = GetUiServices();
    co_yield nullptr;
    if (!record->IsCleared)
    {
        // Set for whatever category the record has, which also keeps RoomsVisited from counting
        // the same record twice.
        record->IsCleared = true;
        ++RoomsVisited;
    }
    // The room card panel opens over the card it plays.
    NuvraEngine::GameObject* panel = ui.GetOrCreatePanelObject(NewString(RoomCardPanel::kPanelName));
    // The true argument includes inactive children, so a panel that is still switched off is found
    // too.
    RoomCardPanel* cardPanel = Obj<NuvraEngine::GameObject>(panel) ? panel->GetComponentInChildren<RoomCardPanel>(true) : nullptr;
    if (!Obj<RoomCardPanel>(cardPanel))
    {
        NuvraEngine::Debug::LogError(NewString("Floor: no room card panel to play the room in"));
        // Nothing will open, so ClosePanelRoom would have no panel to follow; without this release
        // the map would stay busy and take no more picks.
        ReleaseMap(CardMap);
        locationMode = kMapLocation;
        co_return;
    }
    RoomCard* card = Obj<RoomCardMap>(CardMap) ? CardMap->FindCardByIndex(record->Index) : nullptr;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Placing the panel over its card needs both cameras, the card and the anchor. If one is
    // missing, the panel still opens, at the position it already has.
    const bool cameras = Obj<EntityRegistry>(registry) && Obj<NuvraEngine::GameObject>(registry->FindCameraObject()) &&
                         Obj<NuvraEngine::GameObject>(registry->get_UiCameraObject());
    if (cameras && Obj<RoomCard>(card) && Obj<NuvraEngine::Transform>(cardPanel->anchor))
    {
        // Over the card on screen, in front of the map's cards (which the UI
        // camera also draws).
        cardPanel->anchor->set_position(UiPlacement::WorldToUiPoint(card->get_transform()->get_position()));
        // Read back after the world position is set, so x and y keep the card's place and only the
        // local depth is replaced.
        NuvraEngine::Vector3 local = cardPanel->anchor->get_localPosition();
        local.z = kPanelLift;
        cardPanel->anchor->set_localPosition(local);
    }
    Log("Floor: room " + std::to_string(record->Index) + " opened in its panel");
    cardPanel->Show(record);
}

// The closing half of PanelRoomRoutine: it releases the map, puts the floor back in map mode and
// clears the UI's busy flag. With no current floor it does nothing, and the UI flag is left alone
// too.
void RunGenerator::ClosePanelRoom()
{
    RunGenerator* floor = CurrentFloor();
    if (floor == nullptr)
        return;
    ReleaseMap(floor->CardMap);
    floor->locationMode = kMapLocation;
    GetUiServices().SetIsBusy(false);
}

void RunGenerator::PlacePlayerAt(float x, float y, float z)
{
    EntityRegistry* registry = Required(EntityRegistry::get_Instance());
    PlayerCharacter* player = Required(registry->GetPlayer());
    // Moves the body's transform and lifts it a little above the given point: a y of 2.0 places it
    // at 2.3.
    Required(player->get_BodyTransform())->set_position(NuvraEngine::Vector3(x, y + kPlayerLift, z));
}

// --- Returning -----------------------------------------------------------------------------------

void RunGenerator::StartFloorRoutine(RunGenerator* floor, bool showMap, bool zoomOut)
{
    Required(GameFlowController::get_Instance())->StartCoroutine(Required(floor)->ReturnToMapRoutine(showMap, zoomOut));
}

// Takes the player from the current room back to the cards. zoomOut plays the map's zoom first and
// waits for it; showMap brings the map view up. The map is released only near the end, so no card
// can be picked while the room is still being put away.
Nuvra::Vorpex::ManagedEnumerator RunGenerator::ReturnToMapRoutine(bool showMap, bool zoomOut)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = nullptr;
    // Both are checked before the first wait and before anything has changed, so a failure leaves
    // the room as it was and the map released.
    try
    {
        room = Required(Required(registry)->get_CurrentRoom());
        Required(CardMap);
    }
    catch (const Nuvra::Vorpex::ManagedException&)
    {
        ReleaseMap(CardMap);
        throw;
    }
    RoomData* record = room->get_Data();
    GetUiServices().StartDelayedHudHide();
    SoundFacade::StopAll();
    // The map itself runs the zoom, and this routine resumes once it is over; the room stays
    // active until then.
    if (zoomOut)
        co_yield CardMap->StartCoroutine(CardMap->ZoomOutOfCard());

    // The contents are stashed while the room is still active, and before its card refreshes, so
    // the card shows the state the room was left in.
    room->StashContents();
    if (RoomCard* card = CardMap->FindCardByIndex(record->Index); Obj<RoomCard>(card))
        card->RefreshState();
    room->get_gameObject()->SetActive(false);
    // Recorded before the write is scheduled, so the save takes in the new statistics.
    RecordRoomFirstEntry(record);
    SaveStore::ScheduleWrite();
    AchievementManager::ApplyPlayerState(false);
    if (showMap)
        ShowMap();
    // ShowMap sets the mode on the flow's current state; this sets it on this floor, also when
    // showMap is false. The fade that ShowMap returns is not waited for here, unlike in
    // SetupRoutine.
    locationMode = kMapLocation;
    NuvraEngine::Resources::UnloadUnusedAssets();
    ReleaseMap(CardMap);
    OnMapReturned();
    Log("Floor: back on the map from room " + std::to_string(record->Index) + ", cleared " +
        std::to_string(record->IsCleared));
}

// IsEntered makes this count a record once, however often it is called. That matters because the
// room a floor ends in is recorded by CompleteFloor and not by ReturnToMapRoutine. A combat room
// adds one to both statistics.
void RunGenerator::RecordRoomFirstEntry(RoomData* record)
{
    if (Required(record)->IsEntered)
        return;
    record->IsEntered = true;
    ProgressTracker::AddToStat(NewString(kRoomsEntered), 1);
    if (record->Category == kCombatCategory)
        ProgressTracker::AddToStat(NewString(kCombatRoomsEntered), 1);
}

// --- The floor's end ----------------------------------------------------------------------------

bool RunGenerator::CheckFloorCleared(RunGenerator* floor)
{
    // A null or empty list counts as cleared, since no record speaks against it.
    List<RoomData*>* rooms = Required(floor)->Rooms;
    for (int32_t i = 0; rooms != nullptr && i < rooms->GetCount(); ++i)
    {
        RoomData* record = (*rooms)[i];
        // One uncleared record settles the answer, unless it is in the extra row or has CardStateE
        // set.
        if (record->Index < kRegularIndexLimit && !record->CardStateE && !record->IsCleared)
            return false;
    }
    return true;
}

// An old value of 0 or less means no time yet, and a tie keeps the old one. With old 600000, a run
// of 599.5 seconds gives 599500 and one of 601 seconds keeps 600000; with old 0, any run sets the
// time.
int32_t RunGenerator::BestRunMilliseconds(int32_t old, float seconds)
{
    const int32_t milliseconds = NuvraEngine::Mathf::RoundToInt(seconds * 1000.0f);
    return old > 0 && old <= milliseconds ? old : milliseconds;
}

void RunGenerator::CompleteFloor()
{
    EntityRegistry* registry = Required(EntityRegistry::get_Instance());
    // The room the floor ends in is recorded first, so its entry is part of what
    // RecordFloorCompleted saves.
    RecordRoomFirstEntry(Required(registry->get_CurrentRoom())->get_Data());
    RecordFloorCompleted();
}

void RunGenerator::RecordFloorCompleted()
{
    const bool fullyCleared = CheckFloorCleared(this);
    if (AnalyticsReporter* reporter = AnalyticsReporter::get_Instance())
    {
        PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
        // Without a live player both answers are reported as false, and neither call is made on
        // it.
        const bool live = NuvraEngine::Object::op_Implicit(player);
        reporter->ReportFloorCompleted(Level, live && player->HasCardsHeldOrUsed(),
                                       live && player->get_CardsUsed() > 0);
    }
    if (fullyCleared)
        ProgressTracker::AddToStat(NewString(kFloorsFullyCleared), 1);
    // The level is part of the key: level 3 adds to "floorsCompleted3", and on hard difficulty to
    // "hardFloorsCompleted3" as well, so hard floors count in both.
    ProgressTracker::AddToStat(NewString((kFloorsCompletedPrefix + std::to_string(Level)).c_str()), 1);
    GameFlowController* flow = GameFlowController::get_Instance();
    // A missing flow controller reads as difficulty 0, which is not hard.
    const int32_t difficulty = Obj<GameFlowController>(flow) ? flow->get_Difficulty() : 0;
    if (difficulty == kHardDifficulty)
        ProgressTracker::AddToStat(NewString((kHardFloorsCompletedPrefix + std::to_string(Level)).c_str()), 1);
    if (ScoreKeeper* keeper = ScoreKeeper::get_Instance(); Obj<ScoreKeeper>(keeper))
        keeper->AddFloorBonus(Level);
    // The run time comes from the flow controller, so without one no best time is touched.
    if (Level == kLastLevel && Obj<GameFlowController>(flow))
    {
        System::String* best = NewString(difficulty == kHardDifficulty ? kBestRunTimeHard : kBestRunTime);
        // A statistic never written is read as 0, which BestRunMilliseconds takes as no time yet.
        const int32_t old = ProgressTracker::HasStat(best) ? ProgressTracker::GetStatValue(best, 0, -1) : 0;
        // Comes back equal to old unless this run set the time, which is what the comparison below
        // relies on. A first finished run therefore counts as a new best.
        const int32_t kept = BestRunMilliseconds(old, flow->GetRunTime());
        ProgressTracker::SetStat(best, kept, 0);
        // The results show a badge for a best time this run set.
        if (kept != old)
            ProgressTracker::SetStat(NewString(kNewBestRunTime), 1, 0);
    }
    Log("Floor: level " + std::to_string(Level) + " completed, fully cleared " + std::to_string(fullyCleared) +
        ", rooms visited " + std::to_string(RoomsVisited));
    // Saves last, once every statistic above is in place.
    SaveStore::Save();
}

System::Collections::IEnumerator* RunGenerator::RefreshClearedRooms()
{
    RunGenerator* floor = Required(CurrentFloor());
    return floor->RefreshClearedRoomsBody();
}

// Switches each cleared room that has been built on for one frame and then off again. Other
// records are passed over without a wait, so three such rooms take three frames.
Nuvra::Vorpex::ManagedEnumerator RunGenerator::RefreshClearedRoomsBody()
{
    EntityRegistry* registry = Required(EntityRegistry::get_Instance());
    List<RoomData*>* rooms = Rooms;
    for (int32_t i = 0; rooms != nullptr && i < rooms->GetCount(); ++i)
    {
        RoomData* record = (*rooms)[i];
        if (!record->IsCleared)
            continue;
        Room* room = registry->FindRoom(record->Index);
        if (!Obj<Room>(room))
            continue;
        room->get_gameObject()->SetActive(true);
        co_yield nullptr;
        room->get_gameObject()->SetActive(false);
    }
}
} // namespace Game
