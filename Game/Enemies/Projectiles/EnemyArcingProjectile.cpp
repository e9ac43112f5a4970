/*
 * Flies a projectile out to a point ahead, holds it there for hoverTime, then sends it toward its
 * owner and finishes it on arrival. Begin resets the flight state and calls AimAt for the outward
 * leg; Update then moves through the phases using rising and hoverTimer. Both legs aim at points
 * on the projectile's own height, so the flight is level. The moving phases end in Steer, which
 * the pause skips.
 */
#include "Game/Enemies/Projectiles/EnemyArcingProjectile.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

void EnemyArcingProjectile::ManagedConstructor()
{
    Projectile::ManagedConstructor();
    hoverTime = 2.0f;
}

void EnemyArcingProjectile::Begin()
{
    Projectile::Begin();
    rising = true;
    hoverTimer = 0.0f;
    progress = 0.0f;
    // Begin must have filled data by now, as both this line and AimAt read it.
    startSpeed = data.GetSpeed();
    Transform* transform = get_CachedTransform();
    climbPoint = transform->get_position() + transform->get_forward() * riseDistance;
    AimAt(climbPoint);
    // No hover at all rather than an infinite factor.
    invHoverTime = hoverTime > 0.0f ? 1.0f / hoverTime : 0.0f;
    // With no pause, the hover branch never runs and cannot raise progress, so it is set to 1 here
    // and the return leg heads straight for its point.
    if (!(hoverTime > 0.0f))
        progress = 1.0f;
}

// Sets a new outward point, taking only x and z from the argument.
void EnemyArcingProjectile::AimAt(Vector3 point)
{
    // Rebuilds the data from its current values, with two of the flags forced to false.
    SetData(ProjectileBasicData(data.GetDamage(), data.heavy, data.bigShake, data.knockback, false, false,
                                data.GetSpeed(), data.lifetime));
    Transform* transform = get_CachedTransform();
    // The present position is the fallback goal of the return leg, used when there is no owner to
    // head for.
    divePoint = transform->get_position();
    climbPoint = Vector3(point.x, transform->get_position().y, point.z);
    transform->LookAt(climbPoint, Vector3(0.0f, 1.0f, 0.0f));
    set_Direction(transform->get_forward());
    startDirection = get_Direction();
}

void EnemyArcingProjectile::Update()
{
    if (held || stopped || finished)
        return;
    Transform* transform = get_CachedTransform();
    // Compared as squared distance, so kClimbReachedSqr is a squared length too.
    if (rising && (climbPoint - transform->get_position()).get_sqrMagnitude() < kClimbReachedSqr)
    {
        rising = false;
        steeringMode = kSteerDirection;
    }
    if (!rising && hoverTimer < hoverTime)
    {
        hoverTimer += NuvraEngine::Time::get_deltaTime();
        // Progress is the elapsed share of the pause: with hoverTime 2 the inverse is 0.5, so one
        // second gives 0.5.
        progress = hoverTimer * invHoverTime;
        // Hanging: the body must not drift on its last velocity either.
        velocity = Vector3(0.0f, 0.0f, 0.0f);
        return;
    }
    if (!rising)
    {
        // Read again each frame, so a moving owner is followed. If the owner disappears, divePoint
        // keeps its last value and the projectile still has a place to end.
        if (Obj<NuvraEngine::GameObject>(owner))
        {
            const Vector3 at = owner->get_transform()->get_position();
            divePoint = Vector3(at.x, transform->get_position().y, at.z);
        }
        transform->LookAt(divePoint, Vector3(0.0f, 1.0f, 0.0f));
        if (progress < 1.0f)
        {
            const Vector3 blended = Vector3::Lerp(startDirection, transform->get_forward(), progress);
            set_Direction(blended * (std::fabs(0.5f - progress) + 0.5f));
            data.SetSpeed(startSpeed + (endSpeed - startSpeed) * progress);
        }
        else
        {
            set_Direction(transform->get_forward());
        }
        if ((divePoint - transform->get_position()).get_sqrMagnitude() < kDiveReachedSqr)
        {
            Finish();
            // Returning here keeps a finished projectile from being steered once more.
            return;
        }
    }
    Steer();
}
} // namespace Game

// Each non-serialized field listed here is set again by Begin or by the AimAt it calls, so none
// carries over from an earlier flight.
VORPEX_BEGIN_CLASS(Game::EnemyArcingProjectile, "Game", "EnemyArcingProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(riseDistance, kFieldPublic)
    VORPEX_FIELD(hoverTime, kFieldPublic)
    VORPEX_FIELD(endSpeed, kFieldPublic)
    VORPEX_FIELD(startDirection, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(climbPoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(divePoint, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hoverTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(invHoverTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(progress, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rising, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(AimAt)
VORPEX_END_CLASS()
