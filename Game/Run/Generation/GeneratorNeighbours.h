#pragma once
// What the floor generator asks of its neighbours, in one place: the
// difficulty, the player's health, the progress statistics and the room
// planners' markings. A planner that is not in the scene answers as one
// that is switched off.

#include <cstdint>

namespace Game
{
class LevelDatabase;
class RoomData;

namespace GeneratorNeighbours
{
// The room families a marked room can go to (the planner's pick).
enum Family : int32_t
{
    kCombatFamily = 0,
    kSpecialFamily = 1,
    kSideAFamily = 2,
    kSideBFamily = 3,
    kPendingFamily = 5,
    kAlternateFamily = 6,
};

// The live level database; none raises NullReferenceException.
LevelDatabase* Tables();
// The flow controller's difficulty (its game-mode rule applied) and its
// stored value; none raises NullReferenceException.
int32_t Difficulty();
int32_t StoredDifficulty();
// The selected player at full health; no registry or player raises.
bool PlayerAtFullHealth();
// The floors of the level the selected character has completed.
int32_t FloorsCompleted(int32_t level);
// The three progress values and the character index DrawPendingKind reads.
int32_t PendingStat(int32_t statistic, int32_t mode);
int32_t SelectedCharacter();

// The room planner's answers: a marked room on the level, and its family.
bool HasMarkedRoom(int32_t level);
int32_t PickMarkedGroup(bool toggle);
// The planner's marking for the family; a marked record carries CardFlag.
void MarkRoom(int32_t family, RoomData* room);

// The extra-room planner's answers and rooms.
int32_t CountExtraRooms(int32_t level);
bool HasExtraRoomA(int32_t level);
bool HasExtraRoomB(int32_t level);
void MakeExtraRoomA(RoomData* room);
void MakeExtraRoomB(RoomData* room);
} // namespace GeneratorNeighbours
} // namespace Game
