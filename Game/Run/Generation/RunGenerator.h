#pragma once
// RunGenerator: the game-flow state of one floor of a run, and the
// generator of that floor's map. A floor is a triangle of grid positions
// numbered row by row from 0 (row d holds d(d-1)/2 .. d(d+1)/2 - 1, and
// position p of row d leads to p + d and p + d + 1); Generate chooses the
// positions that hold rooms, makes one RoomData per room and gives every
// record its role. Every draw comes from the engine's shared generator in
// a fixed order, so one seed state and one table set give one floor.
//
//   RunGenerator* floor = RunGenerator::New(level);
//   while (!floor->Generate()) {}          // a false attempt is retried
//   for (RoomData* room : *floor->Rooms) ...
//
// The developer console can replace the generated floor by the fixed test
// layouts (TestFloors, ScriptedFloor, the console's test-layout switch).

#include "Game/Orchestration/Flow/GameState.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace Game
{
class RoomData;
class RoomCardMap;
class RunSnapshot;

class RunGenerator : public GameState
{
    VORPEX_CLASS(RunGenerator, GameState)
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;

    // No lists yet, no marked family.
    void ManagedConstructor() override;

    // --- Generation ---------------------------------------------------------------
    // Builds the floor into Rooms; false when no exit room could be chosen
    // or a bounded draw found nothing eligible (the caller retries).
    virtual bool Generate();
    // The console's small fixed layout; always true.
    virtual bool GenerateTestLayout();

    // Removes one position of UnassignedPositions (uniform; the first one
    // in test-floor mode) and returns its room. An empty list logs an error
    // and gives null, which ends the attempt.
    RoomData* TakeRandomRoom();
    // The first room of Rooms whose Index is the position, or null.
    RoomData* FindRoomAt(int32_t position);
    // The board row of a position (the smallest n >= 1 with position <
    // n(n+1)/2), or 0 for an index that no board row holds.
    static int32_t RowOfPosition(int32_t position);
    // Whether a path of plain rooms leads from the top to the room.
    bool IsReachable(RoomData* room);

    // The placing steps, in the order Generate runs them. Each returns false
    // when it could not take the rooms it needed, which ends the attempt.
    bool PlaceStartRoom();
    bool PlaceSideRoomsA(int32_t count);
    bool PlaceSideRoomsB(int32_t count);
    bool PlaceSpecialRooms(int32_t count);
    bool PlaceAlternateRoom(int32_t count);
    bool PlacePendingRoom(int32_t count);
    bool PlaceCombatRooms(int32_t count, List<RoomData*>* combatRooms);
    bool PlaceEventRoom();
    // The exit: a reachable combat room of the deepest rows that hold one,
    // not marked by the planner; null when there is none.
    RoomData* PlaceExitRoom(List<RoomData*>* combatRooms);
    bool PlaceExtraRooms();
    bool PlaceModifiers(int32_t count, List<RoomData*>* combatRooms);
    void PlaceSpecialModifierRoom(List<RoomData*>* combatRooms);
    // The pending kind from the player's progress (0..4).
    static int32_t DrawPendingKind();
    // A combat room made the special modifier room (kind 11).
    static void MakeSpecialModifierRoom(RoomData* room);

    // --- Generation fields -----------------------------------------------------------
    // All records of the floor, in the order their positions were chosen.
    List<RoomData*>* Rooms;
    // Positions whose rooms have no role yet.
    List<int32_t>* UnassignedPositions;
    // Grid rows the floor uses: the last row visited while placing.
    int32_t RowCount;
    bool TestFloors;
    bool ScriptedFloor;
    // The room family that receives the planner's marked room; -1 none.
    int32_t MarkedGroup;
    // The last event code drawn for the floor's event room.
    int32_t EventCode;
    // Floor level 1..6.
    int32_t Level;
    // Flips once per floor; random on floor level 1. Survives floors and runs.
    static inline bool AlternateToggle = false;

    // Where the redraw loops give up: more draws than this without an
    // eligible room end the attempt instead of spinning the frame.
    static constexpr int32_t kMaxRedraws = 1000;

private:
    // The three console layouts besides GenerateTestLayout.
    bool GenerateTestFloors();
    bool GenerateCatalogueFloor();
    bool GenerateLargeTestFloor();
    bool GenerateScriptedFloor();
    // Rooms and UnassignedPositions made afresh for the positions.
    void LayOutPositions(const int32_t* positions, int32_t count);

public:
    // Floor state: set-up, per-frame and exit hooks
    // (this block belongs to the floor state; its bodies live in Game/Run/Floor)
    static RunGenerator* New(int32_t requestedLevel);
    // What New does to a made floor state: the console's level rules, the
    // level stored on the flow controller and the per-floor resets. A floor
    // state of a derived class is made and then given this.
    void InitFloor(int32_t requestedLevel);
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;
    virtual bool IsFloorState() { return true; }
    virtual Nuvra::Vorpex::ManagedEnumerator LeaveRunRoutine();
    virtual Nuvra::Vorpex::ManagedEnumerator SetupRoutine();
    virtual void AttachCardMap();
    virtual void ShowMapRows();
    virtual void OnMapReturned() {}
    bool RestoreFromSnapshot();
    // The snapshot's floor block: the dealt board's records (the card map's
    // own order), or the floor's records while no board is dealt. Nothing
    // when the flow's current state is no floor.
    static void WriteFloorToSnapshot(RunSnapshot* snapshot);
    float PlayHours();
    static System::Object* ShowMap();
    static void BeginFloorView(RunGenerator* floor);
    int32_t get_Level() { return Level; }
    void set_Level(int32_t value) { Level = value; }
    int32_t get_MarkedGroup() { return MarkedGroup; }
    // Generate until it gives a floor, within a bound: past it, the managed
    // InvalidOperationException names the level and the difficulty.
    void GenerateFloor();
    // The suspended floor restored, or a new one generated; then logged.
    void PrepareRooms();
    // The floor opened for play once its loading screen is gone: the map's
    // rows, the owned-upgrade and resource counts, the player's HUD and the
    // cleared rooms' refresh.
    void StartFloorPlay();
    // The loading screen's way on: a click, a touch, the input kit's
    // continue button this frame, or a console hide flag.
    static bool ContinueAsked();

    // --- Rooms of the floor: entry, return and the floor's completion -----------
    // (bodies in Game/Run/Floor/FloorRooms.cpp)
    // Shows only the registry's room of the index and starts its entry.
    static void EnterRoom(int32_t index);
    // A room played in a UI panel instead of a built room.
    static System::Collections::IEnumerator* OpenRoomPanelRoutine(RunGenerator* floor, RoomData* record);
    // The room card panel closed: the map takes picks again.
    static void ClosePanelRoom();
    // Back to the map: the return routine started on the flow controller.
    static void StartFloorRoutine(RunGenerator* floor, bool showMap, bool zoomOut);
    // The statistics of a record's first entry (once, latched by IsEntered).
    static void RecordRoomFirstEntry(RoomData* record);
    void CompleteFloor();
    void RecordFloorCompleted();
    // Every regular room (index below 1000, not the exit) is cleared.
    static bool CheckFloorCleared(RunGenerator* floor);
    static System::Collections::IEnumerator* RefreshClearedRooms();
    static void PlacePlayerAt(float x, float y, float z);
    // The best run time in milliseconds after a run of `seconds`: the
    // smaller of the old one and the new one (an unset old one, 0, loses).
    static int32_t BestRunMilliseconds(int32_t old, float seconds);
    Nuvra::Vorpex::ManagedEnumerator EnterRoomRoutine(class Room* room);
    // Only the room of the kind stays active, and the flow controller runs
    // its entry again; nothing when the floor has no room of that kind.
    void RestartRoomOfKind(int32_t kind);
    Nuvra::Vorpex::ManagedEnumerator ReturnToMapRoutine(bool showMap, bool zoomOut);
    Nuvra::Vorpex::ManagedEnumerator PanelRoomRoutine(RoomData* record);
    Nuvra::Vorpex::ManagedEnumerator RefreshClearedRoomsBody();
    // The current floor state of the flow controller, or null.
    static RunGenerator* CurrentFloor();

    int32_t RequestedLevel;
    float TimerStart;
    int32_t HoursPlayed;
    RoomCardMap* CardMap;
    int32_t RoomsVisited;
    bool IsLeaving;
    // End of the floor state's block
};
} // namespace Game
