#pragma once
// Registration of the tuning tables, the turn table, the curve and
// placement helpers, the state machine and the summoner fight with the
// arena pieces it drives.

namespace Game
{
void RegisterWorldTuningClasses();
} // namespace Game
