#pragma once
// The encounter set-up of a run room, kind by kind, as the room systems
// will perform it: a table of the spawn operations each room kind calls,
// so the tests exercise every kind through the encounter's own operations.
//
//   RoomEncounter* encounter = room->get_gameObject()->AddComponent<RoomEncounter>();
//   SetUpEncounter(encounter, room, values);

#include <cstdint>

namespace Game
{
class Room;
class RoomEncounter;
} // namespace Game

namespace Game::Testing
{
// The run settings a room with its modifier flag reads.
struct RoomSetupValues
{
    int32_t m_RingCount = 4;
    int32_t m_DropAmount = 3;
    int32_t m_TripleCount = 1;
    int32_t m_RewardBundles = 1;
    int32_t m_RewardMultiplier = 2;
    int32_t m_BonusItem = 7;
};

// The resources the table's prefab kinds spawn (kinds 0 and 1, 2 and 6, 7).
inline constexpr const char* kRoomPropResource = "Rooms/RoomProp";
inline constexpr const char* kRoomMarkerPropResource = "Rooms/RoomMarkerProp";
inline constexpr const char* kRoomPortalResource = "Rooms/RoomPortal";

// Starts the content watch, stores the room, then spawns the room's
// contents inside its record's seeded section (only the completion when
// they were spawned before).
void SetUpEncounter(RoomEncounter* encounter, Room* room, const RoomSetupValues& values);
} // namespace Game::Testing
