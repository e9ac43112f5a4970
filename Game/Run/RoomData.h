#pragma once
// The per-room record as the game core reaches it: the room's kind and
// index on the floor and its completed flag. The run generation grows
// this class.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class RoomData : public System::Object
{
    VORPEX_CLASS(RoomData, System::Object)
public:
    int32_t roomKind;
    int32_t roomIndex;
    bool completed;
    // The room's grade (0-2), which scores its completion.
    int32_t grade;
    // Set once the room's reward has been spawned.
    bool rewarded;
};
} // namespace Game
