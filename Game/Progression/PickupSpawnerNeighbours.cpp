/*
 * Keeps the one slot through which the pickup spawner reaches its neighbours, built over a
 * base-class instance whose neutral answers serve as the null object.
 */
#include "Game/Progression/PickupSpawnerNeighbours.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Game
{
namespace
{
PickupSpawnerNeighbours s_NullNeighbours;
constinit Nuvra::ServiceSlot<PickupSpawnerNeighbours> s_Neighbours(s_NullNeighbours);
} // namespace

PickupSpawnerNeighbours& GetPickupSpawnerNeighbours()
{
    return s_Neighbours.Get();
}

PickupSpawnerNeighbours* SetPickupSpawnerNeighbours(PickupSpawnerNeighbours* neighbours)
{
    return s_Neighbours.Install(neighbours);
}
} // namespace Game
