#pragma once
// Registers the room card, its flip controller and its icon set.

namespace Game
{
void RegisterRoomCardClasses();
}
