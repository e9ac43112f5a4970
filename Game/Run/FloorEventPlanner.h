#pragma once
// FloorEventPlanner: the scene component that decides, when a run is set
// up, which of the run's six floors hold a room event, answers the floor
// generator whether a floor has its event and which kind, and marks the
// room records that receive one. It also holds the tuning numbers the
// rooms' event code reads. One live instance, set when it wakes.
//
//   FloorEventPlanner* planner = FloorEventPlanner::get_Instance();
//   planner->PlanRun();                          // at a new run
//   if (planner->IsFloorPlanned(floor))          // floor counts from 1
//       int32_t kind = FloorEventPlanner::PickEventKind(modeFlag);
//
// With planningEnabled cleared the planner plans nothing, answers no floor
// and marks nothing.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class RoomData;

class FloorEventPlanner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FloorEventPlanner, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kFloorCount = 6;
    // The event kinds the mode flag takes out of the kind draw: 6 with the
    // flag set, 5 without.
    static constexpr int32_t kModeFlagKind = 6;
    static constexpr int32_t kNoModeFlagKind = 5;

    static FloorEventPlanner* get_Instance() { return Instance; }

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();

    // Draws how many floors get an event, then which ones.
    void PlanRun();
    // Floor 1 to 6; false for any other floor.
    bool IsFloorPlanned(int32_t floor);
    static int32_t PickEventKind(bool modeFlag);

    // The markings, by the room event types of the forced-room option.
    void MarkRoomEvent0(RoomData* room);
    void MarkRoomEvent0Alt(RoomData* room);
    void MarkRoomEvent1(RoomData* room);
    void MarkRoomEvent2(RoomData* room);
    void MarkRoomEvent3(RoomData* room);
    void MarkRoomEvent5(RoomData* room);
    void MarkRoomEvent7(RoomData* room);
    // A card the map adds beside the board: its record carries CardFlag
    // while planning is on.
    void MarkAddedRoom(RoomData* room);

    // Serialized, in this order.
    bool planningEnabled;
    bool allFloors;
    bool logDecisions;
    int32_t eventRoomBase;
    int32_t eventRoomLevel;
    int32_t eventAmountB;
    int32_t eventAmountA;
    float lengthFactor;
    bool convertKindOne;
    int32_t eventAmountC;
    int32_t pairCount;
    int32_t copiedValue;
    int32_t rangeHigh;
    int32_t rangeLow;
    bool tableFlag;
    int32_t plannedCount;
    // Entry i: floor i + 1 has its event.
    System::ArrayOf<bool>* plannedFloors;

    static inline FloorEventPlanner* Instance = nullptr;

private:
    // The planned-event flag and the marking's own line; false when
    // planning is off and the marking must do nothing.
    bool BeginMarking(RoomData* room);
    void LogMarking(const char* line);
};
} // namespace Game
