#pragma once
// LevelDatabase as the player's aiming reaches it: the best enemy in a
// direction (the aim's lock-on and the dash's snap). The run generation
// grows this class with its level data.
//
//   EnemyCharacter* best = LevelDatabase::FindBestEnemyInDirection(false, true, origin, aim, 30, 10, 0.1f);

#include "ScriptingAPI/Math/Vectors.h"

#include <vector>

namespace Game
{
class EnemyCharacter;

class LevelDatabase
{
public:
    // In the ground plane: the registry's enemy with the lowest distance +
    // angle × weight within the angle and the distance (plus its radius),
    // or null. With refuseBlocked a world obstacle along the direction
    // refuses every enemy; with requireSight an obstacle before an enemy
    // hides it.
    static EnemyCharacter* FindBestEnemyInDirection(bool requireSight, bool refuseBlocked, NuvraEngine::Vector3 origin,
                                                    NuvraEngine::Vector3 direction, float maxAngle, float maxDistance,
                                                    float angleWeight);
    // The registry's live enemies, nearest first by horizontal distance
    // from the position (no sight test); equal distances keep their order.
    static std::vector<EnemyCharacter*> GetEnemiesByDistance(NuvraEngine::Vector3 position);
};
} // namespace Game
