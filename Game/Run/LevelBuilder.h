#pragma once
// LevelBuilder: turns a floor's room records into room objects in the
// scene. A plain object; callers make a fresh one per job. Building rooms
// from level text comes with the room work; until then the builder keeps
// what it was asked to build, so the floor's set-up runs end to end.
//
//   LevelBuilder* builder = Nuvra::Vorpex::New<LevelBuilder>();
//   builder->BuildFloor(floor->Rooms);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
class RoomData;

class LevelBuilder : public System::Object
{
    VORPEX_CLASS(LevelBuilder, System::Object)
public:
    void BuildFloor(System::Collections::Generic::List<RoomData*>* rooms)
    {
        BuiltRooms = rooms;
        ++FloorsBuilt;
    }

    // One room at a position (the card map's added and rebuilt rooms).
    void BuildRoom(RoomData* record, NuvraEngine::Vector3 position)
    {
        LastRoom = record;
        LastRoomPosition = position;
        ++RoomsBuilt;
    }

    // The records of the last floor asked for, and how many floors were.
    System::Collections::Generic::List<RoomData*>* BuiltRooms;
    int32_t FloorsBuilt;
    RoomData* LastRoom;
    NuvraEngine::Vector3 LastRoomPosition;
    int32_t RoomsBuilt;
};
} // namespace Game
