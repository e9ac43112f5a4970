#pragma once
// What the launched skills share: the point they fire from, the player's
// attack multiplier applied to a per-level damage, the projectile record
// built from a skill's hit flags, and a placement that refuses an unset
// prefab or a clone that is not a game object with the managed exception
// instead of leaving a half-built shot behind.
//
//   GameObject* shot = PlaceFromPrefab(projectilePrefab, CastPointOf(player)->get_position(), rotation);
//   shot->GetComponent<Projectile>()->SetData(ShotData(this, ScaledDamage(player, damage), speed, lifetime));

#include "Game/Combat/ProjectileBasicData.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class LeveledUpgrade;
class PlayerCharacter;

// The player's cast anchor, or its body where the rig has none.
NuvraEngine::Transform* CastPointOf(PlayerCharacter* player);
// The skill's heavy, big-shake and knock-back flags, guard break on, area
// hit off.
ProjectileBasicData ShotData(LeveledUpgrade* skill, int32_t damage, float speed, float lifetime);
// A copy of the prefab at the point. An unset prefab raises
// NullReferenceException, a clone that is not a game object
// InvalidCastException (the clone is destroyed first).
NuvraEngine::GameObject* PlaceFromPrefab(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 position,
                                         NuvraEngine::Quaternion rotation);
// The live enemy within range (plus its radius) of the point on the ground
// plane and at most maxAngle degrees off the direction with the smallest
// distance + 0.1 × angle; null when none.
EnemyCharacter* FindBestEnemyInCone(NuvraEngine::Vector3 position, NuvraEngine::Vector3 direction, float maxAngle,
                                    float range);
} // namespace Game
