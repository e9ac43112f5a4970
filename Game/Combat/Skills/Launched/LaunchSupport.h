#pragma once
// What the launched skills share: the point they fire from, the player's
// attack multiplier applied to a per-level damage, the projectile record
// built from a skill's hit flags; shots are cloned with Place
// (PlacedPlacement.h), which refuses a bad prefab before a half-built shot
// is left behind.
//
//   GameObject* shot = Place(projectilePrefab, CastPointOf(player)->get_position(), rotation);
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
// The live enemy within range (plus its radius) of the point on the ground
// plane and at most maxAngle degrees off the direction with the smallest
// distance + 0.1 × angle; null when none.
EnemyCharacter* FindBestEnemyInCone(NuvraEngine::Vector3 position, NuvraEngine::Vector3 direction, float maxAngle,
                                    float range);
} // namespace Game
