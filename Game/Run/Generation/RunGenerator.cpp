// The generator's construction, its grid helpers, the room draw every
// placing step shares, and the class description.

#include "Game/Run/Generation/RunGenerator.h"

#include "Game/Core/Support/ListEdits.h"
#include "Game/Run/CardMap/BoardGeometry.h"
#include "Game/Run/Rooms/RoomData.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <unordered_map>

namespace Game
{
namespace
{
// Whether the room at the position is reachable, with the answers of the
// positions already asked (a deep floor would otherwise ask each row's
// positions once for every path through them).
bool ReachableFrom(RunGenerator* floor, RoomData* room, std::unordered_map<int32_t, bool>& known)
{
    if (room == nullptr || room->SpecialFlag || room->CardStateC || room->CardStateD)
        return false;
    const int32_t position = room->Index;
    if (position >= 0 && position <= 2)
        return true;
    const auto found = known.find(position);
    if (found != known.end())
        return found->second;
    const int32_t row = RunGenerator::RowOfPosition(position);
    bool reachable = false;
    // Left parent first; a parent counts only when it lies in the row above.
    for (const int32_t parent : {position - row, position - row + 1})
        if (!reachable && parent >= 0 && RunGenerator::RowOfPosition(parent) == row - 1)
            reachable = ReachableFrom(floor, floor->FindRoomAt(parent), known);
    known[position] = reachable;
    return reachable;
}
} // namespace

void RunGenerator::ManagedConstructor()
{
    GameState::ManagedConstructor();
    MarkedGroup = -1;
}

int32_t RunGenerator::RowOfPosition(int32_t position) { return BoardGeometry::RowOf(position); }

RoomData* RunGenerator::FindRoomAt(int32_t position)
{
    if (Rooms == nullptr)
        return nullptr;
    for (int32_t i = 0; i < Rooms->GetCount(); ++i)
        if ((*Rooms)[i]->Index == position)
            return (*Rooms)[i];
    return nullptr;
}

RoomData* RunGenerator::TakeRandomRoom()
{
    if (UnassignedPositions == nullptr || UnassignedPositions->GetCount() == 0)
    {
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString("Floor generator: no unassigned position is left to take a room from"));
        return nullptr;
    }
    const int32_t at = TestFloors ? 0 : NuvraEngine::Random::Range(0, UnassignedPositions->GetCount());
    const int32_t position = (*UnassignedPositions)[at];
    ListRemoveAt(UnassignedPositions, at);
    return FindRoomAt(position);
}

bool RunGenerator::IsReachable(RoomData* room)
{
    std::unordered_map<int32_t, bool> known;
    return ReachableFrom(this, room, known);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RunGenerator, "Game", "RunGenerator", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
