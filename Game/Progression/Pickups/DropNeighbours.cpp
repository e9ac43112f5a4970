/*
 * Keeps the one shared DropNeighbours in a service slot built around a do-nothing default, so
 * callers get a reference and need no null check.
 */
#include "Game/Progression/Pickups/DropNeighbours.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Game
{
namespace
{
DropNeighbours s_NullDropNeighbours;
constinit Nuvra::ServiceSlot<DropNeighbours> s_DropNeighbours(s_NullDropNeighbours);
} // namespace

DropNeighbours& GetDropNeighbours()
{
    return s_DropNeighbours.Get();
}

DropNeighbours* SetDropNeighbours(DropNeighbours* neighbours)
{
    return s_DropNeighbours.Install(neighbours);
}
} // namespace Game
