#pragma once
// ForwardMover: drifts its object along its own forward axis at a steady
// speed, for decorative objects that float away.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class ForwardMover : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ForwardMover, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    void Update();

    // Units per second along the local z axis.
    float speed;
    NuvraEngine::Transform* cachedTransform;
};
} // namespace Game
