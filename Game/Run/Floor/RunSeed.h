#pragma once
// The seed a run starts with when the program is told one on its command
// line ("nuvra-game -seed 1234"): the shared generator is set to it when a
// run starts, so one seed gives one run's floors. The program hands the
// text over before the engine starts; it is outside input, checked when
// the run starts.

namespace Game
{
void SetRunSeedText(const char* text);
// At a run's start: the generator set to the given seed (nothing without
// one; an unreadable one is logged and left out). The run's plan is drawn
// from it at once.
void ApplyRunSeed();
// Before a floor is generated: the first floor after a seeded start sets
// the generator to the seed again, so the map does not depend on how many
// frames (each free to draw) the loading took.
void ApplyRunSeedToFirstFloor();
} // namespace Game
