#pragma once
// What a dying enemy's body leaves: its ragdoll switched to remains
// physics, a corpse of the remains prefab in its place, an animated body
// that stays while the enemy component goes, or only a target point on the
// graph where it fell when bodies are not kept.

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;

// The body handled; the object a corpse launch throws (none when nothing
// is thrown).
NuvraEngine::GameObject* LeaveBodyAtDeath(EnemyCharacter* enemy);
// The target point the enemy held back to the registry's pool.
void ReleaseHeldTargetPoint(EnemyCharacter* enemy);
} // namespace Game
