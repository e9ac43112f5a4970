#pragma once
// GuideStepTrigger: one step of a guided sequence placed in the world. The
// guide arms it while its step is active; the player walking into the
// armed trigger asks the guide to show the step, once per arming.
//
//   trigger->Arm();     // marker shown; the next player entry shows the step

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
}

namespace Game
{
class GuideController;

class GuideStepTrigger : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GuideStepTrigger, NuvraEngine::ScriptBehaviour)
public:
    void Arm();
    void Disarm();
    void OnTriggerEnter(NuvraEngine::Collider* other);

    NuvraEngine::GameObject* HideOnDisarm;
    NuvraEngine::GameObject* Marker;
    bool IsArmed;
    GuideController* Guide;
    int32_t StepIndex;
};
} // namespace Game
