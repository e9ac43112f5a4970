// Flat geometry and turning about the world up axis. Every signed angle
// takes its size from the clamped arc cosine and its side from the vertical
// part of the cross product, so turning and measuring always agree.

#include "Game/Combat/GameUtil.h"

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game
{
using NuvraEngine::Vector3;

namespace
{
constexpr float kDegreesPerRadian = 57.2958f;
// Closer than this horizontally, the direction to a point is noise.
constexpr float kTurnDeadZone = 0.001f;

// The unsigned angle of two unit vectors and the side of the second.
float SignedArc(Vector3 from, Vector3 to)
{
    const float angle = std::acos(std::clamp(Vector3::Dot(from, to), -1.0f, 1.0f)) * kDegreesPerRadian;
    return Vector3::Cross(from, to).y > 0.0f ? angle : -angle;
}

// Turns by the remaining angle x rate, at most limit degrees.
void TurnBy(NuvraEngine::Transform* transform, Vector3 point, float rate, float limit)
{
    Vector3 offset = point - transform->get_position();
    offset.y = 0.0f;
    const float length = offset.get_magnitude();
    if (length <= kTurnDeadZone)
        return;
    const float signedAngle = SignedArc(transform->get_forward(), offset / length);
    const float angle = std::fabs(signedAngle);
    const float step = std::min(limit, angle * rate);
    // Already facing the point (or no budget): the transform is left alone,
    // so a shot that flies straight at its target sends no transform change
    // to its body and collider every frame.
    if (!(step > 0.0f))
        return;
    transform->Rotate(Vector3(0.0f, signedAngle > 0.0f ? 1.0f : -1.0f, 0.0f), step, NuvraEngine::Space::World);
}
} // namespace

float GameUtil::FlatSqrDistance(NuvraEngine::Transform* transform, Vector3 point)
{
    return FlatSqrDistance(transform->get_position(), point);
}

float GameUtil::FlatSqrDistance(Vector3 a, Vector3 b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}

float GameUtil::FlatSqrMagnitude(Vector3 v) { return v.x * v.x + v.z * v.z; }

float GameUtil::FlatMagnitude(Vector3 v) { return std::sqrt(FlatSqrMagnitude(v)); }

void GameUtil::TurnTowardsSmooth(NuvraEngine::Transform* transform, Vector3 point, float rate)
{
    TurnBy(transform, point, rate * NuvraEngine::Time::get_deltaTime(), std::numeric_limits<float>::infinity());
}

void GameUtil::TurnTowardsLimited(NuvraEngine::Transform* transform, Vector3 point, float maxDegrees)
{
    TurnBy(transform, point, 1.0f, std::max(maxDegrees, 0.0f));
}

void GameUtil::TurnTowards(NuvraEngine::Transform* transform, Vector3 point)
{
    TurnTowardsLimited(transform, point, 180.0f);
}

float GameUtil::SignedAngleTo(NuvraEngine::Transform* transform, Vector3 point)
{
    Vector3 offset = point - transform->get_position();
    offset.y = 0.0f;
    return SignedArc(transform->get_forward(), Vector3::Normalize(offset));
}

float GameUtil::SignedYaw(Vector3 direction)
{
    return SignedArc(Vector3(0.0f, 0.0f, 1.0f), Vector3::Normalize(direction));
}

float GameUtil::SignedAngle(Vector3 from, Vector3 to)
{
    // The arc cosine stays within 180 already; the wrap only guards.
    float angle = SignedArc(Vector3::Normalize(from), Vector3::Normalize(to));
    if (angle > 180.0f)
        angle -= 360.0f;
    else if (angle < -180.0f)
        angle += 360.0f;
    return angle;
}
} // namespace Game
