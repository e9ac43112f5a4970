// Turning and horizontal geometry: every behaviour turns about the
// vertical axis only, either at once or capped by a turn rate in owner
// time, and compares distances on the ground plane.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Behaviours/BehaviourTuning.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

namespace
{
constexpr float kDegreesPerRadian = 57.29578f;
// Directions this short (or shorter) give no turn.
constexpr float kMinTurnLength = 0.2f;

// The unsigned angle in degrees from forward to the unit direction, and
// the vertical axis that turns one into the other.
float HorizontalTurn(Vector3 forward, Vector3 unit, Vector3& axis)
{
    const float cosine = std::clamp(Vector3::Dot(forward, unit), -1.0f, 1.0f);
    axis = Vector3(0.0f, Vector3::Cross(forward, unit).y > 0.0f ? 1.0f : -1.0f, 0.0f);
    return std::acos(cosine) * kDegreesPerRadian;
}
} // namespace

void EnemyBehaviour::FaceDirection(Vector3 direction)
{
    direction.y = 0.0f;
    const Vector3 unit = Vector3::Normalize(direction);
    if (unit.get_sqrMagnitude() == 0.0f)
        return;
    Vector3 axis;
    const float angle = HorizontalTurn(ownTransform->get_forward(), unit, axis);
    ownTransform->Rotate(axis, angle);
}

void EnemyBehaviour::FaceTarget() { FaceTargetWithOffset(Vector3(0.0f, 0.0f, 0.0f)); }

void EnemyBehaviour::FaceTargetWithOffset(Vector3 offset)
{
    if (NuvraEngine::Obj<NuvraEngine::GameObject>(GetTargetObject()))
        FaceDirection(GetTargetPosition() + offset - ownTransform->get_position());
}

void EnemyBehaviour::TurnTowards(NuvraEngine::Transform* turned, Vector3 direction, float speed, float minLength)
{
    direction.y = 0.0f;
    if (direction.get_magnitude() <= minLength)
        return;
    Vector3 axis;
    const float angle = HorizontalTurn(turned->get_forward(), Vector3::Normalize(direction), axis);
    turned->Rotate(axis, std::min(angle, OwnerScaledStep() * speed));
}

// Kinds that never move (a hider, a teleporter) may come without a movement
// record: they do not turn, and say so once.
bool EnemyBehaviour::HasTurnRate()
{
    if (movement != nullptr)
        return true;
    if (!reportedNoMovement)
    {
        reportedNoMovement = true;
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
            ("Behaviour " + std::string(label != nullptr ? Nuvra::Vorpex::StringToUtf8(label).c_str() : "") +
             " has no movement record and does not turn")
                .c_str()));
    }
    return false;
}

void EnemyBehaviour::TurnTowardTarget(Vector3 offset)
{
    if (HasTurnRate())
        TurnTowardTargetAtSpeed(movement->turnSpeed, offset);
}

void EnemyBehaviour::TurnTowardTargetAtSpeed(float speed, Vector3 offset)
{
    if (NuvraEngine::Obj<NuvraEngine::GameObject>(GetTargetObject()))
        TurnTowards(ownTransform, GetTargetPosition() + offset - ownTransform->get_position(), speed, kMinTurnLength);
}

void EnemyBehaviour::TurnTowardDirection(Vector3 direction)
{
    if (!HasTurnRate())
        return;
    TurnTowards(ownTransform, direction, movement->turnSpeed, kMinTurnLength);
}

float EnemyBehaviour::XZSqrDistance(Vector3 a, Vector3 b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Compared squared; no distance is below a radius of 0 or less.
bool EnemyBehaviour::IsWithinXZDistance(Vector3 a, Vector3 b, float r) { return r > 0.0f && XZSqrDistance(a, b) < r * r; }

bool EnemyBehaviour::IsWithinXZDistanceOf(Vector3 point, float r)
{
    return IsWithinXZDistance(ownTransform->get_position(), point, r);
}

Vector2 EnemyBehaviour::RandomRingOffset(Vector2 range)
{
    const Vector2 direction = NuvraEngine::Random::get_insideUnitCircle().get_normalized();
    const float distance = NuvraEngine::Random::Range(range.x, range.y);
    return Vector2(direction.x * distance, direction.y * distance);
}
} // namespace Game
