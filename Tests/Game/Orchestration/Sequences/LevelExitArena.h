#pragma once
// What the level exit's arena tests share: an exit built in the running
// scene with short timings, its three camera curves as probes that trace
// their begin and end, and the fakes' calls drained into the trace as
// they happen, so one trace tells the whole sequence frame by frame.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Sequences/LevelExitSequence.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Game::Testing
{

struct ExitParts
{
    // The exit at the origin, its stand point at (0, 0, 3), the player at (5, 0, 0).
    LevelExitSequence* m_Exit = nullptr;
    PlayerCharacter* m_Player = nullptr;
    Room* m_Room = nullptr;
};

// The core with a player and flow controller, a current room "Home Room",
// and the exit with every object and curve it uses.
ExitParts MakeExit();

// Moves the player's body.
void PlacePlayer(PlayerCharacter* player, float x, float z);

// Every new call of the fakes since the last drain, one trace line each,
// and the exit's phase and its curves' flights when they changed. After
// the first frame (the curves' Start looks for the rig's camera, which the
// arena has not) the curves get a camera object of their own to fly.
class CallDrain
{
public:
    explicit CallDrain(FakeServices& fakes) : m_Fakes(fakes) {}
    void Watch(LevelExitSequence* exit) { m_Exit = exit; }
    void Drain();
    // Steps the frames one at a time, draining after each.
    void Step(GameArena& arena, int frames);

private:
    FakeServices& m_Fakes;
    LevelExitSequence* m_Exit = nullptr;
    size_t m_Ui = 0;
    size_t m_Panels = 0;
    size_t m_Sounds = 0;
    size_t m_Run = 0;
    size_t m_Progression = 0;
    int m_Phase = -1;
    bool m_CurvesReady = false;
    bool m_Flying[3] = {};
};

// The input kit started on the game's own data, as the main scene's
// manager does: the exit's skip waits for the kit.
void StartGameKit();

// One scenario's fakes, exit (on a level, with the game's input kit when
// asked) and the drain watching it, before the first frame.
//
//   ExitScene scene(3, true);
//   scene.m_Drain.Step(arena, 1);
struct ExitScene
{
    ExitScene(int32_t level, bool withKit);
    FakeServices m_Fakes;
    ExitParts m_Parts;
    CallDrain m_Drain{m_Fakes};
};

// A key going down (true) or up before the next frame.
void FeedKey(GameArena& arena, int code, bool down);
} // namespace Game::Testing
