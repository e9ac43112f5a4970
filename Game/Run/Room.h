#pragma once
// The room as the game core reaches it: its index on the floor and its
// record. The room systems grow this class.

#include "Game/Run/RoomData.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class Room : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Room, NuvraEngine::ScriptBehaviour)
public:
    int32_t get_RoomIndex() { return roomIndex; }
    RoomData* get_Data() { return data; }
    // Whether the room shows weather: drawn against `chance` on the first
    // ask, the same answer after.
    bool HasWeather(float chance);

    int32_t roomIndex;
    RoomData* data;
    bool weatherDrawn;
    bool weatherShown;
};
} // namespace Game
