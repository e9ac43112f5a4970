// The enemy searches by cone and by nearness that the dash's missiles
// choose their targets with, and the obstacle sight test they share with
// the aim's best-enemy search. All measure in the ground plane.

#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Queries/EnemyScan.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <utility>

namespace Game
{
using NuvraEngine::Vector3;

using EnemyScan::Flat;

namespace
{
// The registry's enemies with their ground-plane offset from a point.
template <class Visit>
void ForEachEnemyFlat(Vector3 from, Visit&& visit)
{
    EnemyScan::ForEachEnemy(from, [&](EnemyCharacter* enemy, Vector3 offset) { visit(enemy, Flat(offset)); });
}
} // namespace

bool LevelDatabase::IsHiddenByObstacle(Vector3 origin, EnemyCharacter* enemy, float maxDistance)
{
    const Vector3 ground = Flat(origin);
    const Vector3 toEnemy = Flat(enemy->get_BodyTransform()->get_position()) - ground;
    // The enemy's own layer takes part so that an obstacle behind it does
    // not count.
    const int32_t mask = (1 << GameUtil::get_Layer9()) | (1 << enemy->get_gameObject()->get_layer());
    NuvraEngine::RaycastHit hit;
    return NuvraEngine::Physics::Raycast(ground, Vector3::Normalize(toEnemy), hit, maxDistance, mask) &&
           hit.get_collider() != nullptr && hit.get_collider()->get_gameObject()->get_layer() == GameUtil::get_Layer9();
}

std::vector<EnemyCharacter*> LevelDatabase::FindEnemiesInCone(bool sightTest, Vector3 apex, Vector3 axis, float range,
                                                              float opening)
{
    const Vector3 direction = Flat(axis);
    std::vector<EnemyCharacter*> found;
    ForEachEnemyFlat(apex, [&](EnemyCharacter* enemy, Vector3 offset) {
        const float reach = range + enemy->get_Radius();
        if (offset.get_sqrMagnitude() > reach * reach || Vector3::Angle(direction, offset) > opening * 0.5f)
            return;
        if (sightTest && IsHiddenByObstacle(apex, enemy, reach))
            return;
        found.push_back(enemy);
    });
    return found;
}

std::vector<EnemyCharacter*> LevelDatabase::FindNearestEnemies(int32_t count, bool sightTest, Vector3 centre,
                                                               float range)
{
    std::vector<std::pair<float, EnemyCharacter*>> ranked;
    ForEachEnemyFlat(centre, [&](EnemyCharacter* enemy, Vector3 offset) {
        const float reach = range + enemy->get_Radius();
        const float squared = offset.get_sqrMagnitude();
        if (squared > reach * reach || (sightTest && IsHiddenByObstacle(centre, enemy, reach)))
            return;
        ranked.emplace_back(squared, enemy);
    });
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<EnemyCharacter*> nearest;
    for (size_t index = 0; index < ranked.size() && static_cast<int32_t>(index) < count; ++index)
        nearest.push_back(ranked[index].second);
    return nearest;
}
} // namespace Game
