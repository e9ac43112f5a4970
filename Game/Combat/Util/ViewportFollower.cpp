/*
 * Each frame, projects the target's world position to viewport coordinates and writes the result
 * as this object's own position. Start resolves the camera and caches it with both transforms;
 * Update works from that cache, so changing useMainCamera or cameraToUse afterwards has no effect.
 * Unclamped, the offset is added along the world axes; clamped, it is added along the camera's
 * axes.
 */
#include "Game/Combat/Util/ViewportFollower.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

constexpr float kDefaultClampBorder = 0.05f;
// A target behind the camera is projected as if this far in front.
constexpr float kNearestDepth = 1.0f;

// std::clamp needs low <= high; a border past the middle must not make
// the result undefined.
float ClampToBorder(float value, float border)
{
    // A border of 0.05 gives the range 0.05 to 0.95, so 1.2 becomes 0.95. A border of 0.6 gives
    // low 0.6 and high 0.4: 0.5 then returns 0.6, and 0.7 returns 0.4.
    const float low = border;
    const float high = 1.0f - border;
    return value < low ? low : (value > high ? high : value);
}

bool Exists(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}
} // namespace

void ViewportFollower::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    offset = Vector3(0.0f, 1.0f, 0.0f);
    clampBorder = kDefaultClampBorder;
    useMainCamera = true;
}

void ViewportFollower::Start()
{
    ownTransform = get_transform();
    viewCamera = useMainCamera ? NuvraEngine::Camera::get_main() : cameraToUse;
    viewTransform = Exists(viewCamera) ? viewCamera->get_transform() : nullptr;
}

void ViewportFollower::Update()
{
    if (!Exists(target) || !Exists(viewCamera) || !Exists(viewTransform))
        return;
    if (!clampToScreen)
    {
        ownTransform->set_position(viewCamera->WorldToViewportPoint(target->get_position() + offset));
        return;
    }
    Vector3 local = viewTransform->InverseTransformPoint(target->get_position());
    // The minimum depth is applied before the offset, so offset.z still shifts it: a local z of -4
    // becomes 1, and an offset.z of 0.5 makes that 1.5.
    local.z = std::max(local.z, kNearestDepth);
    // TransformPoint takes the adjusted point back to world space, which is what the projection
    // expects.
    Vector3 position = viewCamera->WorldToViewportPoint(viewTransform->TransformPoint(local + offset));
    position.x = ClampToBorder(position.x, clampBorder);
    position.y = ClampToBorder(position.y, clampBorder);
    // Only x and y were clamped; z keeps the value the projection gave it.
    ownTransform->set_position(position);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ViewportFollower, "Game", "ViewportFollower", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(offset, kFieldPublic)
    VORPEX_FIELD(clampToScreen, kFieldPublic)
    VORPEX_FIELD(clampBorder, kFieldPublic)
    VORPEX_FIELD(useMainCamera, kFieldPublic)
    VORPEX_FIELD(cameraToUse, kFieldPublic)
    VORPEX_FIELD(viewCamera, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(viewTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ownTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
