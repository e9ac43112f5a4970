/*
 * Runs a dash in three phases inside one coroutine: a wind-up along a curve, a straight rush and a
 * slide onto the dash point. Begin fixes the point and direction through Aim and the routine never
 * aims again, so a target that moves can get out of the way. StartDash launches DashRoutine, which
 * moves the transform, while UpdateBehaviour merely reports `done`. `dashing` spans all three
 * phases: it blocks a second start, lets OnTriggerEnter deal hits and tells End whether the
 * colliders still have to come back.
 */
#include "Game/Enemies/Behaviours/Melee/EnemyDashBehaviour.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/Melee/MeleeBody.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Time;
using NuvraEngine::Vector3;

void EnemyDashBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    // No entries yet: the content gives one per difficulty.
    rushSpeed.floatByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
    windupCurve = Nuvra::Vorpex::New<NuvraEngine::AnimationCurve>();
}

System::String* EnemyDashBehaviour::get_Name() { return Nuvra::Vorpex::NewString(kName); }

// Aim has to come last: it may set `done` itself, and clearing the flag afterwards would leave an
// enemy with nowhere to go busy.
void EnemyDashBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    dashing = false;
    done = false;
    Aim();
}

// Adds the overshoot first and caps the sum after. With an overshoot of 2 and a maximum of 10, a
// target 4 away gives a point 6 away, and one 20 away gives a point 10 away, short of the target.
Vector3 EnemyDashBehaviour::DashPoint(Vector3 p)
{
    const Vector3 own = get_transform()->get_position();
    const Vector3 d = p - own;
    const float length = d.get_magnitude();
    // A target on the enemy itself has no direction to dash in.
    if (length <= 0.0f)
        return own;
    return own + (d / length) * std::min(length + overshoot, maxDashDistance);
}

void EnemyDashBehaviour::Aim()
{
    const Vector3 own = get_transform()->get_position();
    const Vector3 aimed = GetTargetPosition();
    const Vector3 p = DashPoint(aimed);
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    const Vector3 d = aimed - own;
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f)
    {
        // A target on the enemy itself: the dash is over where it stands.
        dashPoint = Vector3(own.x, 0.0f, own.z);
        done = true;
        return;
    }
    // Without a path core or an owner no node can be asked for; `done` lets the next update end
    // the behaviour instead of waiting for a dash.
    if (!Obj<Waypath::WaypathCore>(core) || !Obj<EnemyCharacter>(owner))
    {
        done = true;
        return;
    }
    const Waypath::NNInfo nearest = core->GetNearest(p, owner->pathConstraint);
    if (nearest.node == nullptr)
    {
        done = true;
        return;
    }
    // An unwalkable node falls back on the target's own position, without the overshoot. Either
    // way the point is laid at height 0.
    const Vector3 point = nearest.node->walkable ? nearest.node->position.ToVector3() : aimed;
    dashPoint = Vector3(point.x, 0.0f, point.z);
    // Measured from the enemy's real height, so one standing above 0 also moves down as it dashes.
    dashDirection = Vector3::Normalize(dashPoint - own);
    GameUtil::TurnTowards(get_transform(), dashPoint);
}

// Refuses while the player is invulnerable, whatever the behaviour's target is. With no player
// registered the base class decides alone.
bool EnemyDashBehaviour::CanStart()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = registry != nullptr ? registry->GetPlayer() : nullptr;
    if (Obj<PlayerCharacter>(player) && player->get_IsInvulnerable())
        return false;
    return EnemyBehaviour::CanStart();
}

int32_t EnemyDashBehaviour::UpdateBehaviour() { return done ? kDone : kBusy; }

// `dashing` is raised by the routine, not here, so a routine that declines to run leaves the
// behaviour free to start later.
void EnemyDashBehaviour::StartDash()
{
    if (dashing)
        return;
    routine = StartCoroutine(DashRoutine());
}

Nuvra::Vorpex::ManagedEnumerator EnemyDashBehaviour::DashRoutine()
{
    // An event that arrives after the behaviour has ended must not move the enemy or switch its
    // colliders off.
    if (!running)
        co_return;
    dashing = true;
    owner->PlaySound(kDashSound);
    SetBodyColliders(false);
    NuvraEngine::Transform* own = get_transform();
    // Read once, so that rushTime and the steps of the rush are worked out from the same speed.
    const float speed = rushSpeed.GetValue();

    const float t0 = Time::get_time();
    for (;;)
    {
        const float t = (Time::get_time() - t0) / windupDuration;
        // Written as a negation so that a wind-up of no time leaves at once: 0 / 0 is not a
        // number, and every comparison with it is false.
        if (!(t < 1.0f))
            break;
        // The curve gives a share of the rush speed: at speed 10, a curve value of 0.2 and a frame
        // of 0.02 s move the enemy 0.04.
        own->set_position(own->get_position() + dashDirection * (windupCurve->Evaluate(t) * speed * Time::get_deltaTime()));
        co_yield nullptr;
    }

    startPosition = own->get_position();
    // Closer than stopShort after the wind-up there is nothing left to
    // rush: the rush ends where it starts. A rush that would never arrive
    // (no speed) ends at once too.
    const float length = std::max(0.0f, (dashPoint - startPosition).get_magnitude() - stopShort);
    // With the point 8 away, a stopShort of 2 and a speed of 12, the rush covers 6 in 0.5 s. A
    // speed of 0 gives infinity or not a number here, and both fail the test below.
    const float rushTime = length / speed;
    const bool rushes = rushTime > 0.0f && std::isfinite(rushTime);
    endPosition = rushes ? startPosition + dashDirection * length : startPosition;
    if (rushes)
    {
        const float t1 = Time::get_time();
        while ((Time::get_time() - t1) / rushTime < 1.0f)
        {
            own->set_position(own->get_position() + dashDirection * (speed * Time::get_deltaTime()));
            co_yield nullptr;
        }
    }

    // Frame steps rarely add up to the exact length, so the slide starts from the computed end
    // rather than from where the last step fell.
    own->set_position(endPosition);
    Melee::SetAnimatorBool(owner, Melee::kLandingParameter, true);
    const float t2 = Time::get_time();
    for (;;)
    {
        const float s = (Time::get_time() - t2) / landDuration;
        if (!(s < 1.0f))
            break;
        // Covers the stopShort distance at an even pace: with a landDuration of 0.4, the enemy is
        // a quarter of the way after 0.1 s.
        own->set_position(Vector3::Lerp(endPosition, dashPoint, s));
        co_yield nullptr;
    }
    Melee::SetAnimatorBool(owner, Melee::kLandingParameter, false);
    own->set_position(dashPoint);
    // Lowered before the colliders return, so a contact they cause no longer counts as a dash hit.
    dashing = false;
    done = true;
    // Cleared so that End does not try to stop a routine that has run its course.
    routine = nullptr;
    SetBodyColliders(true);
}

// Hits in the wind-up and the slide as well as in the rush. A player who leaves and enters again
// is passed to DealHit again.
void EnemyDashBehaviour::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!dashing || !Obj<NuvraEngine::Collider>(other))
        return;
    NuvraEngine::GameObject* touched = other->get_gameObject();
    if (!other->CompareTag(Nuvra::Vorpex::NewString(Names::kPlayerTag)))
        return;
    DealHit(touched);
    owner->PlaySound(kDashHitSound);
}

// Range is measured flat, so a difference in height does not matter; a missing target is out of
// range.
bool EnemyDashBehaviour::CanHitTarget(NuvraEngine::Transform* targetTransform)
{
    return Obj<NuvraEngine::Transform>(targetTransform) &&
           IsWithinXZDistanceOf(targetTransform->get_position(), hitRange);
}

// Serves a finished dash and an interrupted one. Stopping the routine skips its closing lines, so
// the landing bool, `dashing` and the colliders are put right here.
void EnemyDashBehaviour::End(bool fromSelection)
{
    Melee::SetAnimatorTrigger(owner, kExitTrigger);
    Melee::SetAnimatorBool(owner, Melee::kLandingParameter, false);
    if (routine != nullptr)
        StopCoroutine(routine);
    routine = nullptr;
    // Cut short, the dash would leave the body without its colliders.
    if (dashing)
    {
        dashing = false;
        SetBodyColliders(true);
    }
    EnemyBehaviour::End(fromSelection);
}

void EnemyDashBehaviour::SetBodyColliders(bool on) { Melee::SetSolidColliders(owner, on); }
} // namespace Game

// The dash's progress is marked not serialized; the content sets only the tuning fields.
VORPEX_BEGIN_CLASS(Game::EnemyDashBehaviour, "Game", "EnemyDashBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(rushSpeed, kFieldPublic)
VORPEX_FIELD(maxDashDistance, kFieldPublic)
VORPEX_FIELD(overshoot, kFieldPublic)
VORPEX_FIELD(hitRange, kFieldPublic)
VORPEX_FIELD(windupCurve, kFieldPublic)
VORPEX_FIELD(windupDuration, kFieldPublic)
VORPEX_FIELD(stopShort, kFieldPublic)
VORPEX_FIELD(landDuration, kFieldPublic)
VORPEX_FIELD(dashing, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(done, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(dashDirection, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(startPosition, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(endPosition, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(dashPoint, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(routine, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(get_Name)
VORPEX_METHOD(Aim)
VORPEX_METHOD(DashPoint)
VORPEX_METHOD(StartDash)
VORPEX_METHOD(OnTriggerEnter)
VORPEX_METHOD(SetBodyColliders)
VORPEX_END_CLASS()
