/*
 * Writes the floor's triangular board to the log, one line per row, then one line for rooms kept
 * outside the board.
 */
#include "Game/Run/Floor/FloorMapLog.h"

#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"

#include <string>

namespace Game
{
namespace
{
constexpr int32_t kFirstExtraIndex = 1000;

// Index 4, category 0 and kind 2 give "4 C0.2". The room must not be null.
std::string Cell(RoomData* room)
{
    return std::to_string(room->Index) + " C" + std::to_string(room->Category) + "." + std::to_string(room->Kind);
}

void Log(const std::string& line) { NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line.c_str(), line.size())); }
} // namespace

void LogFloorMap(RunGenerator* floor)
{
    const std::string prefix = "Floor map level " + std::to_string(floor->Level);
    for (int32_t row = 1; row <= floor->RowCount; ++row)
    {
        std::string line = prefix + " row " + std::to_string(row) + ":";
        // Row r holds r positions starting at r * (r - 1) / 2, so row 3 covers 3, 4 and 5. A
        // position without a room prints its number and "--".
        for (int32_t position = row * (row - 1) / 2; position < row * (row + 1) / 2; ++position)
        {
            RoomData* room = floor->FindRoomAt(position);
            line += position == row * (row - 1) / 2 ? " " : " | ";
            line += room != nullptr ? Cell(room) : std::to_string(position) + " --";
        }
        Log(line);
    }
    std::string extras;
    // The null test sits in the loop condition, so a floor without a room list simply has no
    // extras.
    for (int32_t at = 0; floor->Rooms != nullptr && at < floor->Rooms->GetCount(); ++at)
    {
        RoomData* room = (*floor->Rooms)[at];
        // Negative indices count as extras too, as no board position is below 0.
        if (room->Index >= kFirstExtraIndex || room->Index < 0)
            extras += (extras.empty() ? " " : " | ") + Cell(room);
    }
    if (!extras.empty())
        Log(prefix + " extra:" + extras);
}
} // namespace Game
