#pragma once
// The condition kinds content can hold, registered with the game's
// classes so assets and prefabs find them by name.

namespace Game
{
void RegisterConditionClasses();
} // namespace Game
