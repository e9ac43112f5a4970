#pragma once
// The small scene components beside the run code: the rotator, the enemy
// attack relay and the death-blast zone (with the upgrade it copies from).

namespace Game
{
void RegisterRunWorldClasses();
} // namespace Game
