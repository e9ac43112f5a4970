/*
 * Turns a turret toward what the entity registry reports as nearest and spawns projectiles at its
 * muzzle. Start caches the turret's transform and a target, so it has to run before Update. Each
 * frame Update measures the flat distance to that cached target, lets Aim turn the turret within
 * aimRange, and calls Fire once the timer and fireRange allow it. Aim asks the registry anew,
 * while Fire hands the cached target to the projectile.
 */
#include "Game/Enemies/Abilities/EnemyTurret.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using NuvraEngine::Object;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

namespace
{
NuvraEngine::GameObject* NearestTarget(Vector3 from)
{
    return Checked(EntityRegistry::get_Instance())->GetTargetNear(from.x, from.y, from.z);
}

// Height is left out, so the ranges are upright cylinders rather than spheres: from the origin, a
// target at (3, 10, 4) is 5 away.
float FlatDistance(Vector3 a, Vector3 b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

void EnemyTurret::Start()
{
    turretTransform = get_transform();
    NuvraEngine::GameObject* nearest = NearestTarget(turretTransform->get_position());
    // With nothing near, target becomes null and Update returns early each frame.
    target = Object::op_Implicit(nearest) ? nearest->get_transform() : nullptr;
    if (Object::op_Implicit(target))
        turretTransform->LookAt(target);
}

void EnemyTurret::Update()
{
    if (Checked(enemy)->get_IsDead())
        return;
    // Returning here also holds the timer still; it runs only while there is a target.
    if (!Object::op_Implicit(target))
        return;
    const float distance = FlatDistance(target->get_position(), turretTransform->get_position());
    if (distance < aimRange)
        Aim();
    timer += NuvraEngine::Time::get_deltaTime();
    if (timer > fireInterval && distance < fireRange)
    {
        Fire();
        // Restarting from zero drops any surplus: with an interval of 2, a target that stayed out
        // of range for 10 seconds draws one shot on entering, not five.
        timer = 0.0f;
    }
}

void EnemyTurret::Aim()
{
    NuvraEngine::GameObject* nearest = NearestTarget(turretTransform->get_position());
    if (!Object::op_Implicit(nearest))
        return;
    const Vector3 local = turretTransform->InverseTransformPoint(nearest->get_transform()->get_position());
    // The target flattened onto the turret's own plane: it turns about its
    // up axis and never pitches toward a target above or below it.
    const Vector3 world = turretTransform->TransformPoint(Vector3(local.x, 0.0f, local.z));
    const Quaternion from = turretTransform->get_rotation();
    const Vector3 facing = world - turretTransform->get_position();
    // A target straight above or below flattens onto the turret's own position, which leaves no
    // direction to build a rotation from, so the turret keeps its facing.
    if (facing.x == 0.0f && facing.y == 0.0f && facing.z == 0.0f)
        return;
    const Quaternion to = Quaternion::LookRotation(facing, turretTransform->get_up());
    // The step is capped by frame time: a turnSpeed of 90 and a frame of 0.02 seconds turn it at
    // most 1.8 degrees, and it stops at the wanted rotation without overshooting.
    turretTransform->set_rotation(
        Quaternion::RotateTowards(from, to, turnSpeed * NuvraEngine::Time::get_deltaTime()));
}

// The shot appears at the muzzle but takes the turret's rotation; its yaw is then set from the
// muzzle's world angles.
void EnemyTurret::Fire()
{
    NuvraEngine::Transform* from = Checked(muzzle)->get_transform();
    Object* made = Object::Instantiate(projectilePrefab, from->get_position(), turretTransform->get_rotation());
    auto* shot = NuvraEngine::InstanceAs<NuvraEngine::GameObject>(made);
    if (!Object::op_Implicit(shot))
        return;
    Projectile* projectile = shot->GetComponent<Projectile>();
    if (!Object::op_Implicit(projectile))
        return;
    projectile->set_Owner(get_gameObject());
    projectile->set_Target(Object::op_Implicit(target) ? target->get_gameObject() : nullptr);
    projectile->SetYaw(from->get_eulerAngles().y);
}

void EnemyTurret::CancelEnemyBehaviour() { Checked(enemy)->CancelAction(true); }
} // namespace Game

// CancelEnemyBehaviour is invoked by name, so it must stay listed; Aim and Fire are called
// directly by Update and are not.
VORPEX_BEGIN_CLASS(Game::EnemyTurret, "Game", "EnemyTurret", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(enemy, kFieldPublic)
    VORPEX_FIELD(aimRange, kFieldPublic)
    VORPEX_FIELD(turnSpeed, kFieldPublic)
    VORPEX_FIELD(fireRange, kFieldPublic)
    VORPEX_FIELD(fireInterval, kFieldPublic)
    VORPEX_FIELD(projectilePrefab, kFieldPublic)
    VORPEX_FIELD(muzzle, kFieldPublic)
    VORPEX_FIELD(turretTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(target, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(CancelEnemyBehaviour)
VORPEX_END_CLASS()
