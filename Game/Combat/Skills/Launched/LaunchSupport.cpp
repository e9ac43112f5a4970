/*
 * Gives the launched skills their starting transform, their projectile record and their choice of
 * target. The target search is one pass over the registry's enemies that drops height from both
 * distance and angle, then keeps the lowest score. It holds no state, so each call judges the
 * enemies as they stand at that moment.
 */
#include "Game/Combat/Skills/Launched/LaunchSupport.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/NumberConversion.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"

#include <cmath>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

NuvraEngine::Transform* CastPointOf(PlayerCharacter* player)
{
    NuvraEngine::Obj<PlayerCharacter> checked(player);
    if (NuvraEngine::Obj<NuvraEngine::Transform>(checked->castAnchorA))
        return checked->castAnchorA;
    return checked->get_BodyTransform();
}

ProjectileBasicData ShotData(LeveledUpgrade* skill, int32_t damage, float speed, float lifetime)
{
    // The flags are passed by position, so two swapped ones could still compile; check the order
    // against the ProjectileBasicData constructor when changing this line.
    return ProjectileBasicData(damage, skill->heavy, skill->bigShake, skill->knockback, true, false, speed, lifetime);
}

EnemyCharacter* FindBestEnemyInCone(Vector3 position, Vector3 direction, float maxAngle, float range)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->GetEnemies() == nullptr)
        return nullptr;
    // Height is dropped here and for each enemy below: one that is 3 along x, 4 along z and 10
    // higher counts as 5 away.
    const Vector3 flatDirection(direction.x, 0.0f, direction.z);
    EnemyCharacter* best = nullptr;
    float bestScore = 0.0f;
    auto* enemies = registry->GetEnemies();
    for (int32_t at = 0; at < enemies->GetCount(); ++at)
    {
        EnemyCharacter* enemy = (*enemies)[at];
        // Zero health counts as dead even where get_IsDead does not say so yet. The body is tested
        // too, so callers can use the result's body transform.
        if (!NuvraEngine::Object::op_Implicit(enemy) || enemy->get_IsDead() || enemy->health->current <= 0.0f ||
            !NuvraEngine::Object::op_Implicit(enemy->get_BodyTransform()))
            continue;
        const Vector3 to = enemy->get_BodyTransform()->get_position() - position;
        const Vector3 flatTo(to.x, 0.0f, to.z);
        const float distance = flatTo.get_magnitude();
        if (distance > range + enemy->get_Radius())
            continue;
        // An enemy exactly on the point has no direction to measure, so it counts as straight
        // ahead.
        const float angle = distance > 0.0f ? Vector3::Angle(flatDirection, flatTo) : 0.0f;
        // The limit applies to each side, so a maxAngle of 90 covers the whole half plane ahead.
        if (angle > maxAngle)
            continue;
        // Ten degrees cost as much as one unit of distance. An enemy 5 away straight ahead scores
        // 5 and beats one 3 away at 40 degrees, which scores 7. On a tie the enemy earlier in the
        // list stays.
        const float score = distance + 0.1f * angle;
        if (best == nullptr || score < bestScore)
        {
            best = enemy;
            bestScore = score;
        }
    }
    return best;
}
} // namespace Game
