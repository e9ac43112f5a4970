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

    // --- Room events, as the floor event planner marks them ---------------------
    // Event type 0 with the base value, and a level value one random step
    // (0 or 1) above it.
    void ResetLevel(int32_t value);
    int32_t eventType;
    int32_t baseValue;
    int32_t levelValue;
    // Set by every marking of the planner.
    bool plannedEvent;
    // The forced-room option takes the alternative event 0 for this room.
    bool alternativeEvent;
    // Scaled by the planner's length factor in the room's event code.
    float lengthValue;
    // Set once the room's reward has been spawned.
    bool rewarded;
};
} // namespace Game
