#pragma once
// DebugPoseSwitch: every frame puts its transform in one of two local poses,
// the debug pose while the debug overlay is visible and the normal pose
// otherwise, so props can move out of the overlay's way.

#include "Game/World/Scene/TransformPose.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class DebugPoseSwitch : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DebugPoseSwitch, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Update();

    // Serialized, in this order.
    TransformPose* debugPose;
    TransformPose* normalPose;
};
} // namespace Game
