/*
 * Awake turns the tuning's ranges into current values, kept in the same OrbitTuning record, and
 * UpdateBehaviour moves the enemy by them. Each update first carries the enemy along with its
 * centre, then corrects distance and height, then turns it round the centre, and last decides
 * whether to call Fire. SetCenter supplies the centre and its last known position, which stands in
 * once the object is gone. The radius is drawn again whenever it is reached, while the other drawn
 * values stay as Awake left them.
 */
#include "Game/Enemies/Behaviours/Boss/EnemyOrbitBehaviour.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Tuning/DifficultyTables.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

void OrbitTuning::ManagedConstructor()
{
    // The four lists exist from construction on, ahead of the first draws in Awake.
    System::Object::ManagedConstructor();
    angularSpeedMin = Nuvra::Vorpex::New<DifficultyFloatList>();
    angularSpeedMax = Nuvra::Vorpex::New<DifficultyFloatList>();
    radiusMin = Nuvra::Vorpex::New<DifficultyFloatList>();
    radiusMax = Nuvra::Vorpex::New<DifficultyFloatList>();
}

void EnemyOrbitBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    orbit = Nuvra::Vorpex::New<OrbitTuning>();
}

System::String* EnemyOrbitBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

float EnemyOrbitBehaviour::DrawRadius()
{
    // Both bounds are looked up at the moment of the draw, so a redraw during the orbit uses what
    // the tables give then.
    return NuvraEngine::Random::Range(DifficultyTables::GetFloat(orbit->radiusMin, 1.0f),
                                      DifficultyTables::GetFloat(orbit->radiusMax, 1.0f));
}

float EnemyOrbitBehaviour::DrawAngularSpeed()
{
    return NuvraEngine::Random::Range(DifficultyTables::GetFloat(orbit->angularSpeedMin, 1.0f),
                                      DifficultyTables::GetFloat(orbit->angularSpeedMax, 1.0f));
}

float EnemyOrbitBehaviour::DrawMoveSpeed()
{
    // With the flag set the value is drawn between the two bounds and the fixed field is ignored;
    // without it the bounds are ignored. The other flagged draws follow the same scheme.
    return orbit->randomMoveSpeed ? NuvraEngine::Random::Range(orbit->moveSpeedMin, orbit->moveSpeedMax)
                                  : orbit->moveSpeed;
}

float EnemyOrbitBehaviour::DrawHeight()
{
    return orbit->randomHeight ? NuvraEngine::Random::Range(orbit->heightMin, orbit->heightMax) : orbit->height;
}

float EnemyOrbitBehaviour::DrawAnimatorSpeed()
{
    return orbit->randomAnimatorSpeed ? NuvraEngine::Random::Range(orbit->animatorSpeedMin, orbit->animatorSpeedMax)
                                      : orbit->animatorSpeed;
}

float EnemyOrbitBehaviour::DrawAttackRange()
{
    return orbit->randomAttackRange ? NuvraEngine::Random::Range(orbit->attackRangeMin, orbit->attackRangeMax)
                                    : orbit->attackRange;
}

float EnemyOrbitBehaviour::DrawAttackInterval()
{
    return orbit->randomAttackInterval
               ? NuvraEngine::Random::Range(orbit->attackIntervalMin, orbit->attackIntervalMax)
               : orbit->attackInterval;
}

int32_t EnemyOrbitBehaviour::DrawDirection()
{
    // Only zero or nonzero matters to the caller: UpdateBehaviour negates the angle for a nonzero
    // value.
    return orbit->randomDirection ? NuvraEngine::Random::Range(0, 2) : orbit->direction;
}

void EnemyOrbitBehaviour::Awake()
{
    EnemyBehaviour::Awake();
    // The results go to fields of their own, so the ranges stay intact for later draws.
    orbit->radius = DrawRadius();
    orbit->angularSpeed = DrawAngularSpeed();
    orbit->currentMoveSpeed = DrawMoveSpeed();
    orbit->currentAttackRange = DrawAttackRange();
    orbit->currentAttackInterval = DrawAttackInterval();
    orbit->clockwise = DrawDirection();
    orbit->currentAnimatorSpeed = DrawAnimatorSpeed();
    // The animator speed is applied just once, here; UpdateBehaviour does not set it again.
    if (Obj<EnemyCharacter>(owner) && Obj<NuvraEngine::Animator>(owner->get_Animator()))
        owner->get_Animator()->set_speed(orbit->currentAnimatorSpeed);
    if (orbit->setHeight)
    {
        // The height is stored as well as applied, because the radius correction in
        // UpdateBehaviour steers back to it.
        orbit->currentHeight = DrawHeight();
        Vector3 position = ownTransform->get_position();
        position.y = orbit->currentHeight;
        ownTransform->set_position(position);
    }
}

void EnemyOrbitBehaviour::SetCenter(GameObject* c)
{
    orbit->center = c;
    // Taking the position at once makes the first update's shift cover only movement since this
    // call. With an older position left here, the enemy would jump by the whole gap between the
    // two.
    orbit->lastCenterPosition = c->get_transform()->get_position();
}

void EnemyOrbitBehaviour::ClearCenter()
{
    // The last position is left in place on purpose for CenterPoint, which falls back on it.
    orbit->center = nullptr;
}

Vector3 EnemyOrbitBehaviour::CenterPoint()
{
    // The fallback also covers a centre object destroyed without a call to ClearCenter.
    return Obj<GameObject>(orbit->center) ? orbit->center->get_transform()->get_position() : orbit->lastCenterPosition;
}

float EnemyOrbitBehaviour::DistanceToCenter()
{
    return Vector3::Distance(ownTransform->get_position(), CenterPoint());
}

int32_t EnemyOrbitBehaviour::UpdateBehaviour()
{
    const float step = EnemyCharacter::get_TimeStep();
    if (Obj<GameObject>(orbit->center))
    {
        const Vector3 now = orbit->center->get_transform()->get_position();
        const Vector3 delta = now - orbit->lastCenterPosition;
        // Adding the centre's own movement keeps the offset between the two: a centre going from x
        // 0 to x 2 takes an enemy at x 5 to x 7. The radius correction then has no centre movement
        // to make up for.
        if (delta.x != 0.0f || delta.y != 0.0f || delta.z != 0.0f)
            ownTransform->set_position(ownTransform->get_position() + delta);
        orbit->lastCenterPosition = now;
    }
    // The timer runs on while the target is out of range, so a shot can follow at once when it
    // comes near.
    sinceShot += step;

    // Read after the shift above, so the correction and the turn both use the centre's present
    // place.
    const Vector3 centre = CenterPoint();
    // The distance includes the height difference. With a radius of 5, a distance of 5.2 counts as
    // reached and only draws a new radius; the move towards it starts with the next update.
    if (std::fabs(DistanceToCenter() - orbit->radius) < kRadiusReached)
        orbit->radius = DrawRadius();
    else
    {
        // The goal lies on the line from the centre through the enemy, with its height then
        // replaced. For a centre at the origin, an enemy at (8, 0, 0), radius 5 and height 2 it is
        // (5, 2, 0).
        Vector3 goal = centre + (ownTransform->get_position() - centre).get_normalized() * orbit->radius;
        goal.y = orbit->currentHeight;
        ownTransform->set_position(
            Vector3::MoveTowards(ownTransform->get_position(), goal, orbit->currentMoveSpeed * step));
    }

    // An enemy without a live owner turns at full rate. An angular speed of 90, a step of 0.02 and
    // a factor of 0.5 give an angle of 0.9.
    const float factor = Obj<EnemyCharacter>(owner) ? owner->get_TimeFactor() : 1.0f;
    const float angle = orbit->angularSpeed * step * factor;
    ownTransform->RotateAround(centre, Vector3(0.0f, 1.0f, 0.0f), orbit->clockwise != 0 ? -angle : angle);

    if (orbit->attack && IsWithinXZDistanceOf(GetTargetPosition(), orbit->currentAttackRange) &&
        sinceShot >= orbit->currentAttackInterval)
    {
        // Reset only when a shot is due, and to zero, so time beyond the interval is not carried
        // over to the next shot.
        sinceShot = 0.0f;
        Fire();
    }
    return EnemyBehaviour::UpdateBehaviour();
}

void EnemyOrbitBehaviour::Fire()
{
    // The sound comes before the prefab test, so it plays even when there is nothing to shoot.
    if (Obj<EnemyCharacter>(owner))
        owner->PlaySound(kShotSound);
    if (!Obj<GameObject>(orbit->projectilePrefab))
        return;
    // The muzzle gives only the position; the rotation comes from the enemy in either case.
    Transform* start = Obj<GameObject>(orbit->muzzle) ? orbit->muzzle->get_transform() : ownTransform;
    // A plain copy: the minions' shots are few and short-lived.
    auto* instance = dynamic_cast<GameObject*>(
        Object::Instantiate(orbit->projectilePrefab, start->get_position(), ownTransform->get_rotation()));
    Projectile* projectile = Obj<GameObject>(instance) ? instance->GetComponent<Projectile>() : nullptr;
    if (!Obj<Projectile>(projectile))
        return;
    projectile->set_Target(GetTargetObject());
    Transform* flying = projectile->get_CachedTransform();
    if (Obj<GameObject>(projectile->get_Target()))
    {
        flying->LookAt(projectile->get_Target()->get_transform());
        // LookAt also tilts the shot up or down. Keeping just the y angle levels it, so a target
        // on higher ground changes its heading but not its pitch.
        flying->set_localEulerAngles(Vector3(0.0f, flying->get_localEulerAngles().y, 0.0f));
    }
    // A slowed enemy's shot flies slower and lives longer: it reaches as far.
    const float factor = Obj<EnemyCharacter>(owner) ? owner->get_TimeFactor() : 1.0f;
    // Speed 10 and lifetime 3 at factor 0.5 become 5 and 6, a reach of 30 both ways. At a factor
    // of 0 the lifetime is left alone, as it would be divided by zero.
    projectile->data.SetSpeed(projectile->data.GetSpeed() * factor);
    if (factor > 0.0f)
        projectile->data.lifetime /= factor;
    instance->set_layer(GameUtil::get_Layer14());
}
} // namespace Game

// The fields from aimTracker down are marked not serialized: the drawn values are made anew in
// Awake and not saved beside their ranges.
VORPEX_BEGIN_CLASS(Game::OrbitTuning, "Game", "OrbitTuning", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(angularSpeedMin, kFieldPublic)
    VORPEX_FIELD(angularSpeedMax, kFieldPublic)
    VORPEX_FIELD(radiusMin, kFieldPublic)
    VORPEX_FIELD(radiusMax, kFieldPublic)
    VORPEX_FIELD(randomDirection, kFieldPublic)
    VORPEX_FIELD(direction, kFieldPublic)
    VORPEX_FIELD(randomMoveSpeed, kFieldPublic)
    VORPEX_FIELD(moveSpeed, kFieldPublic)
    VORPEX_FIELD(moveSpeedMin, kFieldPublic)
    VORPEX_FIELD(moveSpeedMax, kFieldPublic)
    VORPEX_FIELD(setHeight, kFieldPublic)
    VORPEX_FIELD(randomHeight, kFieldPublic)
    VORPEX_FIELD(height, kFieldPublic)
    VORPEX_FIELD(heightMin, kFieldPublic)
    VORPEX_FIELD(heightMax, kFieldPublic)
    VORPEX_FIELD(randomAnimatorSpeed, kFieldPublic)
    VORPEX_FIELD(animatorSpeed, kFieldPublic)
    VORPEX_FIELD(animatorSpeedMin, kFieldPublic)
    VORPEX_FIELD(animatorSpeedMax, kFieldPublic)
    VORPEX_FIELD(attack, kFieldPublic)
    VORPEX_FIELD(projectilePrefab, kFieldPublic)
    VORPEX_FIELD(muzzle, kFieldPublic)
    VORPEX_FIELD(randomAttackRange, kFieldPublic)
    VORPEX_FIELD(attackRange, kFieldPublic)
    VORPEX_FIELD(attackRangeMin, kFieldPublic)
    VORPEX_FIELD(attackRangeMax, kFieldPublic)
    VORPEX_FIELD(randomAttackInterval, kFieldPublic)
    VORPEX_FIELD(attackInterval, kFieldPublic)
    VORPEX_FIELD(attackIntervalMin, kFieldPublic)
    VORPEX_FIELD(attackIntervalMax, kFieldPublic)
    VORPEX_FIELD(aimTracker, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(center, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(radius, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(clockwise, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(angularSpeed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(currentMoveSpeed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(currentAnimatorSpeed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(currentAttackRange, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(currentAttackInterval, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(currentHeight, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(lastCenterPosition, kFieldPublic | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyOrbitBehaviour, "Game", "EnemyOrbitBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(orbit, kFieldPublic)
    VORPEX_FIELD(sinceShot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Name)
    VORPEX_METHOD(SetCenter)
    VORPEX_METHOD(ClearCenter)
    VORPEX_METHOD(DistanceToCenter)
    VORPEX_METHOD(Fire)
VORPEX_END_CLASS()
