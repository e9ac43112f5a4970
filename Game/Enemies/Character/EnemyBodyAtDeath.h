#pragma once
// What a dying enemy's body leaves: its ragdoll switched to remains
// physics, a corpse of the remains prefab in its place, or a target point
// on the graph where it fell; and the target point it held goes back to
// the registry's pool.

namespace Game
{
class EnemyCharacter;

void LeaveBodyAtDeath(EnemyCharacter* enemy);
} // namespace Game
