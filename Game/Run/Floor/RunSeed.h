#pragma once
// The seed a run starts with when the program is told one on its command
// line ("nuvra-game -seed 1234"): the shared generator is set to it when a
// run starts, so one seed gives one run's floors (and the noise tables
// their fields). The program hands the text over before the engine starts;
// it is outside input, checked when the run starts.

#include <cstdint>

namespace Game
{
void SetRunSeedText(const char* text);
// At a run's start: the generator set to the given seed (nothing without
// one; an unreadable one is logged and left out). The run's plan is drawn
// from it at once.
void ApplyRunSeed();
// When a new run's upgrades are set up (their order, rarities and prices
// are drawn at the character's choice, before the run itself starts): a
// seeded program sets the generator to the seed's own loadout stream, so
// those draws do not depend on the clock the engine seeded the generator
// from at start-up or on how long the menus took. Nothing without a seed;
// an unreadable one is reported when the run starts.
void ApplyRunSeedToLoadout();
// When the floor state of a run's first floor is made: after a seeded start
// the generator is set to the seed again before the state's own draw, so
// that draw does not depend on how often the scene load drew (the
// objectives' deal alone draws as often as the saved progress makes it).
// The floor stays pending for its generation.
void ApplyRunSeedToFirstFloorState();
// Before a floor is generated: the first floor after a seeded start sets
// the generator to the seed again, so the map does not depend on how many
// frames (each free to draw) the loading took.
void ApplyRunSeedToFirstFloor();
// A seeded run's own stream for draws that come at moments play decides
// (a board event comes when the player spends its charge, after however
// many frames, each free to draw): while a section is open the shared
// generator runs the stream of the section's salt, which starts from the
// seed when the run starts and goes on where its last section stopped;
// when the section closes the generator takes back the state it had. A
// program without a seed draws from the shared generator as it stands.
//
//   { const RunSideStream stream(kBoardEventStream); Draw(map); }
class RunSideStream
{
public:
    explicit RunSideStream(int32_t salt);
    ~RunSideStream();
    RunSideStream(const RunSideStream&) = delete;
    RunSideStream& operator=(const RunSideStream&) = delete;

private:
    int32_t m_Salt;
    int32_t m_Outer = 0;
    bool m_Open = false;
};
} // namespace Game
