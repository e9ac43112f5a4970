/*
 * A cast turns the player's aim into a level direction, places one projectile along it and copies
 * the skill's numbers onto that projectile. From then on the tether works with the values it was
 * given, so a later change of level or attack multiplier does not reach its tick damage through
 * this code. LeveledUpgrade supplies the level, player and input that Use reads.
 */
#include "Game/Combat/Skills/TetherSkill.h"

#include "Game/Combat/Projectiles/TetherProjectile.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

void TetherSkill::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    multiTetherLevel = 2;
}

float TetherSkill::GetTickDamage()
{
    return LevelValue(level, tickDamageLevel1, tickDamageLevel2, tickDamageLevel3) * AttackFactorOf(player);
}

void TetherSkill::Use()
{
    LeveledUpgrade::Use();
    NuvraEngine::Transform* body = player->get_BodyTransform();
    const Vector3 from = body->get_position();
    // One unit ahead of the body is the fallback aim, used when there is no live input or it has
    // no target points.
    Vector3 aim = from + body->get_forward();
    if (NuvraEngine::Obj<InputController>(input))
    {
        auto* points = input->get_TargetPoints();
        if (points != nullptr && points->GetCount() > 0)
            aim = (*points)[0];
    }
    Vector3 direction = aim - from;
    // Dropping the height keeps the shot level: an aim 3 ahead and 2 up still flies straight
    // ahead.
    direction.y = 0.0f;
    // An aim on the body itself keeps the body's facing.
    const Quaternion rotation =
        direction.get_magnitude() > 0.0f ? Quaternion::LookRotation(direction) : body->get_rotation();
    // The offset is turned with the shot, so the start lies spawnForward along the aim and 1 unit
    // above the body's position.
    NuvraEngine::GameObject* copy =
        Place(projectilePrefab, from + rotation * Vector3(0.0f, 1.0f, spawnForward), rotation);
    TetherProjectile* tether = copy->GetComponent<TetherProjectile>();
    if (!NuvraEngine::Object::op_Implicit(tether))
    {
        // The copy is already in the scene, so it is removed before the error is raised and no
        // unconfigured projectile stays behind.
        NuvraEngine::Object::Destroy(copy);
        NuvraEngine::RaiseNullObjReference();
    }
    tether->set_Anchor(body);
    tether->data.SetSpeed(projectileSpeed);
    tether->set_TickInterval(tickInterval);
    tether->set_TickDamage(GetTickDamage());
    tether->set_MaxRopeLength(maxRopeLength);
    tether->set_MaxTetherTime(maxTetherTime);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TetherSkill, "Game", "TetherSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(projectilePrefab, kFieldPublic)
    VORPEX_FIELD(projectileSpeed, kFieldPublic)
    VORPEX_FIELD(maxTetherTime, kFieldPublic)
    VORPEX_FIELD(tickInterval, kFieldPublic)
    VORPEX_FIELD(tickDamageLevel1, kFieldPublic)
    VORPEX_FIELD(tickDamageLevel2, kFieldPublic)
    VORPEX_FIELD(tickDamageLevel3, kFieldPublic)
    VORPEX_FIELD(multiTetherLevel, kFieldPublic)
    VORPEX_FIELD(maxRopeLength, kFieldPublic)
    VORPEX_FIELD(spawnForward, kFieldPublic)
    VORPEX_METHOD(GetTickDamage)
VORPEX_END_CLASS()
