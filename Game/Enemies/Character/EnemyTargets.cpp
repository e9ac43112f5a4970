// What an enemy's behaviours aim at: a selector's kind names the player (or
// its decoy), another enemy, a navigation target point, remains, an
// assigned object or the enemy itself. A query that finds nothing answers
// none, and the behaviour decides what to do without a target.

#include "Game/Combat/Targets/TargetPoint.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/LevelDatabase.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

namespace
{
// Without balance settings: the game's live-enemy cap.
constexpr int32_t kDefaultEnemyCap = 15;

// Answers the root object named in the enemy's settings, and none if that is unset, whereas
// ObjectOf answers the enemy's own object.
GameObject* RootOf(EnemyCharacter* enemy)
{
    return Object::op_Implicit(enemy) && Object::op_Implicit(enemy->settings->root) ? enemy->settings->root : nullptr;
}

GameObject* ObjectOf(EnemyCharacter* enemy)
{
    return Object::op_Implicit(enemy) ? enemy->get_gameObject() : nullptr;
}

// Turns a reference to a destroyed object into plain null, so a caller never receives a stale one.
GameObject* Alive(GameObject* object)
{
    return Object::op_Implicit(object) ? object : nullptr;
}
} // namespace

// A null selector stands for the first behaviour's own, which is how StrikeTarget asks. Most kinds
// only look something up, but kind 6 can change which target point the enemy holds.
GameObject* EnemyCharacter::GetTarget(TargetSelector* selector)
{
    if (selector == nullptr)
    {
        if (behaviours == nullptr || behaviours->GetCount() == 0 || !Object::op_Implicit((*behaviours)[0]))
            return nullptr;
        selector = (*behaviours)[0]->target;
        if (selector == nullptr)
            return nullptr;
    }
    const Vector3 body = Object::op_Implicit(bodyTransform) ? bodyTransform->get_position() : get_transform()->get_position();
    RunServices& level = GetRunServices();
    switch (selector->kind)
    {
    case 0:
    {
        // A forced target outranks both decoy and player, and works even when no player is
        // selected.
        if (Object::op_Implicit(forcedTarget))
            return forcedTarget;
        PlayerCharacter* player = SelectedPlayer();
        if (player == nullptr)
            return nullptr;
        // The decoy is looked up only while a player is selected, and from the enemy's own
        // position rather than its body's.
        if (targetsDecoy)
        {
            const Vector3 own = get_transform()->get_position();
            return Alive(EntityRegistry::get_Instance()->GetTargetNear(own.x, own.y, own.z));
        }
        return player->get_gameObject();
    }
    case 1:
        return RootOf(level.NearestOtherEnemy(this, body.x, body.y, body.z));
    // Differs from kind 1 in passing on the selector's sight demand and its resolved radius.
    case 2:
        return RootOf(LevelDatabase::FindNearestEnemy(selector->needSight, this, body, selector->resolvedRadius));
    case 3:
        return ObjectOf(level.RandomEnemy());
    case 4:
        return ObjectOf(level.NearestEnemyWithoutEffect(this, selector->index));
    case 5:
        return ObjectOf(level.RandomEnemyWithoutEffect(selector->index));
    case 6:
        return ClaimTargetPoint();
    case 7:
        return Alive(level.RandomTrackedRemains());
    case 8:
        return Alive(assignedTarget);
    case 9:
        return get_gameObject();
    // An unknown kind counts as no target.
    default:
        return nullptr;
    }
}

// Keeps one target point per enemy across calls, so repeated queries stay on the same point while
// it has a target.
GameObject* EnemyCharacter::ClaimTargetPoint()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->GetEnemies() == nullptr)
        return nullptr;
    // A full room wants no more summons at the points of the fallen.
    BalanceSettings* balance = BalanceSettings::get_Instance();
    const int32_t cap = balance != nullptr ? balance->MaxLiveEnemies : kDefaultEnemyCap;
    // Tested before the held point, so a full room answers none even to an enemy that already
    // holds one; the point stays held. With the default cap, 14 enemies pass and 15 do not.
    if (registry->GetEnemies()->GetCount() >= cap)
        return nullptr;
    if (targetPoint != nullptr)
    {
        if (targetPoint->HasTarget())
            return targetPoint->GetGameObject();
        // A held point that lost its target is released and put back in the registry's list before
        // another is sought.
        targetPoint->Release();
        if (registry->get_TargetPoints() != nullptr)
            registry->get_TargetPoints()->Add(targetPoint);
        // Cleared at once, so the enemy holds nothing if the search below finds no point.
        targetPoint = nullptr;
    }
    const Vector3 body = Object::op_Implicit(bodyTransform) ? bodyTransform->get_position() : get_transform()->get_position();
    TargetPoint* taken = GetRunServices().TakeNearestTargetPoint(body.x, body.y, body.z);
    if (taken == nullptr)
        return nullptr;
    // Remembered so that the next query returns this point instead of taking a further one.
    targetPoint = taken;
    return taken->GetGameObject();
}
} // namespace Game
