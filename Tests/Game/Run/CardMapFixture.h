#pragma once
// What the room-card map's tests share: a floor of hand-made records as the
// current floor, and a map in the running scene with every reference its
// fields hold (roots, anchors, the extra row's panel and button, the dim
// overlay with its collider, the message label, the board's renderer, the
// zoom's input release) and the card tests' card as its prefab. The map
// deals at once (no start delay).
//
//   MakeCore({.m_FlowController = true});
//   RoomCardMap* map = MakeBoard(Records({0, 1, 2}));
//   map->Open(2);

#include "Game/Run/CardMap/RoomCardMap.h"
#include "Tests/Game/Core/CoreArena.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game
{
class RoomData;
class RunGenerator;
} // namespace Game

namespace Game::Testing
{
using RoomList = System::Collections::Generic::List<RoomData*>;

// Face-down combat records of floor level 1 at the indices, in that order.
RoomList* Records(const std::vector<int32_t>& indices);
// A map object of that name with every reference but the card prefab; a
// scripted one on request.
RoomCardMap* MakeMapObject(const char* name, bool scripted = false);
// The floor holding the records becomes current and gets a fresh map
// dealing the card tests' card.
RoomCardMap* MakeBoard(RoomList* rooms, bool scripted = false);
// The game camera object, at the position looking along +z.
void MakeCamera(NuvraEngine::Vector3 position);
// The record indices of a card list, in list order: "5 4 3".
std::string Indices(RoomCardMap::List<RoomCard*>* cards);
// Steps single frames until the condition holds or the frames run out;
// whether it held.
template <class Condition>
bool StepUntil(GameArena& arena, int frames, Condition condition)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        if (condition())
            return true;
        arena.StepFrames(1);
    }
    return condition();
}
} // namespace Game::Testing
