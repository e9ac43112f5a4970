#pragma once
// A room's encounter set up with chosen run counts: the floor event
// planner the set-up reads is given the counts first (one is made when the
// scene has none), so a test fixes what a modified room spawns.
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
// The run counts a room with its modifier flag reads.
struct RoomSetupValues
{
    int32_t m_RingCount = 4;
    int32_t m_DropAmount = 3;
    int32_t m_TripleCount = 1;
    int32_t m_RewardBundles = 1;
    int32_t m_RewardMultiplier = 2;
    int32_t m_BonusItem = 7;
    // The planner's full-bundles switch for the reward rooms.
    bool m_FullBundles = false;
};

void SetUpEncounter(RoomEncounter* encounter, Room* room, const RoomSetupValues& values);
} // namespace Game::Testing
