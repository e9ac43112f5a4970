#pragma once
// ViewportFollower: keeps a viewport-positioned element (a legacy
// screen-space image or label, placed by its transform's position in
// viewport units) on a world object, `offset` above it. Clamped, it stays
// inside the border on both axes, also for a target behind the camera,
// which is projected as if one unit in front.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Camera;
class Transform;
}

namespace Game
{
class ViewportFollower : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ViewportFollower, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    // Takes the camera (the main one, or cameraToUse) and the transforms.
    void Start();
    // Places the element; nothing while the target or the camera is gone.
    void Update();

    NuvraEngine::Transform* target;
    NuvraEngine::Vector3 offset;
    bool clampToScreen;
    float clampBorder;
    bool useMainCamera;
    NuvraEngine::Camera* cameraToUse;

    NuvraEngine::Camera* viewCamera;
    NuvraEngine::Transform* viewTransform;
    NuvraEngine::Transform* ownTransform;
};
} // namespace Game
