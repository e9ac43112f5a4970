/*
 * Answers two questions about the registry's enemies in the ground plane: which one best fits an
 * aim direction, and in what order they lie from a point. Both walk the registry's list afresh,
 * skip entries that are no longer live and keep nothing between calls. The aim query measures to
 * an enemy's body transform, the distance ranking to its root transform. Without a registry the
 * first gives null and the second an empty list.
 */
#include "Game/Run/LevelDatabase.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::Vector3;

namespace
{
// Scores at or above this never win.
constexpr float kNoScore = 1000.0f;

Vector3 Flat(Vector3 v)
{
    return Vector3(v.x, 0.0f, v.z);
}

// A collider counts when its object or that object's direct parent is registered; a collider
// nested deeper under a registered object does not.
bool IsWorldObstacle(EntityRegistry* registry, NuvraEngine::Collider* collider)
{
    NuvraEngine::GameObject* object = collider->get_gameObject();
    if (ListContains(registry->statWorldObjects, object))
        return true;
    NuvraEngine::Transform* parent = object->get_transform()->get_parent();
    return parent != nullptr && ListContains(registry->statWorldObjects, parent->get_gameObject());
}
} // namespace

EnemyCharacter* LevelDatabase::FindBestEnemyInDirection(bool requireSight, bool refuseBlocked, Vector3 origin,
                                                        Vector3 direction, float maxAngle, float maxDistance,
                                                        float angleWeight)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr)
        return nullptr;
    const Vector3 ground = Flat(origin);
    const Vector3 aim = Vector3::Normalize(Flat(direction));
    const int32_t obstacleMask = 1 << GameUtil::get_Layer9();
    // Only the first hit on the obstacle layer is looked at, and it refuses the whole query even
    // if an enemy stands in front of it. A hit that is not a registered world object refuses
    // nothing.
    if (refuseBlocked)
    {
        NuvraEngine::RaycastHit hit;
        if (NuvraEngine::Physics::Raycast(ground, aim, hit, maxDistance, obstacleMask) && hit.get_collider() != nullptr &&
            IsWorldObstacle(registry, hit.get_collider()))
            return nullptr;
    }
    EnemyCharacter* best = nullptr;
    float bestScore = kNoScore;
    auto* enemies = registry->GetEnemies();
    for (int32_t index = 0; index < enemies->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*enemies)[index];
        if (!NuvraEngine::Object::op_Implicit(enemy))
            continue;
        const Vector3 toEnemy = Flat(enemy->get_BodyTransform()->get_position()) - ground;
        const float distance = toEnemy.get_magnitude();
        if (requireSight && IsHiddenByObstacle(ground, enemy, maxDistance))
            continue;
        // The radius lets a body that reaches into range count: at maxDistance 10 and radius 0.5,
        // a centre 10.4 away still passes.
        if (distance > maxDistance + enemy->get_Radius())
            continue;
        const float angle = Vector3::Angle(aim, toEnemy);
        // Lower is better. With weight 0.1, an enemy 5 away at 20 degrees scores 7 and loses to
        // one 6 away straight ahead, which scores 6.
        const float score = distance + angle * angleWeight;
        // The strict comparison leaves a tie with the earlier enemy.
        if (angle <= maxAngle && score < bestScore)
        {
            best = enemy;
            bestScore = score;
        }
    }
    return best;
}
std::vector<EnemyCharacter*> LevelDatabase::GetEnemiesByDistance(Vector3 position)
{
    std::vector<std::pair<float, EnemyCharacter*>> ranked;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    auto* enemies = registry != nullptr ? registry->GetEnemies() : nullptr;
    for (int32_t at = 0; enemies != nullptr && at < enemies->GetCount(); ++at)
    {
        EnemyCharacter* enemy = (*enemies)[at];
        if (!NuvraEngine::Object::op_Implicit(enemy))
            continue;
        // Squared distance sorts the same as distance and saves the square root.
        ranked.emplace_back(Flat(enemy->GetRootTransform()->get_position() - position).get_sqrMagnitude(), enemy);
    }
    // Compares the distance only; comparing whole pairs would settle ties by pointer value, and a
    // plain sort could lose the registry's order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<EnemyCharacter*> result;
    for (const auto& entry : ranked)
        result.push_back(entry.second);
    return result;
}
} // namespace Game
