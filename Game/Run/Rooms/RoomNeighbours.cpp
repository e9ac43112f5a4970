#include "Game/Run/Rooms/RoomNeighbours.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Game
{
namespace
{
RoomNeighbours s_NullNeighbours;
constinit Nuvra::ServiceSlot<RoomNeighbours> s_Neighbours(s_NullNeighbours);
} // namespace

RoomNeighbours& GetRoomNeighbours()
{
    return s_Neighbours.Get();
}

RoomNeighbours* SetRoomNeighbours(RoomNeighbours* neighbours)
{
    return s_Neighbours.Install(neighbours);
}
} // namespace Game
