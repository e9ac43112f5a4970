#pragma once
// The room a run starts in when the program is told one on its command
// line ("nuvra-game -forceroom 1 1HallB"): the level and the combat layout
// go to the console's forced level and room, which the first floor's
// generation honours (the start room takes the layout). The text is outside
// input: it is checked when the run's first floor is made, and a level or
// layout that is not there is logged and left out.

#include <string>

namespace Game
{
void SetForcedRoomText(const char* level, const char* name);
// When a floor state is made: the console told the level and room once.
void ApplyForcedRoom();
// The layout tier (0..2) whose combat layouts of the level hold the name;
// -1 when none does.
int ForcedRoomTier(int level, const std::string& name);
} // namespace Game
