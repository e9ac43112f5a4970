#pragma once
// CompanionVisual: the looks of the companion character's companion. Each
// pose sets its two shader values from one of its sets, its visual state
// (0 fire, 1 cast, 2 dash) and the pose's parameter on its animator; the
// dash pose shows its object and the idle pose hides it. Its effect is
// spawned at its anchor for two seconds.
//
//   visual->SetCastPose(true);

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class GameObject;
class Transform;
}

namespace Game
{
class CompanionVisual : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CompanionVisual, NuvraEngine::ScriptBehaviour)
public:
    void SpawnEffect();
    void SetDashPose();
    void SetIdlePose();
    void SetCastPose(bool strong);
    void SetFirePose();

    float get_ValueA() { return valueA; }
    float get_ValueB() { return valueB; }
    int32_t get_VisualState() { return visualState; }

    NuvraEngine::GameObject* effectPrefab;
    NuvraEngine::Transform* effectAnchor;
    NuvraEngine::GameObject* poseObject;
    NuvraEngine::Animator* animator;
    float baseValue;
    float idleValue;
    float normalValueA;
    float normalValueB;
    float strongValueA;
    float strongValueB;
    float valueA;
    float valueB;
    int32_t visualState;

private:
    void SetParameter(const char* name);
    void ShowPoseObject(bool shown);
};
} // namespace Game
