/*
 * Runs a shot in two phases split by `boosted`. Before the boost the base flies it along its nose
 * and ApplyFall adds a separate vertical move after the base update; the age check in
 * TickLifetime, which the base Update calls, then switches it to homing. Begin resets the phase
 * and the vertical speed for a new flight.
 */
#include "Game/World/Projectiles/LobbedHomingProjectile.h"

#include "Game/Orchestration/Flow/GameFlowController.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;
} // namespace

void LobbedHomingProjectile::ManagedConstructor()
{
    Projectile::ManagedConstructor();
    // No entries: the boost speed reads 1 until the data gives it some.
    boostSpeed.floatByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
}

void LobbedHomingProjectile::Begin()
{
    Projectile::Begin();
    boosted = false;
    verticalSpeed = initialVerticalSpeed;
}

void LobbedHomingProjectile::Start()
{
    Projectile::Start();
    steeringMode = kSteerForward;
}

void LobbedHomingProjectile::Update()
{
    Projectile::Update();
    // Tested after the base update, so a shot that boosts or ends in this frame falls no further.
    if (!boosted && !finished)
        ApplyFall();
}

void LobbedHomingProjectile::TickLifetime()
{
    Projectile::TickLifetime();
    // The base call has just advanced the age and may also have ended the flight.
    if (!boosted && !finished && age > boostAge)
        Boost();
}

void LobbedHomingProjectile::ApplyFall()
{
    const float step = NuvraEngine::Time::get_deltaTime() * timeFactor;
    // Speed first, then position: with a step of 0.02 a vertical speed of 5 becomes 4.804 and
    // lifts the shot by about 0.096.
    verticalSpeed += step * kGravity;
    NuvraEngine::Transform* self = get_CachedTransform();
    self->set_position(self->get_position() + Vector3(0.0f, 1.0f, 0.0f) * (step * verticalSpeed));
}

void LobbedHomingProjectile::Boost()
{
    boosted = true;
    data.SetSpeed(boostSpeed.GetValue());
    steeringMode = kSteerHoming;
}

float LobbedHomingProjectile::GetTurnRate()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    const bool hard = NuvraEngine::Object::op_Implicit(flow) && flow->difficulty == 2;
    return useHardTurnRate && hard ? hardTurnRate : turnRate;
}

void LobbedHomingProjectile::TurnTowards(Vector3 point)
{
    NuvraEngine::Transform* self = get_CachedTransform();
    const Vector3 dir = (point - self->get_position()).get_normalized();
    const Vector3 forward = self->get_forward();
    const float angle = std::acos(std::clamp(Vector3::Dot(forward, dir), -1.0f, 1.0f)) * 57.29578f;
    // Turns about the vertical only. A target dead ahead or dead behind gives a cross of 0 and
    // takes the negative sense.
    const Vector3 axis(0.0f, Vector3::Cross(forward, dir).y > 0.0f ? 1.0f : -1.0f, 0.0f);
    if (limitedTurning)
    {
        // Negative until the age reaches boostAge - 1: an early boost first
        // turns away from the target.
        const float step =
            (age - boostAge + 1.0f) * GetTurnRate() * NuvraEngine::Time::get_deltaTime() * timeFactor;
        // With boostAge 2, age 3, a rate of 90, a frame of 0.02 and a time factor of 1 the budget
        // is 3.6 degrees; a smaller angle is turned in full below.
        if (angle > step)
        {
            self->Rotate(axis, step);
            return;
        }
    }
    self->Rotate(axis, angle);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LobbedHomingProjectile, "Game", "LobbedHomingProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(initialVerticalSpeed, kFieldPublic)
    VORPEX_FIELD(verticalSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(useHardTurnRate, kFieldPublic)
    VORPEX_FIELD(hardTurnRate, kFieldPublic)
    VORPEX_FIELD(boostAge, kFieldPublic)
    VORPEX_FIELD(boostSpeed, kFieldPublic)
    VORPEX_FIELD(boosted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(ApplyFall)
    VORPEX_METHOD(Boost)
    VORPEX_METHOD(GetTurnRate)
VORPEX_END_CLASS()
