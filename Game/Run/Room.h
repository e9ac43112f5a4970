#pragma once
// The room as the game core reaches it: its index on the floor. The room
// systems grow this class.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class Room : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(Room, NuvraEngine::ScriptBehaviour)
public:
    int32_t get_RoomIndex() { return roomIndex; }

    int32_t roomIndex;
};
} // namespace Game
