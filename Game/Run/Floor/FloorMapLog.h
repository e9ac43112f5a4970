#pragma once
// The floor's map in the log, one line per row of the triangle, so a run
// shows which floor its seed gave:
//   "Floor map level 1 row 3: 3 C1.0 | 4 -- | 5 S2.1"
// (each position with its room's category and kind, "--" for no room;
// the extra row and the bonus card on a last line when the floor has them).

namespace Game
{
class RunGenerator;

void LogFloorMap(RunGenerator* floor);
} // namespace Game
