#pragma once
// DeveloperFreeCamera: a camera rig placed around a target (the player, or
// one of the live enemies picked with keypad 5) that the numeric keypad
// turns (4/6), tilts (2/8), raises (3/9) and scales (0/period). Motion uses
// unscaled time, so the rig moves while the game is paused.
//
//   rig->SetFixedTarget(boss);   // key cycling off until the boss is gone

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class DeveloperFreeCamera : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DeveloperFreeCamera, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kPitchLimit = 45.0f;
    static constexpr float kHeightLimit = 25.0f;
    static constexpr float kMinimumScale = 0.5f;

    void ManagedConstructor() override;
    void Begin();
    void SetFixedTarget(NuvraEngine::GameObject* value);
    void Tick();
    void NextTarget();

    // Serialized, in this order.
    float yaw;
    float yawDrift;
    float yawSpeed;
    float pitch;
    float pitchSpeed;
    float height;
    float heightSpeed;
    float scale;
    float scaleSpeed;
    NuvraEngine::GameObject* target;
    NuvraEngine::Vector3 targetPosition;
    int32_t targetIndex;
    bool fixedTarget;
};
} // namespace Game
