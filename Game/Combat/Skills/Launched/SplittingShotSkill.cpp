/*
 * Picks a target, turns the new shot part of the way toward it and hands the rest of the turning
 * to the shot's homing. Use and a split's delayed call both go through Fire, so a split shot
 * searches for its own target and computes its own damage. Nothing is passed on from the parent
 * shot but a position and a yaw.
 */
#include "Game/Combat/Skills/Launched/SplittingShotSkill.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/Launched/SplittingProjectile.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

void SplittingShotSkill::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    spreadAngle = 120.0f;
    splitDelay = 0.2f;
    maxInitialTurn = 60.0f;
    coneAngle = 90.0f;
    coneRange = 15.0f;
}

int32_t SplittingShotSkill::Damage()
{
    // Evaluated for each shot fired, so a split shot uses the level and multiplier of its own
    // launch, not those of the shot that killed.
    return RoundedScaledDamage(player, LevelValue(level, damageLevel1, damageLevel2, damageLevel3));
}

void SplittingShotSkill::Use()
{
    LeveledUpgrade::Use();
    NuvraEngine::Transform* castPoint = CastPointOf(player);
    Fire(castPoint->get_position(), player->get_BodyTransform()->get_rotation());
}

void SplittingShotSkill::Fire(Vector3 position, Quaternion rotation)
{
    // Forward is +Z in local space; rotating it gives the direction the cone is centred on.
    const Vector3 forward = rotation * Vector3(0.0f, 0.0f, 1.0f);
    EnemyCharacter* target = FindBestEnemyInCone(position, forward, coneAngle, coneRange);
    // The search skips enemies without a live body, so a null here means that no target was found.
    // A split does not pick the enemy it came from either, as dead ones are skipped.
    NuvraEngine::Transform* targetBody = target != nullptr ? target->get_BodyTransform() : nullptr;

    GameObject* copy = Place(projectilePrefab, position, rotation);
    SplittingProjectile* shot = copy->GetComponent<SplittingProjectile>();
    if (!NuvraEngine::Object::op_Implicit(shot))
    {
        // A prefab without the shot's component: nothing half-built stays.
        NuvraEngine::Object::Destroy(copy);
        NuvraEngine::RaiseNullObjReference();
    }
    // The lifetime comes from the clone and must be read before Init overwrites its data.
    const ProjectileBasicData values = ShotData(this, Damage(), projectileSpeed, shot->data.lifetime);

    if (targetBody != nullptr)
    {
        const float yaw = GameUtil::SignedYaw(forward);
        // Yaw on the ground plane: a target below the shot is no turn.
        Vector3 toTarget = targetBody->get_position() - position;
        toTarget.y = 0.0f;
        const float wanted = GameUtil::SignedYaw(toTarget);
        // The shorter way round, so a target just across the ±180 seam is
        // not turned away from.
        const float turn = NuvraEngine::Mathf::DeltaAngle(yaw, wanted);
        // The turn is capped but keeps its side. From yaw 170 to a target at -150, turn is 40 and
        // is applied in full, giving 210, the same heading as -150. A turn of -80 becomes -60 with
        // the default cap, and homing covers the other 20.
        const float applied = std::fabs(turn) < maxInitialTurn ? turn : std::copysign(maxInitialTurn, turn);
        // Only yaw is set, so a shot with a target starts level even if the given rotation was
        // tilted; without a target that rotation stays.
        copy->get_transform()->set_rotation(Quaternion::Euler(0.0f, yaw + applied, 0.0f));
    }
    shot->Init(this, values, targetBody);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SplittingShotSkill, "Game", "SplittingShotSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(projectilePrefab, kFieldPublic)
    VORPEX_FIELD(damageLevel1, kFieldPublic)
    VORPEX_FIELD(damageLevel2, kFieldPublic)
    VORPEX_FIELD(damageLevel3, kFieldPublic)
    VORPEX_FIELD(projectileSpeed, kFieldPublic)
    VORPEX_FIELD(spreadAngle, kFieldPublic)
    VORPEX_FIELD(homingTurnRate, kFieldPublic)
    VORPEX_FIELD(doubleSplitLevel, kFieldPublic)
    VORPEX_FIELD(splitDelay, kFieldPublic)
    VORPEX_FIELD(maxInitialTurn, kFieldPublic)
    VORPEX_FIELD(coneAngle, kFieldPublic)
    VORPEX_FIELD(coneRange, kFieldPublic)
VORPEX_END_CLASS()
