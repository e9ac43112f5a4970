#pragma once
// What the room card asks of neighbours that are not built yet: the first
// upgrade collection's reveal and second-sight upgrades. The null answers
// are neutral (neither upgrade owned); tests install their own.
//
//   if (GetRoomCardNeighbours().IsRevealUpgradeActive()) ...

namespace Game
{
class RoomCardNeighbours
{
public:
    virtual ~RoomCardNeighbours() = default;
    virtual bool IsRevealUpgradeActive() { return false; }
    virtual bool IsSecondSightActive() { return false; }
};
RoomCardNeighbours& GetRoomCardNeighbours();
RoomCardNeighbours* SetRoomCardNeighbours(RoomCardNeighbours* neighbours);
} // namespace Game
