// The enemy's physics step: the velocity its behaviours asked for (or its
// push-back) becomes the body's velocity, blended with the last one so
// turns and stops are smooth, with a push away from enemies that crowd it.

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/World/TrackLevelManager.h"

#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>

namespace Game
{
using NuvraEngine::Object;
using NuvraEngine::Vector3;

namespace
{
// Weight classes: 0 light (pushed twice as hard), 1 normal, 2 immovable.
constexpr int32_t kLight = 0;
constexpr int32_t kImmovable = 2;
// Below this speed an enemy stands and is not pushed.
constexpr float kStandingSpeed = 0.1f;
// Without balance settings.
constexpr float kDefaultVelocityScale = 5.0f;
// Share of the last velocity kept by an ordinary (not sliding) body.
constexpr float kSmoothing = 0.5f;
} // namespace

void EnemyCharacter::FixedUpdate()
{
    if (!isEnabled || isDead)
        return;
    if (pushActive)
    {
        pushTimer += NuvraEngine::Time::get_fixedDeltaTime();
        if (pushTimer >= pushDuration)
            pushActive = false;
        // The push-back's velocity is already in world units.
        ApplyVelocity(desiredVelocity);
        return;
    }
    BalanceSettings* balance = BalanceSettings::get_Instance();
    ApplyVelocity(desiredVelocity * (balance != nullptr ? balance->EnemyVectorScale : kDefaultVelocityScale));
}

void EnemyCharacter::ApplyVelocity(Vector3 velocity)
{
    if (externalBody)
    {
        // The separate body follows half-way each step and is never pushed.
        const Vector3 blended = velocity * 0.5f + lastVelocity * 0.5f;
        lastVelocity = blended;
        if (Object::op_Implicit(movement->externalRigidbody))
            movement->externalRigidbody->set_velocity(blended);
        return;
    }
    const Vector3 wanted = velocity + GetSeparation();
    if (settings->weightClass == kImmovable)
    {
        if (Object::op_Implicit(rigidbody))
            rigidbody->set_velocity(Vector3::get_zero());
        return;
    }
    const float kept = movement->sliding ? GetWorldServices().GetSlideFactor() : kSmoothing;
    const Vector3 blended = wanted * (1.0f - kept) + lastVelocity * kept;
    if (Object::op_Implicit(rigidbody))
        rigidbody->set_velocity(blended);
    lastVelocity = blended;
}

Vector3 EnemyCharacter::GetSeparation()
{
    Vector3 sum = Vector3::get_zero();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (settings->weightClass == kImmovable || std::fabs(movement->get_Speed()) < kStandingSpeed ||
        movement->ignoresSeparation || registry == nullptr || registry->GetEnemies() == nullptr ||
        !Object::op_Implicit(bodyTransform))
        return sum;
    const Vector3 own = bodyTransform->get_position();
    auto* enemies = registry->GetEnemies();
    for (int32_t at = 0; at < enemies->GetCount(); ++at)
    {
        EnemyCharacter* other = (*enemies)[at];
        if (other == this || !Object::op_Implicit(other) || other->movement->ignoresSeparation ||
            !Object::op_Implicit(other->bodyTransform))
            continue;
        const Vector3 apart = own - other->bodyTransform->get_position();
        const float squared = apart.get_sqrMagnitude();
        if (squared > 2.0f)
            continue;
        if (squared < 0.1f)
        {
            // On top of each other: any way out will do, the same on every
            // run of a seeded game.
            const float yaw = NuvraEngine::Random::Range(0.0f, 360.0f);
            sum = sum + NuvraEngine::Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3(1.0f, 1.0f, 1.0f);
        }
        else if (squared < 0.5f)
            sum = sum + apart / std::sqrt(squared) * 1.5f;
        else
            sum = sum + apart / squared;
    }
    return settings->weightClass == kLight ? sum * 2.0f : sum;
}

void EnemyCharacter::SetMoveSpeed(float speed)
{
    movement->set_Speed(speed);
}
} // namespace Game
