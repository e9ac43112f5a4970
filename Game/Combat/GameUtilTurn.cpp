// Turning a transform toward a ground point.

#include "Game/Combat/GameUtil.h"

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cmath>

namespace Game
{
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

void GameUtil::TurnTowards(NuvraEngine::Transform* transform, Vector3 point)
{
    const Vector3 forward = transform->get_forward();
    const Vector3 from(forward.x, 0.0f, forward.z);
    const Vector3 offset = point - transform->get_position();
    const Vector3 to(offset.x, 0.0f, offset.z);
    if (from.get_sqrMagnitude() == 0.0f || to.get_sqrMagnitude() == 0.0f)
        return;
    // Signed about +y: the cross product's vertical part gives the side.
    const float cross = from.z * to.x - from.x * to.z;
    const float angle = Vector3::Angle(from, to) * (cross < 0.0f ? -1.0f : 1.0f);
    transform->set_rotation(Quaternion::AngleAxis(angle, Vector3(0.0f, 1.0f, 0.0f)) * transform->get_rotation());
}
} // namespace Game
