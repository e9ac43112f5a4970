// The generator's neighbours. The room planner's markings go by family to
// the planner's event types (the family number is the event type the
// planner drew; the alternate family takes the last one, 7), and the
// planner's own mark flag becomes the record's CardFlag, which keeps the
// room out of the exit and event choices.

#include "Game/Run/Generation/GeneratorNeighbours.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/FloorEventPlanner.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/ExtraRoomPlanner.h"
#include "Game/World/Stats/StatKey.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game::GeneratorNeighbours
{
namespace
{
using NuvraEngine::Obj;

// Statistic ids of the progress values the pending kind depends on.
constexpr const char* kPendingStatIds[] = {"", "pendingRoomsSeen", "pendingRoomsWon", "pendingRoomsLost"};
// Joined to the decimal level, per character.
constexpr const char* kFloorsCompletedStat = "floorsCompleted";
} // namespace

LevelDatabase* Tables()
{
    return Obj<LevelDatabase>(LevelDatabase::get_Instance()).operator->();
}

int32_t Difficulty()
{
    return Obj<GameFlowController>(GameFlowController::get_Instance())->get_Difficulty();
}

int32_t StoredDifficulty()
{
    return Obj<GameFlowController>(GameFlowController::get_Instance())->difficulty;
}

bool PlayerAtFullHealth()
{
    PlayerCharacter* player = Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    return Obj<PlayerCharacter>(player)->get_Health() >= player->get_MaxHealth();
}

int32_t FloorsCompleted(int32_t level)
{
    System::String* id = JoinStatKey(Nuvra::Vorpex::NewString(kFloorsCompletedStat), std::to_string(level).c_str());
    return ProgressTracker::GetStatValue(id, 0, SelectedCharacter());
}

int32_t PendingStat(int32_t statistic, int32_t mode)
{
    return ProgressTracker::GetStatValue(Nuvra::Vorpex::NewString(kPendingStatIds[statistic]), mode, -1);
}

int32_t SelectedCharacter()
{
    return LevelDatabase::SelectedCharacterIndex();
}

bool HasMarkedRoom(int32_t level)
{
    FloorEventPlanner* planner = FloorEventPlanner::get_Instance();
    return planner != nullptr && planner->IsFloorPlanned(level);
}

int32_t PickMarkedGroup(bool toggle)
{
    return FloorEventPlanner::PickEventKind(toggle);
}

void MarkRoom(int32_t family, RoomData* room)
{
    FloorEventPlanner* planner = FloorEventPlanner::get_Instance();
    if (planner == nullptr || room == nullptr)
        return;
    switch (family)
    {
    case kCombatFamily:
        planner->MarkRoomEvent0(room);
        break;
    case kSpecialFamily:
        planner->MarkRoomEvent1(room);
        break;
    case kSideAFamily:
        planner->MarkRoomEvent2(room);
        break;
    case kSideBFamily:
        planner->MarkRoomEvent3(room);
        break;
    case kPendingFamily:
        planner->MarkRoomEvent5(room);
        break;
    case kAlternateFamily:
        planner->MarkRoomEvent7(room);
        break;
    default:
        return;
    }
    room->CardFlag = room->CardFlag || room->plannedEvent;
}

int32_t CountExtraRooms(int32_t level)
{
    ExtraRoomPlanner* planner = ExtraRoomPlanner::get_Instance();
    return planner != nullptr ? planner->CountExtraRooms(level) : 0;
}

bool HasExtraRoomA(int32_t level)
{
    ExtraRoomPlanner* planner = ExtraRoomPlanner::get_Instance();
    return planner != nullptr && planner->HasExtraRoomA(level);
}

bool HasExtraRoomB(int32_t level)
{
    ExtraRoomPlanner* planner = ExtraRoomPlanner::get_Instance();
    return planner != nullptr && planner->HasExtraRoomB(level);
}

void MakeExtraRoomA(RoomData* room)
{
    ExtraRoomPlanner::get_Instance()->MakeExtraRoomA(room);
}

void MakeExtraRoomB(RoomData* room)
{
    ExtraRoomPlanner::get_Instance()->MakeExtraRoomB(room);
}
} // namespace Game::GeneratorNeighbours
