#pragma once
// The seed a run starts with when the program is told one on its command
// line ("nuvra-game -seed 1234"): the shared generator is set to it when
// the run's first floor is generated, so one seed gives one run's floors
// whatever drew from the generator before (the objectives' deal draws as
// many times as the saved progress makes it). The program hands the text
// over before the engine starts; it is outside input, checked when it is
// applied.

namespace Game
{
void SetRunSeedText(const char* text);
// At a run's start: the seed waits for the run's first floor.
void ArmRunSeed();
// Before a floor is generated: the generator set to the given seed when a
// run has just started (nothing without one, or on later floors; an
// unreadable one is logged and left out).
void ApplyRunSeed();
} // namespace Game
