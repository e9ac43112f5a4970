#pragma once
// Rooms made in the running arena for the encounter tests: a room object
// with its record, a drop point, a barrier and any contents, made the
// current room; and the level data with the weight tables and reward rows
// a room's drops read.
//
//   Room* room = MakeRoomObject({"Reward Room", Vector3(2, 0, 3), true, 1});
//   LevelDatabase* data = MakeLevelData();

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Game
{
class LevelDatabase;
class Room;
class RoomEncounter;
} // namespace Game

namespace NuvraEngine
{
class GameObject;
}

namespace Game::Testing
{
class FakeServices;

struct RoomShape
{
    const char* m_Name = "Room";
    NuvraEngine::Vector3 m_DropPoint = NuvraEngine::Vector3(2.0f, 0.0f, 3.0f);
    bool m_Barrier = true;
    // Children carrying the pickup content marker.
    int32_t m_Contents = 0;
    int32_t m_Kind = 0;
};

// The room object, made the registry's current room.
Room* MakeRoomObject(const RoomShape& shape);

// The level data of the drop tests (made once, reused after).
LevelDatabase* MakeLevelData();
void SetWeights(LevelDatabase* data, std::initializer_list<int32_t> bundleWeights,
                std::vector<std::vector<int32_t>> rewardRows);

// The pickups requested since the last call, in order ("drop <kind> ...",
// "item <kind> ..." with their positions), and the rooms completed.
std::vector<std::string> TakePickups(FakeServices& fakes);

// A room prefab of the test content ("Rooms/<name>") placed at the point
// with its room component and a record of the kind (modified: the record's
// modifier flag), made the current room.
Room* PlaceRoom(const char* prefab, NuvraEngine::Vector3 at, int32_t index, int32_t kind, bool modified);

// Traces, frame by frame, what happens in one room: the pickups requested,
// the objects spawned under the room, the group's enemies, the barrier
// lowering and the completions ("<what> <x> <y> <z>" with positions).
class RoomWatch
{
public:
    RoomWatch(FakeServices& fakes, Room* room, RoomEncounter* encounter);
    void Frame();

private:
    FakeServices& m_Fakes;
    Room* m_Room;
    RoomEncounter* m_Encounter;
    NuvraEngine::GameObject* m_Barrier;
    int32_t m_Children;
    int32_t m_Enemies = 0;
    bool m_Lowered = false;
};
std::vector<std::string> TakeCompletions(FakeServices& fakes);
} // namespace Game::Testing
