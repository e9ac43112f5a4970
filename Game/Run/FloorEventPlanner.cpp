/*
 * Plans which floors of a run hold an event and marks the rooms that receive one. PlanRun draws a
 * count, then that many floors, into plannedFloors, which IsFloorPlanned reads; it must therefore
 * run before the floors are asked about. The kind is drawn separately, when PickEventKind is
 * called, and is not stored. The marking methods share BeginMarking, which checks the planning
 * switch and flags the room before a method adds its own changes.
 */
#include "Game/Run/FloorEventPlanner.h"

#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>
#include <vector>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// A room of this kind becomes kind 2 when marked for event 2.
constexpr int32_t kConvertedKind = 1;
constexpr int32_t kConvertedToKind = 2;

// The run's one weighted draw (an index by weight, 0 with an error for a
// table without weight), over a managed copy of the table.
int32_t DrawWeighted(const std::vector<int32_t>& weights)
{
    // The picker takes a managed array, so the weights are copied over one by one; the index it
    // returns fits the vector as well.
    System::ArrayOf<int32_t>* table = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(weights.size()));
    for (size_t index = 0; index < weights.size(); ++index)
        (*table)[static_cast<int32_t>(index)] = weights[index];
    return ChanceUtil::PickWeightedIndex(table);
}
} // namespace

void FloorEventPlanner::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    planningEnabled = true;
    eventRoomLevel = 5;
    eventAmountB = 2;
    eventAmountA = 2;
    lengthFactor = 0.5f;
    convertKindOne = true;
    eventAmountC = 3;
    pairCount = 3;
    copiedValue = 3;
    rangeHigh = 1;
    rangeLow = 1;
    tableFlag = true;
    // An empty plan of full length, so a floor asked about before PlanRun answers false.
    plannedFloors = Nuvra::Vorpex::NewArray<bool>(kFloorCount);
}

void FloorEventPlanner::Awake()
{
    Instance = this;
}

void FloorEventPlanner::OnDestroy()
{
    // Only the current instance clears the pointer; if a newer planner woke before this one was
    // destroyed, the newer one stays registered.
    if (Instance == this)
        Instance = nullptr;
}

void FloorEventPlanner::PlanRun()
{
    if (!planningEnabled)
        return;
    // The drawn index is itself the number of floors: weights {0, 3, 1} can give one or two
    // events, never none.
    plannedCount = DrawWeighted(LevelDatabase::GetEventCountWeights());
    // Content may store a shorter array; the plan always covers six floors.
    if (plannedFloors == nullptr || plannedFloors->GetLength() != kFloorCount)
        plannedFloors = Nuvra::Vorpex::NewArray<bool>(kFloorCount);
    // The array is reused from run to run, so the last run's floors must be cleared first.
    for (int32_t i = 0; i < kFloorCount; ++i)
        (*plannedFloors)[i] = false;
    // With every floor taken there is nothing to choose, so no floor draws are made.
    if (plannedCount >= kFloorCount)
    {
        for (int32_t i = 0; i < kFloorCount; ++i)
            (*plannedFloors)[i] = true;
        return;
    }
    // Each drawn floor's weight drops to 0 so it is not drawn again; once
    // the weights run out the draw logs and lands on floor 1 again, so
    // fewer floors than the count are planned.
    std::vector<int32_t> floorWeights = LevelDatabase::GetEventFloorWeights();
    // Indexes count from 0 and floors from 1: a count of 2 that draws 4 and then 1 plans floors 5
    // and 2. The weights are a local copy, so setting them to 0 leaves the database's table alone.
    for (int32_t n = 0; n < plannedCount; ++n)
    {
        const int32_t i = DrawWeighted(floorWeights);
        if (i < static_cast<int32_t>(floorWeights.size()))
            floorWeights[static_cast<size_t>(i)] = 0;
        // A table longer than the six floors must not write past the plan.
        if (i < kFloorCount)
            (*plannedFloors)[i] = true;
    }
}

bool FloorEventPlanner::IsFloorPlanned(int32_t floor)
{
    if (!planningEnabled)
        return false;
    // Answers before the plan is looked at, so this switch works even when nothing was planned.
    if (allFloors)
        return true;
    if (floor < 1 || floor > kFloorCount)
    {
        const std::string line = "Floor events: floor " + std::to_string(floor) + " is not one of the run's floors";
        NuvraEngine::Debug::LogError(NewString(line.c_str()));
        return false;
    }
    // Guards against a missing or shorter stored array, which can still be in place until PlanRun
    // replaces it.
    if (plannedFloors == nullptr || floor > plannedFloors->GetLength())
        return false;
    return (*plannedFloors)[floor - 1];
}

int32_t FloorEventPlanner::PickEventKind(bool modeFlag)
{
    std::vector<int32_t> weights = LevelDatabase::GetEventKindWeights();
    // With the flag set entry 6 loses its weight, without it entry 5, so the two kinds do not come
    // up in the same mode as long as another entry has weight. A table too short to hold the entry
    // is drawn from unchanged.
    const size_t excluded = static_cast<size_t>(modeFlag ? kModeFlagKind : kNoModeFlagKind);
    if (excluded < weights.size())
        weights[excluded] = 0;
    return DrawWeighted(weights);
}

// The switch is tested before the room, so a null room is tolerated while planning is off and
// raises the engine's null reference error while it is on. Callers must stop when this returns
// false.
bool FloorEventPlanner::BeginMarking(RoomData* room)
{
    if (!planningEnabled)
        return false;
    if (room == nullptr)
        NuvraEngine::RaiseNullObjReference();
    room->plannedEvent = true;
    return true;
}

void FloorEventPlanner::LogMarking(const char* line)
{
    if (logDecisions)
        NuvraEngine::Debug::Log(NewString(line));
}

void FloorEventPlanner::MarkRoomEvent0(RoomData* room)
{
    if (!BeginMarking(room))
        return;
    room->SetCombat(eventRoomBase);
    // Written after SetCombat, so the room ends with this variant whatever that call set.
    room->Variant = eventRoomLevel;
    LogMarking("Floor events: room marked for event 0");
}

void FloorEventPlanner::MarkRoomEvent0Alt(RoomData* room)
{
    if (BeginMarking(room))
        LogMarking("Floor events: room marked for the alternative event 0");
}

void FloorEventPlanner::MarkRoomEvent1(RoomData* room)
{
    if (BeginMarking(room))
        LogMarking("Floor events: room marked for event 1");
}

void FloorEventPlanner::MarkRoomEvent2(RoomData* room)
{
    if (!BeginMarking(room))
        return;
    // Only a room of category 1 changes, to 2, and only with convertKindOne set; other categories
    // keep theirs and just carry the planned flag.
    if (convertKindOne && room->Category == kConvertedKind)
        room->Category = kConvertedToKind;
    LogMarking("Floor events: room marked for event 2");
}

void FloorEventPlanner::MarkRoomEvent3(RoomData* room)
{
    if (!BeginMarking(room))
        return;
    // A category 1 room also goes through event 2's marking, which applies the conversion rule
    // there. The planned flag is then set twice without effect, and with logging on both events'
    // lines appear.
    if (room->Category == kConvertedKind)
        MarkRoomEvent2(room);
    LogMarking("Floor events: room marked for event 3");
}

void FloorEventPlanner::MarkRoomEvent5(RoomData* room)
{
    if (BeginMarking(room))
        LogMarking("Floor events: room marked for event 5");
}

void FloorEventPlanner::MarkRoomEvent7(RoomData* room)
{
    if (BeginMarking(room))
        LogMarking("Floor events: room marked for event 7");
}

void FloorEventPlanner::MarkAddedRoom(RoomData* room)
{
    if (!BeginMarking(room))
        return;
    // Set for every added room, whatever its kind; PlaceExitRoom passes over rooms with this flag,
    // so an added card cannot become the exit. The kind test below decides only whether a line is
    // logged.
    room->CardFlag = true;
    if (room->Kind == 9 || room->Kind == 10 || room->Kind == 12)
        LogMarking("Floor events: added room marked");
}
} // namespace Game

// Registers the class with the script runtime. The fields follow the header's serialized order, so
// a field added or moved there has to be added or moved here too.
VORPEX_BEGIN_CLASS(Game::FloorEventPlanner, "Game", "FloorEventPlanner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(planningEnabled, kFieldPublic)
    VORPEX_FIELD(allFloors, kFieldPublic)
    VORPEX_FIELD(logDecisions, kFieldPublic)
    VORPEX_FIELD(eventRoomBase, kFieldPublic)
    VORPEX_FIELD(eventRoomLevel, kFieldPublic)
    VORPEX_FIELD(eventAmountB, kFieldPublic)
    VORPEX_FIELD(eventAmountA, kFieldPublic)
    VORPEX_FIELD(lengthFactor, kFieldPublic)
    VORPEX_FIELD(convertKindOne, kFieldPublic)
    VORPEX_FIELD(eventAmountC, kFieldPublic)
    VORPEX_FIELD(pairCount, kFieldPublic)
    VORPEX_FIELD(copiedValue, kFieldPublic)
    VORPEX_FIELD(rangeHigh, kFieldPublic)
    VORPEX_FIELD(rangeLow, kFieldPublic)
    VORPEX_FIELD(tableFlag, kFieldPublic)
    VORPEX_FIELD(plannedCount, kFieldPublic)
    VORPEX_FIELD(plannedFloors, kFieldPublic)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(PlanRun)
    VORPEX_METHOD(IsFloorPlanned)
    VORPEX_METHOD(PickEventKind)
    VORPEX_METHOD(MarkRoomEvent0)
    VORPEX_METHOD(MarkRoomEvent0Alt)
    VORPEX_METHOD(MarkRoomEvent1)
    VORPEX_METHOD(MarkRoomEvent2)
    VORPEX_METHOD(MarkRoomEvent3)
    VORPEX_METHOD(MarkRoomEvent5)
    VORPEX_METHOD(MarkRoomEvent7)
    VORPEX_METHOD(MarkAddedRoom)
    VORPEX_METHOD(get_Instance)
VORPEX_END_CLASS()
