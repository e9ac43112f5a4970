#pragma once
// RoomCompletionHelper: entry points for a room's scene events (no game
// code calls them). Complete(room) completes the room 2 s later;
// SpawnRoomPrefab() places the completion prefab on the current room's
// first marker 1 s later, under the room.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class Room;

class RoomCompletionHelper : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomCompletionHelper, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kCompleteSeconds = 2.0f;
    static constexpr float kSpawnSeconds = 1.0f;
    static constexpr float kSpawnHeight = 0.1f;
    static constexpr const char* kSpawnResource = "Prefabs/RoomCompletionMark";

    void Complete(Room* target);
    void SpawnRoomPrefab();
    Nuvra::Vorpex::ManagedEnumerator CompleteLater();
    Nuvra::Vorpex::ManagedEnumerator SpawnLater();

    int32_t get_RoomIndex() { return roomIndex; }
    void set_RoomIndex(int32_t value) { roomIndex = value; }
    Room* get_Room() { return room; }
    void set_Room(Room* value) { room = value; }

    int32_t roomIndex;
    Room* room;
};
} // namespace Game
